#!/usr/bin/env python3
"""End-to-end checks of the shop panel: the real program, headless, on copies of the demo game
with boot scripts of their own, every presented frame captured.

Usage: shop_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

NOT_FOUND = "ファイルが見つからない"
MODULE_FAILED = "ゲームモジュールの初期化に失敗しました。 (26)"
# Two clears, 28 loading pictures and the last clear.
LOADING_FRAMES = 31
DESKTOPS = ("1024x768x32", "800x600x32", "800x600x16")
CLICKS = ["1 move 150 300"] + ["%d click 150 300" % t for t in range(400, 12000, 400)]


def captured(program, game_dir, script, desktop="1024x768x32", remove=(), inputs=()):
    """(problem, frames as RGB byte strings, standard error)."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, desktop, remove,
                                         inputs=inputs)
        if status is None:
            return "the run did not end", [], errors
        names = sorted(os.listdir(capture))
        frames = [golden.read_bmp(os.path.join(capture, n)).rgb for n in names]
        if status != 0:
            return "status %s\n%s" % (status, errors), frames, errors
        return None, frames, errors


def at_rest(program, game_dir, out_dir):
    """The panel at rest with the fifth button lit, in a window and in full screen."""
    for name, (script, inputs, k, n) in sorted(golden.SHOP_GOLDENS.items()):
        for desktop in DESKTOPS[:2]:
            with tempfile.TemporaryDirectory() as capture:
                status, errors = golden.run_game(program, game_dir, script, capture, desktop,
                                                 inputs=inputs)
                frame = golden.after_run(capture, k, n) if status == 0 else None
                if frame is None:
                    return "%s on %s: status %s, no frame\n%s" % (name, desktop, status, errors)
                diff = os.path.join(out_dir, "%s_%s_diff.png" % (name[:-4], desktop))
                if golden.compare(frame, os.path.join(golden.GOLDEN_DIR, name), diff) != 0:
                    return "%s on %s: not the golden frame" % (name, desktop)
    return None


def no_trail(program, game_dir, _out_dir):
    """Opened and closed, and opened, chosen from and closed (the chosen button flies up, the
    others to the left): the screen is the one before the open, in a window and in full screen
    (where the surface drawn next holds the frame before last)."""
    runs = [(["wait 3", "shopbotton.open", "wait 2", "shopbotton.close", "wait 3", "end"], []),
            (["wait 3", "shopbotton.open", "shopbotton.select", "shopbotton.close", "wait 3",
              "end"], CLICKS)]
    for script, inputs in runs:
        for desktop in DESKTOPS:
            problem, frames, _ = captured(program, game_dir, script, desktop, inputs=inputs)
            if problem:
                return "%s: %s" % (desktop, problem)
            first = LOADING_FRAMES
            room = frames[first] if len(frames) > first + 5 else None
            if room is None or frames[first + 5] != room:
                return "%s: the room does not stand before the panel" % desktop
            if all(f == room for f in frames[first:]):
                return "%s: the panel never showed" % desktop
            if frames[-1] != room:
                return "%s: the last frame is not the room shown before the panel" % desktop
    return None


def missing_picture(program, game_dir, _out_dir):
    """Without a button's picture or the return button's mask: the loader's box, the start-up
    error 26 and an end with status 1."""
    for name in ("it2sv", "it2play2", "it2retm"):
        problem, _, errors = captured(program, game_dir, ["end"], remove=[name])
        if not problem or not problem.startswith("status 1"):
            return "%s: %s" % (name, problem or "status 0")
        if (errors.count(NOT_FOUND) != 1 or name + ".bmp" not in errors
                or errors.count(MODULE_FAILED) != 1):
            return "%s: expected its box and the module's:\n%s" % (name, errors)
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (at_rest, no_trail, missing_picture):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
