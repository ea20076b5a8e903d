#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with Mesa's software GL, and
# stops that display and whatever the command left running when it ends, however
# it ends. Xvfb picks a free display number itself, so a display that something
# else already runs is never shared. QUILLON_TEST_SCREEN sets the screen
# (default 1920x1200x24, wide enough for the editor at 150 %).
#   scripts/with-xvfb.sh ctest --test-dir build
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)

number_file=$(mktemp)
xvfb_pid=
command_pid=

stop() {
    # The command runs in a process group of its own: its leftovers go with it.
    if [ -n "$command_pid" ]; then
        kill -TERM -- "-$command_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -f "$number_file"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 "${QUILLON_TEST_SCREEN:-1920x1200x24}" -nolisten tcp -noreset \
    3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!

# Xvfb writes the display number once it accepts connections.
for _ in $(seq 100); do
    [ "$(wc -l <"$number_file")" -ge 1 ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.1
done
display=":$(head -n 1 "$number_file")"
if [ "$display" = ":" ]; then
    echo "Xvfb gave no display number" >&2
    exit 1
fi

"$scripts/xvfb.sh" "$display" >/dev/null
export DISPLAY="$display"
export LIBGL_ALWAYS_SOFTWARE=1

set -m
"$@" &
command_pid=$!
set +m
status=0
wait "$command_pid" || status=$?
exit "$status"
