"""Drives the real `mirvo` window as a person does, for the end-to-end flows.

Every flow runs in a world of its own: a temporary HOME with its XDG folders, the configuration
folder (MIRVO_CONFIG_DIR) and the calendar folder (MIRVO_CALENDAR_DIR) inside it, TZ and the
locale pinned, its own X server (Xvfb, display picked with -displayfd), the openbox window
manager, a session D-Bus and the accessibility bus. Widgets are found over AT-SPI by role and
name, pressed with the pointer and typed into through XTEST (xdotool), and the outcome is read
from the files on disk, the calendar folder (through khal) and what the bus reports. Nothing
waits a fixed time: every wait polls a condition until a deadline.

A flow file `flow_<name>.py` is one CTest test, `e2e_<name>`:

    from mirvo_e2e import run_flow

    def flow(s):
        s.write("Notizen/Inbox.md", "# Inbox\\n")
        s.launch()                                # `mirvo app`, waits for the main window
        s.click(s.find("push button", "Neue Notiz"))
        s.type_text("Hallo")
        s.wait_for(lambda: "Hallo" in s.read("Notizen/Neue Notiz.md"), "the note saved")

    run_flow(flow)                                # or run_flow(flow, config={...}, lang=...)

`run_flow(flow, timeout=150)` stops a flow after `timeout` seconds; it passes its other keyword
arguments to the session: lang ("de_DE.UTF-8"), tz
("Europe/Berlin"), screen ("1440x900"), keyboard (the X keyboard layout; "de" for German, else
"us"), config (entries for config.json beside the vault's path).

When a flow fails, `run_flow` prints the error, the accessible tree of the app, the app's output
and the path of a screenshot, then tears everything down; it always tears down.

The session (`s` above), made by `run_flow`:
  s.home, s.vault, s.config_dir, s.calendar_dir   folders (str); the vault is HOME/Notizen
  s.path(rel)            absolute path of `rel` inside HOME
  s.write(rel, text)     writes a file in HOME (folders made)
  s.read(rel)            a file's text in HOME, "" when it does not exist
  s.write_config(dict)   writes config.json (an update feed that stays off the internet is added)
  s.launch(*args, config=True)
                         starts `mirvo app [args]` (`config=False` leaves the configuration alone,
                         for the first start); waits for its main window; returns it
  s.app, s.window        the app's accessible and its main window (frame "Mirvo")
  s.find(role, name, within=None, timeout=20, showing=True)
                         the first accessible with that role (e.g. "push button", "menu item",
                         "page tab", "text", "frame", "dialog"; None: any) and name (a string:
                         exact; a compiled regex: searched; a function: called; None: any),
                         searched under `within` (else every window of the app) until the deadline
  s.find_all(role, name, within=None, showing=True)   every match now, no wait
  s.gone(role, name, within=None, timeout=20)         waits until no such accessible shows
  s.largest(role, name=None, within=None)  the largest match on the screen: s.largest("text") is
                         the open note's text field
  s.menu("Format", "Fett")        chooses a menu bar command (submenus: more names)
  s.open_from_sidebar("Inbox.md", folder="Notizen")  clicks a row of the sidebar's tree
  s.click(acc, button=1, offset=None)   moves the pointer to the centre of acc's screen extents
                         (or offset (dx, dy) from its top left) and clicks
  s.double_click(acc), s.click_at(x, y), s.move_to(x, y), s.drag(acc_or_xy, to_xy)
  s.type_text(text)      types through XTEST; s.key("ctrl+s", ...) presses key combinations
                         (xdotool's names: ctrl, shift, alt, Return, Escape, Tab, Down, ...)
  s.text_of(acc)         the text of a text accessible (Atspi Text), or its name
  s.states(acc)          set of state names ("focused", "checked", "showing", ...)
  s.extents(acc)         (x, y, w, h) on the screen
  s.wait_for(cond, what, timeout=20)   polls cond() until it is true; returns its value
  s.khal(*args)          runs khal over the calendar folder (its own configuration); stdout
  s.screenshot(name)     PNG of the screen into the screenshot folder; returns its path
  s.dump(acc=None, hidden=False)  the accessible tree (of the app) as text; what hidden widgets
                         hold (closed menus, other pages) only with hidden=True
  s.app_log()            what the app printed so far
  s.app_running(), s.quit_app()   whether the app still runs; ends it with SIGTERM and waits
  s.env                  the environment every started program gets (add to it before launch,
                         e.g. a sound server's address)

Pop-ups (Qt::Popup windows: previews, popovers, context menus) are listed on the bus after the
app's windows while they show, so s.find reaches what they hold. Where a flow needs a pop-up's
place as the X server has it, the module's functions window_ids(s), window_geometry(s, wid),
new_window(s, before, what), app_windows(s) and popup(s) read it from there.

The test finds the programs through the environment (CTest sets it): MIRVO_E2E_BINARY (mirvo)
and MIRVO_E2E_SHOTS (the folder for screenshots).
A flow exits with 77 (skipped) when a needed program or module is missing. MIRVO_E2E_KEEP=1
keeps the temporary HOME for a look after the run.

To look around: `MIRVO_E2E_BINARY=build/mirvo /usr/bin/python3 tests/e2e/mirvo_e2e.py [NOTE]`
starts the window on a two-note vault (opening NOTE, a path in it, when given) and prints the
accessible tree.
"""

