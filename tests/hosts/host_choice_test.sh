#!/usr/bin/env bash
# The automatic choice of host (no --window, --terminal or --headless): on a display that a
# window can open, the window, whose display is reached as often as --window reaches it (the
# choice opens the window once, with no test of the display beforehand); where the window cannot
# be opened, the terminal's turn, with nothing said of the window. With standard input not a
# terminal the terminal cannot take over either, so the run ends with the terminal's message
# alone; --window forced says why the window cannot be had. (The fall-back into a real terminal
# is in terminal_host_test.sh, without the window's module in host_loading_test.sh, without SDL2
# in without_sdl_test.sh.) Exit status 77 (a skip) only when a tool cannot be had.
# Usage: host_choice_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
window_test_tools="Xvfb xdotool strace"
. "$(dirname "$0")/../support/window_test.sh"
no_terminal="brelix: the terminal host needs a terminal on standard input and output"

# --- Where no window can be had. Each case: what it is, the environment, the options, the exit
# status and the one line said. No display listens on :9999 (Xvfb picks free numbers from 0). ---
while IFS='|' read -r what environment options status said; do
  # shellcheck disable=SC2086  # the environment and the options are word lists
  env -u DISPLAY -u WAYLAND_DISPLAY $environment "$brelix" $options </dev/null >"$work/out.txt" 2>&1
  got=$?
  [ "$got" = "$status" ] || fail "$what ended with status $got, not $status: $(cat "$work/out.txt")"
  [ "$(cat "$work/out.txt")" = "$said" ] || fail "$what said: $(cat "$work/out.txt")"
done <<CASES
no display named|TERM=xterm||1|$no_terminal
a display that does not answer|DISPLAY=:9999 TERM=xterm||1|$no_terminal
X and Wayland displays that do not answer|DISPLAY=:9999 WAYLAND_DISPLAY=wayland-9999 TERM=xterm||1|$no_terminal
a video driver SDL does not have|DISPLAY=:9999 SDL_VIDEODRIVER=nosuch TERM=xterm||1|$no_terminal
--window with no display named|TERM=xterm|--window|1|brelix: no display for a window: x11 not available
--window with a display that does not answer|DISPLAY=:9999|--window|1|brelix: no display for a window: x11 not available
--window with a video driver SDL does not have|DISPLAY=:9999 SDL_VIDEODRIVER=nosuch|--window|1|brelix: no display for a window: nosuch not available
CASES

# --- On a display: the window, reached as often as --window reaches it. ---
start_virtual_display
# Sets `connections` to the connections to the display's socket of a run that the options after
# $1 start and Alt-X ends, traced into $work/$1.log; $1 names the run.
count_x_connections() {
  local name=$1
  shift
  open_window "$work" strace -f -qq -e trace=connect -o "$work/$name.log" "$brelix" --scale 1 "$@"
  xdotool key alt+x
  wait_end "Alt-X in the window of the $name choice"
  connections=$(grep -c "connect(.*X11-unix/X${DISPLAY#:}\"" "$work/$name.log")
}
count_x_connections forced --window
forced=$connections
[ "$forced" -ge 1 ] || fail "no connection to the display traced for --window"
count_x_connections automatic
[ "$connections" = "$forced" ] ||
  fail "the automatic choice reached the display $connections times, --window $forced times"
echo "PASS"
