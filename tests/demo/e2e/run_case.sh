#!/usr/bin/env bash
# Runs the built program the way a user would, in a copy of its run folder with one thing broken
# (the media, the output path or the command line), and checks what the user gets: the exit
# status and the message on standard error, never a crash, a sanitizer report or a hang. There
# is no display, so a failure can only be told on standard error; recordings render offscreen.
#
# Usage: run_case.sh CASE PROGRAM RUN_DIR
# Each case below sets `arguments`, breaks what it tests, and names `want_status` and
# `want_text`: text that must appear on standard error (for --help, standard output), followed by
# what the pattern `want_after` matches, when a case sets one; an error message must start a line
# of its own. A recording that should succeed sets `want_frames` (a count, or "any" for at least
# one) instead of the text. A case may replace `launch` (how the program runs) and add `check`
# (what else must hold afterwards).
set -euo pipefail

case_name=$1
program=$(realpath "$2")
run_dir=$(realpath "$3")

work=$(mktemp -d "${TMPDIR:-/tmp}/saltmarsh-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$run_dir/deepwell.ffs" "$run_dir/deepwell.mp3" "$run_dir/sync" "$work/"
record=(--frames "$work/out" --size 160x90 --to 40)
library_text="[[:alnum:]]" # where the message goes on with a compiler's or a decoder's own words
want_after=""
want_text=""
want_frames=""

# The program without a display, from the run folder, with its output in stdout and stderr.
launch_normally() {
    timeout -k 10 120 env -u DISPLAY -u WAYLAND_DISPLAY "$program" "${arguments[@]}" >"$work/stdout" 2>"$work/stderr"
}
launch() { launch_normally; }
check() { :; }

# Starts a recording of the whole demo, waits until it has drawn a frame, then sends it the signal;
# the recording must end by itself soon after (or at once, for SIGKILL).
interrupt_with() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "${arguments[@]}" >"$work/stdout" 2>"$work/stderr" &
    local pid=$! waited
    for waited in $(seq 600); do
        grep -qE '\] [1-9][0-9]*/[0-9]+ frames' "$work/stderr" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "-$1" "$pid" 2>/dev/null || true
    timeout 60 tail --pid="$pid" -f /dev/null || { kill -KILL "$pid"; return 124; }
    wait "$pid"
}

