#!/usr/bin/env bash
# Each run loads the libraries of its own host only: a headless run and `brelix calc` neither
# SDL2 nor curses nor cairo nor libpng, a headless screenshot libpng but not cairo, `brelix map`
# cairo, the terminal (started through a link) curses but not SDL2. Without the window's module
# beside the executable, --window says so plainly, the headless host still runs and the automatic
# choice falls back to the terminal; without the map's module `brelix map` says so in one line.
# Exit status 77 (a skip) only when tmux cannot be had.
# Usage: host_loading_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/terminal_test.sh"
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
: >"$work/keys.txt"  # the Menu as it starts
host_libraries='libSDL2|libncurses|libtinfo'
drawing_libraries='libcairo|libpng|libX11|libfontconfig|libfreetype|libpixman'

# The libraries that the dynamic loader starts in the run after the first argument (a name for
# the messages), which has to succeed, written to $work/loader.log.
trace() {
  local what=$1
  shift
  LD_DEBUG=libs "$@" 2>"$work/loader.log" >/dev/null || fail "$what failed: $(tail -3 "$work/loader.log")"
  grep -q "calling init: .*libc\.so" "$work/loader.log" || fail "no loader trace (LD_DEBUG=libs) of $what"
}
# Fails when the last trace started a library that matches $2; $1 names the run.
loads_none() {
  local loaded
  loaded=$(grep -E "calling init: .*($2)" "$work/loader.log")
  [ -z "$loaded" ] || fail "$1 loads $loaded"
}
loads() { grep -qE "calling init: .*($2)" "$work/loader.log" || fail "$1 does not load $2"; }

# A headless run: the C library, but no host's and nothing that draws.
trace "the headless run" "$brelix" --headless --keys "$work/keys.txt" --screen "$work/menu.txt"
loads_none "a headless run" "$host_libraries|$drawing_libraries"
grep -q "PATH LOSS" "$work/menu.txt" || fail "the headless run did not show the Menu"
trace "brelix calc" "$brelix" calc JO62QM IO91WM
loads_none "brelix calc" "$host_libraries|$drawing_libraries"
# The screenshot loads libpng by its module, and cairo still not.
trace "the headless screenshot" "$brelix" --headless --keys "$work/keys.txt" --screenshot "$work/menu.png"
loads "the headless screenshot" "libpng"
loads_none "the headless screenshot" "$host_libraries|libcairo"
trace "brelix map" "$brelix" map JO62QM -o "$work/map.svg"
loads "brelix map" "libcairo"
loads_none "brelix map" "$host_libraries"

# The terminal host's process maps curses and not SDL2. It starts through a link to the
# executable, as bin/brelix is: the module is found beside the executable the link leads to.
mkdir "$work/bin"
ln -s "$brelix" "$work/bin/brelix"
start_pane 80 30 "exec '$work/bin/brelix' --terminal"
wait_for "PATH LOSS" "the Menu in the terminal"
pid=$(tm list-panes -t test -F '#{pane_pid}')
maps=$(cat "/proc/$pid/maps")
echo "$maps" | grep -qE "libncurses|libtinfo" || fail "the terminal host runs without curses mapped"
echo "$maps" | grep -q "libSDL2" && fail "the terminal host maps SDL2"
stop_tmux_server

# Without the window's module: the executable, the terminal's module and the city file alone.
mkdir "$work/bare"
cp "$brelix" "$(dirname "$brelix")/brelix-terminal.so" "$(dirname "$brelix")/CITYDATA.TXT" "$work/bare/"
(cd "$work/bare" && ./brelix --window) >"$work/out.txt" 2>&1
status=$?
[ $status = 1 ] || fail "--window without its module ended with status $status, not 1"
grep -q "^brelix: the window host is not installed (.*/brelix-window.so is missing)$" "$work/out.txt" \
  || fail "--window without its module said: $(cat "$work/out.txt")"
(cd "$work/bare" && ./brelix --headless --keys "$work/keys.txt" --screen "$work/bare.txt") \
  || fail "the headless run without the window's module failed"
# Nor the map's and the screenshot's modules: each of those runs says so in one line.
(cd "$work/bare" && ./brelix map JO62QM -o "$work/bare.svg") >"$work/out.txt" 2>&1
status=$?
[ $status = 1 ] || fail "brelix map without its module ended with status $status, not 1"
grep -qx "brelix map: the map is not installed (.*/brelix-map.so is missing)" "$work/out.txt" \
  || fail "brelix map without its module said: $(cat "$work/out.txt")"
[ ! -e "$work/bare.svg" ] || fail "brelix map without its module wrote a file"
(cd "$work/bare" && ./brelix --headless --keys "$work/keys.txt" --screenshot "$work/bare.png") \
  >"$work/out.txt" 2>&1
status=$?
[ $status = 1 ] || fail "--screenshot without its module ended with status $status, not 1"
grep -qx "brelix: the screenshot writer is not installed (.*/brelix-screenshot.so is missing)" \
  "$work/out.txt" || fail "--screenshot without its module said: $(cat "$work/out.txt")"
cmp -s "$work/menu.txt" "$work/bare.txt" || fail "the headless run without the window's module shows another screen"
start_pane 80 30 "cd '$work/bare' && DISPLAY=:999 ./brelix"
wait_for "PATH LOSS" "the terminal taking over from a window that cannot be had"
echo "PASS"
