#!/usr/bin/env python3
"""End-to-end checks of the album: the real program, headless, on copies of the demo game with
boot scripts of their own, every presented frame captured.

Usage: album_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo"))
import build_game  # noqa: E402
import golden  # noqa: E402

NOT_FOUND = "ファイルが見つからない"
MODULE_FAILED = "ゲームモジュールの初期化に失敗しました。 (23)"
PREVIEWS = "album.previewfile 1 tn01 tn02 tn03 tn04 tn05 tn06"


def run(program, game_dir, script, capture, desktop="1024x768x32", edit=None):
    """Runs a copy of the game with the boot script; edit(game folder) changes the copy first.
    (status or None, standard error)."""
    with tempfile.TemporaryDirectory() as tmp:
        game = os.path.join(tmp, "game")
        shutil.copytree(game_dir, game, copy_function=golden.link_or_copy)
        if edit:
            edit(game)
        with open(os.path.join(game, "bin", "samp1.txt"), "wb") as f:
            f.write("".join(line + "\r\n" for line in script).encode("cp950"))
        env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS="5", VELL02_DESKTOP=desktop,
                   VELL02_CAPTURE=capture)
        try:
            p = subprocess.run([program], cwd=os.path.join(game, "bin"), env=env,
                               capture_output=True, timeout=golden.SCENE_BOUND_S)
        except subprocess.TimeoutExpired:
            return None, ""
    return p.returncode, p.stderr.decode("utf-8", "replace")


def frames_of(capture):
    return [golden.read_file(os.path.join(capture, n)) for n in sorted(os.listdir(capture))]


def goldens(program, game_dir, out_dir):
    """Page 1 at rest with three thumbnails and the cursor on one, and page 2 after the up
    button with the cursor on a thumbnail, pixel for pixel."""
    for name, (script, inputs, k, n) in sorted(golden.ALBUM_GOLDENS.items()):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, script, capture, inputs=inputs)
            if status != 0:
                return "%s: status %s\n%s" % (name, status, errors)
            frame = golden.after_run(capture, k, n)
            if frame is None:
                return "%s: no frame %d after run %d" % (name, n, k)
            diff = os.path.join(out_dir, name.replace(".png", "_diff.png"))
            if golden.compare(frame, os.path.join(golden.GOLDEN_DIR, name), diff) != 0:
                return "%s: not the golden frame" % name
    return None


def no_trail(program, game_dir, _out_dir):
    """Opened over the room and closed: the room comes back whole, in a window and in full
    screen."""
    script = ["album.set 1 1", PREVIEWS, "wait 3", "album.open", "wait 3", "album.close",
              "wait 3", "end"]
    for desktop in ("1024x768x32", "800x600x32", "800x600x16"):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = run(program, game_dir, script, capture, desktop)
            if status != 0:
                return "%s: status %s\n%s" % (desktop, status, errors)
            frames = frames_of(capture)
        # The room stands for the first wait; the album then covers it.
        room = frames[-1]
        if room not in frames[:-40]:
            return "%s: the last frame is not the room shown before the album" % desktop
        if all(f == room for f in frames[-40:]):
            return "%s: the album never showed" % desktop
        if any(f != room for f in frames[-12:]):
            return "%s: the screen still changed in the last frames" % desktop
    return None


def rest_frame(program, game_dir, unlock, edit=None):
    """The last frame of the album at rest on page 1 after the unlock lines; (frame, problem,
    standard error)."""
    script = unlock + [PREVIEWS, "album.open", "wait 3", "end"]
    with tempfile.TemporaryDirectory() as capture:
        status, errors = run(program, game_dir, script, capture, edit=edit)
        if status != 0:
            return None, "status %s\n%s" % (status, errors), errors
        return frames_of(capture)[-1], None, errors


def settings_word(game, text):
    path = os.path.join(game, "bin", "corvane.ini")
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    lines = [text.encode() if line.startswith(b"ALBUM1=") else line for line in lines]
    os.remove(path)
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines))


def bad_input(program, game_dir, _out_dir):
    """A missing or truncated preview leaves its slot as empty as a locked one (the missing
    one with the loader's box); a settings word edited by hand locks its page; a word with its
    check half unlocks."""
    def broken_previews(game):
        event = os.path.join(game, "event")
        os.remove(os.path.join(event, "tn01.bmp"))
        with open(os.path.join(event, "tn02.bmp"), "rb") as f:
            head = f.read(200)
        os.remove(os.path.join(event, "tn02.bmp"))
        with open(os.path.join(event, "tn02.bmp"), "wb") as f:
            f.write(head)

    locked, problem, _ = rest_frame(program, game_dir, [])
    if problem:
        return "all locked: " + problem
    only3, problem, _ = rest_frame(program, game_dir, ["album.set 3 1"])
    if problem:
        return "picture 3: " + problem
    if only3 == locked:
        return "an unlocked picture shows no thumbnail"
    broken, problem, errors = rest_frame(program, game_dir,
                                         ["album.set 1 1", "album.set 2 1", "album.set 3 1"],
                                         broken_previews)
    if problem:
        return "broken previews: " + problem
    if broken != only3:
        return "a missing or truncated preview does not leave its slot empty"
    if errors.count(NOT_FOUND) < 1 or "tn01.bmp" not in errors:
        return "no box for the missing preview:\n%s" % errors
    edited, problem, _ = rest_frame(program, game_dir, [],
                                    lambda g: settings_word(g, "ALBUM1=7"))
    if problem:
        return "hand-edited word: " + problem
    if edited != locked:
        return "a word without its check half unlocks pictures"
    valid, problem, _ = rest_frame(
        program, game_dir, [], lambda g: settings_word(g, "ALBUM1=%d" % build_game.album_word(4)))
    if problem:
        return "valid word: " + problem
    if valid != only3:
        return "a word with its check half does not unlock its pictures"
    return None


def missing_screen(program, game_dir, _out_dir):
    """Without "albm01": the loader's box, the start-up error 23 and a clean end."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, ["end"], capture, remove=["albm01"])
    if status != 1:
        return "status %s, expected 1\n%s" % (status, errors)
    if errors.count(NOT_FOUND) != 1 or "albm01.bmp" not in errors or MODULE_FAILED not in errors:
        return "expected its box and the module's:\n%s" % errors
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (goldens, no_trail, bad_input, missing_screen):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