# Starts the program and sends it the signal as soon as it is set to catch SIGINT and SIGTERM
# (bits 2 and 15 of the caught-signal mask), which is while it loads its media.
interrupt_at_start() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "${arguments[@]}" >"$work/stdout" 2>"$work/stderr" &
    local pid=$! waited mask
    for waited in $(seq 1000); do
        mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || break
        [ -n "$mask" ] && (((16#$mask & 0x4002) == 0x4002)) && break
        sleep 0.01
    done
    kill "-$1" "$pid" 2>/dev/null || true
    timeout 60 tail --pid="$pid" -f /dev/null || { kill -KILL "$pid"; return 124; }
    wait "$pid"
}

# The file that stood where a recording was to go is still there as it was, and no temporary file
# of the recording is left beside it.
check_old_video_kept() {
    [ "$(cat "$work/good.mp4")" = "a good video" ] || fail "the video that was there was replaced"
    [ -z "$(find "$work" -maxdepth 1 -name 'good.partial-*')" ] || fail "left behind: $(ls "$work")"
}

# Waits for an ffmpeg still finishing what a killed recording gave it.
wait_for_encoder() {
    local pid
    for pid in $(pgrep -f -- "$work/good.partial-" || true); do
        timeout 60 tail --pid="$pid" -f /dev/null || true
    done
}

# Every picture written is a whole PNG that viewers show as it was on screen: no transparency.
check_pictures_whole_and_opaque() {
    local picture
    for picture in "$work"/out/*.png; do
        [ "$(identify -format '%[opaque]' "$picture" 2>&1)" = true ] || fail "$picture is broken or not opaque"
    done
}

# Puts FILE (relative to the archive's root) with the text on standard input into the archive.
replace_entry() {
    mkdir -p "$work/entry/$(dirname "$1")"
    cat >"$work/entry/$1"
    (cd "$work/entry" && zip -q "$work/deepwell.ffs" "$1")
}

case $case_name in
intact)
    # Nothing broken: the failures below come from what each one breaks.
    arguments=(--frames "$work/out" --size 160x90 --to 2)
    want_status=0
    want_frames=any ;;
frames_end_at_to_row)
    # At 60 frames a second, row 2 falls between frames 5 (row 1.78) and 6 (row 2.13): frame 6 is
    # past the last row asked for, and the progress bar counts 6 frames in all.
    arguments=(--frames "$work/out" --size 160x90 --to 2)
    want_status=0
    want_frames=6 ;;
from_past_the_end)
    # The timeline ends at row 5036 and the music at row 5120: a start past either cannot be
    # recorded, and says so as a command-line error does, before it draws anything.
    arguments=(--frames "$work/out" --size 160x90 --from 5200)
    want_status=2
    want_text="saltmarsh: --from " ;;
no_archive)
    # Neither the working directory nor the program's own folder holds the archive.
    rm "$work/deepwell.ffs"
    mkdir "$work/bin" && cp "$program" "$work/bin/" && program="$work/bin/$(basename "$program")"
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: Could not open Zip-archive: deepwell.ffs" ;;
no_shader_in_archive)
    zip -q -d "$work/deepwell.ffs" Data/postproc.hlsl
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: Couldn't locate file in zip-archive: Data/postproc.hlsl" ;;
vertex_shader_syntax_error)
    echo 'float4 vsMain( : SV_Position { return 0; }' | replace_entry Data/blit.hlsl
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: Data/blit.hlsl Vertex shader compile error: "
    want_after="$library_text" ;;
pixel_shader_missing)
    # The vertex stage (from the included file) compiles; the pixel stage's entry is misspelt.
    printf '%s\n' '#include "Data/fullscreen.hlsl"' \
        'float4 psMian(ScreenOut i) : SV_Target { return 1; }' | replace_entry Data/blit.hlsl
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: Data/blit.hlsl Pixel shader compile error: "
    want_after="$library_text" ;;
picture_garbage)
    head -c 200 /dev/urandom | replace_entry Data/skydome-grad.jpg
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: Error while reading JPEG file: "
    want_after="$library_text" ;;
scene_garbage)
    head -c 200 /dev/urandom | replace_entry Data/sphere/sphere.psg
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: Invalid Psg File" ;;
no_music)
    rm "$work/deepwell.mp3"
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: failed to open music" ;;
music_cut_short)
    head -c $(($(stat -c %s "$run_dir/deepwell.mp3") / 2)) "$run_dir/deepwell.mp3" >"$work/deepwell.mp3"
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: failed to open music" ;;
music_garbage)
    head -c 300000 /dev/urandom >"$work/deepwell.mp3"
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: failed to open music" ;;
music_empty)
    : >"$work/deepwell.mp3"
    arguments=("${record[@]}")
    want_status=1
    want_text="Error: failed to open music" ;;
frames_opaque_in_letterbox)
    # 4:3 letterboxes the picture; the bars and the translucent radar must come out opaque.
    arguments=(--frames "$work/out" --size 160x120 --from 600 --to 601)
    want_status=0
    want_frames=3
    check() { check_pictures_whole_and_opaque; } ;;
from_equals_whole_render)
    # Frame n is at n / fps seconds in a part as in the whole: a later part's pictures are the same
    # frames of an earlier one (both replay the frames before them; part_equals_whole.sh compares
    # parts with a whole run in every section).
    arguments=(--frames "$work/out" --size 160x90 --fps 4 --from 2900 --to 2930)
    want_status=0
    want_frames=6
    check() {
        env -u DISPLAY -u WAYLAND_DISPLAY "$program" --frames "$work/whole" --size 160x90 --fps 4 --from 2889 --to 2930 \
            >/dev/null 2>&1 || fail "the earlier render failed"
        [ -e "$work/out/frame_000544.png" ] || fail "the part does not start at frame 544 (row 2901.3)"
        local picture
        for picture in "$work"/out/*.png; do
            cmp -s "$picture" "$work/whole/$(basename "$picture")" || fail "$(basename "$picture") differs from the earlier render's"
        done
    } ;;
frame_write_fails)
    # A file size limit fails the write as a full disk would; the frame already there stays whole.
    mkdir "$work/out"
    echo "a good picture" >"$work/out/frame_001688.png"
    # --fresh: the replay's progress bar alone would pass the limit on standard error's file.
    arguments=(--frames "$work/out" --size 320x180 --fresh --from 600 --to 601)
    launch() { (trap '' XFSZ && ulimit -f 1 && launch_normally); }
    want_status=1
    want_text="Error: Could not write $work/out/frame_001688.png: File too large"
    check() {
        [ "$(cat "$work/out/frame_001688.png")" = "a good picture" ] || fail "the frame that was there was replaced"
        [ "$(ls "$work/out")" = frame_001688.png ] || fail "left behind: $(ls "$work/out")"
    } ;;
interrupted_frames_sigint | interrupted_frames_sigterm)
    signal=INT
    want_status=130
    [ "$case_name" = interrupted_frames_sigterm ] && signal=TERM && want_status=143
    arguments=(--frames "$work/out" --size 160x90)
    launch() { interrupt_with "$signal"; }
    want_text="Interrupted by SIG$signal at frame "
    check() {
        check_pictures_whole_and_opaque
        grep -q "^Wrote [0-9]* frames to $work/out" "$work/stderr" || fail "no word of the frames written"
        # A frame can take minutes: the user hears at once that the signal was taken.
        grep -q "^Caught SIG$signal: stopping after the current frame" "$work/stderr" ||
            fail "nothing said at the signal"
    } ;;
interrupted_at_start_sigint | interrupted_at_start_sigterm)
    # A signal while the media load ends the run before its first frame, as it would later.
    signal=INT
    want_status=130
    [ "$case_name" = interrupted_at_start_sigterm ] && signal=TERM && want_status=143
    arguments=(--frames "$work/out" --size 160x90 --from 0 --to 300)
    launch() { interrupt_at_start "$signal"; }
    want_text="Interrupted by SIG$signal before the first frame"
    check() {
        [ -z "$(ls -A "$work/out" 2>/dev/null)" ] || fail "frames were drawn after the signal: $(ls "$work/out" | wc -l)"
        grep -q "^Caught SIG$signal: stopping after the current frame" "$work/stderr" ||
            fail "nothing said at the signal"
    } ;;
interrupted_video)
    # An interrupted recording is a finished, shorter video, in the place of the one there was.
    echo "a good video" >"$work/video.mp4"
    arguments=(--capture "$work/video.mp4" --size 160x90)
    launch() { interrupt_with INT; }
    want_status=130
    want_text="Interrupted by SIGINT at frame "
    check() {
        local duration
        duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/video.mp4") ||
            fail "the video is not finished: $duration"
        awk -v d="$duration" 'BEGIN { exit !(d > 0) }' || fail "the video lasts $duration s"
        [ -z "$(find "$work" -maxdepth 1 -name 'video.partial-*')" ] || fail "left behind: $(ls "$work")"
    } ;;
video_kept_when_start_fails)
    # The media fail to load: the recording never starts, and the video there stays.
    zip -q -d "$work/deepwell.ffs" Data/sphere/sphere.psg
    echo "a good video" >"$work/good.mp4"
    arguments=(--capture "$work/good.mp4" --size 160x90 --to 4)
    want_status=1
    want_text="Error: Couldn't locate file in zip-archive: Data/sphere/sphere.psg"
    check() { check_old_video_kept; } ;;
video_kept_when_disk_full)
    # A file size limit of 64 KiB fails ffmpeg's writes as a full disk would: the soundtrack
    # alone needs more (5.6 s at 192 kbit/s), the messages on standard error less.
    echo "a good video" >"$work/good.mp4"
    arguments=(--capture "$work/good.mp4" --size 160x90 --fps 4 --to 120)
    launch() { (trap '' XFSZ && ulimit -f 64 && launch_normally); }
    want_status=1
    want_text="Error: ffmpeg "
    check() { check_old_video_kept; } ;;
video_kept_when_killed)
    # Killed outright, the program cannot tidy up: the video there stays, and ffmpeg finishes what
    # it was given under the temporary name.
    echo "a good video" >"$work/good.mp4"
    arguments=(--capture "$work/good.mp4" --size 160x90)
    launch() { interrupt_with KILL; }
    want_status=137
    check() {
        wait_for_encoder
        [ "$(cat "$work/good.mp4")" = "a good video" ] || fail "the video that was there was replaced"
        [ -n "$(find "$work" -maxdepth 1 -name 'good.partial-*.mp4')" ] || fail "no partial video: $(ls "$work")"
    } ;;
benchmark_stdout_is_json)
    # Standard output is one JSON document, for a pipe into a parser; notes go to standard error.
    arguments=(--benchmark --size 160x90 --to 10)
    want_status=0
    want_text="monitors found"
    check() {
        jq -e '.sections | length > 0' "$work/stdout" >/dev/null || fail "standard output is not the JSON report"
    } ;;
benchmark_out_not_writable)
    # Found out before the run, not after it has measured every frame.
    arguments=(--benchmark-out "$work/deepwell.mp3/times.json" --size 160x90 --to 10)
    want_status=1
    want_text="Error: Could not write $work/deepwell.mp3/times.json: Not a directory"
    check() { ! grep -qE '[0-9]+/[0-9]+ frames' "$work/stderr" || fail "frames were rendered before the failure"; } ;;
benchmark_out_file)
    arguments=(--benchmark-out "$work/times.json" --size 160x90 --to 10)
    want_status=0
    want_text="Wrote frame times to $work/times.json"
    check() {
        jq -e '.sections | length > 0' "$work/times.json" >/dev/null || fail "the file is not the JSON report"
        [ ! -s "$work/stdout" ] || fail "standard output is not empty"
    } ;;
frames_folder_not_creatable)
    arguments=(--frames "$work/deepwell.mp3/out" --size 160x90 --to 4)
    want_status=1
    want_text="Error: Could not create the folder $work/deepwell.mp3/out" ;;
video_not_writable)
    arguments=(--capture "$work/deepwell.mp3/video.mp4" --size 160x90 --to 4)
    want_status=1
    want_text="Error: Could not write $work/deepwell.mp3/video.mp4: Not a directory" ;;
no_display_no_recording)
    arguments=(--no-launcher)
    want_status=2
    want_text="Saltmarsh needs a display to play. To watch it anyway, record it to a video:" ;;
help)
    arguments=(--help)
    want_status=0
    want_text="Usage: saltmarsh [options]"
    check() {
        grep -qF "from its own folder ($(dirname "$program")/)" "$work/stdout" || fail "--help does not say where the media are read from"
    } ;;
media_beside_the_program)
    # Started from a folder without media, the program reads those beside it; a relative output
    # path still means the folder it was started from.
    mkdir "$work/elsewhere"
    arguments=(--frames ../out --size 160x90 --to 2)
    launch() { (cd "$work/elsewhere" && launch_normally); }
    want_status=0
    want_frames=any ;;
unknown_option)
    arguments=(--frames "$work/out" --colour)
    want_status=2
    want_text="saltmarsh: unknown option --colour" ;;
*)
    echo "run_case.sh: no case named $case_name" >&2
    exit 2 ;;
esac

ulimit -c 0
cd "$work" || exit
status=0
launch || status=$?

fail() {
    echo "FAILED $case_name: $1" >&2
    echo "--- standard output:" >&2 && tail -n 20 "$work/stdout" >&2
    echo "--- standard error:" >&2 && tail -n 40 "$work/stderr" >&2
    exit 1
}

[ $status -ne 124 ] || fail "still running after 120 s"
# A case that expects a signal's status (128 + its number) also expects the words that show the
# program caught it and ended by itself.
[ $status -le 128 ] || [ $status -eq "$want_status" ] || fail "ended by signal $((status - 128))"
! grep -qE "Sanitizer|runtime error:|terminate called" "$work/stderr" || fail "crashed"
[ $status -eq "$want_status" ] || fail "exit status $status, expected $want_status"
if [ -n "$want_frames" ]; then
    [ -d "$work/out" ] || fail "no folder of pictures"
    written=$(find "$work/out" -name '*.png' | wc -l)
    [ "$written" -gt 0 ] || fail "no picture written"
    [ "$want_frames" = any ] || [ "$written" -eq "$want_frames" ] ||
        fail "$written pictures written, expected $want_frames"
    want_text="Wrote $written frames to $work/out"
fi
output="$work/stderr"
[ "$case_name" = help ] && output="$work/stdout"
[[ $(<"$output") == *"$want_text"$want_after* ]] || fail "no \"$want_text\"$want_after"
[[ $want_text != Error:* ]] || grep -q "^$want_text" "$output" || fail "\"$want_text\" does not start a line"
check
echo "passed $case_name: exit status $status"
