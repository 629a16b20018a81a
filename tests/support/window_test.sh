# The common start of the window tests, sourced once `brelix` is set: skip (exit status 77, only
# when a tool cannot be had) and fail (with the window's last output), the tools the test needs
# (window_test_tools, or those that compare the window's pictures), a work folder, and the
# virtual display's functions, with the window's session stopped and the folder removed at exit.
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/window.log" ] && { echo "--- window's output:"; tail -20 "$work/window.log"; }; exit 1; }
for tool in ${window_test_tools:-Xvfb xdotool import compare convert}; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh test installs it)"
done

work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
trap 'stop_window_session; rm -rf "$work"' EXIT
