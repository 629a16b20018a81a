#!/usr/bin/env bash
# What a run of BRELIX costs the machine, side by side in one run with a one-shot GeodSolve (the
# same great-circle problem on the same sphere) and /bin/true: the time from start to end of a
# headless one-shot and of a `brelix calc` one-shot, the peak memory (RSS) of each, of each host,
# and the CPU time and wake-ups per second of the terminal host (in tmux) and the window host (on
# Xvfb) waiting on the Menu.
# Goals: each one-shot at most 1.0 times GeodSolve's; peak RSS at most 5 MiB headless and in
# `brelix calc`, 6 MiB in the terminal, 12 MiB in the window; waiting costs under 0.3% of a core,
# with no more wake-ups than the waiting loop asks for (the cursor's blink phases, 6.1 a second,
# where the 18.2 Hz tick is not needed). The figures are shown, never enforced.
# Usage: bench/footprint.sh [BRELIX_EXECUTABLE] [IDLE_SECONDS]
set -u
brelix=$(realpath "${1:-build/release/brelix}")
seconds=${2:-10}
[ -x "$brelix" ] || { echo "no executable $brelix"; exit 1; }
work=$(mktemp -d)
fail() { echo "$*"; return 1; }
skip() { fail "$@"; }
. "$(dirname "$0")/../tests/support/tmux_pane.sh"
. "$(dirname "$0")/../tests/support/virtual_display.sh"
trap 'stop_tmux_server; stop_window_session; rm -rf "$work"' EXIT

# The Menu from its defaults: start, recalculate, Alt-X. GeodSolve solves the inverse problem
# from Paris to New York on a sphere of BRELIX's Earth radius.
printf '<A-x>' >"$work/keys.txt"
headless=("$brelix" --headless --keys "$work/keys.txt")
calc=("$brelix" calc JO62QM IO91WM)
geodsolve=(GeodSolve -i -e 6372573.7412 0 --input-string "48.85 2.35 40.71 -74.01")
have_geodsolve=0
command -v GeodSolve >/dev/null && have_geodsolve=1

row() { printf '%-42s %10s   %s\n' "$@"; }
echo "BRELIX: $brelix"
row "" "figure" "goal"

# --- Start to end ---
# Mean milliseconds of runs of the command line given; hyperfine when there is one.
mean_ms() {
  if command -v hyperfine >/dev/null; then
    (cd "$work" && hyperfine -N --style none --warmup 20 --min-runs 300 \
      --export-csv "$work/time.csv" -- "$(printf '%q ' "$@")" >/dev/null 2>&1) || { echo "-"; return; }
    awk -F, 'NR == 2 { printf "%.3f", $2 * 1000 }' "$work/time.csv"
  else
    local runs=300 start end
    for _ in $(seq 20); do (cd "$work" && "$@") >/dev/null 2>&1; done
    start=$(date +%s%N)
    for _ in $(seq $runs); do (cd "$work" && exec "$@") >/dev/null 2>&1; done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v n=$runs 'BEGIN { printf "%.3f", ns / n / 1e6 }'
  fi
}
command -v hyperfine >/dev/null && tool=hyperfine || tool="a loop timed with date"
echo "--- start to end, mean of 300 runs ($tool)"
t_brelix=$(mean_ms "${headless[@]}")
t_calc=$(mean_ms "${calc[@]}")
t_geod="-"
[ $have_geodsolve = 1 ] && t_geod=$(mean_ms "${geodsolve[@]}")
t_true=$(mean_ms /bin/true)
ratio() { awk -v a="$1" -v b="$t_geod" 'BEGIN { if (b + 0 > 0) printf "%.2fx", a / b; else print "-" }'; }
row "brelix headless one-shot (ms)" "$t_brelix" "at most 1.0x GeodSolve: $(ratio "$t_brelix")"
row "brelix calc one-shot (ms)" "$t_calc" "at most 1.0x GeodSolve: $(ratio "$t_calc")"
row "GeodSolve one-shot (ms)" "$t_geod" "$([ $have_geodsolve = 1 ] || echo 'GeodSolve is not installed')"
row "/bin/true (ms)" "$t_true" ""

# --- Peak memory ---
mib() { awk -v kib="$1" 'BEGIN { if (kib + 0 > 0) printf "%.2f", kib / 1024; else print "-" }'; }
peak_kib() { (cd "$work" && /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1) && cat "$work/rss"; }
# The peak RSS of a running process, in KiB.
hwm_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
echo "--- peak RSS (MiB)"
if [ -x /usr/bin/time ]; then
  row "brelix headless one-shot" "$(mib "$(peak_kib "${headless[@]}")")" "at most 5"
  row "brelix calc one-shot" "$(mib "$(peak_kib "${calc[@]}")")" "at most 5"
  [ $have_geodsolve = 1 ] && row "GeodSolve one-shot" "$(mib "$(peak_kib "${geodsolve[@]}")")" ""
  row "/bin/true" "$(mib "$(peak_kib /bin/true)")" ""
else
  row "one-shots" "-" "/usr/bin/time (package time) is not installed"
fi

# --- Waiting on the Menu ---
# Nanoseconds on a CPU and voluntary context switches (each a wake-up from a sleep), summed over
# the process's threads.
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done
  echo "$total"
}
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
# Waits past the start-up, then measures the process $1 for $seconds; prints its rows as host $2.
idle() {
  sleep 1
  local ns0 w0 ns1 w1
  ns0=$(cpu_ns "$1") w0=$(wakeups "$1")
  sleep "$seconds"
  ns1=$(cpu_ns "$1") w1=$(wakeups "$1")
  row "$2: CPU while waiting (% of a core)" \
    "$(awk -v ns=$((ns1 - ns0)) -v s="$seconds" 'BEGIN { printf "%.3f", ns / 1e7 / s }')" "under 0.3"
  row "$2: wake-ups a second" \
    "$(awk -v n=$((w1 - w0)) -v s="$seconds" 'BEGIN { printf "%.1f", n / s }')" "the waiting loop's 6.1"
}
echo "--- waiting on the Menu for $seconds s, then the help and the city list opened and closed"
modules=$(dirname "$brelix")
if [ ! -f "$modules/brelix-terminal.so" ]; then
  row "terminal" "-" "this build has no terminal host"
elif command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -x 80 -y 30 -s test \
    "cd '$work' && exec env TERM=xterm-256color LANG=C.UTF-8 '$brelix' --terminal"
  pid=$(tm list-panes -t test -F '#{pane_pid}')
  for _ in $(seq 50); do pane | grep -q "PATH LOSS" && break; sleep 0.1; done
  idle "$pid" terminal
  for key in F1 Escape F11 Escape; do tm send-keys -t test "$key"; sleep 0.3; done
  row "terminal: peak RSS (MiB)" "$(mib "$(hwm_kib "$pid")")" "at most 6"
  stop_tmux_server
else
  row "terminal" "-" "tmux is not installed"
fi
if [ ! -f "$modules/brelix-window.so" ]; then
  row "window" "-" "this build has no window host"
elif command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  if start_virtual_display && open_window "$work" "$brelix" --window --scale 1; then
    idle "$brelix_pid" window
    for key in F1 Escape F11 Escape; do xdotool key "$key"; sleep 0.3; done
    row "window: peak RSS (MiB)" "$(mib "$(hwm_kib "$brelix_pid")")" "at most 12"
  else
    row "window" "-" "no window on Xvfb"
  fi
else
  row "window" "-" "Xvfb or xdotool is not installed"
fi
exit 0
