#!/usr/bin/env python3
"""End-to-end checks of the screen transitions and the menu bar: the real program, headless, on
copies of the demo game with boot scripts of its own, every presented frame captured.

Usage: transition_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402


def changes(frames):
    """The runs of equal frames: [(first index, length)]."""
    runs = []
    for i, f in enumerate(frames):
        if runs and frames[runs[-1][0]] == f:
            runs[-1][1] += 1
        else:
            runs.append([i, 1])
    return runs


def goldens(program, game_dir, out_dir):
    """A fade at level 50, the tenth dissolve frame, the seventieth wipe frame and the bar with
    its quit box lit, pixel for pixel."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.TRANSITION_GOLDENS)


def dissolves(program, game_dir, _out_dir):
    """A dissolve changes the screen in every frame until the picture stands: 34 blends and the
    picture at speed 3, and at speed 0 or less too; one blend and the picture at speed 100."""
    for speed, frames_changed in ((3, 35), (100, 2), (0, 35), (-4, 35)):
        problem, frames, _ = golden.run_frames(program, game_dir,
                                               ["wait 3", "bg.overlap2 ev001 %d" % speed,
                                                "wait 5", "end"])
        if problem:
            return "speed %d: %s" % (speed, problem)
        runs = changes(frames)
        # The last run is the picture; the dissolve's frames come right before it.
        moving = [r for r in runs[-(frames_changed + 1):-1] if r[1] == 1]
        if len(moving) != frames_changed - 1 or runs[-(frames_changed + 1)][1] == 1:
            return "speed %d: runs of equal frames at the end: %s" % (
                speed, [r[1] for r in runs[-(frames_changed + 2):]])
    return None


def missing_picture(program, game_dir, _out_dir):
    """A background that is not there: the loader's box names it, the next line runs, and the
    screen is black."""
    problem, frames, errors = golden.run_frames(program, game_dir,
                                                ["bg.open nothing", "wait 1", "end"])
    if problem:
        return problem
    if errors.count(golden.NOT_FOUND) != 1 or "nothing.bmp" not in errors:
        return "expected one box naming nothing.bmp:\n%s" % errors
    if frames[-1].count(0) != len(frames[-1]):
        return "the last frame is not black"
    return None


def flash2_stops(program, game_dir, _out_dir):
    """"flash2" stops the wipe where it was: the tiles drawn so far stay, no more come."""
    problem, frames, _ = golden.run_frames(program, game_dir,
                                           ["wait 3", "bgfunction 14", "wait 3", "flash2",
                                            "wait 3", "end"])
    if problem:
        return problem
    runs = changes(frames)
    if runs[-1][1] < 25:
        return "the screen still changes after flash2: %s" % [r[1] for r in runs[-6:]]
    room = golden.read_png(os.path.join(golden.GOLDEN_DIR, "room_default.png")).rgb
    if frames[-1] == room:
        return "the tiles are gone"
    return None


def full_screen_bg_open(program, game_dir, _out_dir):
    """In full screen both flipped surfaces get the new background: once it stands, the frames
    stay equal."""
    problem, frames, _ = golden.run_frames(program, game_dir,
                                           ["wait 2", "bg.open ev301", "wait 4", "end"],
                                           desktop="800x600x32")
    if problem:
        return problem
    if frames[-1] != frames[-2]:
        return "the last two frames differ"
    return None


if __name__ == "__main__":
    golden.check_main((goldens, dissolves, missing_picture, flash2_stops, full_screen_bg_open))
