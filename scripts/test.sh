#!/usr/bin/env bash
# Installs what the tests need on top of the set-up, builds everything (plug-in,
# tests, benchmarks) and runs the test suite.
# Window and OpenGL tests run on a virtual X display of their own (scripts/with-xvfb.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh scripts/packages.txt scripts/packages-test.txt

BUILD_DIR=${QUILLON_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCHMARKS=ON
cmake --build "$BUILD_DIR"

# A test run must leave the machine's own settings, presets and home as they were:
# these are listed (path, type, size, time, mode) before the tests and compared after.
untouched_paths=(/var/corvane "$HOME/corvane" "$HOME/Documents")
list_untouched() {
    for path in "${untouched_paths[@]}"; do
        if [ -e "$path" ]; then find "$path" -printf '%p %y %s %T@ %m\n' | sort; else echo "$path absent"; fi
    done
}
untouched_before=$(list_untouched)

# On a display of its own, stopped with everything the tests left when ctest ends.
scripts/with-xvfb.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600

# Scalar lanes: the DSP and processor tests again in a build with JUCE_USE_SIMD=0,
# where the audio loops have only their scalar lanes (what processors without SSE2
# run). Only those two test executables are built.
SCALAR_DIR=${QUILLON_SCALAR_BUILD_DIR:-build-scalar}
cmake -S . -B "$SCALAR_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_SCALAR_LANES=ON -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCHMARKS=OFF
cmake --build "$SCALAR_DIR" --target dsp_tests processor_tests
ctest --test-dir "$SCALAR_DIR" --output-on-failure -j "$(nproc)" --timeout 600 -L '^(dsp|processor)$'

# State-restore fuzzing: a clang build with ASan and libFuzzer, then a bounded run
# from a seed corpus the target writes itself; a finding fails the script and its
# input is kept in the fuzz build folder. HOME points at a temporary folder so that
# nothing of the run lands in the real one.
FUZZ_DIR=${QUILLON_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_FUZZ=ON -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCHMARKS=OFF
cmake --build "$FUZZ_DIR" --target quillon_state_fuzz

fuzz_home=$(mktemp -d)
trap 'rm -rf "$fuzz_home"' EXIT
fuzzer="$FUZZ_DIR/tests/fuzz/quillon_state_fuzz"
HOME="$fuzz_home" "$fuzzer" --write-seeds="$fuzz_home/corpus"
HOME="$fuzz_home" "$fuzzer" "$fuzz_home/corpus" -max_total_time="${QUILLON_FUZZ_SECONDS:-60}" \
    -max_len=16384 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$FUZZ_DIR/"

untouched_after=$(list_untouched)
if [ "$untouched_after" != "$untouched_before" ]; then
    echo "the test run changed /var/corvane, ~/corvane or ~/Documents:" >&2
    diff <(echo "$untouched_before") <(echo "$untouched_after") >&2 || true
    exit 1
fi
