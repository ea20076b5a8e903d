#!/usr/bin/env bash
# Installs the build dependencies (Debian 12), builds the Quillon plug-in and app
# in Release (no tests or benchmarks) and installs the VST3 bundle into ~/.vst3
# and the standalone app into ~/.local/bin.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh scripts/packages.txt

BUILD_DIR=${QUILLON_BUILD_DIR:-build}
# Only the plug-in and the app: the tests and benchmarks are the test command's.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCHMARKS=OFF
cmake --build "$BUILD_DIR"

artefacts="$BUILD_DIR/deliverables/Quillon_artefacts/Release"
if [ -d "$artefacts/VST3/Quillon.vst3" ]; then
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/Quillon.vst3"
    cp -R "$artefacts/VST3/Quillon.vst3" "$HOME/.vst3/"
    echo "Installed $HOME/.vst3/Quillon.vst3"
fi
if [ -x "$artefacts/Standalone/Quillon" ]; then
    mkdir -p "$HOME/.local/bin"
    cp "$artefacts/Standalone/Quillon" "$HOME/.local/bin/Quillon"
    echo "Installed $HOME/.local/bin/Quillon"
fi
