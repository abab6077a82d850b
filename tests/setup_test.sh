#!/usr/bin/env bash
# What a newcomer sees when something is missing: the game with no display, and the set-up
# script without root, without sudo or without apt.
# Usage: hold_display bash setup_test.sh path/to/life
set -uo pipefail
life=$1
deps=$(cd "$(dirname "$0")/.." && pwd)/scripts/install-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0

check() { # check NAME CONDITION...: one named check, with what was seen on failure
    local name=$1
    shift
    if "$@"; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAIL: $name"
        echo "  exit $code, stdout: $(cat "$work/out")"
        echo "  stderr: $(cat "$work/err")"
    fi
}
exits() { [[ $code -eq $1 ]]; }
one_line() { [[ $(wc -l <"$work/err") -eq 1 ]]; }
silent() { [[ ! -s $work/out && ! -s $work/err ]]; }
says() { grep -q -- "$1" "$work/$2"; }
absent() { ! grep -q -i -E "$1" "$work/out" "$work/err"; }

# A display with no X server behind it, held so by hold_display for as long as this runs.
free=${NO_SERVER_DISPLAY:?run under hold_display}
free=${free#:}

# The game with no display: one line naming both variables, exit 1, no abort. Its own runtime
# folder, so that no compositor of the desktop's answers.
mkdir -m 700 "$work/run"
game() { # game [VARIABLE=VALUE...] [COMMAND...]: the game with no display but those given
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/run" "$@" \
        "$life" >"$work/out" 2>"$work/err"
    code=$?
}
no_display() { # no_display NAME: the checks of one case
    check "no display ($1): exit 1" exits 1
    check "no display ($1): one line" one_line
    check "no display ($1): names the variables" says 'DISPLAY or WAYLAND_DISPLAY' err
    check "no display ($1): no abort, no advice to reinstall" absent 'abort|reinstall|qt\.qpa'
}
game
no_display unset
game DISPLAY=":$free"
no_display ":$free"
check "a DISPLAY that is not there is named" says "DISPLAY=:$free" err
game WAYLAND_DISPLAY=life-nothing
no_display "WAYLAND_DISPLAY with nothing behind it"
check "a WAYLAND_DISPLAY that is not there is named" says "WAYLAND_DISPLAY=life-nothing" err
game QT_QPA_PLATFORM=wayland DISPLAY=":$free" WAYLAND_DISPLAY=life-nothing
no_display "Wayland chosen, nothing behind it"
check "Wayland chosen: the X server is not asked" absent "DISPLAY=:$free"

# A compositor that answers: the game starts on it, with no X server at all, and is still
# running when timeout ends it.
XDG_RUNTIME_DIR=$work/run weston --backend=headless-backend.so --use-pixman --socket=life-weston \
    --idle-time=0 </dev/null >/dev/null 2>&1 &
weston=$!
for _ in $(seq 100); do [[ -S $work/run/life-weston ]] && break; sleep 0.1; done
game WAYLAND_DISPLAY=life-weston timeout 3
kill "$weston"
wait "$weston" 2>/dev/null
check "a compositor answers: the game runs" exits 124
check "a compositor answers: no word of a missing display" absent 'no display'

# A machine of its own for the set-up script: PATH holds only what each case gives it.
fake() { # fake DIR [TOOL...]: DIR with the real bash and the named real tools
    mkdir -p "$1"
    ln -sf "$(command -v bash)" "$1/bash"
    local tool
    for tool in "${@:2}"; do ln -sf "$(command -v "$tool")" "$1/$tool"; done
}
script() { # script DIR NAME BODY: a stand-in tool
    printf '#!%s\n%s\n' "$(command -v bash)" "$3" >"$1/$2"
    chmod +x "$1/$2"
}
run_deps() { # run_deps DIR PACKAGE...
    PATH=$1 "$(command -v bash)" "$deps" "${@:2}" >"$work/out" 2>"$work/err"
    code=$?
}
missing=life-no-such-package

# Not root, no sudo: one line naming the packages and the command to run as root.
bin=$work/nosudo
fake "$bin" dpkg-query grep
script "$bin" id 'echo 1000'
script "$bin" apt-get 'echo "apt-get ran" >&2; exit 3'
run_deps "$bin" "$missing" bash
check "no sudo: exit 1" exits 1
check "no sudo: one line" one_line
check "no sudo: names the package and the command" says "apt-get install $missing\$" err
check "no sudo: an installed package is not named" absent 'install .*bash'

# Not root, with sudo: the environment reaches apt-get on sudo's command line.
bin=$work/sudo
fake "$bin" dpkg-query
script "$bin" id 'echo 1000'
script "$bin" apt-get 'exit 0'
script "$bin" sudo "echo \"\$*\" >>'$work/sudo.log'"
run_deps "$bin" "$missing"
check "sudo: exit 0" exits 0
cp "$work/sudo.log" "$work/out"
check "sudo: update first, through sudo" says '^DEBIAN_FRONTEND=noninteractive apt-get update' out
check "sudo: then install, through sudo" \
    says "^DEBIAN_FRONTEND=noninteractive apt-get install .*$missing\$" out

# Nothing missing: no apt-get, not even an update.
bin=$work/complete
fake "$bin" dpkg-query
script "$bin" id 'echo 1000'
script "$bin" apt-get 'echo "apt-get ran"; exit 3'
run_deps "$bin" bash
check "nothing missing: exit 0" exits 0
check "nothing missing: silent, no apt-get" silent

# No apt at all: install nothing, name the packages, let the build go on.
bin=$work/noapt
fake "$bin"
run_deps "$bin" "$missing" qt6-base-dev
check "no apt: exit 0" exits 0
check "no apt: names the Debian packages" says "$missing qt6-base-dev" err

# The checkers: with nothing to check, or no build to check against, one line of their own and
# a failure, never clang-tidy's help text or a report of findings it did not make.
scripts=$(cd "$(dirname "$0")/.." && pwd)/scripts
mkdir -p "$work/empty/scripts"
cp "$scripts/tidy" "$scripts/format" "$scripts/sources.sh" "$work/empty/scripts/"
for checker in tidy format; do
    "$work/empty/scripts/$checker" >"$work/out" 2>"$work/err"
    code=$?
    check "$checker with no sources: exit 1" exits 1
    check "$checker with no sources: one line" one_line
    check "$checker with no sources: says so" says "no C++ sources" err
done
"$scripts/tidy" "$work/no-build" >"$work/out" 2>"$work/err"
code=$?
check "tidy with no build: exit 1" exits 1
check "tidy with no build: one line naming it" says "no-build/compile_commands.json" err
check "tidy with no build: no findings reported" absent 'findings'

echo "setup: $passes passed, $failures failed"
((failures == 0))
