#!/usr/bin/env bash
# A part of the demo rendered with --from has, byte for byte, the pictures of the same frames of a
# whole run: the frames before it are run without drawing, so the fish, the particles in flight,
# the jellyfish's threads and the shared random sequence are where the whole run has them. The rows
# are inside each section where something lives on from earlier frames.
#
# Usage: part_equals_whole.sh PROGRAM RUN_DIR
set -euo pipefail

program=$(realpath "$1")
run_dir=$(realpath "$2")
source "$(dirname "$0")/scratch.sh" parts

# A low frame rate and a small picture keep the whole run short; each frame still takes the
# particle steps and the fish and spring steps of half a second.
render() {
    (cd "$run_dir" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" --frames "$1" --size 96x54 --fps 2 "${@:2}" \
        >/dev/null 2>"$1.log") || { cat "$1.log" >&2; fail "the render to $1 failed"; }
}

# The fish over the wreck; the title in the middle of its dissolve; a greeting in flight; the
# jellyfish with the scroller over them.
rows=(300 880 2200 4300)
render "$work/whole" --to 4310
for row in "${rows[@]}"; do
    render "$work/part$row" --from "$row" --to $((row + 11))
    grep -q "frames caught up, not drawn" "$work/part$row.log" || fail "the part from $row did not say it catches up"
    count=0
    for picture in "$work/part$row"/*.png; do
        cmp -s "$picture" "$work/whole/$(basename "$picture")" ||
            fail "$(basename "$picture") of the part from row $row differs from the whole run's"
        count=$((count + 1))
    done
    [ "$count" -ge 1 ] || fail "the part from row $row has no frame"
done
echo "passed: parts from rows ${rows[*]} equal the whole run's frames"
