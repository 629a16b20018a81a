#!/usr/bin/env bash
# BRELIX on a machine without SDL2, cairo and libpng: in a mount namespace of its own, the
# system's library directory is replaced by one that holds the libraries of the executable and
# the terminal's module but none of those. There --window says plainly that it needs SDL2,
# `brelix map` that it needs cairo and --screenshot that it needs libpng, each in one line; the
# headless host and `brelix calc` run, and the automatic choice with a display named takes the
# terminal. Exit status 77 (a skip)
# when tmux cannot be had or this user cannot make a mount namespace.
# Usage: without_sdl_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/terminal_test.sh"
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
dir=$(dirname "$brelix")
[ -f "$dir/brelix-window.so" ] || skip "this build has no window host"
ldd "$dir/brelix-window.so" | grep -q "libSDL2" || fail "the window's module does not link SDL2"

# The libraries of the executable and the terminal's module, with the dynamic loader, copied
# into a directory that stands in for the system's.
libc=$(ldd "$brelix" | awk '$1 ~ /^libc\.so/ { print $3 }')
[ -n "$libc" ] || fail "ldd names no C library"
system_libs=$(dirname "$(realpath "$libc")")
mkdir "$work/libs"
for lib in $(ldd "$brelix" "$dir/brelix-terminal.so" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\/.*[^:]$/ { print $1 }' | sort -u); do
  cp -L "$lib" "$work/libs/"
done
ls "$work/libs" | grep -qE "SDL2|cairo|png" && fail "SDL2, cairo or libpng came in with the executable's own libraries"
# Runs the command line after the options in the namespace, from $work.
unshare_prefix=(unshare -m)
[ "$(id -u)" = 0 ] || unshare_prefix=(unshare -r -m)
without_sdl() { "${unshare_prefix[@]}" sh -c "mount --bind '$work/libs' '$system_libs' && cd '$work' && exec \"\$@\"" sh "$@"; }
without_sdl true 2>"$work/unshare.log" || skip "no mount namespace for this user: $(head -1 "$work/unshare.log")"

without_sdl "$brelix" --window >"$work/out.txt" 2>&1
status=$?
[ $status = 1 ] || fail "--window without SDL2 ended with status $status, not 1: $(cat "$work/out.txt")"
expected="brelix: the window needs SDL2 (libSDL2-2.0.so.0), which is not installed"
[ "$(cat "$work/out.txt")" = "$expected" ] || fail "--window without SDL2 said: $(cat "$work/out.txt")"

# Runs the command line after the first two arguments without the libraries and checks that it
# ends with status 1 and says $1 alone; $2 names the run.
says_alone() {
  local expected=$1 what=$2 status
  shift 2
  without_sdl "$@" >"$work/out.txt" 2>&1
  status=$?
  [ $status = 1 ] || fail "$what ended with status $status, not 1: $(cat "$work/out.txt")"
  [ "$(cat "$work/out.txt")" = "$expected" ] || fail "$what said: $(cat "$work/out.txt")"
}
says_alone "brelix map: the map needs cairo (libcairo.so.2), which is not installed" \
  "brelix map without cairo" "$brelix" map JO62QM -o "$work/map.svg"
[ ! -e "$work/map.svg" ] || fail "brelix map without cairo wrote a file"
: >"$work/keys.txt"
says_alone "brelix: the screenshot needs libpng (libpng16.so.16), which is not installed" \
  "--screenshot without libpng" "$brelix" --headless --keys "$work/keys.txt" --screenshot "$work/menu.png"

without_sdl "$brelix" --headless --keys "$work/keys.txt" --screen "$work/menu.txt" \
  || fail "the headless run without SDL2 failed"
grep -q "PATH LOSS" "$work/menu.txt" || fail "the headless run without SDL2 did not show the Menu"
without_sdl "$brelix" calc JO62QM IO91WM >"$work/calc.txt" || fail "brelix calc without cairo failed"
[ -s "$work/calc.txt" ] || fail "brelix calc without cairo wrote nothing"

start_pane 80 30 "$(printf '%q ' "${unshare_prefix[@]}") sh -c \"mount --bind '$work/libs' '$system_libs' && DISPLAY=:999 exec '$brelix'\""
wait_for "PATH LOSS" "the terminal without SDL2"
echo "PASS"
