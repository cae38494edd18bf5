"""The world an end-to-end flow runs in: a temporary HOME with its XDG, configuration and calendar
folders, TZ and the locale, an X server of its own (Xvfb, display picked with -displayfd), the
openbox window manager, a session D-Bus and the accessibility bus. Every process it starts has a
process group of its own, which `close` ends, and dies with the flow should the flow be killed."""


import ctypes
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import types
import zlib

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1



def _die_with_parent():
    # A child that outlives a killed flow would hold the display, the buses or the vault.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class FlowError(AssertionError):
    pass



class SkipFlow(Exception):
    pass


# How long a wait lasts by default. Generous: a loaded machine running many tests side by side
# is slow, and a wait that ends early costs nothing when all is well.
WAIT = 20


def wait_until(cond, what, timeout=WAIT):
    """Polls cond() until it gives a true value, which it returns; FlowError at the deadline."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = cond()
            if value:
                return value
        except FlowError:
            raise
        except Exception as e:  # the tree changes while it is read; ask again
            last_error = e
        if time.monotonic() > deadline:
            raise FlowError("waited %gs for %s%s" % (timeout, what, " (last error: %s)" % last_error if last_error else ""))
        time.sleep(0.05)


class World:
    def __init__(self, lang, tz, screen, keyboard):
        self.lang = lang
        self.keyboard = keyboard
        self.tz = tz
        self.screen = screen
        # A plain folder, not a TemporaryDirectory: that one is removed when it is collected, so a
        # folder kept for a look after the run (MIRVO_E2E_KEEP) was gone all the same.
        self._tmp = types.SimpleNamespace(name=tempfile.mkdtemp(prefix="mirvo-e2e-"))
        self.home = os.path.join(self._tmp.name, "home")
        self.runtime = os.path.join(self._tmp.name, "runtime")
        self.vault = os.path.join(self.home, "Notizen")
        self.config_dir = os.path.join(self.home, "conf")
        self.calendar_dir = os.path.join(self.home, "calendars")
        for d in (self.home, self.runtime, self.config_dir, self.calendar_dir):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self._procs = []  # (name, Popen), started in this order, stopped in reverse
        self.env = self._base_env()

    def _base_env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "XDG_", "DBUS_", "AT_SPI"))}
        for k in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "SESSION_MANAGER"):
            env.pop(k, None)
        env.update(
            {
                "HOME": self.home,
                "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
                "XDG_STATE_HOME": os.path.join(self.home, ".local/state"),
                "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                "XDG_RUNTIME_DIR": self.runtime,
                "MIRVO_CONFIG_DIR": self.config_dir,
                "MIRVO_CALENDAR_DIR": self.calendar_dir,
                "TZ": self.tz,
                "LANG": self.lang,
                "LC_ALL": self.lang,
                "QT_QPA_PLATFORM": "xcb",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            }
        )
        env.pop("MIRVO_PERF", None)
        return env

    def _spawn(self, name, argv, **kw):
        # Started in HOME, as from a desktop's launcher: file dialogs open there, not in the build.
        p = subprocess.Popen(
            argv, env=self.env, cwd=self.home, start_new_session=True, preexec_fn=_die_with_parent, **kw
        )
        self._procs.append((name, p))
        return p

    def start(self):
        """Starts the X server, the window manager and both buses (run_flow calls it)."""
        for tool in ("Xvfb", "setxkbmap", "openbox", "dbus-daemon", "xdotool", "xprop"):
            if not shutil.which(tool):
                raise SkipFlow(tool + " is not installed")
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.access(launcher, os.X_OK):
            raise SkipFlow("at-spi2-core is not installed")

        r, w = os.pipe()
        self._spawn(
            "Xvfb",
            ["Xvfb", "-displayfd", str(w), "-screen", "0", self.screen + "x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(w)
        display = b""
        with os.fdopen(r, "rb") as f:
            display = f.readline().strip()
        if not display:
            raise FlowError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display.decode()
        # The keyboard of the interface's language: its letters (ä, ö, ü, ß) are typed with their
        # own keys, as a person types them, instead of through keys remapped for a moment.
        self._out(["setxkbmap", "-layout", self.keyboard], check=True)

        bus = self._spawn(
            "dbus-daemon",
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
        )
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise FlowError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

        self._spawn("openbox", ["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(
            lambda: "window id" in self._out(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
            "the window manager",
        )

        self._spawn("at-spi-bus-launcher", [launcher, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        a11y = wait_until(
            lambda: self._a11y_address(), "the accessibility bus"
        )
        # Only this process is told the address: Qt, given it, connects but never turns its
        # bridge on; through the session bus's org.a11y.Bus it does.
        os.environ["AT_SPI_BUS_ADDRESS"] = a11y
        for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ[k] = self.env[k]
        Atspi = atspi()
        Atspi.init()
        Atspi.set_timeout(2000, 10000)
        # The registry daemon answers once the bus is up; the desktop is its first question.
        wait_until(lambda: Atspi.get_desktop(0) is not None, "the accessibility registry")

    def _a11y_address(self):
        out = self._out(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"]
        ).strip()
        return out if out.startswith("unix:") else None

    def _out(self, argv, check=False, timeout=20):
        r = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)
        if check and r.returncode != 0:
            raise FlowError("%s failed (%d): %s" % (" ".join(argv), r.returncode, r.stderr))
        return r.stdout

    def close(self):
        """Stops every process this session started, each with its process group, then removes HOME."""
        for name, p in reversed(self._procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
            # Whatever the leader left in its group (helpers, activated services) goes too.
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            if p.poll() is None:
                p.wait(timeout=5)
            if p.stdout:
                p.stdout.close()
        self._procs = []
        if os.environ.get("MIRVO_E2E_KEEP"):
            print("kept:", self._tmp.name)
        else:
            shutil.rmtree(self._tmp.name, ignore_errors=True)


def atspi():
    """The AT-SPI module (gi's Atspi), loaded once the buses' addresses are in the environment."""
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    return Atspi


def grab_png(display):
    """The whole screen of `display` as PNG bytes, read with XGetImage (Xvfb's 24-bit depth)."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    d = x.XOpenDisplay(display.encode())
    if not d:
        raise FlowError("cannot open display " + display)
    try:
        w, h = x.XDisplayWidth(d, 0), x.XDisplayHeight(d, 0)
        p = x.XGetImage(d, x.XDefaultRootWindow(d), 0, 0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not p:
            raise FlowError("XGetImage failed")
        img = XImage.from_address(p)
        if img.bits_per_pixel != 32:
            raise FlowError("unexpected %d bits per pixel" % img.bits_per_pixel)
        raw = ctypes.string_at(img.data, img.bytes_per_line * h)
        rows = bytearray()
        for y in range(h):
            line = raw[y * img.bytes_per_line: y * img.bytes_per_line + 4 * w]
            rgb = bytearray(3 * w)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]  # BGRX to RGB
            rows += b"\0" + rgb
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XFree(img.data)
        x.XFree(p)
    finally:
        x.XCloseDisplay(d)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
