# Sourced by the scripts that run the window host: a virtual X display of the script's own, the
# BRELIX window on it, and screenshots of that window compared with pictures. The sourcing script
# sets `work` (its scratch directory) and defines `fail` and `skip` first, and calls
# stop_window_session when it ends.

# Sound is not what these scripts look at; the dummy driver keeps the window's output quiet.
export SDL_AUDIODRIVER=dummy
# The system's display and sound libraries keep some memory to the end, which is not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

xvfb_pid=""
brelix_pid=""
window=""

stop_window_session() {
  [ -n "$brelix_pid" ] && kill "$brelix_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}

# Starts Xvfb on a display number it picks itself and exports DISPLAY once the display takes
# connections (a moment after it names itself). -noreset: without it the display resets when its
# last client leaves (the readiness check), and a window opened during the reset finds no display.
# $1: the screen's size and depth, 1024x768x24 unless told.
start_virtual_display() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || skip "Xvfb could not start a display: $(head -3 "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

# Runs the command line after $1 in directory $1 in the background, its output in
# $work/window.log, and waits (at most 30 s) for the BRELIX window, which then takes the focus.
# Sets brelix_pid and window.
open_window() {
  local directory=$1
  shift
  (cd "$directory" && exec "$@") >"$work/window.log" 2>&1 &
  brelix_pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^BRELIX$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$brelix_pid" 2>/dev/null || fail "the window host ended before its window showed"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared"
  timeout 15 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
}

# Waits (at most 20 s: a sanitizer build on a busy machine ends slowly) for the window host to
# end; $1 says what ended it, $2 is the exit status it must give (0 unless told).
wait_end() {
  local want=${2:-0}
  for _ in $(seq 200); do
    kill -0 "$brelix_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$brelix_pid" 2>/dev/null && fail "$1 did not end the program"
  wait "$brelix_pid"
  local status=$?
  brelix_pid=""
  [ "$status" = "$want" ] || fail "$1 ended the program with status $status, not $want"
}

# Cuts picture $1 to the geometry $2 (WxH+X+Y) into picture $3, with each rectangle given after
# them ("x0,y0 x1,y1") blacked out: what may differ between two runs (a clock, a blinking cursor).
cut_out() {
  local from=$1 geometry=$2 to=$3 box
  shift 3
  local draws=()
  for box in "$@"; do draws+=(-draw "rectangle $box"); done
  convert "$from" -crop "$geometry" +repage -fill black "${draws[@]}" "$to"
}

# Waits (at most 20 s: a sanitizer build on a busy machine draws slowly) until the window's
# screenshot, cut out as cut_out does with the geometry and rectangles after $1, equals picture
# $1. False when it does not; `difference` then holds
# the count of pixels that differ and $work/shot.png the last screenshot.
window_shows() {
  local expected=$1
  shift
  difference=""
  for _ in $(seq 200); do
    if import -window "$window" "$work/shot.png" 2>/dev/null; then
      cut_out "$work/shot.png" "$1" "$work/actual.png" "${@:2}"
      difference=$(compare -metric AE "$work/actual.png" "$expected" null: 2>&1)
      [ "$difference" = 0 ] && return 0
    fi
    sleep 0.1
  done
  return 1
}
