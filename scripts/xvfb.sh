#!/usr/bin/env bash
# Starts a virtual X display for window and OpenGL tests, or prepares one that
# already answers, and prints its name; it stays up. The test command uses
# scripts/with-xvfb.sh instead, which picks a free display and stops it.
# The screen is wide enough for screenshots of the editor at 150 % (1640 x 840).
# JUCE's first window needs a few atoms that a window manager would create.
set -euo pipefail
display=${1:-:93}
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    for _ in $(seq 50); do
        xdpyinfo -display "$display" >/dev/null 2>&1 && break
        sleep 0.1
    done
fi
for a in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
         _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN _MOTIF_WM_HINTS \
         _NET_WM_WINDOW_TYPE_NORMAL _NET_FRAME_EXTENTS _NET_WORKAREA _NET_WM_ALLOWED_ACTIONS; do
    xprop -display "$display" -root -f JUCE_PREINTERN 32a -set JUCE_PREINTERN "$a"
done
echo "$display"
