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
import contextlib
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import golden  # noqa: E402

WINDOW, FULL = (golden.DESKTOP, "window"), ("800x600x32", "full")
# The room scene: its protocol frames, then one composition of the whole picture.
ROOM_FRAMES = 33


def main(program, out_dir):
    game = os.path.join(out_dir, "game")
    # The sprite scene without a mode: the desktop's width chooses it.
    checks = [
        scene(out_dir, "sprite", lambda c, d, m: golden.run_scene(program, c, d, m),
              [(golden.DESKTOP, None), ("800x600x32", None)], golden.SCENE_FRAMES,
              golden.SCENE_GOLDENS),
        scene(out_dir, "room", lambda c, d, m: golden.run_scene(program, c, d, m, ROOM_FRAMES,
                                                                 ["room"]),
              [WINDOW, FULL], ROOM_FRAMES, {}, no_trail),
        # A 16-bit desktop only has to run the scene through.
        scene(out_dir, "text", lambda c, d, m: golden.run_text_scene(program, game, c, d, m),
              [WINDOW, FULL, ("1024x768x16", "window")], golden.TEXT_FRAMES,
              golden.TEXT_GOLDENS),
        scene(out_dir, "battle", lambda c, d, m: golden.run_battle_scene(program, game, c, d, m),
              [WINDOW, FULL], golden.BATTLE_FRAMES, golden.BATTLE_GOLDENS),
        scene(out_dir, "item", lambda c, d, m: golden.run_item_scene(program, game, c, d, m),
              [WINDOW], golden.ITEM_FRAMES, golden.ITEM_GOLDENS),
    ]
    return all(checks)


def scene(out_dir, kind, run, modes, frames, goldens, check=None):
    """Runs the scene on each (desktop, mode): the first run's frames named in goldens equal the
    golden images, the second run shows the same frames as the first, and check(capture folder),
    when given, finds nothing wrong in any run."""
    ok = True
    with contextlib.ExitStack() as stack:
        captures = [stack.enter_context(tempfile.TemporaryDirectory()) for _ in modes]
        for capture, (desktop, mode) in zip(captures, modes):
            problem = run(capture, desktop, mode) or (check and check(capture))
            if problem:
                print("%s %s %s: %s" % (kind, desktop, mode, problem))
                ok = False
        if not ok:
            return False
        for n, name in sorted(goldens.items()):
            diff = os.path.join(out_dir, "%s_diff_%03d.png" % (kind, n))
            if os.path.exists(diff):
                os.remove(diff)
            ok = golden.compare(golden.frame_path(captures[0], n),
                                os.path.join(golden.GOLDEN_DIR, name), diff) == 0 and ok
        for n in range(1, frames + 1) if len(captures) > 1 else ():
            if (golden.read_bmp(golden.frame_path(captures[0], n)).rgb !=
                    golden.read_bmp(golden.frame_path(captures[1], n)).rgb):
                print("%s frame %d differs between window and full screen" % (kind, n))
                ok = False
    return ok


def no_trail(capture):
    """Sprites that moved over the room and stopped leave no trail: the last protocol frame
    equals the whole composition that follows it."""
    protocol, whole = (golden.read_bmp(golden.frame_path(capture, n))
                       for n in (ROOM_FRAMES - 1, ROOM_FRAMES))
    return "the protocol left a trail" if protocol.rgb != whole.rgb else None


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2]) else 1)
