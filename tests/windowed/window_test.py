#!/usr/bin/env python3
"""The program in a real window on a virtual X display, driven with real X input and its screen
read back: what a player sees and does, on the branches of the platform layer that the headless
runs never take. One program start per group of cases.

Usage: window_test.py GROUP PROGRAM GAME_DIR
  start    the loading picture, then the title; a quiet sound start-up; Alt+F4 ends with
           status 0
  entry    an error box raised by a script is seen and answered by keys; the text entry shows
           each typed letter, a BackSpace and a composed character as they come; full screen
           without a window manager, there and back, keeps the picture and the field in the
           window
  entryfull with a window manager: while the text entry waits, the picture stays around its
           field in full screen, after typing there and back in the window
  frame    with a window manager: Alt+Enter there and back, key by key and as one chord, keeps
           the window's frame; its close box ends with status 0
  failure  a start-up that fails (the program started outside the game's bin folder) shows its
           box, which Enter answers, and ends with status 1
  workarea with and without a window manager: a window started on a desktop whose work area
           leaves a band at the top and left has its top-left corner at the work area's
  stalled  while the X server is stopped, a still screen's frames keep the clock's pace with
           scripted input handed to the window every tick (the hand-off does not go through
           the server); once it runs again, Alt+F4 ends with status 0
"""
import os
import signal
import sys
import time

import xsession
from xsession import Failure

PICTURE_W, PICTURE_H = 800, 600
TITLE_BORDER = 0xF080B0      # the demo title's pink frame, at its corners
BOX_CAPTION = 0x204080       # the drawn error box's caption bar
FIELD = (372, 340, 240, 30)  # the text entry's field in the entry group's layout
FIELD_EDGE = 0x808080        # its sunken edge's top-left line


def at(display, program, x, y):
    """The colour at (x, y) of the picture (the client area's top-left at (0, 0))."""
    cx, cy, _, _ = program.geometry()
    return display.screen().at(cx + x, cy + y)


def box_shown(display, origin=(0, 0)):
    """True when the screen shows a drawn box's caption bar (the box is centred on the
    picture)."""
    shot = display.screen()
    x = origin[0] + (PICTURE_W - 420) // 2 + 200
    return sum(shot.at(x, y) == BOX_CAPTION for y in range(origin[1], origin[1] + PICTURE_H)) >= 20


def is_loading(shot, cx, cy):
    """The loading picture: a small blue panel in the middle of a black picture."""
    mid = shot.at(cx + 320, cy + 290)
    return shot.at(cx + 20, cy + 20) == 0 and (mid & 0xFF) > 0x80 and (mid >> 16) < 0x40


def is_title(shot, cx, cy):
    return all(shot.at(cx + x, cy + y) == TITLE_BORDER for x, y in ((2, 2), (797, 597)))


