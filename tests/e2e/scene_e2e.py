#!/usr/bin/env python3
"""End-to-end check of sprite drawing on the real display: the scene program, headless in a
window, presents its frames, and the chosen ones equal the golden images exactly. Full screen
(page flipping) presents the same frames. The room scene moves sprites over the room through
the screen manager and stops them: no trail may stay behind. The text scene types into the
message window on the demo game. The battle view scene, on the demo game's pictures, equals its
golden frames and shows the same frames in a window and in full screen. The item board's
picture, drawn on the demo game's pictures, equals its golden image.

Usage: scene_e2e.py SCENE_PROGRAM OUT_DIR   (diff pictures of failed frames go to OUT_DIR)
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import golden  # noqa: E402


def main(program, out_dir):
    ok = True
    with tempfile.TemporaryDirectory() as window, tempfile.TemporaryDirectory() as full:
        problem = golden.run_scene(program, window, "1024x768x32")
        if problem:
            print("window: %s" % problem)
            return False
        for n, name in sorted(golden.SCENE_GOLDENS.items()):
            diff = os.path.join(out_dir, "scene_diff_%02d.png" % n)
            if os.path.exists(diff):
                os.remove(diff)
            result = golden.compare(golden.frame_path(window, n),
                                    os.path.join(golden.GOLDEN_DIR, name), diff)
            ok = ok and result == 0

        problem = golden.run_scene(program, full, "800x600x32")
        if problem:
            print("full screen: %s" % problem)
            return False
        for n in range(1, golden.SCENE_FRAMES + 1):
            a, b = golden.read_bmp(golden.frame_path(window, n)), golden.read_bmp(
                golden.frame_path(full, n))
            if a.rgb != b.rgb:
                print("full screen frame %d differs from the window's" % n)
                ok = False
    return (room_scene(program) and text_scene(program, out_dir) and
            battle_scene(program, out_dir) and item_scene(program, out_dir) and ok)


# The room scene: its protocol frames, then one composition of the whole picture.
ROOM_FRAMES = 33


def room_scene(program):
    """Sprites that moved over the room and stopped leave no trail: the last protocol frame
    equals the whole composition that follows it, in a window and in full screen, and both
    modes show the same frames."""
    ok = True
    with tempfile.TemporaryDirectory() as window, tempfile.TemporaryDirectory() as full:
        for capture, desktop, mode in ((window, "1024x768x32", "window"),
                                       (full, "800x600x32", "full")):
            problem = golden.run_scene(program, capture, desktop, mode, ROOM_FRAMES, ["room"])
            if problem:
                print("room %s: %s" % (mode, problem))
                return False
            protocol, whole = (golden.read_bmp(golden.frame_path(capture, n))
                               for n in (ROOM_FRAMES - 1, ROOM_FRAMES))
            if protocol.rgb != whole.rgb:
                print("room %s: the protocol left a trail" % mode)
                ok = False
        for n in range(1, ROOM_FRAMES + 1):
            if (golden.read_bmp(golden.frame_path(window, n)).rgb !=
                    golden.read_bmp(golden.frame_path(full, n)).rgb):
                print("room frame %d differs between window and full screen" % n)
                ok = False
    return ok


def text_scene(program, out_dir):
    """The message window typed on the demo game: its key frames equal the golden images in a
    window, full screen shows the same frames, and a 16-bit desktop runs the scene through."""
    ok = True
    game = os.path.join(out_dir, "game")
    with tempfile.TemporaryDirectory() as window, tempfile.TemporaryDirectory() as full, \
            tempfile.TemporaryDirectory() as deep16:
        for capture, desktop, mode in ((window, "1024x768x32", "window"),
                                       (full, "800x600x32", "full"),
                                       (deep16, "1024x768x16", "window")):
            problem = golden.run_text_scene(program, game, capture, desktop, mode)
            if problem:
                print("text %s %s: %s" % (mode, desktop, problem))
                return False
        for n, name in sorted(golden.TEXT_GOLDENS.items()):
            diff = os.path.join(out_dir, "text_diff_%03d.png" % n)
            if os.path.exists(diff):
                os.remove(diff)
            result = golden.compare(golden.frame_path(window, n),
                                    os.path.join(golden.GOLDEN_DIR, name), diff)
            ok = ok and result == 0
        for n in range(1, golden.TEXT_FRAMES + 1):
            if (golden.read_bmp(golden.frame_path(window, n)).rgb !=
                    golden.read_bmp(golden.frame_path(full, n)).rgb):
                print("text frame %d differs between window and full screen" % n)
                ok = False
    return ok


def battle_scene(program, out_dir):
    ok = True
    game = os.path.join(out_dir, "game")
    with tempfile.TemporaryDirectory() as window, tempfile.TemporaryDirectory() as full:
        for capture, desktop, mode in ((window, "1024x768x32", "window"),
                                       (full, "800x600x32", "full")):
            problem = golden.run_battle_scene(program, game, capture, desktop, mode)
            if problem:
                print("battle %s: %s" % (mode, problem))
                return False
        for n, name in sorted(golden.BATTLE_GOLDENS.items()):
            diff = os.path.join(out_dir, "battle_diff_%02d.png" % n)
            if os.path.exists(diff):
                os.remove(diff)
            result = golden.compare(golden.frame_path(window, n),
                                    os.path.join(golden.GOLDEN_DIR, name), diff)
            ok = ok and result == 0
        for n in range(1, golden.BATTLE_FRAMES + 1):
            if (golden.read_bmp(golden.frame_path(window, n)).rgb !=
                    golden.read_bmp(golden.frame_path(full, n)).rgb):
                print("battle frame %d differs between window and full screen" % n)
                ok = False
    return ok


def item_scene(program, out_dir):
    """The item board's picture, filled by the board's own drawing, equals its golden image."""
    with tempfile.TemporaryDirectory() as window:
        problem = golden.run_item_scene(program, os.path.join(out_dir, "game"), window,
                                        "1024x768x32")
        if problem:
            print("item: %s" % problem)
            return False
        ok = True
        for n, name in sorted(golden.ITEM_GOLDENS.items()):
            diff = os.path.join(out_dir, "item_diff_%02d.png" % n)
            if os.path.exists(diff):
                os.remove(diff)
            ok = golden.compare(golden.frame_path(window, n),
                                os.path.join(golden.GOLDEN_DIR, name), diff) == 0 and ok
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2]) else 1)
