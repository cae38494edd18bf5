#!/usr/bin/env bash
# `mirvo block --all` as a whole process on one note with 1,000 timed tasks (a few kilobytes) and on
# a note of about 50 MB with 14 timed tasks, for two binaries side by side (BEFORE and AFTER, e.g.
# main's build and this one). Each run starts from a fresh copy of the note and an empty calendar
# store. Prints min / median / max wall time in ms of RUNS runs (the two binaries interleaved), the
# load average, and how often each binary replaced the note (renames onto it, counted by strace in
# a separate run).
#   BEFORE=/path/to/old/mirvo AFTER=build-rt/mirvo RUNS=5 bench/block_many.sh
set -euo pipefail
cd "$(dirname "$0")/.."
before=${BEFORE:?set BEFORE to the binary to compare with}
after=${AFTER:-$PWD/build-rt/mirvo}
runs=${RUNS:-5}
big_mb=${BIG_MB:-50}
for tool in strace python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_CONFIG_HOME="$work/home/config"
export XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/run"
export MIRVO_CONFIG_DIR="$work/config" MIRVO_CALENDAR_DIR="$work/calendars"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$MIRVO_CONFIG_DIR" "$work/vault" "$work/templates"
chmod 700 "$XDG_RUNTIME_DIR"
printf '{"vaultPath": "%s", "targetCalendarName": "Mirvo", "defaultDurationMinutes": 30}\n' "$work/vault" \
    >"$MIRVO_CONFIG_DIR/config.json"

# The two notes: every task today at its own time of day, so each gets its own block.
python3 - "$work/templates" "$big_mb" <<'PY'
import datetime, sys
out, big_mb = sys.argv[1], int(sys.argv[2])
today = datetime.date.today().isoformat()
def task(i):
    minute = i % (23 * 60)
    end = minute + 30
    return (f"- [ ] Aufgabe {i} >{today} {minute // 60:02d}:{minute % 60:02d}"
            f"-{end // 60:02d}:{end % 60:02d}\n")
with open(f"{out}/many.md", "w") as f:
    f.write("# Viele Aufgaben\n\n")
    for i in range(1000):
        f.write(task(i))
filler = "Ein Absatz Text, der nur Platz einnimmt, damit die Notiz groß wird. " * 2 + "\n"
lines = big_mb * 1024 * 1024 // len(filler.encode())
with open(f"{out}/big.md", "w") as f:
    f.write("# Große Notiz\n\n")
    for n in range(14):
        f.write(filler * (lines // 14))
        f.write(task(600 + n * 7))
PY

# A fresh copy of the note and an empty store. The store's folder stays (a store that was used and
# vanished is refused); only its event files go.
fresh() {
    rm -rf "$work/vault" "$MIRVO_CONFIG_DIR/calendar.cache"
    [ -d "$MIRVO_CALENDAR_DIR" ] && find "$MIRVO_CALENDAR_DIR" -name '*.ics' -delete
    mkdir -p "$work/vault"
    cp "$work/templates/$1" "$work/vault/$1"
}

# Runs the binary once on a fresh copy of the note and an empty store: the wall time in ms.
once() {
    local binary=$1 note=$2
    fresh "$note"
    local t0 t1
    t0=$(date +%s%N)
    "$binary" block --all >"$work/out.txt" 2>&1 || true
    t1=$(date +%s%N)
    if ! grep -q "Event(s) erstellt" "$work/out.txt"; then
        tail -3 "$work/out.txt" >&2
        kill $$
    fi
    echo $(((t1 - t0) / 1000000))
}

# How often the note was replaced: renames whose target is the note.
rewrites() {
    local binary=$1 note=$2
    fresh "$note"
    strace -f -qq -e trace=rename,renameat,renameat2 -o "$work/strace.txt" "$binary" block --all >/dev/null 2>&1
    grep -c "\"$work/vault/$note\"" "$work/strace.txt" || true
}

stats() { sort -n | awk '{a[NR]=$1} END {printf "%6d %6d %6d", a[1], a[int((NR+1)/2)], a[NR]}'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %-7s %22s %9s\n' note binary "ms min/median/max" rewrites
for note in many.md big.md; do
    declare -A times=([before]="" [after]="")
    for _ in $(seq "$runs"); do
        times[before]+="$(once "$before" "$note") "
        times[after]+="$(once "$after" "$note") "
    done
    for which in before after; do
        binary=$before
        [ "$which" = after ] && binary=$after
        printf '%-8s %-7s %22s %9s\n' "$note" "$which" "$(tr ' ' '\n' <<<"${times[$which]}" | grep . | stats)" \
            "$(rewrites "$binary" "$note")"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
