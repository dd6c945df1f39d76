# Shared by the scripts that drive the program's window on a virtual X server; source it after
# `set -euo pipefail`. It gives a scratch folder $work that goes with the script, kills the
# program ($pid) if the script ends early, fails with the program's standard error (kept in
# $work/stderr) and the window's last title, and ends the program with Escape.

work=$(mktemp -d "${TMPDIR:-/tmp}/saltmarsh-e2e.XXXXXX")
pid=""
window=""
finish() {
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAILED: $1" >&2
    [ -z "$window" ] || echo "--- the window's title: $(xdotool getwindowname "$window" 2>/dev/null || true)" >&2
    echo "--- standard error of the program:" >&2 && tail -n 40 "$work/stderr" >&2
    exit 1
}

# Escape in the window: the program ends with status 0 within a minute, having reported no error.
quit_with_escape() {
    xdotool windowfocus --sync "$window" key Escape
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 1
    done
    kill -0 "$pid" 2>/dev/null && fail "still running 60 s after Escape"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ $status -eq 0 ] || fail "exit status $status after Escape"
    ! grep -qE "^Error:|Sanitizer|runtime error:" "$work/stderr" || fail "an error was reported"
}
