"""A recording from the window: the toolbar's "Aufnahme" puts the recording box into the open note,
its start button records the microphone (a tone from a PulseAudio daemon of the flow's own), its
pause button pauses and resumes it, and its stop button files the recording beside the note. The
speech-to-text helper (a stand-in) writes the transcript into the note, and the language model (a
stand-in `llama-server`) the minutes above it; the sidebar's recordings then list the recording."""

import os
import re
import shutil
import subprocess

from mirvo_e2e import SkipFlow, run_flow

SPOKEN = "Wir treffen uns in Bonn, und Anna bucht die Räume bis Freitag."

# Speech to text as the helper does it: the text and its segments beside the base name after -of.
WHISPER = """#!/bin/sh
while [ $# -gt 0 ]; do case "$1" in -of) base="$2"; shift;; esac; shift; done
echo 'progress = 50%%' >&2
echo '%(text)s' > "$base.txt"
echo '{"transcription":[{"offsets":{"from":0,"to":2500},"text":"%(text)s"}]}' > "$base.json"
"""

# The language model's server: "/health" and the chat completions on the port it is given.
LLAMA = """#!/usr/bin/python3
import http.server, json, sys
port = int(sys.argv[sys.argv.index("--port") + 1])
ANSWER = "TOPICS:\\n- Treffen in Bonn\\nDECISIONS:\\n- Anna bucht die Räume\\nOPEN ITEMS:\\n- NONE"
class Handler(http.server.BaseHTTPRequestHandler):
    def reply(self, body):
        data = json.dumps(body).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        self.reply({"status": "ok"})
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.reply({"choices": [{"message": {"role": "assistant", "content": ANSWER}}],
                    "usage": {"completion_tokens": 9, "prompt_tokens": 9}})
    def log_message(self, *args):
        pass
http.server.HTTPServer(("127.0.0.1", port), Handler).serve_forever()
"""


def helper(s, name, text):
    path = s.write(os.path.join("bin", name), text)
    os.chmod(path, 0o755)


def start_sound_server(s):
    """A PulseAudio daemon of the flow's own whose default source, "mic", plays a steady tone."""
    for tool in ("pulseaudio", "pactl"):
        if not shutil.which(tool):
            raise SkipFlow(tool + " is not installed")
    socket = os.path.join(s.runtime, "pulse-native")
    s._spawn("pulseaudio", ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                            "--log-level=error", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket],
             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.env["PULSE_SERVER"] = "unix:" + socket

    def pactl(*args):
        return subprocess.run(["pactl", *args], env=s.env, capture_output=True, timeout=20).returncode == 0

    s.wait_for(lambda: os.path.exists(socket) and pactl("info"), "the sound server")
    assert pactl("load-module", "module-sine-source", "source_name=mic", "rate=48000", "frequency=440")
    assert pactl("set-default-source", "mic")


def recorded_two_seconds(name):
    """Whether `name` is the toolbar's clock (mm:ss, h:mm:ss from an hour on) at two seconds or later."""
    clock = re.fullmatch(r"(?:(\d+):)?(\d\d):(\d\d)", name or "")
    return clock is not None and int(clock[1] or 0) * 3600 + int(clock[2]) * 60 + int(clock[3]) >= 2


def flow(s):
    start_sound_server(s)
    helper(s, "whisper-cli", WHISPER % {"text": SPOKEN})
    helper(s, "llama-server", LLAMA)
    s.env["PATH"] = s.path("bin") + ":" + s.env.get("PATH", "/usr/bin:/bin")
    s.write(".local/share/mirvo/models/ggml-base.bin", "m")
    s.write(".local/share/mirvo/models/modell.gguf", "GGUF")
    s.write("Notizen/Besprechung.md", "# Besprechung\n\n")
    s.launch(s.path("Notizen/Besprechung.md"))
    field = s.largest("text")
    s.wait_for(lambda: "Besprechung" in s.text_of(field), "the note in the editor")
    s.click(field)
    s.key("ctrl+End")

    s.click(s.find("push button", "Aufnahme", within=s.window))
    s.click(s.find("push button", "Aufnahme starten", within=s.window))
    stop = s.find("push button", "Stopp", within=s.window)
    s.screenshot("recording-running")
    s.wait_for(lambda: s.find_all("push button", recorded_two_seconds, within=s.window), "two seconds recorded")
    s.click(s.find("push button", "Pause", within=s.window))
    s.click(s.find("push button", "Fortsetzen", within=s.window))
    s.find("push button", "Pause", within=s.window)
    s.click(stop)

    audio = s.path("Notizen/Besprechung.m4a")

    def filed():
        with open(audio, "rb") as f:
            return f.read(12)[4:8] == b"ftyp" and os.path.getsize(audio) > 1000

    s.wait_for(filed, "the recording filed beside the note as an MPEG-4 file")
    note = "Notizen/Besprechung.md"
    s.wait_for(lambda: "<!-- /protokoll -->" in s.read(note), "the minutes in the note", timeout=60)
    expected = re.compile(
        r"# Besprechung\n\n"
        r"### Protokoll <!-- protokoll:\d+ -->\n\n\*\*Themen\*\*\n- Treffen in Bonn\n\n"
        r"\*\*Entscheidungen\*\*\n- Anna bucht die Räume\n\n<!-- /protokoll -->\n\n"
        r"### Transkript\n\n_Aufnahme vom [^\n]* · Dauer (?!0:0[01] )\d+:\d\d · Modell base · "
        r"\[Aufnahme anhören\]\(Besprechung\.m4a\)_\n\n" + re.escape(SPOKEN) + r" <!-- /transkript -->\n")
    assert expected.fullmatch(s.read(note)), s.read(note)
    s.wait_for(lambda: "Anna bucht die Räume" in s.text_of(s.largest("text")), "the minutes in the editor")
    s.screenshot("recording-transcribed")
    # The sidebar's recordings list it.
    s.click(s.find("table cell", "Aufnahmen", within=s.window))
    s.find("list item", "Besprechung.m4a", within=s.window)


run_flow(flow, config={"recordSystemAudio": False, "diarizationEnabled": False, "localModelEnabled": True})
