# Sourced by the comparison scripts: wall-clock timing of whole processes.

now_ns() { date +%s%N; }

# Median wall time in milliseconds of running "$@" $runs times (runs: set by the caller).
median_ms() {
    local times=() t0 t1
    for _ in $(seq "$runs"); do
        t0=$(now_ns)
        "$@" >/dev/null
        t1=$(now_ns)
        times+=($(( (t1 - t0) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}
