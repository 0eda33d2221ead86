#!/usr/bin/env python3
"""End-to-end checks of the application shell: the real program, headless, on a copy of the
demo game.

Usage: shell_e2e.py CASE PROGRAM GAME_DIR
Every run must end by itself with status 0 (1 where start-up fails or an error box is answered
Abort); a run that stops making progress is a hang (tools/bounded_run.py).
"""
import concurrent.futures
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import bounded_run  # noqa: E402
from golden import link_or_copy, set_settings  # noqa: E402


def run(program, bin_dir, extra_env=None, input_lines=None):
    """(exit status, standard error); the status None for a run stopped as a hang, whose
    standard error then begins with why."""
    env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS="5")
    env.update(extra_env or {})
    return bounded_run.run([program], bin_dir, env, input_lines,
                           env.get("VELL02_CAPTURE") or None)


def run_captured(program, bin_dir, desktop, capture):
    """Runs on that desktop with every presented frame written into capture; None, or what
    went wrong."""
    status, errors = run(program, bin_dir, {"VELL02_DESKTOP": desktop,
                                            "VELL02_CAPTURE": capture})
    if status is None:
        return "hang: " + errors
    if status != 0:
        return "status %d\n%s" % (status, errors)
    return None


def copy_game(game_dir, tmp, settings):
    dst = os.path.join(tmp, "game")
    shutil.copytree(game_dir, dst, copy_function=link_or_copy)
    set_settings(os.path.join(dst, "bin", "corvane.ini"), settings)
    # The story waits for a player at its title: these runs boot the scene that ends by itself.
    boot = os.path.join(dst, "bin", "samp1.txt")
    os.remove(boot)  # a hard link of the build's file: never written into
    shutil.copyfile(os.path.join(dst, "bin", "scene.txt"), boot)
    return os.path.join(dst, "bin")


def short_game(game_dir, tmp):
    """A copy of the game whose boot script ends after a few frames: for checks of start-up, whose
    captures of the whole demo would write hundreds of full-screen pictures."""
    bin_dir = copy_game(game_dir, tmp, {})
    with open(os.path.join(bin_dir, "samp1.txt"), "wb") as f:
        f.write(b"wait 1\r\nend\r\n")
    return bin_dir


def start_quit(program, game_dir):
    """Start and end 100 times: no hang, no failure (leaks show under the sanitizer build)."""
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = copy_game(game_dir, tmp, {})
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda _: run(program, bin_dir), range(100)))
    bad = [(i, r) for i, r in enumerate(results) if r[0] != 0]
    for i, (code, err) in bad[:3]:
        print("run %d: status %s\n%s" % (i, code, err))
    return not bad


def close_while_waiting(program, game_dir):
    """The close box while the game thread waits for the voice disc ends the program."""
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = copy_game(game_dir, tmp, {"INSTALLMODE": "1", "PATHVOICE": "no-disc"})
        # Ticks of 5 ms: during the first tries, about when the first prompt shows, later on.
        # The tries pause in real time, so only the last run is sure to have met the prompt
        # even on a loaded machine; every run must end cleanly.
        for quit_tick in (1, 130, 300, 1000):
            code, err = run(program, bin_dir, {"VELL02_ERRORBOX": "retry"},
                            ["2 altenter", "4 altenter", "%d quit" % quit_tick])
            if code != 0:
                print("quit at tick %d: status %s\n%s" % (quit_tick, code, err))
                ok = False
            elif quit_tick == 1000 and "請插入第２片" not in err:
                print("quit at tick %d: the disc prompt never showed\n%s" % (quit_tick, err))
                ok = False
        # The give-up answer ends the check and the game runs to its end.
        code, err = run(program, bin_dir, {"VELL02_ERRORBOX": "ignore"})
        if code != 0 or err.count("請插入第２片") != 1:
            print("give-up: status %s\n%s" % (code, err))
            ok = False
    return ok


def exit_status(program, game_dir):
    """1 when start-up fails or an error box is answered Abort, 0 after a normal end."""
    def boot(script):
        def write(bin_dir):
            with open(os.path.join(bin_dir, "samp1.txt"), "wb") as f:
                f.write(script)
        return write

    def remove(path):
        return lambda bin_dir: os.remove(os.path.join(bin_dir, path))

    # The module failure box: "ゲームモジュールの初期化に失敗しました。 (N)".
    def module_failed(n):
        return "\u306b\u5931\u6557\u3057\u307e\u3057\u305f\u3002 (%d)" % n

    cases = [
        ("the demo played to its end", None, "ignore", 0, None),
        ("the boot script missing", remove("samp1.txt"), "ignore", 1, None),
        ("a module's picture missing", remove("../imgfrm/frmbar1.bmp"), "ignore", 1,
         module_failed(1)),
        ("the message window's last picture missing", remove("../imgfrm/frmmes2.bmp"), "ignore",
         1, module_failed(3)),
        ("a shared picture missing", remove("../imgfrm/star3b.bmp"), "ignore", 1, None),
        ("an error box answered Abort", boot(b"jump nowhere\r\nend\r\n"), "abort", 1, None),
        ("an error box answered Retry", boot(b"jump nowhere\r\nend\r\n"), "retry", 0, None),
        ("an error box answered Ignore", boot(b"jump nowhere\r\nend\r\n"), "ignore", 0, None),
    ]
    ok = True
    for name, change, answer, expected, shown in cases:
        with tempfile.TemporaryDirectory() as tmp:
            bin_dir = copy_game(game_dir, tmp, {})
            if change:
                change(bin_dir)
            code, err = run(program, bin_dir, {"VELL02_ERRORBOX": answer})
        if code != expected or (shown and shown not in err):
            print("%s: status %s, expected %d\n%s" % (name, code, expected, err))
            ok = False
    return ok


CASES = {"start_quit": start_quit, "close_while_waiting": close_while_waiting,
         "exit_status": exit_status}

if __name__ == "__main__":
    case, program, game = sys.argv[1], sys.argv[2], sys.argv[3]
    sys.exit(0 if CASES[case](program, game) else 1)
