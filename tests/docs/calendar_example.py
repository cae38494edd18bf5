"""The calendar set-up that the README and the manual page show works as written.

Both documents carry the same two examples, a vdirsyncer pair and a khal configuration. They are
taken from the README as they stand (only the server's address is put in) and run against a CalDAV
server on loopback (Radicale) that holds one calendar with a name, a colour and an event:
vdirsyncer brings it into the calendar folder in the layout Mirvo reads
(<root>/<account>/<calendar>/*.ics with `displayname` and `color`), khal lists the event from
there, `mirvo today` shows it, and a block that `mirvo block --all` writes reaches the server with
the next sync.

Exits 77 (skipped) when khal, vdirsyncer or Radicale is missing.
"""

import base64
import datetime
import http.client
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT = 60
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def examples_of_readme():
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        text = f.read()
    return re.findall(r"```ini\n(.*?)```", text, re.S)


def examples_of_manual():
    with open(os.path.join(SOURCE, "data", "mirvo.1"), encoding="utf-8") as f:
        text = f.read()
    blocks = re.findall(r"^\.nf\n(.*?)^\.fi\n", text, re.S | re.M)
    return [b.replace("\\-", "-").replace("\\e", "\\") for b in blocks]


def wait_until(cond, what):
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        value = cond()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """Radicale on loopback, any user and password let in, each user owning /<user>/."""

    def __init__(self, folder):
        self.port = free_port()
        config = os.path.join(folder, "radicale.conf")
        with open(config, "w") as f:
            f.write("[server]\nhosts = 127.0.0.1:%d\n[auth]\ntype = none\n[rights]\ntype = owner_only\n"
                    "[storage]\nfilesystem_folder = %s\n[logging]\nlevel = warning\n"
                    % (self.port, os.path.join(folder, "collections")))
        self.log = open(os.path.join(folder, "radicale.log"), "wb")
        self.process = subprocess.Popen(["/usr/bin/python3", "-m", "radicale", "--config", config],
                                        stdout=self.log, stderr=subprocess.STDOUT)

        def up():
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                return False

        wait_until(up, "Radicale to listen")

    def request(self, method, path, body=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT)
        h = {"Authorization": "Basic " + base64.b64encode(b"anna:geheim").decode()}
        h.update(headers or {})
        c.request(method, path, body=body.encode() if body else None, headers=h)
        r = c.getresponse()
        data = r.read().decode("utf-8", "replace")
        c.close()
        assert r.status < 300, "%s %s: %d %s" % (method, path, r.status, data)
        return data

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=WAIT)
        self.log.close()


def event(uid, title, start, end):
    stamp = "%Y%m%dT%H%M%SZ"
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\n"
            "DTSTAMP:%s\r\nDTSTART:%s\r\nDTEND:%s\r\nSUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
            % (uid, start.strftime(stamp), start.strftime(stamp), end.strftime(stamp), title))


def run(argv, env, stdin=None):
    p = subprocess.run(argv, env=env, input=stdin, capture_output=True, text=True, timeout=WAIT)
    assert p.returncode == 0, "%s ended with %d:\n%s\n%s" % (" ".join(argv), p.returncode, p.stdout, p.stderr)
    return p.stdout


