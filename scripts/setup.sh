#!/usr/bin/env bash
# Installs the build dependencies (Debian 12), builds Quillon in Release and
# installs the VST3 bundle into ~/.vst3 and the standalone app into ~/.local/bin.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
while read -r pkg; do
    [ -n "$pkg" ] || continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < scripts/packages.txt

if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${QUILLON_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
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
