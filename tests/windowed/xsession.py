"""A virtual X display for the windowed tests: its own Xvfb on a free display number, an optional
window manager, the program in a copy of the game with real X input, and the screen read back
from the server's frame buffer file. Everything started here is stopped by close(), which the
`with` statement calls also when a check fails.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import bounded_run  # noqa: E402
import golden  # noqa: E402


class Failure(Exception):
    pass


def poll(what, fn, watch=None):
    """fn()'s first true value, polled every 10 ms; Failure naming what once the program that
    watch watches stops making progress (tools/bounded_run.py). A program that keeps running
    while what is awaited never comes makes progress for ever, so the generous wall-clock guard
    against a hang bounds every wait, watched or not."""
    started = time.monotonic()
    while True:
        got = fn()
        if got:
            return got
        problem = watch.check() if watch else None
        if not problem and time.monotonic() - started > bounded_run.GUARD_S:
            problem = ("still waiting after %d s: the wall-clock guard against a hang" %
                       bounded_run.GUARD_S)
        if problem:
            raise Failure("waiting for %s: %s" % (what, problem))
        time.sleep(0.01)


class Display:
    """Xvfb at width x height x 24 on a display number it picks itself, and openbox on it when
    asked."""

    def __init__(self, width=1024, height=768, wm=False):
        self.tmp = tempfile.mkdtemp(prefix="vell02-x-")
        self.procs = []
        self.program = None
        self.width, self.height = width, height
        try:
            self._start_server()
            if wm:
                self._start_wm()
        except BaseException:
            self.close()
            raise

    def _start_server(self):
        fbdir = os.path.join(self.tmp, "fb")
        os.mkdir(fbdir)
        r, w = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0",
             "%dx%dx24" % (self.width, self.height), "-fbdir", fbdir, "-nolisten", "tcp",
             "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(w)
        self.procs.append(server)
        number = b""
        with os.fdopen(r, "rb") as f:
            number = f.read().strip()  # written once the server takes connections
        if not number:
            raise Failure("Xvfb did not start")
        self.name = ":" + number.decode()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("VELL02_HEADLESS", None)
        self.fb = os.path.join(fbdir, "Xvfb_screen0")

    def _start_wm(self):
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                           stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL, start_new_session=True))
        # openbox owns the window manager selection once it manages windows.
        poll("the window manager", lambda: b"_NET_SUPPORTING_WM_CHECK" in self.x(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False))

    def poll(self, what, fn):
        """poll() bounded by the progress of the program on the display, when there is one."""
        return poll(what, fn, self.program.watch if self.program else None)

    def x(self, *argv, check=True):
        """An X client tool's standard output."""
        try:
            p = subprocess.run(argv, env=self.env, capture_output=True,
                               timeout=bounded_run.GUARD_S)
        except subprocess.TimeoutExpired:
            raise Failure("%s still running after %d s: the wall-clock guard against a hang" %
                          (" ".join(argv), bounded_run.GUARD_S))
        if check and p.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(argv), p.stderr.decode(errors="replace")))
        return p.stdout

    def screen(self):
        """The whole screen as a golden.Picture, read from the server's frame buffer file (XWD,
        32-bit pixels, blue first)."""
        with open(self.fb, "rb") as f:
            data = f.read()
        head = struct.unpack(">25I", data[:100])
        size, width, height, line, colours = head[0], head[4], head[5], head[12], head[19]
        pixels = memoryview(data)[size + 12 * colours:]
        rgb = bytearray(3 * width * height)
        for y in range(height):
            row = pixels[y * line:y * line + 4 * width]
            out = 3 * width * y
            rgb[out:out + 3 * width:3] = row[2::4]
            rgb[out + 1:out + 3 * width:3] = row[1::4]
            rgb[out + 2:out + 3 * width:3] = row[0::4]
        return golden.Picture(width, height, bytes(rgb))

    def close(self):
        if self.program:
            self.program.close()
        for p in reversed(self.procs):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
                    p.wait()
        self.procs = []
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self, program, game_dir, script=None, cwd="bin", settings=None, env=None):
        """Runs the program on a copy of the game (its boot script replaced by the given lines
        when given) from the copy's folder cwd; the Program."""
        game = os.path.join(self.tmp, "game")
        shutil.rmtree(game, ignore_errors=True)
        shutil.copytree(game_dir, game, copy_function=golden.link_or_copy)
        if settings:
            golden.set_settings(os.path.join(game, "bin", "corvane.ini"), settings)
        if script is not None:
            os.remove(os.path.join(game, "bin", "samp1.txt"))
            with open(os.path.join(game, "bin", "samp1.txt"), "wb") as f:
                f.write("".join(line + "\r\n" for line in script).encode("cp950"))
        self.program = Program(self, program, os.path.join(game, cwd), env or {})
        return self.program


class Program:
    """The program on the display: its X window, input sent to it, its end."""

    def __init__(self, display, program, cwd, env):
        self.display = display
        self.err = open(os.path.join(display.tmp, "stderr.txt"), "w+b")
        self.proc = subprocess.Popen([program], cwd=cwd, env=dict(display.env, **env),
                                     stdout=subprocess.DEVNULL, stderr=self.err,
                                     start_new_session=True)
        # A still window presents no frames: its progress is its CPU time.
        self.watch = bounded_run.Watch(self.proc, what="the program")
        self.window = None

    def find_window(self):
        """The program's visible top-level window (its id as text), polled for."""
        def visible():
            if self.proc.poll() is not None:
                raise Failure("the program ended (%s) before showing a window: %s" %
                              (self.proc.returncode, self.stderr()))
            out = self.display.x("xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.proc.pid), check=False).split()
            return out[0].decode() if out else None
        self.window = poll("a visible window", visible, self.watch)
        return self.window

    def geometry(self):
        """(x, y, width, height) of the window's client area on the screen."""
        out = self.display.x("xdotool", "getwindowgeometry", "--shell", self.window).decode()
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def frame_extents(self):
        """The window manager's _NET_FRAME_EXTENTS of the window: (left, right, top, bottom),
        None when it has none."""
        out = self.display.x("xprop", "-id", self.window, "_NET_FRAME_EXTENTS").decode()
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def keys(self, *keys):
        """Each key (an xdotool name or chord, e.g. alt+Return) pressed and released."""
        self.display.x("xdotool", "key", "--delay", "20", *keys)

    def alt_enter(self):
        """Alt+Enter key by key: Alt held, Enter pressed and released, Alt released."""
        self.display.x("xdotool", "keydown", "Alt_L", "key", "Return", "keyup", "Alt_L")

    def type(self, text, delay_ms=20):
        """The text typed. A character that is on no key is typed on a spare key mapped to it
        for the time of its delay_ms, which must outlast the program's reading of the new map."""
        self.display.x("xdotool", "type", "--delay", str(delay_ms), text)

    def click(self, x, y):
        """A left click at (x, y) on the screen."""
        self.display.x("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def focus(self):
        self.display.x("xdotool", "windowfocus", "--sync", self.window)

    def wait_end(self):
        """The program's exit status, polled for."""
        poll("the program's end", lambda: self.proc.poll() is not None, self.watch)
        return self.proc.returncode

    def stderr(self):
        self.err.flush()
        self.err.seek(0)
        return self.err.read().decode("utf-8", "replace")

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.err.close()
