#!/usr/bin/env bash
# Plays the demo in a window on the X server in DISPLAY, as a user would: the window opens, the
# scene shows in it, Escape ends the program, and it exits with status 0 in bounded time.
#
# Usage: window_run.sh PROGRAM RUN_DIR SCREENSHOT.png
# Run it under a virtual X server, e.g. xvfb-run -a -s "-screen 0 1280x720x24" window_run.sh ...
set -euo pipefail

program=$(realpath "$1")
run_dir=$(realpath "$2")
shot=$(realpath -m "$3")

source "$(dirname "$0")/window_session.sh"

# A window shows something once its mean brightness (0 to 1) is above this: llvmpipe's first
# frames and an empty swap chain are black.
min_mean=0.02

ulimit -c 0
cd "$run_dir" || exit
"$program" --no-launcher --windowed --size 640x360 >"$work/stdout" 2>"$work/stderr" &
pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Saltmarsh') || fail "no window within 60 s"
window=${window%%$'\n'*}

# The scene may fade in: look again until it shows, for up to a minute.
mean=0
for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended while its window was open"
    import -window "$window" "$shot"
    mean=$(identify -format '%[fx:mean]' "$shot")
    awk -v mean="$mean" -v min="$min_mean" 'BEGIN { exit !(mean > min) }' && break
    sleep 2
done
awk -v mean="$mean" -v min="$min_mean" 'BEGIN { exit !(mean > min) }' ||
    fail "the window stayed black (mean brightness $mean) for a minute; last picture in $shot"
size=$(identify -format '%wx%h' "$shot")
[ "$size" = 640x360 ] || fail "the window is $size, not the 640x360 asked for"

quit_with_escape
echo "passed: window $window showed the scene (mean brightness $mean, picture in $shot) and Escape ended it"
