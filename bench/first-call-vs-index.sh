#!/usr/bin/env bash
# The assistant's first tasks_list (filter all) in a fresh `mirvo mcp` process beside the vault
# core's full index build in a fresh process (`vault_index --build-once`), on the generated vault
# of 10,000 notes. Both are whole processes timed the same way (wall clock, page cache warm,
# median of RUNS), taking turns so that both see the same load; the reply is read through a pipe
# as a client reads it.
#
#   bench/first-call-vs-index.sh [VAULTS_DIR]   (build first: cmake --workflow --preset release)
#   MIRVO=build-app/mirvo bench/first-call-vs-index.sh   the program users run instead
#   BASE=../main/build-release/mirvo bench/first-call-vs-index.sh
#                                        also another build's first call, in the same turns, on a
#                                        second line: before and after side by side
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
index=${BIN:-$here/../build-release/bench/vault_index}
mirvo=${MIRVO:-$here/../build-release/mirvo}
dir=${1:-${MIRVO_BENCH_VAULTS:-/tmp/mirvo-bench-vaults}}
runs=${RUNS:-9}
notes=${NOTES:-10000}

base=${BASE:-}

for program in "$index" "$mirvo" ${base:+"$base"}; do
    [ -x "$program" ] || { echo "$program is missing: cmake --workflow --preset release" >&2; exit 1; }
done

vault=$dir/vault-$notes
if [ ! -f "$vault/.generated" ]; then
    "$index" --generate "$vault" "$notes"
    echo 1 > "$vault/.generated"
fi

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
printf '{"vaultPath":"%s","targetCalendarName":"Bench","defaultDurationMinutes":60}\n' "$vault" \
    > "$config/config.json"
requests=$config/requests.jsonl
{
    echo '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}}'
    echo '{"jsonrpc":"2.0","method":"notifications/initialized"}'
    echo '{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"tasks_list","arguments":{"filter":"all"}}}'
} > "$requests"
export MIRVO_CONFIG_DIR=$config

now_ns() { date +%s%N; }
# Wall time in microseconds of one run of "$@".
once_us() {
    local t0 t1
    t0=$(now_ns)
    "$@"
    t1=$(now_ns)
    echo $(( (t1 - t0) / 1000 ))
}
build() { "$index" --build-once "$vault" | cat >/dev/null; }
first_call() { "$1" mcp < "$requests" 2>/dev/null | cat >/dev/null; }

# The reply must be the whole list, or the figure means nothing; both programs must give the same.
reply_bytes=$("$mirvo" mcp < "$requests" 2>/dev/null | tail -n 1 | wc -c)
[ "$reply_bytes" -gt 1000000 ] || { echo "tasks_list gave only $reply_bytes bytes" >&2; exit 1; }
if [ -n "$base" ] && ! cmp -s <("$mirvo" mcp < "$requests" 2>/dev/null) <("$base" mcp < "$requests" 2>/dev/null); then
    echo "$mirvo and $base reply differently" >&2
    exit 1
fi
# Warm the page cache for all.
build
first_call "$mirvo"
[ -z "$base" ] || first_call "$base"

builds=()
calls=()
base_calls=()
for _ in $(seq "$runs"); do
    builds+=("$(once_us build)")
    calls+=("$(once_us first_call "$mirvo")")
    [ -z "$base" ] || base_calls+=("$(once_us first_call "$base")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'; }
b=$(median "${builds[@]}")
printf '%-10s %12s %14s %8s %12s\n' notes index_ms first_call_ms ratio reply_bytes
row() {
    awk -v n="$notes" -v b="$b" -v c="$1" -v r="$reply_bytes" -v what="$2" \
        'BEGIN { printf "%-10s %12.1f %14.1f %8.2f %12d %s\n", n, b, c, c / b, r, what }'
}
row "$(median "${calls[@]}")" "$mirvo"
[ -z "$base" ] || row "$(median "${base_calls[@]}")" "$base"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
