#!/bin/sh
# A keystroke in the real window on the benchmarks' 5,000-line note: Mirvo beside ghostwriter,
# main-thread CPU per key while typing at 10 keys/s through X, idle subtracted (window_typing.py).
#   bench/window-typing.sh [BUILD]     BUILD: the release build folder (default build-release)
# ROUNDS (default 5) rounds, taking turns between the programs; PROGRAMS="mirvo" or
# PROGRAMS="ghostwriter" runs one alone; SHOTS=DIR keeps screenshots of each step;
# MIRVO_PERF=1 lets Mirvo write its measured spans to its standard error; MIRVO_BEFORE=PATH runs
# another build's mirvo as "mirvo-before" in the same turns; PERF_RECORD=FILE records the main
# thread with perf while typing (FILE.<program>.<round>).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-release}
WT_MIRVO=$(realpath "$build/mirvo")
WT_LONG_NOTE=$(realpath "$build/bench/long_note")
WT_MIRVO_BEFORE=${MIRVO_BEFORE:+$(realpath "$MIRVO_BEFORE")}
export WT_MIRVO WT_LONG_NOTE WT_MIRVO_BEFORE
for tool in Xvfb openbox xdotool xprop setxkbmap dbus-daemon python3; do
    command -v "$tool" >/dev/null || { echo "window-typing: $tool is missing" >&2; exit 1; }
done
if ! command -v ghostwriter >/dev/null; then
    echo "window-typing: installing ghostwriter (Debian package)" >&2
    if [ "$(id -u)" = 0 ]; then apt-get install -y ghostwriter; else sudo apt-get install -y ghostwriter; fi
fi
echo "ghostwriter $(dpkg-query -W -f='${Version}' ghostwriter 2>/dev/null || echo '?')"
exec python3 "$here/window_typing.py"
