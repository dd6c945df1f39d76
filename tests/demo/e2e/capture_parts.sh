#!/usr/bin/env bash
# scripts/capture-parts cuts a short range into two parts, renders them at once under GNU parallel
# and joins them with the soundtrack: the joined video's frames are, decoded, those of the same
# range rendered as one part (both encoded without loss, so the pictures can be compared exactly;
# the frame times too), and it has the soundtrack.
#
# Usage: capture_parts.sh SOURCE_DIR PROGRAM
set -euo pipefail

source_dir=$(realpath "$1")
program=$(realpath "$2")
source "$(dirname "$0")/scratch.sh" capture-parts

# The title being written: particles in flight from the first frame of the range on.
range=(--from 560 --to 620 --size 160x90 --fps 10 --lossless --program "$program")
"$source_dir/scripts/capture-parts" --parts 2 --jobs 2 "${range[@]}" "$work/joined.mp4" 2>"$work/joined.log" ||
    { cat "$work/joined.log" >&2; fail "the capture in two parts failed"; }
grep -q "in 2 parts" "$work/joined.log" || fail "not cut in two: $(cat "$work/joined.log")"
"$source_dir/scripts/capture-parts" --parts 1 --jobs 1 "${range[@]}" "$work/single.mp4" 2>"$work/single.log" ||
    { cat "$work/single.log" >&2; fail "the capture in one part failed"; }

decode() { ffmpeg -nostdin -loglevel error -i "$1" -map 0:v -f framemd5 - | grep -v '^#'; }
decode "$work/joined.mp4" >"$work/joined.md5"
decode "$work/single.mp4" >"$work/single.md5"
frames=$(wc -l <"$work/single.md5")
# Frames 263 to 290 of a recording at 10 fps lie between rows 560 and 620.
[ "$frames" -eq 28 ] || fail "the single part has $frames frames, not 28"
diff -q "$work/joined.md5" "$work/single.md5" >/dev/null ||
    fail "the joined frames differ from the single part's: $(diff "$work/joined.md5" "$work/single.md5" | head -4)"
audio=$(ffprobe -v error -select_streams a -show_entries stream=codec_name -of csv=p=0 "$work/joined.mp4")
[ "$audio" = aac ] || fail "the joined video has no soundtrack (audio: '$audio')"
echo "passed: two parts joined equal one part, $frames frames, with the soundtrack"
