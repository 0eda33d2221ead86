#!/usr/bin/env python3
"""End-to-end checks of the room and the screen manager: the real program, headless, on copies
of the demo game with boot scripts of its own. Presented frames are checked against the room
composed here from the demo's own pictures, and against the golden images.

Usage: room_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402
import pictures  # noqa: E402

# The furniture in drawing order: variable (None: always), range, base, digits, place, add.
ITEMS = [
    ("Carpet", 1, 3, "rm1kp", 1, 0, 394, 0),
    ("Curtain", 1, 3, "rm1kt", 2, 143, 180, 0),
    ("Kabe", 1, 3, "rm1kb", 2, 0, 0, 0),
    (None, 5, 5, "rm1kg", 1, 36, 263, 0),
    ("HachiueHana", 1, 1, "rm1hna", 1, 32, 297, 1),
    (None, 1, 1, "rm1kg", 1, 80, 298, 0),
    (None, 2, 2, "rm1kg", 1, 392, 307, 0),
    (None, 3, 3, "rm1kg", 1, 491, 293, 0),
    (None, 4, 4, "rm1kg", 1, 722, 288, 0),
    ("Bed", 0, 3, "rm1bd", 2, 88, 329, 0),
    ("Kuma", 1, 1, "rm1kma", 1, 499, 293, 0),
    ("TurushiShokubutu", 1, 1, "rm1hna", 1, 41, 118, 0),
    ("Kaiga", 1, 1, "rm1e", 1, 567, 195, 0),
]


def draw(folder_name):
    return pictures.PICTURES[("imgfrm", folder_name)]()


def room(values, missing=None):
    """The room's 800 x 600 pixels (rows of 0xRRGGBB) for these variable values, composed up to
    the first missing picture."""
    _, _, base = draw("mainbg")
    px = [row[:] for row in base]
    for var, lo, hi, name, digits, x, y, add in ITEMS:
        v = values.get(var, 0) if var else lo
        if not lo <= v <= hi:
            continue
        file = name + str(v + add).zfill(digits)
        if file == missing:
            break
        w, h, src = draw(file)
        _, _, mask = draw(file + "m")
        for j in range(h):
            row, srow, mrow = px[y + j], src[j], mask[j]
            for i in range(w):
                if mrow[i] == 0 and x + i < 800:
                    row[x + i] = srow[i]
    return px


def differs(capture_file, px):
    """None when the captured frame shows exactly px, else where it first differs."""
    shown = golden.read_bmp(capture_file)
    want = as_rgb(px)
    if shown.rgb == want:
        return None
    first = next(i for i in range(len(want)) if shown.rgb[i] != want[i]) // 3
    x, y = first % 800, first // 800
    return "%s: (%d, %d) is %06x, not %06x" % (os.path.basename(capture_file), x, y,
                                               shown.at(x, y), px[y][x])


_rgb_cache = {}


def as_rgb(px):
    key = id(px)
    if key not in _rgb_cache:
        _rgb_cache[key] = (px, b"".join(
            bytes((c >> 16, (c >> 8) & 0xFF, c & 0xFF)) for row in px for c in row))
    return _rgb_cache[key][1]


def frames(capture):
    return [os.path.join(capture, n) for n in sorted(os.listdir(capture))]


def default_room(program, game_dir, out_dir):
    """The demo's own boot script: start-up composed the default room, and it is on screen in a
    window and in full screen."""
    want = room({})
    for desktop in ("1024x768x32", "800x600x32"):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, ["wait 1", "end"], capture,
                                             desktop)
            if status != 0:
                return "%s: status %s\n%s" % (desktop, status, errors)
            last = golden.last_frame(capture)
            problem = differs(last, want)
            if problem:
                return "%s: %s" % (desktop, problem)
            if golden.compare(last, os.path.join(golden.GOLDEN_DIR, "room_default.png"),
                              os.path.join(out_dir, "room_default_diff.png")) != 0:
                return "%s: not the golden default room" % desktop
    return None


def recomposed(program, game_dir, out_dir):
    """Assignments change nothing on screen until "bgfunction 0" composes the room again; then
    every frame shows the furnished room, never a half-made one."""
    script = golden.ROOM_GOLDENS["room_furnished.png"][:-3] + [
        "wait 1", "bgfunction 0", "wait 1", "end"]
    before, after = room({}), room(golden.FURNISHED)
    for desktop in ("1024x768x32", "800x600x32"):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, script, capture, desktop)
            if status != 0:
                return "%s: status %s\n%s" % (desktop, status, errors)
            shown = frames(capture)
            # The loading frames come first; the script's start with the room.
            first = next((i for i, f in enumerate(shown) if not differs(f, before)), None)
            if first is None:
                return "%s: the default room never shows" % desktop
            switched = next((i for i in range(first, len(shown)) if differs(shown[i], before)),
                            len(shown))
            if switched - first < 5:
                return "%s: only %d frames of the old room" % (desktop, switched - first)
            for f in shown[switched:]:
                problem = differs(f, after)
                if problem:
                    return "%s: %s" % (desktop, problem)
            if golden.compare(shown[-1], os.path.join(golden.GOLDEN_DIR, "room_furnished.png"),
                              os.path.join(out_dir, "room_furnished_diff.png")) != 0:
                return "%s: not the golden furnished room" % desktop
    return None


def missing_later(program, game_dir, _out_dir):
    """A picture missing at a later "bgfunction 0": the loader's box names it, the game goes on,
    and the room shows what was composed before it."""
    values = {"Carpet": 3, "Curtain": 2, "Bed": 1}
    script = ["room.%s = %d" % kv for kv in values.items()] + ["bgfunction 0", "wait 1", "end"]
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, remove=["rm1kt02"])
        if status != 0:
            return "status %s\n%s" % (status, errors)
        if (errors.count(golden.NOT_FOUND) != 1 or "rm1kt02" not in errors
                or golden.MODULE_FAILED % 1 in errors):
            return "expected one box naming rm1kt02:\n%s" % errors
        return differs(golden.last_frame(capture), room(values, missing="rm1kt02"))


def missing_at_start(program, game_dir, _out_dir):
    """A picture that start-up needs: its box, then one box for the failed module, and the
    program ends without showing anything but the cleared screen."""
    for name in ("mainbg", "rm1kg1", "rm1bd00", "rm1kg4m", "frmbar1", "frmbar2"):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, ["end"], capture, remove=[name])
            problem = ("status %s\n%s" % (status, errors) if status != 1 else
                       golden.boxes_missing(errors, name, 1))
            if problem:
                return "%s: %s" % (name, problem)
            for f in frames(capture):
                if golden.read_bmp(f).rgb.count(0) != 800 * 600 * 3:
                    return "%s: %s is not the cleared screen" % (name, os.path.basename(f))
    return None


if __name__ == "__main__":
    golden.check_main((default_room, recomposed, missing_later, missing_at_start))
