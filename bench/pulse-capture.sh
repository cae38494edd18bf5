#!/usr/bin/env bash
# The capture benchmark against a private PulseAudio daemon: a sine source stands in for the
# microphone and a sine plays into a null sink, whose monitor is the system audio. Run after
# `cmake --workflow --preset release`. SECONDS_TO_CAPTURE sets the length (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$PWD/build-release/bench/PulseCaptureBench
[ -x "$bench" ] || { echo "build the release preset first"; exit 1; }
command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed"; exit 1; }

work=$(mktemp -d /tmp/mirvo-pa-bench-XXXXXX)
mkdir -p "$work/run" "$work/home"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --log-level=error \
    "--load=module-native-protocol-unix auth-anonymous=1 socket=$work/native" &
daemon=$!
trap 'kill $daemon 2>/dev/null; wait $daemon 2>/dev/null; rm -rf "$work"' EXIT
export PULSE_SERVER="unix:$work/native"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl load-module module-null-sink sink_name=speakers rate=44100 channels=2 >/dev/null
pactl load-module module-sine sink=speakers frequency=1000 >/dev/null
pactl load-module module-sine-source source_name=mic rate=48000 frequency=440 >/dev/null
MIRVO_PULSE_BENCH_SECONDS=${SECONDS_TO_CAPTURE:-60} "$bench"
