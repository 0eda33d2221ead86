#!/usr/bin/env python3
"""End-to-end checks of the item board's bad input: the real program, headless, on copies of the
demo game without some of the board's pictures.

Usage: item_e2e.py PROGRAM GAME_DIR
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402


def missing_at_startup(program, game_dir):
    """Without one of its own pictures: the loader's box, the start-up error 25, status 1."""
    return golden.failed_start(program, game_dir,
                               ("it1svm", "it1good3", "it1pg2b", "it1svc", "ig002", "isl"), 25)


def missing_board(program, game_dir):
    """A board picture that is not there: its box, and the script goes on with the next line
    (whose own missing board shows the second box) to a normal end."""
    script = ["item.loadboard 3", "item.loadboard 2", "item.loadboard 1", "end"]
    problem, _, errors = golden.run_frames(program, game_dir, script,
                                           remove=["it1fenn", "it1tolve"])
    if problem:
        return problem
    if (errors.count(golden.NOT_FOUND) != 2 or "it1fenn.bmp" not in errors
            or "it1tolve.bmp" not in errors or errors.find("it1fenn") > errors.find("it1tolve")):
        return "expected the two boxes in turn:\n%s" % errors
    return None


if __name__ == "__main__":
    golden.check_main((missing_at_startup, missing_board))
