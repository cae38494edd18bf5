#!/usr/bin/env bash
# `mirvo today` as a whole process on generated stores of 200, 2,000 and 10,000 event files (one in
# forty a repeating series), and `khal list today` with its cache filled on the same stores. Wall
# clock by hyperfine (median, min, max and mean of RUNS runs after warm-up runs), warm page cache, an empty
# vault so the calendar is what is measured. Run after `cmake --preset release && cmake --build
# --preset release`; needs khal and hyperfine (apt-get install khal hyperfine).
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$PWD/build-release/bench/CalendarBench
mirvo=$PWD/build-release/mirvo
runs=${RUNS:-20}
sizes=${SIZES:-"200 2000 10000"}
for tool in khal hyperfine; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (apt-get install $tool)"; exit 1; }
done
[ -x "$bench" ] && [ -x "$mirvo" ] || { echo "build the release preset first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_CONFIG_HOME="$work/home/config"
export XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/run"
export MIRVO_CONFIG_DIR="$work/config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$MIRVO_CONFIG_DIR" "$work/vault"
chmod 700 "$XDG_RUNTIME_DIR"
printf '{"vaultPath": "%s", "targetCalendarName": "mirvo", "defaultDurationMinutes": 60}\n' "$work/vault" \
    >"$MIRVO_CONFIG_DIR/config.json"
zone=$(timedatectl show -p Timezone --value 2>/dev/null || echo "${TZ:-UTC}")

# Median, min, max and mean in milliseconds of one command, by hyperfine.
timed() {
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/t.json" "$@" >/dev/null 2>&1
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f %.1f %.1f %.1f" % (r["median"]*1e3, r["min"]*1e3, r["max"]*1e3, r["mean"]*1e3))' "$work/t.json"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%8s  %30s  %30s  %6s\n' files "mirvo today med/min/max/mean" "khal warm med/min/max/mean" ratio
for n in $sizes; do
    store="$work/calendars-$n"
    "$bench" --generate "$store" "$n"
    cat >"$work/khal-$n.conf" <<CONF
[calendars]
[[mirvo]]
path = $store/Lokal/mirvo
type = calendar
[locale]
local_timezone = $zone
default_timezone = $zone
[sqlite]
path = $work/khal-$n.db
CONF
    khal -c "$work/khal-$n.conf" list today >/dev/null # fills khal's cache
    export MIRVO_CALENDAR_DIR="$store"
    ours=$(timed "$mirvo today")
    theirs=$(timed "khal -c $work/khal-$n.conf list today")
    files=$(find "$store" -name '*.ics' | wc -l)
    printf '%8s  %30s  %30s  %6s\n' "$files" "$ours" "$theirs" \
        "$(awk -v a="${ours%% *}" -v b="${theirs%% *}" 'BEGIN {printf "%.2f", a / b}')"
done
