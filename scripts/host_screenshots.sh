#!/usr/bin/env bash
# Makes docs/window.png and docs/terminal.png: the Menu after a few keys as the window host shows
# it on a virtual X display (Xvfb), and as the terminal host shows it in a tmux pane of 80x30
# (the pane's colours drawn by scripts/ansi_to_mvg.py and ImageMagick).
# Usage: scripts/host_screenshots.sh [path/to/brelix]
set -euo pipefail
cd "$(dirname "$0")/.."
brelix=$(realpath "${1:-build/release/brelix}")
work=$(mktemp -d)
socket="$work/tmux.socket"
xvfb_pid=""
cleanup() {
  tmux -S "$socket" kill-server >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p docs "$work/window" "$work/terminal"

# The window: F3 (miles), then station B's latitude typed and committed.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy
(cd "$work/window" && exec "$brelix" --window --scale 1) >/dev/null 2>&1 &
window_pid=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name '^BRELIX$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
timeout 5 xdotool windowfocus --sync "$window"
xdotool key --delay 80 F3 Down Down Down 3 5 Tab 2 0 Return
sleep 0.5
import -window "$window" docs/window.png
xdotool key alt+x
wait "$window_pid" || true
echo "wrote docs/window.png"

# The terminal: the same keys in tmux.
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 30 -s shot \
  "cd '$work/terminal' && exec env TERM=tmux-256color LANG=C.UTF-8 '$brelix' --terminal"
for _ in $(seq 50); do
  tmux -S "$socket" capture-pane -p -t shot | grep -q "PATH LOSS" && break
  sleep 0.1
done
for key in F3 Down Down Down 3 5 Tab 2 0 Enter; do
  tmux -S "$socket" send-keys -t shot "$key"
  sleep 0.1
done
sleep 0.5
tmux -S "$socket" capture-pane -e -p -t shot | scripts/ansi_to_mvg.py 80 30 >"$work/terminal.mvg"
convert -font DejaVu-Sans-Mono "mvg:$work/terminal.mvg" docs/terminal.png
echo "wrote docs/terminal.png"