class Frame:
    """A captured frame (the platform's 24-bit bottom-up BMP of the picture), read pixel by
    pixel; None from read() while it is still being written."""

    def __init__(self, data):
        self.data = data
        self.off = int.from_bytes(data[10:14], "little")

    @staticmethod
    def read(path):
        try:
            with open(path, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return None
        whole = len(data) >= 54 and int.from_bytes(data[2:6], "little") == len(data)
        return Frame(data) if whole else None

    def at(self, x, y):
        i = self.off + (PICTURE_H - 1 - y) * PICTURE_W * 3 + 3 * x
        b, g, r = self.data[i:i + 3]
        return r << 16 | g << 8 | b


class Frames:
    """The frames captured into a folder, looked at in order as they come."""

    def __init__(self, folder):
        self.folder, self.next = folder, 1

    def find(self, test):
        """The number of the first frame not yet looked at for which test(frame) holds; None
        while none has come."""
        while True:
            frame = Frame.read(os.path.join(self.folder, "%06d.bmp" % self.next))
            if frame is None:
                return None
            self.next += 1
            if test(frame):
                return self.next - 1


def group_start(program, game_dir):
    with xsession.Display() as d:
        # Every frame presented is captured: the loading picture, which stays for a few frames
        # only, is found among them however late it comes; the screen is read for the title.
        frames = os.path.join(d.tmp, "frames")
        os.mkdir(frames)
        p = d.start(program, game_dir, env={"VELL02_CAPTURE": frames})
        p.find_window()
        cx, cy, w, h = p.geometry()
        if (w, h) != (PICTURE_W, PICTURE_H):
            raise Failure("a %dx%d window, not 800x600" % (w, h))
        shown = Frames(frames)
        d.poll("the loading picture", lambda: shown.find(lambda f: is_loading(f, 0, 0)))
        d.poll("the title after the loading picture",
               lambda: shown.find(lambda f: is_title(f, 0, 0)))
        d.poll("the title on the screen", lambda: is_title(d.screen(), cx, cy))
        # The sound device's absence is told once, by the program: not by the sound library.
        noise = [line for line in p.stderr().splitlines() if not line.startswith("vell02: ")]
        if noise:
            raise Failure("standard error beyond the program's own lines:\n" + "\n".join(noise))
        p.keys("alt+F4")
        status = p.wait_end()
        if status != 0:
            raise Failure("Alt+F4 ended with status %d" % status)


# The entry group's boot script: the title's background, a broken line (its error box), then
# the text entry, waiting.
ENTRY_SCRIPT = ["bgfunction 3", "wait 2", "frobnicate", "keyin.open", "wait 1", "keyin.input",
                "keyin.close", "end"]


def field(display, origin=(0, 0), shot=None):
    """The text entry's field as shown: its pixels, or None while it is not drawn there."""
    shot = shot or display.screen()
    x0, y0, w, h = FIELD
    x0 += origin[0]
    y0 += origin[1]
    if shot.at(x0, y0) != FIELD_EDGE or shot.at(x0 + w // 2, y0 + 3) != 0xFFFFFF:
        return None
    return tuple(shot.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def field_becomes(display, what, test, origin=(0, 0)):
    """The field's pixels once test(pixels) holds, polled for."""
    def now():
        f = field(display, origin)
        return f if f is not None and test(f) else None
    return display.poll(what, now)


def dark_around_field(shot, origin):
    """The share of dark pixels in the picture around the text entry's field (every fourth
    pixel of every fourth row)."""
    fx, fy, fw, fh = FIELD
    dark = n = 0
    for y in range(0, PICTURE_H, 4):
        for x in range(0, PICTURE_W, 4):
            if fx <= x < fx + fw and fy <= y < fy + fh:
                continue
            c = shot.at(origin[0] + x, origin[1] + y)
            dark += max(c >> 16, c >> 8 & 0xFF, c & 0xFF) < 0x40
            n += 1
    return dark / n


def field_with_picture(display, what, test, origin, picture):
    """The field's pixels once test(pixels) holds and the picture around it is no darker than
    the share picture (plus a little); Failure with the share last seen after the bound."""
    seen = [None]

    def now():
        at = origin() if callable(origin) else origin
        shot = display.screen()
        f = field(display, at, shot)
        if f is None or not test(f):
            return None
        seen[0] = dark_around_field(shot, at)
        return f if seen[0] <= picture + 0.05 else None
    try:
        return display.poll(what, now)
    except Failure:
        raise Failure("%s: dark share around the field %s, %.2f before any switch" %
                      (what, seen[0], picture))


def group_entry(program, game_dir):
    with xsession.Display() as d:
        p = d.start(program, game_dir, script=ENTRY_SCRIPT)
        p.find_window()
        origin = p.geometry()[:2]
        d.poll("the script's error box", lambda: box_shown(d, origin))
        p.keys("Return")
        d.poll("the box answered", lambda: not box_shown(d, origin))
        # Before any key: the empty field is drawn.
        empty = field_becomes(d, "the empty field", lambda f: True, origin)
        p.type("a")
        one = field_becomes(d, "the typed letter", lambda f: f != empty, origin)
        p.type("b")
        two = field_becomes(d, "the second letter", lambda f: f != one, origin)
        p.keys("BackSpace")
        field_becomes(d, "the field after BackSpace", lambda f: f == one, origin)
        # A character that no key of the keyboard gives, as an input method commits it.
        p.type("\u738b", delay_ms=600)
        three = field_becomes(d, "the composed character", lambda f: f not in (one, two), origin)
        picture = dark_around_field(d.screen(), origin)
        # No window manager to make the window full screen: it keeps its size, and the picture
        # with the field stays where the window shows it, there and back (the typed letter
        # tells that the switch is past).
        p.alt_enter()
        p.type("c")
        four = field_with_picture(d, "the picture and field in place in full screen",
                                  lambda f: f not in (empty, one, two, three), origin, picture)
        p.alt_enter()
        p.type("d")
        field_with_picture(d, "the picture and field back in the window",
                           lambda f: f != four, origin, picture)
        p.keys("alt+F4")
        status = p.wait_end()
        if status != 0:
            raise Failure("Alt+F4 ended with status %d" % status)


# The text entry alone, waiting over the title's background.
KEYIN_SCRIPT = ["bgfunction 3", "wait 2", "keyin.open", "wait 1", "keyin.input", "keyin.close",
                "end"]


def group_entryfull(program, game_dir):
    with xsession.Display(wm=True) as d:
        p = d.start(program, game_dir, script=KEYIN_SCRIPT)
        p.find_window()
        framed = d.poll("the window's frame", p.frame_extents)
        # The pointer, drawn into the screen, away from the field in both modes.
        d.x("xdotool", "mousemove", str(d.width - 1), str(d.height - 1))
        field_becomes(d, "the empty field", lambda f: True, client_origin(d, p))
        picture = dark_around_field(d.screen(), client_origin(d, p))
        centred = ((d.width - PICTURE_W) // 2, (d.height - PICTURE_H) // 2)
        # The field anywhere but where it was is drawn after the switch (its caret may come and
        # go with the focus: the typed letter is told by a change).
        p.alt_enter()
        d.poll("full screen", lambda: p.geometry()[2:] == (d.width, d.height))
        full = field_with_picture(d, "the picture and field in full screen", lambda f: True,
                                  centred, picture)
        p.type("a")
        field_with_picture(d, "the typed letter in full screen", lambda f: f != full, centred,
                           picture)
        p.alt_enter()
        d.poll("the framed window back", lambda: p.geometry()[2:] == (PICTURE_W, PICTURE_H) and
               p.frame_extents() == framed)
        field_with_picture(d, "the picture and field back in the window", lambda f: True,
                           lambda: client_origin(d, p), picture)
        p.keys("alt+F4")
        status = p.wait_end()
        if status != 0:
            raise Failure("Alt+F4 ended with status %d" % status)


# The frame group's boot script: the title's background, for ever.
STILL_SCRIPT = ["bgfunction 3", "#still", "wait 100", "goto still"]


def group_frame(program, game_dir):
    with xsession.Display(wm=True) as d:
        p = d.start(program, game_dir, script=STILL_SCRIPT)
        p.find_window()
        framed = d.poll("the window's frame", p.frame_extents)
        if framed == (0, 0, 0, 0):
            raise Failure("the window starts without a frame")

        def full():
            return p.geometry()[2:] == (d.width, d.height)

        def windowed():
            return p.geometry()[2:] == (PICTURE_W, PICTURE_H) and p.frame_extents() == framed

        for how, switch in (("key by key", p.alt_enter), ("as one chord",
                                                          lambda: p.keys("alt+Return"))):
            switch()
            d.poll("full screen after Alt+Enter " + how, full)
            switch()
            d.poll("the framed window back after Alt+Enter " + how, windowed)
        # The close box: the right end of the title bar.
        cx, cy, w, _ = p.geometry()
        left, right, top, _ = framed
        p.click(cx + w + right - 10, cy - top // 2)
        status = p.wait_end()
        if status != 0:
            raise Failure("the close box ended with status %d" % status)


def group_failure(program, game_dir):
    with xsession.Display() as d:
        # From the game's own folder instead of its bin folder: its files are not found.
        p = d.start(program, game_dir, cwd=".")
        p.find_window()
        boxes = 0
        while p.proc.poll() is None:
            stuck = p.watch.check()
            if stuck:
                raise Failure("the failed start-up neither ended nor showed a box: " + stuck)
            try:
                origin = p.geometry()[:2]
                if not box_shown(d, origin):
                    time.sleep(0.01)
                    continue
            except Failure:
                continue  # the window went while it was looked at
            boxes += 1
            p.keys("Return")
            d.poll("the box answered", lambda: p.proc.poll() is not None or
                   not box_shown(d, origin))
        if boxes == 0:
            raise Failure("the start-up failure showed no box: " + p.stderr())
        if p.proc.returncode != 1:
            raise Failure("the failed start-up ended with status %d" % p.proc.returncode)


def client_origin(display, program):
    """The window's client area's top-left on the screen (xdotool counts a window manager's
    frame twice; xwininfo does not)."""
    info = display.x("xwininfo", "-id", program.window).decode()
    v = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"])


def outer_corner(display, program):
    """The window's top-left corner on the screen, frame included."""
    x, y = client_origin(display, program)
    extents = program.frame_extents()
    return (x - extents[0], y - extents[2]) if extents else (x, y)


WORK_AREA = (40, 32, 1024, 768)


def group_workarea(program, game_dir):
    for wm in (True, False):
        with xsession.Display(wm=wm) as d:
            p = d.start(program, game_dir, script=STILL_SCRIPT,
                        env={"VELL02_WORKAREA": ",".join(map(str, WORK_AREA))})
            p.find_window()
            if wm:
                d.poll("the window's frame", p.frame_extents)
            # A window manager may still be placing the window: its corner is polled for.
            seen = []
            try:
                d.poll("the window at the work area's corner",
                       lambda: seen.append(outer_corner(d, p)) or seen[-1] == WORK_AREA[:2])
            except Failure:
                raise Failure("%s: the window's corner at %s, not at the work area's %s" %
                              ("with a window manager" if wm else "without one", seen[-1],
                               WORK_AREA[:2]))


# Counts its steps of ten frames in the trace over a still picture.
COUNT_SCRIPT = ["bgfunction 3", ".n = 0", "#count", "wait 1", "n = n + 1", "dump \"step\" n",
                "goto count"]
STALLED_STEPS = 6
# Past this, the frames waited for the loop's safety net (500 ms) instead of a hand-off.
STALLED_FRAME_S = 0.25


def group_stalled(program, game_dir):
    with xsession.Display() as d:
        trace = os.path.join(d.tmp, "trace.txt")
        inputs = os.path.join(d.tmp, "input.txt")
        # A pointer moved every tick, in the middle where it changes nothing shown (at the top
        # it would open the menu bar, and presenting needs the server): each tick's input is
        # handed to the window thread, and the frame clock waits for that.
        with open(inputs, "w") as f:
            f.writelines("%d move 400 300\n" % tick for tick in range(1, 20000))
        p = d.start(program, game_dir, script=COUNT_SCRIPT,
                    env={"VELL02_TRACE": trace, "VELL02_INPUT": inputs})
        p.find_window()

        def steps():
            try:
                with open(trace, "rb") as f:
                    lines = f.read().split(b"\n")
            except FileNotFoundError:
                return 0
            counted = [line.split() for line in lines if line.startswith(b"step ")]
            return int(counted[-1][-1]) if counted else 0

        d.poll("the first steps counted", lambda: steps() >= 2)
        server = d.procs[0]
        os.kill(server.pid, signal.SIGSTOP)
        try:
            first = steps()
            started = time.monotonic()
            d.poll("steps while the server is stopped", lambda: steps() >= first + STALLED_STEPS)
            spent = time.monotonic() - started
        finally:
            os.kill(server.pid, signal.SIGCONT)
        print("%d frames in %.2f s with the server stopped" % (10 * STALLED_STEPS, spent))
        if spent > 10 * STALLED_STEPS * STALLED_FRAME_S:
            raise Failure("%d frames took %.1f s while the server was stopped" %
                          (10 * STALLED_STEPS, spent))
        p.keys("alt+F4")
        status = p.wait_end()
        if status != 0:
            raise Failure("Alt+F4 ended with status %d" % status)


def main(argv):
    if len(argv) != 4 or argv[1] not in GROUPS:
        print(__doc__)
        return 2
    try:
        GROUPS[argv[1]](argv[2], argv[3])
    except Failure as e:
        print("FAIL:", e)
        return 1
    print("ok")
    return 0


GROUPS = {"start": group_start, "entry": group_entry, "frame": group_frame,
          "failure": group_failure, "workarea": group_workarea, "entryfull": group_entryfull,
          "stalled": group_stalled}

if __name__ == "__main__":
    sys.exit(main(sys.argv))