import os
import signal
import subprocess
import sys
import traceback

from e2e_world import WAIT, FlowError, SkipFlow, World, atspi, grab_png, wait_until

SKIP = 77
Atspi = None  # set once the session's buses are up


class Session(World):
    def __init__(self, lang="de_DE.UTF-8", tz="Europe/Berlin", screen="1440x900", config=None, keyboard=None):
        super().__init__(lang, tz, screen, keyboard or ("de" if lang.startswith("de") else "us"))
        self.initial_config = config
        self.binary = os.path.abspath(os.environ.get("MIRVO_E2E_BINARY", "")) if os.environ.get("MIRVO_E2E_BINARY") else ""
        self.shots = os.environ.get("MIRVO_E2E_SHOTS", "")
        self._app = None
        self._app_log = os.path.join(self._tmp.name, "app.log")
        self.app = None
        self.window = None

    def start(self):
        if not self.binary or not os.access(self.binary, os.X_OK):
            raise SkipFlow("MIRVO_E2E_BINARY does not name the mirvo program")
        super().start()
        global Atspi
        Atspi = atspi()

    # ---- files -------------------------------------------------------------------------------

    def path(self, rel):
        return os.path.join(self.home, rel)

    def write(self, rel, text):
        p = self.path(rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
        return p

    def read(self, rel):
        try:
            with open(self.path(rel), encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def write_config(self, config):
        import json

        c = {"updateFeed": "file:///dev/null"}
        c.update(config)
        self.write(os.path.join("conf", "config.json"), json.dumps(c, ensure_ascii=False, indent=2))

    # ---- the app -----------------------------------------------------------------------------

    def launch(self, *args, config=True, timeout=3 * WAIT):
        """Starts `mirvo app ARGS` and returns its main window once it is on the bus."""
        if config and not os.path.exists(os.path.join(self.config_dir, "config.json")):
            c = {"vaultPath": self.vault, "targetCalendarName": "Mirvo", "defaultDurationMinutes": 60}
            c.update(self.initial_config or {})
            self.write_config(c)
        if config:
            os.makedirs(self.vault, exist_ok=True)
        log = open(self._app_log, "ab")
        self._app = self._spawn("mirvo", [self.binary, "app", *args], stdout=log, stderr=subprocess.STDOUT)
        log.close()

        def found():
            if self._app.poll() is not None:
                raise FlowError("mirvo ended with %s:\n%s" % (self._app.returncode, self.app_log()))
            app = self._find_app()
            if not app:
                return None
            for w in self._children(app):
                if w.get_role_name() == "frame" and w.get_name() == "Mirvo" and "showing" in self.states(w):
                    return app, w
            return None

        self.app, self.window = self.wait_for(found, "the main window on the accessibility bus", timeout)
        return self.window

    def _find_app(self):
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        for app in self._children(desktop):
            try:
                if app.get_process_id() == self._app.pid:
                    return app
            except Exception:
                continue
        return None

    def app_log(self):
        try:
            with open(self._app_log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def app_running(self):
        return self._app is not None and self._app.poll() is None

    def quit_app(self, timeout=WAIT):
        """Ends the app with SIGTERM and waits for it (files are then final)."""
        if self.app_running():
            os.killpg(self._app.pid, signal.SIGTERM)
            self._app.wait(timeout=timeout)

    # ---- the accessible tree -----------------------------------------------------------------

    @staticmethod
    def _children(acc):
        out = []
        try:
            n = acc.get_child_count()
        except Exception:
            return out
        for i in range(min(n, 2000)):
            try:
                c = acc.get_child_at_index(i)
            except Exception:
                c = None
            if c is not None:
                out.append(c)
        return out

    @staticmethod
    def states(acc):
        try:
            ss = acc.get_state_set()
        except Exception:
            return set()
        return {Atspi.StateType(s).value_nick for s in ss.get_states()}

    @staticmethod
    def extents(acc):
        e = acc.get_extents(Atspi.CoordType.SCREEN)
        return (e.x, e.y, e.width, e.height)

    @staticmethod
    def _matches(value, want):
        if want is None:
            return True
        if isinstance(want, str):
            return value == want
        if hasattr(want, "search"):
            return want.search(value or "") is not None
        return bool(want(value))

    def _walk(self, root, visit, showing=False, limit=20000):
        stack = [root]
        seen = 0
        while stack and seen < limit:
            acc = stack.pop()
            seen += 1
            try:
                if visit(acc):
                    return acc
                # What a hidden widget holds is hidden too (closed menus, other pages).
                if showing and "showing" not in self.states(acc):
                    continue
            except Exception:
                continue
            stack.extend(reversed(self._children(acc)))
        return None

    def _roots(self, within):
        if within is not None:
            return [within]
        if self.app is None:
            raise FlowError("the app is not running")
        self.app.clear_cache()
        return self._children(self.app)

    def find_all(self, role, name=None, within=None, showing=True):
        found = []

        def visit(acc):
            if self._matches(acc.get_role_name(), role) and self._matches(acc.get_name(), name):
                if not showing or "showing" in self.states(acc):
                    found.append(acc)
            return False

        for root in self._roots(within):
            if within is not None:
                root.clear_cache()
            self._walk(root, visit, showing)
        return found

    def find(self, role, name=None, within=None, timeout=WAIT, showing=True):
        def once():
            found = self.find_all(role, name, within, showing)
            return found[0] if found else None

        return self.wait_for(once, "%s %r" % (role or "accessible", _show(name)), timeout)

    def menu(self, *path):
        """Chooses a menu bar command with the pointer: menu("Format", "Textfarbe", "Rot")."""
        self.click(self.find("menu item", path[0], within=self.window))
        for name in path[1:]:
            self.click(self.find("menu item", name))

    def open_from_sidebar(self, name, folder="Notizen"):
        """Clicks a note (or folder) row of the sidebar's tree, unfolding `folder` first if needed."""
        if not self.find_all("table cell", name, within=self.window):
            self.double_click(self.find("table cell", folder, within=self.window))
        self.click(self.find("table cell", name, within=self.window))

    def largest(self, role, name=None, within=None, timeout=WAIT):
        """The largest showing accessible of that role (the note's text field is the largest "text")."""
        self.find(role, name, within, timeout)
        return max(self.find_all(role, name, within), key=lambda a: self.extents(a)[2] * self.extents(a)[3])

    def gone(self, role, name=None, within=None, timeout=WAIT):
        self.wait_for(lambda: not self.find_all(role, name, within), "%s %r gone" % (role, _show(name)), timeout)

    def text_of(self, acc):
        try:
            t = acc.get_text_iface()
            if t is not None:
                return t.get_text(0, t.get_character_count())
        except Exception:
            pass
        return acc.get_name()

    def dump(self, acc=None, hidden=False, limit=4000):
        lines = []
        roots = [acc] if acc is not None else ([self.app] if self.app is not None else [])

        def line(a, depth):
            try:
                x, y, w, h = self.extents(a)
                st = sorted(self.states(a) & {"focused", "checked", "pressed", "selected", "expanded", "showing"})
                lines.append(
                    "%s%s %r [%d,%d %dx%d] %s" % ("  " * depth, a.get_role_name(), a.get_name(), x, y, w, h, ",".join(st))
                )
            except Exception as e:  # a node that went away while being read
                lines.append("%s<gone: %s>" % ("  " * depth, e))
                return
            children = self._children(a)
            if not hidden and "showing" not in st and children:
                # A closed menu or another page: its names are only noise in a failure's readout.
                lines.append("%s(%d hidden)" % ("  " * (depth + 1), len(children)))
            elif len(lines) < limit:
                for c in children:
                    line(c, depth + 1)

        for r in roots:
            r.clear_cache()
            line(r, 0)
        return "\n".join(lines)

    # ---- input -------------------------------------------------------------------------------

    def _xdo(self, *args):
        self._out(["xdotool", *args], check=True)

    def move_to(self, x, y):
        # Not --sync: it waits for a motion that never comes when the pointer is already there.
        x, y = int(x), int(y)
        self._xdo("mousemove", str(x), str(y))
        self.wait_for(lambda: self._out(["xdotool", "getmouselocation", "--shell"]).startswith("X=%d\nY=%d\n" % (x, y)),
                      "the pointer at %d,%d" % (x, y))

    def click_at(self, x, y, button=1, repeat=1):
        self.move_to(x, y)
        self._xdo("click", "--repeat", str(repeat), str(button))

    def _point(self, target, offset=None):
        if isinstance(target, tuple):
            return target
        x, y, w, h = self.extents(target)
        if w <= 0 or h <= 0:
            raise FlowError("%s %r has no extents on the screen" % (target.get_role_name(), target.get_name()))
        if offset is not None:
            return (x + offset[0], y + offset[1])
        return (x + w // 2, y + h // 2)

    def click(self, acc, button=1, offset=None):
        self.click_at(*self._point(acc, offset), button=button)

    def double_click(self, acc, offset=None):
        self.click_at(*self._point(acc, offset), repeat=2)

    def drag(self, source, to, steps=8):
        x0, y0 = self._point(source)
        x1, y1 = self._point(to)
        self.move_to(x0, y0)
        self._xdo("mousedown", "1")
        for i in range(1, steps + 1):
            self.move_to(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        self._xdo("mouseup", "1")

    def type_text(self, text, delay_ms=15):
        self._xdo("type", "--delay", str(delay_ms), "--", text)

    def key(self, *combos):
        self._xdo("key", "--clearmodifiers", "--delay", "30", *combos)

    # ---- waiting, calendar, pictures ---------------------------------------------------------

    @staticmethod
    def wait_for(cond, what, timeout=WAIT):
        return wait_until(cond, what, timeout)

    def khal(self, *args):
        conf = self.path(".config/khal/config")
        if not os.path.exists(conf):
            self.write(
                ".config/khal/config",
                "[calendars]\n[[mirvo]]\npath = %s/*/*\ntype = discover\n\n[locale]\n"
                "timeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\n"
                "datetimeformat = %%Y-%%m-%%d %%H:%%M\nlongdatetimeformat = %%Y-%%m-%%d %%H:%%M\n" % self.calendar_dir,
            )
        return self._out(["khal", "-c", conf, *args], check=True)

    def screenshot(self, name):
        folder = self.shots or self._tmp.name
        os.makedirs(folder, exist_ok=True)
        out = os.path.join(folder, name + ".png")
        with open(out, "wb") as f:
            f.write(grab_png(self.env["DISPLAY"]))
        return out


def _show(name):
    return getattr(name, "pattern", name)


def run_flow(flow, timeout=150, **session_args):
    """Runs flow(session) in a fresh session and exits: 0 passed, 1 failed, 77 skipped."""
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    if name.startswith("flow_"):
        name = name[len("flow_"):]

    def expired(signum, frame):
        raise FlowError("the flow took longer than %ds" % timeout)

    try:
        import gi  # noqa: F401

        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError) as e:
        print("skipped: %s (use /usr/bin/python3 with python3-gi and gir1.2-atspi-2.0)" % e)
        sys.exit(SKIP)

    session = Session(**session_args)
    status = 0
    signal.signal(signal.SIGALRM, expired)
    signal.signal(signal.SIGTERM, lambda *a: expired(*a))
    signal.alarm(timeout)
    try:
        session.start()
        flow(session)
        print("passed")
    except SkipFlow as e:
        print("skipped:", e)
        status = SKIP
    except BaseException:
        status = 1
        signal.alarm(0)
        signal.alarm(60)
        traceback.print_exc()
        for what, get in (
            ("accessible tree", session.dump),
            ("app output", session.app_log),
            ("screenshot", lambda: session.screenshot(name + "-failure")),
        ):
            try:
                print("---- %s ----\n%s" % (what, get()))
            except BaseException as e:
                print("---- %s: could not be had (%s)" % (what, e))
    finally:
        signal.alarm(0)
        signal.alarm(30)
        try:
            session.close()
        finally:
            signal.alarm(0)
    sys.stdout.flush()
    sys.exit(status)


if __name__ == "__main__":

    def look(s):
        s.write("Notizen/Inbox.md", "# Inbox\n- [ ] Milch kaufen\n")
        s.write("Notizen/Projekte/Roadmap.md", "# Roadmap\nStand #projekt\n")
        s.launch(*[s.path(os.path.join("Notizen", a)) for a in sys.argv[1:]])
        s.wait_for(lambda: s.find_all("push button"), "the window's buttons")
        print(s.dump(hidden=True))

    run_flow(look)


# ---- planning: days, calendar items, the day timeline ----------------------------------------------


def plan_day(s, days=1):
    """The day `days` after today on the session's clock (its TZ), as a date."""
    import datetime
    import zoneinfo

    return datetime.datetime.now(zoneinfo.ZoneInfo(s.tz)).date() + datetime.timedelta(days=days)


def write_event(s, uid, title, day, start, end, calendar="Lokal/mirvo", name="Mirvo"):
    """An event of the target calendar's folder as another program writes it: `day` a date, `start`
    and `end` "HH:MM" on the session's clock."""
    s.write("calendars/%s/displayname" % calendar, name + "\n")
    d = day.strftime("%Y%m%d")
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//mirvo e2e//EN", "BEGIN:VEVENT", "UID:" + uid,
             "DTSTAMP:20260101T000000Z", "DTSTART;TZID=%s:%sT%s00" % (s.tz, d, start.replace(":", "")),
             "DTEND;TZID=%s:%sT%s00" % (s.tz, d, end.replace(":", "")), "SUMMARY:" + title, "END:VEVENT",
             "END:VCALENDAR"]
    s.write("calendars/%s/%s.ics" % (calendar, uid), "\r\n".join(lines) + "\r\n")


def khal_day(s, day):
    """The events of one day as khal lists them: "HH:MM-HH:MM Title" lines, the heading left out."""
    out = s.khal("list", "--format", "{start-time}-{end-time} {title}", day.isoformat(), "1d")
    return [line.strip() for line in out.splitlines() if line[:1].isdigit() and "-" in line[:12]]


def timeline_next_day(s):
    """Presses the day timeline's "next day" chevron, the button right beside its day title (the
    toolbar's "Heute" beside it is a small symbol button)."""
    titles = [b for b in s.find_all("push button", "Heute", within=s.window) if s.extents(b)[2] > 30]
    if not titles:
        raise FlowError("the day timeline's title button is not on the screen")
    x, y, w, h = s.extents(titles[0])
    s.click_at(x + w + 6, y + h // 2)


def block(s, title):
    """The event block titled `title` on the timeline."""
    return s.find(None, title, within=s.window)


def window_ids(s):
    """The X windows of the app on the screen, pop-ups included, which the accessibility bus leaves
    out."""
    return s._out(["xdotool", "search", "--onlyvisible", "--pid", str(s._app.pid)]).split()


def window_geometry(s, wid):
    """(x, y, w, h) of an X window, None when the window went meanwhile."""
    out = s._out(["xdotool", "getwindowgeometry", "--shell", wid])
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    try:
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
    except (KeyError, ValueError):
        return None


def new_window(s, before, what):
    """Waits for a window of the app that was not among `before` (window_ids) and returns it."""
    return s.wait_for(lambda: next((w for w in window_ids(s) if w not in before), None), what)


def app_windows(s):
    """The app's windows on the screen as (x, y, w, h), pop-ups included; read from the X server."""
    out = s._out(["xdotool", "search", "--onlyvisible", "--class", "mirvo"])
    return [g for g in (window_geometry(s, wid) for wid in out.split()) if g]


def popup(s, timeout=WAIT):
    """Waits for a pop-up of the app (a window besides the main one) and returns its extents."""
    x, y, w, h = s.extents(s.window)

    def shown():
        # The main window is the one as wide as its frame.
        others = [a for a in app_windows(s) if a[2] > 40 and a[3] > 40 and a[2] != w]
        return others[-1] if others else None

    return s.wait_for(shown, "a pop-up of the app", timeout)


def inside(s, inner, outer):
    """Whether the accessible `inner` lies wholly within `outer` on the screen."""
    ix, iy, iw, ih = s.extents(inner)
    ox, oy, ow, oh = s.extents(outer)
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


def below(s, upper, lower):
    """Whether the accessible `lower` starts below the end of `upper` on the screen."""
    return s.extents(upper)[1] + s.extents(upper)[3] <= s.extents(lower)[1]


def framed_geometry(s, title):
    """(x, y, w, h) of the app's window titled `title` with the window manager's frame (title bar
    and borders) around it, read from the X server; None while no such window shows."""
    import re
    wids = s._out(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(s._app.pid),
                   "--name", "^%s$" % re.escape(title)]).split()
    if not wids:
        return None
    # xwininfo's absolute place of the window itself: xdotool's counts a reparenting window
    # manager's title bar in.
    info = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(-?\d+)\s*$", s._out(["xwininfo", "-id", wids[0]]), re.M))
    try:
        x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
        w, h = int(info["Width"]), int(info["Height"])
    except KeyError:
        return None
    out = s._out(["xprop", "-id", wids[0], "_NET_FRAME_EXTENTS"])
    numbers = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
    left, right, top, bottom = (int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)
    return x - left, y - top, w + left + right, h + top + bottom
