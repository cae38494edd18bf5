#!/usr/bin/env python3
"""A keystroke in the real window: Mirvo beside ghostwriter on the benchmarks' long note.

Run by bench/window-typing.sh, which finds the programs and installs ghostwriter when missing.

Each round starts each program afresh under one X server of its own (Xvfb, openbox, a session
D-Bus, no accessibility bus) with a temporary HOME, opens the same 5,000-line note, puts the caret
at the end of a prose line in the middle of the note by real X input (find, Escape, End), waits
until the program is idle, measures its main thread's CPU over an idle spell, types KEYS keys
(letters and spaces) at RATE keys per second through XTEST, waits until the program is idle again
and reports per key: (main-thread CPU from the first key until idle - the idle rate for the same
time) / KEYS. The whole process's CPU is reported beside it the same way. The rounds take turns
between the two programs; min / median / max over the rounds and the load average are printed.

CPU times: the main thread's from /proc/PID/task/PID/schedstat (run time in ns), the process's
from /proc/PID/stat (utime + stime in clock ticks). The typed text is checked in the file: Mirvo
saves on its own after typing rests, ghostwriter is saved with Ctrl+S.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MIRVO = os.environ["WT_MIRVO"]
LONG_NOTE = os.environ["WT_LONG_NOTE"]
ROUNDS = int(os.environ.get("ROUNDS", "5"))
KEYS = 50
RATE = 10.0
# MIRVO_BEFORE names another build's mirvo, run as "mirvo-before" in the same turns (before/after).
MIRVO_BEFORE = os.environ.get("WT_MIRVO_BEFORE", "")
PROGRAMS = os.environ.get("PROGRAMS", "mirvo ghostwriter" + (" mirvo-before" if MIRVO_BEFORE else "")).split()
SHOTS = os.environ.get("SHOTS", "")
PERF_RECORD = os.environ.get("PERF_RECORD", "")
# A prose line in the middle of the note, found by its end; the caret goes to the line's end.
ANCHOR = "example.org/110)."
TYPED = " the quick brown fox jumps over a lazy dog ok then"
assert len(TYPED) == KEYS
TICK = os.sysconf("SC_CLK_TCK")


def run(argv, env, check=True, **kw):
    return subprocess.run(argv, env=env, check=check, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True, **kw).stdout


def main_ns(pid):
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
        return int(f.read().split()[0])


def process_ns(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1_000_000_000 // TICK


def wait_until(cond, what, timeout=60.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        v = cond()
        if v:
            return v
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def quiet_rate(pid, spell=1.0):
    """Main-thread CPU (ns per s) over one spell."""
    c0, t0 = main_ns(pid), time.monotonic()
    time.sleep(spell)
    return (main_ns(pid) - c0) / (time.monotonic() - t0)


def settle(pid, limit_ns_per_s, least=0.0, timeout=60.0):
    """Waits until the main thread spent at most limit over a whole second (and least seconds passed)."""
    start = time.monotonic()
    while time.monotonic() - start < timeout:
        if quiet_rate(pid) <= limit_ns_per_s and time.monotonic() - start >= least:
            return
    raise RuntimeError("the program did not become idle")


class Screen:
    def __init__(self, home):
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("LC_", "XDG_", "DBUS_", "AT_SPI", "WT_", "QT_", "MIRVO_"))}
        for k in ("DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            self.env.pop(k, None)
        self.env.update({"HOME": home, "XDG_CONFIG_HOME": home + "/.config", "XDG_DATA_HOME": home + "/.local/share",
                         "XDG_CACHE_HOME": home + "/.cache", "XDG_STATE_HOME": home + "/.local/state",
                         "XDG_RUNTIME_DIR": home + "/run", "MIRVO_CONFIG_DIR": home + "/conf",
                         "MIRVO_CALENDAR_DIR": home + "/calendars", "TZ": "Europe/Berlin",
                         "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "QT_QPA_PLATFORM": "xcb"})
        if os.geteuid() == 0:
            # ghostwriter's preview (Qt WebEngine) refuses to run as root inside its sandbox.
            self.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        if os.environ.get("MIRVO_PERF"):
            self.env["MIRVO_PERF"] = os.environ["MIRVO_PERF"]
        os.makedirs(home + "/run", mode=0o700, exist_ok=True)
        self.procs = []
        r, w = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1440x900x24", "-nolisten", "tcp", "-noreset"],
                   pass_fds=(w,))
        os.close(w)
        with os.fdopen(r, "rb") as f:
            self.env["DISPLAY"] = ":" + f.readline().strip().decode()
        run(["setxkbmap", "-layout", "us"], self.env)
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        self.spawn(["openbox", "--sm-disable"])
        wait_until(lambda: "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env),
                   "the window manager")

    def spawn(self, argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw):
        p = subprocess.Popen(argv, env=self.env, cwd=self.env["HOME"], stdout=stdout, stderr=stderr,
                             start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def xdo(self, *args, check=True):
        return run(["xdotool", *args], self.env, check=check)

    def shot(self, name):
        if not SHOTS:
            return
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
        from e2e_world import grab_png
        with open(os.path.join(SHOTS, name + ".png"), "wb") as f:
            f.write(grab_png(self.env["DISPLAY"]))

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def one_round(program, round_no):
    tmp = tempfile.mkdtemp(prefix="window-typing-")
    home = tmp + "/home"
    vault = home + "/Notizen"
    os.makedirs(vault)
    os.makedirs(home + "/conf")
    os.makedirs(home + "/calendars")
    note = vault + "/Lange Notiz.md"
    subprocess.run([LONG_NOTE, note], check=True)
    with open(note, encoding="utf-8") as f:
        before = f.read()
    with open(home + "/conf/config.json", "w") as f:
        f.write('{"vaultPath": "%s", "targetCalendarName": "Mirvo", "defaultDurationMinutes": 60,'
                ' "updateFeed": "file:///dev/null"}' % vault)
    screen = Screen(home)
    try:
        if program.startswith("mirvo"):
            binary = MIRVO_BEFORE if program == "mirvo-before" else MIRVO
            app = screen.spawn([binary, "app", note], stderr=None if os.environ.get("MIRVO_PERF") else subprocess.DEVNULL)
        else:
            app = screen.spawn(["ghostwriter", note])
        pid = app.pid
        wid = wait_until(lambda: screen.xdo("search", "--onlyvisible", "--pid", str(pid), check=False).split() if
                         app.poll() is None else sys.exit("%s ended early" % program), "the window")[0]
        screen.xdo("windowactivate", "--sync", wid)
        settle(pid, 20e6, least=2.0)
        screen.shot("%s-%d-open" % (program, round_no))
        # A click into the text (Mirvo's focus starts in the sidebar), then the caret to the end of
        # the anchor's line, by keys as a person finds a place.
        geometry = dict(line.strip().split("=") for line in
                        screen.xdo("getwindowgeometry", "--shell", wid).splitlines() if "=" in line)
        fx, fy = (0.45, 0.3) if program.startswith("mirvo") else (0.4, 0.5)  # Mirvo: on the note's title
        screen.xdo("mousemove", "--sync", str(int(int(geometry["X"]) + fx * int(geometry["WIDTH"]))),
                   str(int(int(geometry["Y"]) + fy * int(geometry["HEIGHT"]))), "click", "1")
        time.sleep(0.3)
        screen.xdo("key", "--delay", "150", "ctrl+f")
        screen.xdo("type", "--delay", "60", ANCHOR)
        screen.xdo("key", "--delay", "300", "Return", "Escape", "End")
        settle(pid, 20e6, least=1.0)
        screen.shot("%s-%d-caret" % (program, round_no))
        # Idle: what the program spends with nothing happening (caret blink, timers) over five
        # seconds, taken again while its one-second spells are uneven (a late burst of start-up work
        # is not idle).
        for _ in range(4):
            spells = []
            c0, p0, t0 = main_ns(pid), process_ns(pid), time.monotonic()
            for _ in range(5):
                spells.append(quiet_rate(pid))
            c1, p1, t1 = main_ns(pid), process_ns(pid), time.monotonic()
            if max(spells) - min(spells) <= 5e6:
                break
        idle_main = (c1 - c0) / (t1 - t0)
        idle_proc = (p1 - p0) / (t1 - t0)
        # Typing, then everything that follows it until the program rests again.
        recorder = None
        if PERF_RECORD:
            recorder = subprocess.Popen(["perf", "record", "-q", "-F", "1999", "--call-graph", "dwarf,32768", "-t",
                                         str(pid), "-o", "%s.%s.%d" % (PERF_RECORD, program, round_no)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
        c0, p0, t0 = main_ns(pid), process_ns(pid), time.monotonic()
        # One key every 1/RATE s on the clock (xdotool's own --delay types about twice as fast).
        for i, key in enumerate(TYPED):
            time.sleep(max(0.0, t0 + i / RATE - time.monotonic()))
            screen.xdo("type", key)
        typed_in = time.monotonic() - t0
        settle(pid, idle_main + 3e6, least=4.0)
        c1, p1, t1 = main_ns(pid), process_ns(pid), time.monotonic()
        if recorder:
            recorder.send_signal(signal.SIGINT)
            recorder.wait()
        per_key_main = ((c1 - c0) - idle_main * (t1 - t0)) / KEYS / 1e6
        per_key_proc = ((p1 - p0) - idle_proc * (t1 - t0)) / KEYS / 1e6
        screen.shot("%s-%d-typed" % (program, round_no))
        if not program.startswith("mirvo"):
            screen.xdo("key", "ctrl+s")

        def arrived():
            with open(note, encoding="utf-8") as f:
                text = f.read()
            return text if ANCHOR + TYPED in text else None

        text = wait_until(arrived, "the typed text in the file", 30)
        if len(text) != len(before) + KEYS:
            raise RuntimeError("%s changed the note beyond the typed text" % program)
        return per_key_main, per_key_proc, idle_main / 1e6, (t1 - t0), typed_in
    finally:
        try:
            os.kill(app.pid, signal.SIGTERM)
            app.wait(10)
        except Exception:
            pass
        screen.close()
        shutil.rmtree(tmp, ignore_errors=True)


def summary(values):
    return "%7.2f / %7.2f / %7.2f" % (min(values), statistics.median(values), max(values))


def main():
    print("load average before: %s" % open("/proc/loadavg").read().strip())
    results = {p: [] for p in PROGRAMS}
    for r in range(ROUNDS):
        for program in PROGRAMS:
            m, p, idle, span, typed_in = one_round(program, r)
            results[program].append((m, p))
            print("round %d %-11s main %6.2f ms/key  process %6.2f ms/key  (idle main %.2f ms/s, typed in %.1f s, measured %.1f s)"
                  % (r + 1, program, m, p, idle, typed_in, span), flush=True)
    print("load average after: %s" % open("/proc/loadavg").read().strip())
    print("per key, %d keys at %g/s, idle subtracted (min / median / max over %d rounds):" % (KEYS, RATE, ROUNDS))
    for program, rows in results.items():
        print("  %-11s main thread %s ms   whole process %s ms"
              % (program, summary([m for m, _ in rows]), summary([p for _, p in rows])))
    medians = {p: statistics.median([m for m, _ in rows]) for p, rows in results.items() if rows}
    for p in PROGRAMS:
        if p != "ghostwriter" and p in medians and "ghostwriter" in medians:
            print("  main-thread ratio of the medians %s / ghostwriter: %.2f" % (p, medians[p] / medians["ghostwriter"]))


if __name__ == "__main__":
    main()
