# Sourced by the scripts that run the terminal host: a tmux server of the script's own with one
# session, "test", whose pane is read back as the screen. The sourcing script sets `work` (its
# scratch directory, which holds the server's socket) and defines `fail` first, and calls
# stop_tmux_server when it ends.

socket="$work/tmux.socket"
tm() { tmux -S "$socket" "$@"; }
stop_tmux_server() { tm kill-server >/dev/null 2>&1; }
pane() { tm capture-pane -p -t test 2>/dev/null; }

# Starts the session in a pane of $1 columns and $2 lines. The pane's shell runs the command $3
# in $work, then shows how it ended ("ENDED status=N") and the terminal's settings afterwards,
# followed by "SETTINGS SHOWN" once they are all out.
start_pane() {
  tm -f /dev/null new-session -d -x "$1" -y "$2" -s test \
    "cd '$work' && $3; echo \"ENDED status=\$?\"; stty -a | tr -s ' ;\\n' '  '; echo; echo SETTINGS SHOWN; sleep 30" \
    || fail "tmux could not start"
}

# Waits (at most 30 s: a sanitizer build on a busy machine starts slowly) until the pane shows
# the extended regular expression $1; $2 says what for.
wait_for() {
  local pattern=$1 what=$2
  for _ in $(seq 300); do
    pane | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "$what: \"$pattern\" did not appear"
}

# Fails unless the settings shown after the end have line editing and echo back on; $1, if
# given, says after what.
line_editing_restored() {
  local settings
  # The end's line shows before the settings do: wait until they are all in the pane.
  wait_for "^SETTINGS SHOWN" "${1:+$1: }the terminal's settings after the end"
  settings=$(tm capture-pane -p -J -t test 2>/dev/null)  # -J: a setting wrapped at the edge joined
  echo "$settings" | grep -Eq -- "(^| )icanon( |$)" ||
    fail "${1:+$1: }the terminal is left without line editing"
  echo "$settings" | grep -Eq -- "(^| )echo( |$)" || fail "${1:+$1: }the terminal is left without echo"
}
