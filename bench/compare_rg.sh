#!/usr/bin/env bash
# Full index build in a fresh process against ripgrep counting task lines over the same notes with
# one thread, on generated vaults of 1,000, 10,000 and 50,000 notes, one after the other, page cache
# warm, medians of RUNS:
#   wall      the whole process, both sides; `rg8` and its `x` are ripgrep on eight threads, the
#             yardstick of the build's wall time now that it reads on several threads;
#   cpu       user + system time of the whole process, both sides (fair when the machine is busy,
#             and it shows what threads cost: a wall-clock race of several threads against one
#             hides it);
#   peak      the build's peak resident memory against the notes' content bytes (the sum of the
#             files' sizes, not the disk blocks they take);
#   rebuild   the second build in the same process, every note cached, under the watch the window
#             keeps on the vault, against `rg --files -j1` listing the same folder (its whole
#             process): wall time, then user + system time;
#   stat      the same rebuild with no watch (every note's date compared), wall and CPU;
#   watch     the time the watch took to start (wall, CPU), paid once per window.
# Whole processes are timed by the shell's `time` to the millisecond (/usr/bin/time counts in
# 10 ms steps, as coarse as the listing itself).
#
#   bench/compare_rg.sh [VAULTS_DIR]      (build first: cmake --workflow --preset release)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin=${BIN:-$here/../build-release/bench/vault_index}
dir=${1:-${MIRVO_BENCH_VAULTS:-/tmp/mirvo-bench-vaults}}
runs=${RUNS:-7}
sizes=${SIZES:-"1000 10000 50000"}
# The task line grammar's checkbox, as ripgrep reads it.
pattern='^\s*[-*+]\s*\[[ xX/>-]\]\s*(.*)$'

command -v rg >/dev/null || { echo "ripgrep (rg) is needed" >&2; exit 1; }
[ -x "$bin" ] || { echo "$bin is missing: cmake --workflow --preset release" >&2; exit 1; }

# Median of a column of numbers.
median() { sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]}'; }

# "wall_ms cpu_ms" medians of running "$@" $runs times.
measure() {
    local out walls=() cpus=() TIMEFORMAT='%3R %3U %3S'
    for _ in $(seq "$runs"); do
        out=$({ time "$@" >/dev/null 2>&1 || true; } 2>&1)
        walls+=("$(awk '{print $1 * 1000}' <<<"$out")")
        cpus+=("$(awk '{print ($2 + $3) * 1000}' <<<"$out")")
    done
    echo "$(printf '%s\n' "${walls[@]}" | median) $(printf '%s\n' "${cpus[@]}" | median)"
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %8s %8s %6s %8s %6s %8s %8s %6s %9s %8s %6s %9s %8s %6s %8s %8s %6s %8s %8s %8s %8s\n' notes \
    wall_ms rg_ms x rg8_ms x cpu_ms rg_cpu x content_MB peak_MB x rebuild_ms files_ms x rb_cpu fl_cpu x \
    stat_ms stat_cpu watch_ms watch_cpu
for n in $sizes; do
    vault=$dir/vault-$n
    if [ ! -f "$vault/.generated" ]; then
        "$bin" --generate "$vault" "$n"
        echo 1 > "$vault/.generated"
    fi
    # Warm the page cache for both.
    rg -j1 -c -g '*.md' "$pattern" "$vault" >/dev/null || true
    "$bin" --build-once "$vault" >/dev/null

    read -r ours ours_cpu < <(measure "$bin" --build-once "$vault")
    read -r theirs theirs_cpu < <(measure sh -c "rg -j1 -c -g '*.md' '$pattern' '$vault' || true")
    read -r theirs8 _ < <(measure sh -c "rg -j8 -c -g '*.md' '$pattern' '$vault' || true")
    peak_kb=$("$bin" --build-once "$vault" | sed -n 's/.*peak_rss_kb=\([0-9]*\).*/\1/p')
    content=$(find "$vault" -path "$vault/.obsidian" -prune -o -name '*.md' -type f -printf '%s\n' \
        | awk '{s += $1} END {print s}')
    # The rebuilds and the listings take turns, so a change in the machine's load meets both.
    rebuilds='' lists=''
    for _ in $(seq "$runs"); do
        rebuilds+="$("$bin" --rebuild-once "$vault")"$'\n'
        lists+="$(runs=1 measure rg --files -j1 -g '*.md' "$vault")"$'\n'
    done
    rebuild=$(sed -n 's/^rebuild_ms=\([0-9.]*\).*/\1/p' <<<"$rebuilds" | median)
    rebuild_cpu=$(sed -n 's/.* rebuild_cpu_ms=\([0-9.]*\).*/\1/p' <<<"$rebuilds" | median)
    stat=$(sed -n 's/.*stat_rebuild_ms=\([0-9.]*\).*/\1/p' <<<"$rebuilds" | median)
    stat_cpu=$(sed -n 's/.*stat_rebuild_cpu_ms=\([0-9.]*\).*/\1/p' <<<"$rebuilds" | median)
    watch=$(sed -n 's/.* watch_ms=\([0-9.]*\).*/\1/p' <<<"$rebuilds" | median)
    watch_cpu=$(sed -n 's/.*watch_cpu_ms=\([0-9.]*\).*/\1/p' <<<"$rebuilds" | median)
    files=$(awk 'NF {print $1}' <<<"$lists" | median)
    files_cpu=$(awk 'NF {print $2}' <<<"$lists" | median)
    awk -v n="$n" -v a="$ours" -v b="$theirs" -v b8="$theirs8" -v ac="$ours_cpu" -v bc="$theirs_cpu" -v c="$content" \
        -v p="$peak_kb" -v r="$rebuild" -v f="$files" -v rc="$rebuild_cpu" -v fc="$files_cpu" \
        -v s="$stat" -v sc="$stat_cpu" -v w="$watch" -v wc="$watch_cpu" 'BEGIN {
        printf "%-6s %8.1f %8.1f %6.2f %8.1f %6.2f %8.1f %8.1f %6.2f %9.1f %8.1f %6.2f %9.1f %8.1f %6.2f %8.1f %8.1f %6.2f %8.1f %8.1f %8.1f %8.1f\n",
            n, a, b, a / b, b8, a / b8, ac, bc, ac / bc, c / 1e6, p * 1024 / 1e6, p * 1024 / c, r, f, r / f, rc, fc,
            (fc > 0 ? rc / fc : 0), s, sc, w, wc }'
done
