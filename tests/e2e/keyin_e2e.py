#!/usr/bin/env python3
"""End-to-end checks of the title menu and text entry: the real program, headless, on copies of
the demo game with boot scripts of their own, in a window and in full screen, against golden
frames; and start-up without their pictures.

Usage: keyin_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import bounded_run  # noqa: E402
import golden  # noqa: E402


def goldens(program, game_dir, out_dir):
    """The title with the second button lit, the EDIT with a typed name in its frame, the kana
    pad with a lit key and its echo in the message window."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.KEYIN_GOLDENS,
                                golden.DESKTOPS[:2])


def run_traced(program, game_dir, script, inputs, settings=None):
    """Runs the boot script (raw bytes, lines ended by CR LF) with the scripted input; (status,
    standard error, trace lines as bytes)."""
    with tempfile.TemporaryDirectory() as tmp:
        game = os.path.join(tmp, "game")
        shutil.copytree(game_dir, game, copy_function=golden.link_or_copy)
        if settings:
            golden.set_settings(os.path.join(game, "bin", "corvane.ini"), settings)
        os.remove(os.path.join(game, "bin", "samp1.txt"))
        with open(os.path.join(game, "bin", "samp1.txt"), "wb") as f:
            f.write(b"".join(line + b"\r\n" for line in script))
        trace = os.path.join(tmp, "trace.txt")
        env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS="5", VELL02_TRACE=trace)
        status, errors = bounded_run.run([program], os.path.join(game, "bin"), env, inputs)
        lines = []
        if os.path.exists(trace):
            with open(trace, "rb") as f:
                lines = f.read().splitlines()
    return status, errors, lines


def text_entry(program, game_dir, _out_dir):
    """"keyin.input" takes the typed name as Big5; a word with a comma is refused and the entry
    opens again for the next one, whichever of the two comes first."""
    name = "王小明".encode("cp950")
    cases = ((["%d text 王小明" % t for t in range(1, 4000, 300)], name),
             (["%d text %s" % (t, "王,明" if t % 600 == 1 else "小明")
               for t in range(1, 4000, 300)], "小明".encode("cp950")))
    for inputs, want in cases:
        script = [b"keyin.open", b"wait 1", b"keyin.input", b'dump "word" keyin.word',
                  b"keyin.close", b"wait 1", b"end"]
        status, errors, trace = run_traced(program, game_dir, script, inputs)
        if status != 0 or b"word keyin.word " + want not in trace:
            return "status %s, trace %r, want %r\n%s" % (status, trace, want, errors)
    return None


def kana_pad(program, game_dir, _out_dir):
    """With the pad on, clicks on カ, ゛ and enter give ガ (Shift-JIS) and "cancel" 0. The clicks
    come round every cycle; a select that met only part of one is tried again."""
    want = "ガ".encode("cp932")
    script = [b'.want = "' + want + b'"', b".tries = 0", b"#again", b"tries = tries + 1",
              b"keyin.name.open", b"keyin.name.select", b"string.comp keyin.word want",
              b"if (flag!=0)&&(tries<6)", b"    goto again", b'dump "word" keyin.word',
              b'dump "pad" cancel tries', b"keyin.name.close", b"wait 1", b"end"]
    inputs = []
    for t in range(1, 6000, 600):
        inputs += ["%d click 30 110" % t, "%d click 216 140" % (t + 200),
                   "%d click 744 441" % (t + 400)]
    status, errors, trace = run_traced(program, game_dir, script, inputs, {"KANJIPANEL": "1"})
    pad = [line for line in trace if line.startswith(b"pad ")]
    if (status != 0 or b"word keyin.word " + want not in trace or not pad or
            not pad[0].startswith(b"pad cancel 0 ")):
        return "status %s, trace %r\n%s" % (status, trace, errors)
    return None


def missing_pictures(program, game_dir, _out_dir):
    """Without one of its pictures the title fails the start-up with error 22, and the kana pad,
    when the settings ask for it, with 29: the loader's box, the start-up's box, status 1."""
    for name, module, settings in (("tibt03b", 22, {}), ("tit02", 22, {}),
                                   ("namex04", 29, {"KANJIPANEL": "1"}),
                                   ("namex07t", 29, {"KANJIPANEL": "1"})):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, ["end"], capture, remove=[name],
                                             settings=settings)
        failed = golden.MODULE_FAILED % module
        if status != 1 or errors.count(golden.NOT_FOUND) != 1 or errors.count(failed) != 1:
            return "%s: status %s, expected its box and the module's:\n%s" % (name, status, errors)
    # Without the setting the pad's pictures are never read.
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, ["end"], capture, remove=["namex04"],
                                         settings={"KANJIPANEL": "0"})
    if status != 0:
        return "namex04 without the pad: status %s\n%s" % (status, errors)
    return None


if __name__ == "__main__":
    golden.check_main((goldens, text_entry, kana_pad, missing_pictures))
