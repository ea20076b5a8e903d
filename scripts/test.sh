#!/usr/bin/env bash
# Builds everything (plug-in, tests, benchmarks) and runs the test suite.
# Window and OpenGL tests run on a virtual X display with Mesa's software GL.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${QUILLON_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR"

export DISPLAY
DISPLAY=$(scripts/xvfb.sh)
export LIBGL_ALWAYS_SOFTWARE=1

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
