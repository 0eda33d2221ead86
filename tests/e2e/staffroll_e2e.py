#!/usr/bin/env python3
"""End-to-end checks of the staff roll and the visual picture: the real program, headless, on
copies of the demo game with boot scripts of their own, every presented frame captured and
compared with the room and the demo's own pictures placed where their paths put them.

Usage: staffroll_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

W, H = 800, 600
DESKTOPS = golden.DESKTOPS[:2]  # in a window, and full screen with two surfaces
ROLL = ["staffroll.append stafcast", "staffroll.appendHi 200", "staffroll.append stafpict",
        "staffroll.append stafscrt"]


def picture(game_dir, name):
    return golden.read_bmp(os.path.join(game_dir, "event", name + ".bmp"))


def paste(frame, pic, x, y, clip=(0, 0, W, H)):
    left, top = max(x, clip[0], 0), max(y, clip[1], 0)
    right, bottom = min(x + pic.width, clip[2], W), min(y + pic.height, clip[3], H)
    if left >= right or top >= bottom:
        return
    for row in range(top, bottom):
        src = 3 * ((row - y) * pic.width + (left - x))
        frame[3 * (row * W + left):3 * (row * W + right)] = pic.rgb[src:src + 3 * (right - left)]


def frames_of(capture):
    for name in sorted(os.listdir(capture)):
        yield golden.read_bmp(os.path.join(capture, name)).rgb


def trunc100(a):
    return a // 100 if a >= 0 else -(-a // 100)


def roll_frame(room, pics, k, duration, clip, total=3844, x=100):
    """The room with the roll as its k-th draw puts it: every picture on its straight path from
    600 below its place in the stack to above the screen, in steps kept in hundredths."""
    frame = bytearray(room)
    stacked = 0
    for pic in pics:
        if pic is None:  # the 200-pixel gap
            stacked += 200
            continue
        y0, y1 = H + stacked, -(total - stacked)
        inc = int(100 * (y1 - y0) / duration)
        y = trunc100(100 * y0 + (k - 1) * inc) if k <= duration else y1
        paste(frame, pic, x, y, clip)
        stacked += pic.height
    return bytes(frame)


def run(program, game_dir, script, desktop, capture):
    status, errors = golden.run_game(program, game_dir, script, capture, desktop)
    if status is None:
        return "the run did not end", errors
    if status != 0:
        return "status %s\n%s" % (status, errors), errors
    return None, errors


def the_room():
    return golden.read_png(os.path.join(golden.GOLDEN_DIR, "room_default.png")).rgb


def roll_path(program, game_dir, _out_dir):
    """Three pictures and a gap scroll exactly along their paths, frame after frame, with
    nothing left under them or in the gap; right after "staffroll.close" the screen is the room
    again. At the default speed over the whole screen, and twice as fast in a smaller viewport."""
    room = the_room()
    pics = [picture(game_dir, "stafcast"), None, picture(game_dir, "stafpict"),
            picture(game_dir, "stafscrt")]
    # The fast roll has left the smaller viewport (after about 330 frames) when it closes.
    cases = [([], 2500, (0, 0, W, H), 380, True),
             (["staffroll.adjast 1250 100 0 3844", "staffroll.viewport 50 100 750 500"], 1250,
              (50, 100, 750, 500), 300, False)]
    for extra, duration, clip, least, closes_in_view in cases:
        script = ["wait 3"] + extra + ROLL + ["staffroll.open", "wait 40", "staffroll.close",
                                              "wait 3", "end"]
        for desktop in DESKTOPS:
            at = "%s, duration %d" % (desktop, duration)
            with tempfile.TemporaryDirectory() as capture:
                problem, _ = run(program, game_dir, script, desktop, capture)
                if problem:
                    return "%s: %s" % (at, problem)
                k, matched, after, room_seen = 0, 0, 0, False
                for frame in frames_of(capture):
                    if k == 0:
                        # The roll's first visible frame tells how far it has come: the first
                        # draw lies below the screen, and a viewport hides more of them.
                        room_seen = room_seen or frame == room
                        if room_seen and frame != room:
                            k = next((j for j in range(2, 300)
                                      if frame == roll_frame(room, pics, j, duration, clip)), -1)
                            if k < 0:
                                return "%s: the roll's first frame lies on no point of its path" % at
                            matched, k = 1, k + 1
                        continue
                    if after == 0 and frame == roll_frame(room, pics, k, duration, clip):
                        matched += 1
                        k += 1
                        continue
                    after += 1
                    if frame != room:
                        return "%s: frame %d after the roll's last is not the room" % (at, after)
                if matched < least:
                    return "%s: %d frames followed the path, %d expected" % (at, matched, least)
                if closes_in_view and after < 10:
                    return "%s: the run ended %d frames after the roll" % (at, after)
    return None


def visual(program, game_dir, _out_dir):
    """"visual.open vis01" centres it at (80, 60); "visual.load vis02" adds a frame and the two
    take turns, one per frame; after "visual.close" the room is back; a picture that cannot be
    loaded gives the loader's box and the script goes on."""
    room = the_room()
    vis01, vis02 = picture(game_dir, "vis01"), picture(game_dir, "vis02")
    script = ["wait 3", "visual.load nosuch", "visual.open vis01", "wait 2", "visual.load vis02",
              "wait 2", "visual.close", "wait 2", "visual.open", "wait 2", "visual.open vis02",
              "wait 2", "end"]
    for desktop in DESKTOPS:
        with tempfile.TemporaryDirectory() as capture:
            problem, errors = run(program, game_dir, script, desktop, capture)
            if problem:
                return "%s: %s" % (desktop, problem)
            if errors.count(golden.NOT_FOUND) != 1 or "nosuch.bmp" not in errors:
                return "%s: expected the loader's box for nosuch:\n%s" % (desktop, errors)
            shown = []
            for frame in frames_of(capture):
                if not shown or shown[-1][1] != frame:
                    shown.append([1, frame])
                else:
                    shown[-1][0] += 1
        one = bytearray(room)
        paste(one, vis01, 80, 60)
        small_at_80 = bytearray(room)
        paste(small_at_80, vis02, 80, 60)
        small_centred = bytearray(room)
        paste(small_centred, vis02, 200, 150)
        names = {bytes(room): "room", bytes(one): "vis01", bytes(small_at_80): "vis02 at 80,60",
                 bytes(small_centred): "vis02 centred"}
        seen = [(n, names.get(f, "?")) for n, f in shown]
        # Runs after the loading sequence: the room, vis01 alone, the two in turn (each one
        # frame), the room after the close and after an open without a name, then vis02 alone.
        if ("room" not in [label for _, label in seen]):
            return "%s: the room never showed" % desktop
        seen = seen[[label for _, label in seen].index("room"):]
        labels = [label for _, label in seen]
        if "?" in labels:
            return "%s: a frame is neither the room nor a placed picture: %s" % (desktop, seen)
        first = labels.index("vis01")
        turns = seen[first + 1:]
        alternating = []
        for n, label in turns:
            if label == "room":
                break
            alternating.append((n, label))
        if len(alternating) < 10 or any(n != 1 for n, _ in alternating[:-1]):
            return "%s: vis01 and vis02 did not take turns frame by frame: %s" % (desktop, seen)
        rest = [label for _, label in turns[len(alternating):]]
        if rest != ["room", "vis02 centred"]:
            return "%s: after the close expected the room, then vis02 centred: %s" % (desktop,
                                                                                       seen)
    return None


def goldens(program, game_dir, out_dir):
    return golden.shows_goldens(program, game_dir, out_dir, golden.ROOM_GOLDENS,
                                names=("staffroll_gap.png", "visual_vis01.png"))


if __name__ == "__main__":
    golden.check_main((roll_path, visual, goldens))
