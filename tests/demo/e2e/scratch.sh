# Sourced by an end-to-end script: "$work", a scratch folder removed when the script ends, and
# fail MESSAGE. Usage: source scratch.sh NAME
work=$(mktemp -d "${TMPDIR:-/tmp}/saltmarsh-$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $1" >&2; exit 1; }
