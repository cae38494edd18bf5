#!/usr/bin/env bash
# Full index build in a fresh process against ripgrep counting task lines over the same notes,
# on generated vaults of 1,000, 10,000 and 50,000 notes. Both are timed the same way (wall clock of
# the whole process, page cache warm, median of RUNS), one after the other.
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

# shellcheck source=median_ms.sh
. "$here/median_ms.sh"

printf '%-7s %10s %10s %8s %12s %12s %8s\n' notes mirvo_ms rg_ms ratio vault_MiB peak_MiB mem_x
for n in $sizes; do
    vault=$dir/vault-$n
    if [ ! -f "$vault/.generated" ]; then
        "$bin" --generate "$vault" "$n"
        echo 1 > "$vault/.generated"
    fi
    # Warm the page cache for both.
    rg -j1 -c -g '*.md' "$pattern" "$vault" >/dev/null || true
    "$bin" --build-once "$vault" >/dev/null

    ours=$(median_ms "$bin" --build-once "$vault")
    theirs=$(median_ms sh -c "rg -j1 -c -g '*.md' '$pattern' '$vault' || true")
    peak_kb=$("$bin" --build-once "$vault" | sed -n 's/.*peak_rss_kb=\([0-9]*\).*/\1/p')
    disk_kb=$(du -sk --exclude=.obsidian "$vault" | cut -f1)
    awk -v n="$n" -v a="$ours" -v b="$theirs" -v d="$disk_kb" -v p="$peak_kb" 'BEGIN {
        printf "%-7s %10.1f %10.1f %8.2f %12.1f %12.1f %8.2f\n", n, a, b, a / b, d / 1024, p / 1024, p / d }'
done
