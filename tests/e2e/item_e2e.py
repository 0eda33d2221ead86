#!/usr/bin/env python3
"""End-to-end checks of the item board's bad input: the real program, headless, on copies of the
demo game without some of the board's pictures.

Usage: item_e2e.py PROGRAM GAME_DIR
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

NOT_FOUND = "ファイルが見つからない"
MODULE_FAILED = "ゲームモジュールの初期化に失敗しました。 (25)"


def run(program, game_dir, script, remove):
    with tempfile.TemporaryDirectory() as capture:
        return golden.run_game(program, game_dir, script, capture, remove=remove)


def missing_at_startup(program, game_dir):
    """Without one of its own pictures: the loader's box, the start-up error 25, status 1."""
    for name in ("it1svm", "it1good3", "it1pg2b", "it1svc", "ig002", "isl"):
        status, errors = run(program, game_dir, ["end"], [name])
        if status != 1:
            return "%s: status %s\n%s" % (name, status, errors)
        if (errors.count(NOT_FOUND) != 1 or name + ".bmp" not in errors
                or errors.count(MODULE_FAILED) != 1):
            return "%s: expected its box and the module's:\n%s" % (name, errors)
    return None


def missing_board(program, game_dir):
    """A board picture that is not there: its box, and the script goes on with the next line
    (whose own missing board shows the second box) to a normal end."""
    script = ["item.loadboard 3", "item.loadboard 2", "item.loadboard 1", "end"]
    status, errors = run(program, game_dir, script, ["it1fenn", "it1tolve"])
    if status != 0:
        return "status %s\n%s" % (status, errors)
    if (errors.count(NOT_FOUND) != 2 or "it1fenn.bmp" not in errors
            or "it1tolve.bmp" not in errors or errors.find("it1fenn") > errors.find("it1tolve")):
        return "expected the two boxes in turn:\n%s" % errors
    return None


def main(program, game_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (missing_at_startup, missing_board):
        problem = check(program, game_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2]) else 1)
