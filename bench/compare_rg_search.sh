#!/usr/bin/env bash
# The vault search against ripgrep for the same word over the same notes of the generated vault of
# 10,000 notes, case ignored on both sides: the first 150 hits (ripgrep stopped by `head`) and every
# hit. Both are timed the same way (wall clock of the whole process, page cache warm, median of
# RUNS). ripgrep runs once on one thread (-j1, like the search's own serial worker) and once on all.
#
#   bench/compare_rg_search.sh [VAULTS_DIR]      (build first: cmake --workflow --preset release)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin=${BIN:-$here/../build-release/bench/vault_search}
dir=${1:-${MIRVO_BENCH_VAULTS:-/tmp/mirvo-bench-vaults}}
runs=${RUNS:-7}
word=${WORD:-person-1}
vault=$dir/vault-10000

command -v rg >/dev/null || { echo "ripgrep (rg) is needed" >&2; exit 1; }
[ -x "$bin" ] || { echo "$bin is missing: cmake --workflow --preset release" >&2; exit 1; }
[ -f "$vault/.generated" ] || "$bin" --benchmark_filter=none >/dev/null

# shellcheck source=median_ms.sh
. "$here/median_ms.sh"

rg_args="-i -n --no-heading -F -g '*.md' '$word' '$vault'"
rg -i -F -g '*.md' "$word" "$vault" >/dev/null || true
"$bin" --once "$vault" "$word" all >/dev/null

echo "word: $word ($("$bin" --line-share "$vault" "$word"))"
printf '%-12s %10s %12s %12s %10s\n' case mirvo_ms rg_j1_ms rg_ms hits
printf '%-12s %10s %12s %12s %10s\n' first-150 \
    "$(median_ms "$bin" --once "$vault" "$word")" \
    "$(median_ms sh -c "rg -j1 $rg_args | head -150")" \
    "$(median_ms sh -c "rg $rg_args | head -150")" \
    "$("$bin" --once "$vault" "$word")"
printf '%-12s %10s %12s %12s %10s\n' all \
    "$(median_ms "$bin" --once "$vault" "$word" all)" \
    "$(median_ms sh -c "rg -j1 $rg_args || true")" \
    "$(median_ms sh -c "rg $rg_args || true")" \
    "$("$bin" --once "$vault" "$word" all)/$(sh -c "rg $rg_args" | wc -l)"
