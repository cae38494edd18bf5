#!/usr/bin/env bash
# Opening the benchmarks' long note (about 5,000 lines, bench/BenchNote.h) in the Mirvo window and in
# ghostwriter, each run a fresh process with a fresh HOME under an X server (Xvfb) and window
# manager (openbox) of its own, in turns. window_open starts the program and watches the screen:
# wall clock from the fork until the window's picture last changed before a quiet spell (a blinking
# caret does not count), the process's CPU time (all threads) and its main thread's at that moment.
#   bench/window-open.sh [BUILD_DIR]      (default build-release; RUNS rounds, default 7)
# SHOTS=DIR keeps the last final picture of each program there (PPM).
# Installs ghostwriter from Debian when it is missing.
set -euo pipefail
build=${1:-build-release}
runs=${RUNS:-7}
quiet=${QUIET_MS:-1000}
screen=${SCREEN:-1440x900}
for f in mirvo bench/window_open bench/long_note; do
    [[ -x $build/$f ]] || { echo "missing $build/$f (build the release preset)" >&2; exit 2; }
done
for tool in Xvfb openbox dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
if ! command -v ghostwriter >/dev/null; then
    sudo=""; [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get install -y ghostwriter >&2
fi
mirvo=$(realpath "$build/mirvo")
probe=$(realpath "$build/bench/window_open")
work=$(mktemp -d /tmp/mirvo-window-open.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/bench/long_note" "$work/long.md"

# One run: a fresh HOME, X server and window manager; prints window_open's line.
run_one() {
    local who=$1 home="$work/home-$1"
    rm -rf "$home"
    mkdir -p "$home/conf" "$home/calendars" "$home/Notizen" "$home/runtime"
    chmod 700 "$home/runtime"
    local note
    if [[ $who == mirvo ]]; then
        note="$home/Notizen/Langer Text.md"
        printf '{"vaultPath": "%s", "targetCalendarName": "Mirvo", "defaultDurationMinutes": 60, "updateFeed": "file:///dev/null"}\n' \
            "$home/Notizen" >"$home/conf/config.json"
    else
        note="$home/Langer Text.md"
    fi
    cp "$work/long.md" "$note"
    local fifo="$work/display"
    rm -f "$fifo"; mkfifo "$fifo"
    Xvfb -displayfd 4 -screen 0 "${screen}x24" -nolisten tcp -noreset 4>"$fifo" >/dev/null 2>&1 &
    local xvfb=$!
    local display; read -r display <"$fifo"
    (
        cd "$home"
        export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
            XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/runtime" \
            MIRVO_CONFIG_DIR="$home/conf" MIRVO_CALENDAR_DIR="$home/calendars" DISPLAY=":$display" \
            QT_QPA_PLATFORM=xcb LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 TZ=Europe/Berlin
        # ghostwriter's preview is a Chromium view, which refuses to start as root with its sandbox.
        [[ $(id -u) -ne 0 ]] || export QTWEBENGINE_DISABLE_SANDBOX=1
        unset MIRVO_PERF SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
        exec dbus-run-session -- bash -c '
            openbox --sm-disable >/dev/null 2>&1 &
            wm=$!
            for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.05; done
            status=0
            if [[ $0 == mirvo ]]; then
                "$1" --quiet-ms "$2" ${SHOTS:+--shot "$SHOTS/$0.ppm"} -- "$3" app "$4" || status=$?
            else
                "$1" --quiet-ms "$2" ${SHOTS:+--shot "$SHOTS/$0.ppm"} -- ghostwriter "$4" || status=$?
            fi
            kill $wm
            exit $status' "$who" "$probe" "$quiet" "$mirvo" "$note"
    ) || echo "failed"
    kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true
}

echo "load average: $(uptime | sed 's/.*load average: //')"
declare -A results
for round in $(seq "$runs"); do
    for who in mirvo ghostwriter; do
        line=$(run_one "$who")
        echo "round $round $who: $line" >&2
        results[$who]+="$line"$'\n'
    done
done
# min / median / max of one field over the runs of one program.
stats() {
    printf '%s' "${results[$1]}" | grep -v failed | awk -v f="$2" '{for (i = 1; i < NF; i += 2) if ($i == f) print $(i + 1)}' |
        sort -n | awk '{a[NR] = $1} END {if (NR) printf "%6.0f %6.0f %6.0f", a[1], a[int((NR + 1) / 2)], a[NR]}'
}
printf '%-12s %-22s %-22s %-22s %-22s\n' "" "first change ms" "final picture ms" "CPU ms (all)" "CPU ms (main)"
printf '%-12s %-22s %-22s %-22s %-22s\n' "" "min/median/max" "min/median/max" "min/median/max" "min/median/max"
for who in mirvo ghostwriter; do
    printf '%-12s %-22s %-22s %-22s %-22s\n' "$who" "$(stats $who first_ms)" "$(stats $who final_ms)" \
        "$(stats $who cpu_ms)" "$(stats $who main_ms)"
done
med() { stats "$1" "$2" | awk '{print $2}'; }
awk -v a="$(med mirvo cpu_ms)" -v b="$(med ghostwriter cpu_ms)" \
    'BEGIN {if (b > 0) printf "CPU, mirvo / ghostwriter (medians): %.2f\n", a / b}'
echo "load average: $(uptime | sed 's/.*load average: //')"
