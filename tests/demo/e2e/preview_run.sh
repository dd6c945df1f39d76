#!/usr/bin/env bash
# The preview as a demo maker uses it, on the X server in DISPLAY: the window opens playing, Space
# holds it, the jump keys and a typed row move it (the title line says to which row) and land on
# the picture a recording shows at that row (at 10 fps here, to keep the replays short), a shader saved
# in the content folder is compiled at once (a broken one, or one that crashes the compiler, is
# reported in the title), R makes the media again, and Escape ends it with status 0.
#
# Usage: preview_run.sh PROGRAM RUN_DIR CONTENT_DIR
# Run it under a virtual X server, e.g. xvfb-run -a -s "-screen 0 1280x720x24" preview_run.sh ...
set -euo pipefail

program=$(realpath "$1")
run_dir=$(realpath "$2")
source "$(dirname "$0")/window_session.sh"
# A scratch copy of the sources, to edit as a demo maker would.
cp -r "$(realpath "$3")" "$work/content"
content_dir=$work/content

# Waits until the window's title contains the text (the title is written every frame), for 60 s or
# the given number of half seconds.
expect_title() {
    for _ in $(seq "${2:-120}"); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for '$1' in the title"
        case "$(xdotool getwindowname "$window")" in *"$1"*) return 0 ;; esac
        sleep 0.5
    done
    fail "the title never said '$1'"
}

# Waits until the window's title no longer contains the text.
expect_title_without() {
    for _ in $(seq "${2:-120}"); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for '$1' to leave the title"
        case "$(xdotool getwindowname "$window")" in *"$1"*) sleep 0.5 ;; *) return 0 ;; esac
    done
    fail "the title kept saying '$1'"
}

press() { xdotool windowfocus --sync "$window" key --delay 50 "$@"; }

ulimit -c 0
cd "$run_dir" || exit
"$program" --preview --content "$content_dir" --size 640x360 --fps 10 --from 100 >"$work/stdout" 2>"$work/stderr" &
pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Saltmarsh preview') || fail "no window within 60 s"
window=${window%%$'\n'*}
expect_title "| wreck |"

press space
expect_title "| paused"
press Home
expect_title "row 0.0 |"
press Right
expect_title "row 8.0 |"
press Next
expect_title "row 32.0 |"
press shift+Next
expect_title "row 544.0 |"
# A bar into the title, its particles in flight: once landed, the window shows the recorded frame.
press 6 0 8 Return
expect_title "row 608.0 |"
expect_title "landed as recorded at 10 fps"
import -window "$window" "$work/landed.png"
(cd "$run_dir" && env -u DISPLAY "$program" --frames "$work/recorded" --size 640x360 --fps 10 --from 608 --to 609 \
    >/dev/null 2>&1) || fail "the recording of row 608 failed"
differing=$(compare -metric AE "$work/landed.png" "$work/recorded/frame_000285.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "the landed picture differs from the recording's in $differing pixels"
press 1 2 0 0
expect_title "go to row 1200"
press Return
expect_title "row 1200.0 | 56.25 s | title and credits"
press Left Left
expect_title "row 1184.0 |"
# Held: the row stays where it was put.
sleep 2
case "$(xdotool getwindowname "$window")" in *"row 1184.0 |"*"paused"*) ;; *) fail "the row moved while held" ;; esac
press space
expect_title_without "paused"
expect_title_without "row 1184.0 |"

# A shader saved is compiled at once; a broken one keeps the old program and the title says why.
echo "// touched" >>"$content_dir/Data/blit.hlsl"
expect_title "Data/blit.hlsl: "
echo "this is not HLSL" >>"$content_dir/Data/blit.hlsl"
expect_title "FAILED: Data/blit.hlsl Vertex shader compile error"
kill -0 "$pid" 2>/dev/null || fail "a broken shader stopped the preview"
# One that crashes the compiler library is compiled apart: the preview says so and goes on.
printf '%s\n' '#include "Data/fullscreen.hlsl"' \
  'float4 psMain(ScreenOut i, float2 : TEXCOORD1) : SV_Target { return i.position; }' >"$content_dir/Data/blit.hlsl"
expect_title "FAILED: the compiler crashed on Data/blit.hlsl"
grep -q "preview: FAILED: the compiler crashed on Data/blit.hlsl" "$work/stderr" || fail "the crash was not on stderr"

# R makes everything again; the soundtrack renders beside the frames and then takes over.
press r
# Everything is read again first: slow on a busy machine or in the sanitizer build.
expect_title "rendering the soundtrack" 360
expect_title_without "rendering the soundtrack" 360
grep -q "preview: soundtrack rendered again" "$work/stderr" || fail "the soundtrack was not taken over"
grep -q "model(s) read again" "$work/stderr" || fail "the models were not read again"

quit_with_escape
echo "passed: held, jumped to rows 0, 8, 32, 544, 608 (landed on the recorded picture), 1200 and 1184 as the title showed, R reloaded, Escape ended it"
