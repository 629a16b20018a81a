# Sourced by the scripts that try a write the system refuses, as a full disk refuses it, without
# the machine's /dev/full (which a test never writes through): as root a device of the test's own
# (mknod 1,7 in its folder), else a regular file in its folder past the file-size limit (with
# SIGXFSZ ignored, a write there fails with EFBIG). The sourcing script sets `work` (its folder).
#
# into_refusing COMMAND...: runs COMMAND with its standard output into that; `refusal` is the
# reason the system gives ("No space left on device" or "File too large"). Its standard error
# goes to a pipe ($(...)), which the file-size limit does not reach.
refusing_device="" refusal="File too large"
if [ "$(id -u)" = 0 ] && mknod "$work/refusing-device" c 1 7 2>/dev/null &&
  [[ $( (printf x >"$work/refusing-device") 2>&1) == *"No space left on device"* ]]; then
  refusing_device="$work/refusing-device" refusal="No space left on device"
fi
into_refusing() {
  if [ -n "$refusing_device" ]; then
    "$@" >"$refusing_device"
  else
    (ulimit -f 0 && trap '' XFSZ && exec "$@" >"$work/refusing-file")
  fi
}
