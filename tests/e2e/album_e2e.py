#!/usr/bin/env python3
"""End-to-end checks of the album: the real program, headless, on copies of the demo game with
boot scripts of their own, every presented frame captured.

Usage: album_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo"))
import build_game  # noqa: E402
import golden  # noqa: E402

PREVIEWS = "album.previewfile 1 tn01 tn02 tn03 tn04 tn05 tn06"


def goldens(program, game_dir, out_dir):
    """Page 1 at rest with three thumbnails and the cursor on one, and page 2 after the up
    button with the cursor on a thumbnail, pixel for pixel."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.ALBUM_GOLDENS)


def no_trail(program, game_dir, _out_dir):
    """Opened over the room and closed: the room comes back whole, in a window and in full
    screen."""
    script = ["album.set 1 1", PREVIEWS, "wait 3", "album.open", "wait 3", "album.close",
              "wait 3", "end"]
    for desktop in golden.DESKTOPS:
        problem, frames, _ = golden.run_frames(program, game_dir, script, desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
        # The room stands for the first wait; the album then covers it.
        room = frames[-1]
        if room not in frames[:-40]:
            return "%s: the last frame is not the room shown before the album" % desktop
        if all(f == room for f in frames[-40:]):
            return "%s: the album never showed" % desktop
        if any(f != room for f in frames[-12:]):
            return "%s: the screen still changed in the last frames" % desktop
    return None


def rest_frame(program, game_dir, unlock, **run_args):
    """The last frame of the album at rest on page 1 after the unlock lines; (frame, problem,
    standard error)."""
    script = unlock + [PREVIEWS, "album.open", "wait 3", "end"]
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, **run_args)
        if status != 0:
            return None, "status %s\n%s" % (status, errors), errors
        return golden.read_file(golden.last_frame(capture)), None, errors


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
                                         edit=broken_previews)
    if problem:
        return "broken previews: " + problem
    if broken != only3:
        return "a missing or truncated preview does not leave its slot empty"
    if errors.count(golden.NOT_FOUND) < 1 or "tn01.bmp" not in errors:
        return "no box for the missing preview:\n%s" % errors
    edited, problem, _ = rest_frame(program, game_dir, [], settings={"ALBUM1": "7"})
    if problem:
        return "hand-edited word: " + problem
    if edited != locked:
        return "a word without its check half unlocks pictures"
    valid, problem, _ = rest_frame(program, game_dir, [],
                                   settings={"ALBUM1": build_game.album_word(4)})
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
    if (errors.count(golden.NOT_FOUND) != 1 or "albm01.bmp" not in errors
            or golden.MODULE_FAILED % 23 not in errors):
        return "expected its box and the module's:\n%s" % errors
    return None


if __name__ == "__main__":
    golden.check_main((goldens, no_trail, bad_input, missing_screen))
