"""The program on a virtual X display, driven as a person would drive it.

Starts Xvfb, a simulated instrument on a pseudo-terminal as COM1 and the
program in a working directory of its own; finds the program's windows by
title, clicks at points given in dialog units, reads pixels and saves
screenshots. Used by the start-up benchmark and the screenshot script.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
XK_SPACE, XK_RETURN, XK_UP, XK_ALT_L = 0x20, 0xFF0D, 0xFF52, 0xFFE9
TITLE = "VORN Fieldbus Configurator - Ver : 1.2.0.0 (10/08/06)"


_DESTROY_IMAGE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window can go between listing and asking about it; Xlib's default
# handler would end the whole script for that.
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)


def _die_with_parent():
    """Children of the script end with it, even when it is killed."""
    ctypes.CDLL("libc.so.6").prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormaps", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class X:
    """The few Xlib and XTest calls needed, through ctypes."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                        ctypes.POINTER(ctypes.c_uint)]
        self.x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                  ctypes.POINTER(_XWindowAttributes)]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                                    ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        self.x11.XSetErrorHandler(_ignore_errors)
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open X display " + display)
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    def pixel(self, x, y):
        """The colour at a point of the screen, 0xRRGGBB."""
        image = self.x11.XGetImage(self.dpy, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        value = self.x11.XGetPixel(image, 0, 0)
        # XDestroyImage is a macro calling the image's destroy_image, which
        # follows the 88 bytes of the XImage's data fields.
        _DESTROY_IMAGE(ctypes.c_void_p.from_address(image + 88).value)(image)
        return value & 0xFFFFFF

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        return found

    def windows(self, window=None, depth=0):
        """Mapped named windows (a window manager's frames looked into) as
        (title, x, y, width, height) in screen coordinates."""
        found = []
        for child in self._children(self.root if window is None else window):
            attributes = _XWindowAttributes()
            if not self.x11.XGetWindowAttributes(self.dpy, child, ctypes.byref(attributes)):
                continue
            if attributes.map_state != 2:  # IsViewable
                continue
            name = ctypes.c_char_p()
            self.x11.XFetchName(self.dpy, child, ctypes.byref(name))
            if name.value:
                x, y, inner = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
                self.x11.XTranslateCoordinates(self.dpy, child, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                               ctypes.byref(inner))
                found.append((name.value.decode(errors="replace"), x.value, y.value, attributes.width,
                              attributes.height))
            elif depth < 2:
                found += self.windows(child, depth + 1)
        return found

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XSync(self.dpy, 0)

    def key(self, keysym, held=()):
        """A key press, with the keys in held (keysyms) pressed around it."""
        codes = [self.x11.XKeysymToKeycode(self.dpy, k) for k in held]
        code = self.x11.XKeysymToKeycode(self.dpy, keysym)
        for c in codes:
            self.xtst.XTestFakeKeyEvent(self.dpy, c, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.dpy, c, 0, 0)
        self.x11.XSync(self.dpy, 0)


class Session:
    """Xvfb, optionally a simulated instrument on COM1, and the program."""

    def __init__(self, build, sim_args=None, settings=None, decorations=False, screen="1024x768x24", env=None):
        self.build = build
        self.screen = screen
        self.scale = int((env or {}).get("FIELDBUS_SCALE", "1"))
        self.work = tempfile.mkdtemp(prefix="fieldbus-xsession-")
        self.xvfb = None
        self.wm = None
        self.sim = None
        self.program = None
        try:
            self.start_xvfb()
            self.x = X(self.display)
            self.env = dict(os.environ, DISPLAY=self.display)
            self.env.pop("FIELDBUS_DISPLAY", None)
            self.env.update(env or {})
            if decorations:
                self.start_window_manager()
            if sim_args is not None:
                self.start_sim(sim_args)
            if settings is not None:
                with open(os.path.join(self.work, "fieldbus.dat"), "wb") as f:
                    f.write(settings)
        except BaseException:
            self.close()
            raise

    def start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen,
                                      "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL,
                                     preexec_fn=_die_with_parent)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        self.display = ":" + number.decode().strip()

    def start_window_manager(self):
        """Title bars and frames, as on a desktop: openbox when installed."""
        if not shutil.which("openbox"):
            print("xsession: openbox is not installed; windows have no title bars", file=sys.stderr)
            return
        self.wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=self.display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   preexec_fn=_die_with_parent)
        time.sleep(0.5)

    def start_sim(self, sim_args):
        link = os.path.join(self.work, "COM1")
        self.sim = subprocess.Popen([os.path.join(self.build, "sim", "fieldbus-sim"), "--link", link] + sim_args,
                                    stdout=subprocess.PIPE, text=True, preexec_fn=_die_with_parent)
        self.sim.stdout.readline()
        self.env["FIELDBUS_COM1"] = link

    def start_program(self):
        return self.start("app/fieldbus-configurator")

    def start(self, program, *args):
        """A program of the build, by its path below the build directory."""
        self.started = time.perf_counter()
        self.program = subprocess.Popen([os.path.join(self.build, program), *args], cwd=self.work, env=self.env,
                                        preexec_fn=_die_with_parent)
        return self.program

    def any_window(self, timeout=10.0):
        """Waits until some window is mapped."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.x.windows():
                return
            time.sleep(0.01)
        raise RuntimeError("no window shown")

    def window(self, title, timeout=10.0):
        """(x, y, width, height) of the first window with that title, once it is mapped."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for name, x, y, w, h in self.x.windows():
                if name == title:
                    return x, y, w, h
            time.sleep(0.01)
        raise RuntimeError("no window titled " + repr(title))

    def wait_gone(self, title, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if all(name != title for name, *_ in self.x.windows()):
                return
            time.sleep(0.01)
        raise RuntimeError("window still there: " + repr(title))

    def click_units(self, title, template_size, point):
        """A click at a point given in the dialog units of the window's template."""
        x, y, w, h = self.window(title)
        self.x.click(x + round(point[0] * w / template_size[0]), y + round(point[1] * h / template_size[1]))

    def answer_message_box(self, caption="fieldbus-configurator"):
        """Clicks the single OK button of the message box now open."""
        x, y, w, h = self.window(caption)
        self.x.click(x + w // 2, y + h - (11 + 11) * self.scale)
        self.wait_gone(caption)

    def settle(self, seconds=0.4):
        time.sleep(seconds)

    def screenshot(self, path):
        """The screen, trimmed to the windows on it."""
        raw = os.path.join(self.work, "screen.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", raw], check=True)
        subprocess.run(["convert", raw, "-trim", "+repage", path], check=True)

    def close(self):
        for process in (self.program, self.sim, self.wm, self.xvfb):
            if process and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
