#!/usr/bin/env bash
# Side by side: the first read of today's events in a fresh Mirvo process and `khal list today`
# over the same generated store (2,000 events, 50 series). Run after `cmake --workflow --preset release`.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build-release/bench/CalendarBench
command -v khal >/dev/null || { echo "khal is not installed (apt-get install khal)"; exit 1; }
[ -x "$bench" ] || { echo "build the release preset first: cmake --workflow --preset release"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state" HOME="$work"
"$bench" --generate "$work/calendars"
zone=$(timedatectl show -p Timezone --value 2>/dev/null || echo "${TZ:-UTC}")
cat > "$work/khal.conf" <<CONF
[calendars]
[[mirvo]]
path = $work/calendars/Lokal/mirvo
type = calendar
[locale]
local_timezone = $zone
default_timezone = $zone
[sqlite]
path = $work/khal.db
CONF

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
sync; t=$(date +%s%N); "$bench" --first-read "$work/calendars"; echo "mirvo  fresh process, first read:   $(ms "$t") ms"
t=$(date +%s%N); khal -c "$work/khal.conf" list today >/dev/null; echo "khal   list today, empty cache:    $(ms "$t") ms"
t=$(date +%s%N); khal -c "$work/khal.conf" list today >/dev/null; echo "khal   list today, cache filled:   $(ms "$t") ms"
t=$(date +%s%N); "$bench" --first-read "$work/calendars" >/dev/null; echo "mirvo  fresh process, again:       $(ms "$t") ms"
