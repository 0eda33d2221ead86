#!/usr/bin/env python3
"""End-to-end checks of the save/load screen: the real program, headless, on copies of the demo
game with boot scripts and save files of their own, every presented frame captured.

Usage: saveload_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402


def at_rest(program, game_dir, out_dir):
    """Save mode with two used slots, at rest, pixel for pixel."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.SAVE_GOLDENS)


def no_trail(program, game_dir, _out_dir):
    """Opened in load mode, closed and its frames run: the screen is the one before the open, in
    a window and in full screen (where the surface drawn next holds the frame before last)."""
    script = ["wait 3", "saveload.open", "wait 2", "saveload.close", "wait 3", "end"]
    return golden.no_trail(program, game_dir, script, "screen", settled=10,
                           files=golden.SAVE_FILES)


def pointed_and_left(program, game_dir, _out_dir):
    """Save mode: the pointer on slot 1, then on slot 11 (a used one), then off the list: the
    list looks as it did before it was pointed at (the slot numbers and dates are still there),
    once the rows pointed at have been drawn again."""
    script = ["saveload.savemode", "saveload.open", "saveload.select", "saveload.close",
              "wait 3", "end"]
    inputs = ["100 move 300 60", "130 move 600 120", "160 move 60 300", "190 rclick 60 300"]
    problem, frames, _ = golden.run_frames(program, game_dir, script, files=golden.SAVE_FILES,
                                           inputs=inputs)
    if problem:
        return problem
    room = frames[golden.LOADING_FRAMES]
    # The frames that stood for 5 or more frames, after the start-up, but the room.
    rests = []
    for i in range(golden.LOADING_FRAMES, len(frames) - 4):
        if frames[i] != room and all(frames[i + d] == frames[i] for d in range(5)) and (
                not rests or rests[-1] != frames[i]):
            rests.append(frames[i])
    if len(rests) < 3 or all(rest == rests[0] for rest in rests):
        return "the list never showed a row pointed at (%d resting frames)" % len(rests)
    if rests[-1] != rests[0]:
        at = next(i for i in range(0, len(rests[0]), 3) if rests[-1][i:i + 3] != rests[0][i:i + 3])
        return "the list left differs from the list before, first at (%d, %d)" % (
            at // 3 % 800, at // 3 // 800)
    return None


def dates_apart(program, game_dir, _out_dir):
    """Save mode with two used slots: each digit of a slot's two dates keeps to its own step of
    the row (22 pixels for the game date's, 12 for the file date's), with a dark column before
    the next digit, so that no two digits run into each other."""
    frame = golden.run_frames(program, game_dir, golden.SAVE_GOLDENS["saveload_savemode.png"],
                              files=golden.SAVE_FILES)
    problem, frames, _ = frame
    if problem:
        return problem
    shown = frames[-1]
    # Each used slot's row origin, and its digit groups: (x from the origin, y, digits, step,
    # height).
    groups = [(6, 0, 2, 22, 42), (72, 0, 2, 22, 42), (156, 12, 4, 12, 28), (214, 12, 2, 12, 28),
              (248, 12, 2, 12, 28)]
    for slot, (x, y) in ((2, (152, 101)), (11, (466, 101))):
        for dx, dy, digits, step, height in groups:
            for k in range(1, digits):
                column = x + dx + k * step - 1
                lit = [row for row in range(y + dy, y + dy + height)
                       if shown[3 * (row * 800 + column):3 * (row * 800 + column) + 3] != b"\0\0\0"]
                if lit:
                    return "slot %d: the digits at x %d run into the next one (row %d)" % (
                        slot, column, lit[0])
    return None


if __name__ == "__main__":
    golden.check_main((at_rest, no_trail, pointed_and_left, dates_apart))
