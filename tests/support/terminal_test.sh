# The common start of the terminal host's tests in tmux, sourced once `brelix` is set: skip (exit
# status 77, only when tmux cannot be had) and fail (with the pane as it stands), a work folder,
# and tmux_pane.sh's functions, with the tmux server stopped and the folder removed at exit.
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -n "${socket:-}" ] && { echo "--- pane:"; pane; }; exit 1; }
command -v tmux >/dev/null || skip "tmux is not installed (scripts/install-deps.sh test installs it)"

work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/tmux_pane.sh"
trap 'stop_tmux_server; rm -rf "$work"' EXIT