def main():
    os.environ["TZ"] = "Europe/Berlin"
    time.tzset()
    for program in ("khal", "vdirsyncer"):
        if not shutil.which(program):
            print("skipped: %s is not installed" % program)
            return SKIP
    if subprocess.run(["/usr/bin/python3", "-c", "import radicale"], capture_output=True).returncode != 0:
        print("skipped: Radicale is not installed for /usr/bin/python3")
        return SKIP
    mirvo = os.environ.get("MIRVO_BINARY", "")

    readme = examples_of_readme()
    assert len(readme) == 2, "the README shows the vdirsyncer and the khal example: %r" % readme
    assert examples_of_manual() == readme, "the manual page shows the README's examples"
    vdirsyncer_config, khal_config = readme
    assert "[pair " in vdirsyncer_config and "[[mirvo]]" in khal_config

    tmp = tempfile.TemporaryDirectory(prefix="mirvo-calendar-example-")
    home = tmp.name
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") and k != "MIRVO_CALENDAR_DIR"}
    env.update(HOME=home, TZ="Europe/Berlin", LANG="C.UTF-8", LC_ALL="C.UTF-8",
               MIRVO_CONFIG_DIR=os.path.join(home, "conf"))
    server = Server(home)
    try:
        today = datetime.date.today()
        tomorrow = today + datetime.timedelta(days=1)
        # 10:00 on Berlin's clock (this process runs on it), written in UTC.
        start = datetime.datetime.combine(today, datetime.time(10, 0)).astimezone(datetime.timezone.utc)

        # The server: Anna's calendar "Team", blue, with one event today.
        server.request("MKCALENDAR", "/anna/team/",
                       '<?xml version="1.0"?><C:mkcalendar xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav" '
                       'xmlns:I="http://apple.com/ns/ical/"><D:set><D:prop><D:displayname>Team</D:displayname>'
                       '<I:calendar-color>#2a7ae2</I:calendar-color></D:prop></D:set></C:mkcalendar>',
                       {"Content-Type": "application/xml"})
        server.request("PUT", "/anna/team/planung.ics",
                       event("planung@example.org", "Planung", start, start + datetime.timedelta(hours=1)),
                       {"Content-Type": "text/calendar"})

        # The examples as written, with the test server's address in place of the example's.
        address = "http://127.0.0.1:%d/" % server.port
        assert 'url = "https://dav.example.org/"' in vdirsyncer_config
        config = vdirsyncer_config.replace("https://dav.example.org/", address)
        os.makedirs(os.path.join(home, ".config", "vdirsyncer"))
        with open(os.path.join(home, ".config", "vdirsyncer", "config"), "w") as f:
            f.write(config)
        os.makedirs(os.path.join(home, ".config", "khal"))
        with open(os.path.join(home, ".config", "khal", "config"), "w") as f:
            f.write(khal_config)

        # Whatever vdirsyncer asks (make the local folders?) is answered yes.
        run(["vdirsyncer", "discover"], env, stdin="y\n" * 20)
        run(["vdirsyncer", "sync"], env)
        run(["vdirsyncer", "metasync"], env)

        calendar = os.path.join(home, ".local", "share", "mirvo", "calendars", "Arbeit", "team")
        with open(os.path.join(calendar, "displayname"), encoding="utf-8") as f:
            assert f.read().strip() == "Team"
        with open(os.path.join(calendar, "color"), encoding="utf-8") as f:
            assert f.read().strip().lower().startswith("#2a7ae2")
        items = [n for n in os.listdir(calendar) if n.endswith(".ics")]
        assert len(items) == 1, items

        listed = run(["khal", "list", "--day-format", "", "--format", "{start-time}-{end-time} {title}",
                      "today", "1d"], env)
        # khal's own time format follows the locale: 10:00 or 10:00:00.
        assert re.search(r"^10:00(:00)?-11:00(:00)? Planung$", listed, re.M), listed

        if not mirvo:
            print("passed (without MIRVO_BINARY: mirvo's side left out)")
            return 0
        vault = os.path.join(home, "Notizen")
        os.makedirs(vault)
        os.makedirs(env["MIRVO_CONFIG_DIR"])
        with open(os.path.join(env["MIRVO_CONFIG_DIR"], "config.json"), "w") as f:
            json.dump({"vaultPath": vault, "targetCalendarName": "Team", "defaultDurationMinutes": 60}, f)
        shown = run([mirvo, "today"], env)
        assert "Planung" in shown, shown

        with open(os.path.join(vault, "Plan.md"), "w", encoding="utf-8") as f:
            f.write("- [ ] Bericht schreiben >%s 14:00-15:00\n" % tomorrow.isoformat())
        run([mirvo, "block", "--all"], env)
        with open(os.path.join(vault, "Plan.md"), encoding="utf-8") as f:
            assert "<!-- evt:" in f.read()
        assert len([n for n in os.listdir(calendar) if n.endswith(".ics")]) == 2
        run(["vdirsyncer", "sync"], env)
        listing = server.request("PROPFIND", "/anna/team/", '<?xml version="1.0"?><D:propfind xmlns:D="DAV:">'
                                 "<D:prop><D:getetag/></D:prop></D:propfind>", {"Depth": "1"})
        hrefs = re.findall(r"<[^>]*href>([^<]*\.ics)</[^>]*href>", listing)
        assert len(hrefs) == 2, listing
        bodies = [server.request("GET", h) for h in hrefs]
        assert any("SUMMARY:Bericht schreiben" in b for b in bodies), bodies
        print("passed")
        return 0
    finally:
        server.close()
        tmp.cleanup()


if __name__ == "__main__":
    sys.exit(main())
