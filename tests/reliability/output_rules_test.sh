#!/usr/bin/env bash
# Every file BRELIX writes by name goes the same way (the map's -o, the headless host's --screen
# and --screenshot), and `brelix bearings` checks its writes as calc does, tried as processes on
# what a user may have in place of the file: a device that refuses every write and a link to it
# (written in place, never removed), a FIFO with a reader, a link to a regular file (the link
# stays, its file is replaced), a read-only file, another user's file in a world-writable
# folder (refused with the reason), a full file system of 16 KiB. Each write that fails is told
# once, with status 1, and leaves nothing beside the file. Everything is made in the test's own
# folder: the devices by mknod, the file system a tmpfs mounted in a mount namespace of the
# test's own; the cases that need root are skipped without it, and named.
# Usage: output_rules_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/refusing_output.sh"
skipped=""
root=""
[ "$(id -u)" = 0 ] && root=yes

# command_for WRITER PATH: the command that writes PATH as the writer does, in `command`.
command_for() {
  case $1 in
    map) command=("$brelix" map JO62QM --size 200 -o "$2") ;;
    screen) command=("$brelix" --headless --keys /dev/null --screen "$2") ;;
    screenshot) command=("$brelix" --headless --keys /dev/null --screenshot "$2") ;;
  esac
}
# write_with WRITER PATH [RUNNER...]: runs it (through RUNNER, if given); its status in `status`,
# what it said in `said`.
write_with() {
  command_for "$1" "$2"
  shift 2
  said=$("$@" "${command[@]}" 2>&1)
  status=$?
}
prefix_of() { [ "$1" = map ] && echo "brelix map" || echo "brelix"; }
# The entries of a folder, the hidden ones too, on one line.
entries() { (cd "$1" && ls -A | tr '\n' ' '); }
kind_of() { stat -c %F "$1"; }

for writer in map screen screenshot; do
  # --- A device that refuses every write, and a link to it: one line, status 1, the device
  # and the link as they were. ---
  if [ -n "$root" ]; then
    for target in device link; do
      case_dir="$work/$writer-refusing-$target" && mkdir "$case_dir"
      mknod "$case_dir/full.png" c 1 7
      path="$case_dir/full.png"
      [ $target = link ] && ln -s full.png "$case_dir/out.png" && path="$case_dir/out.png"
      write_with $writer "$path"
      [ $status = 1 ] || fail "$writer into a $target that refuses: status $status"
      [ "$said" = "$(prefix_of $writer): cannot write $path: No space left on device" ] ||
        fail "$writer into a $target that refuses said: $said"
      [ "$(kind_of "$case_dir/full.png")" = "character special file" ] ||
        fail "$writer replaced the device ($target)"
      [ $target = link ] && { [ -L "$path" ] || fail "$writer replaced the link to the device"; }
      want="full.png" && [ $target = link ] && want="full.png out.png"
      [ "$(entries "$case_dir")" = "$want " ] || fail "$writer ($target) left: $(entries "$case_dir")"
    done
  else
    skipped+=" $writer into a device of the test's own (mknod needs root);"
  fi

  # --- A FIFO with a reader: the whole file in it, the FIFO stays. ---
  case_dir="$work/$writer-fifo" && mkdir "$case_dir"
  mkfifo "$case_dir/out.png"
  cat "$case_dir/out.png" >"$work/$writer-fifo-read" &
  reader=$!
  write_with $writer "$case_dir/out.png"
  wait $reader
  [ $status = 0 ] || fail "$writer into a FIFO: status $status: $said"
  [ -s "$work/$writer-fifo-read" ] || fail "$writer into a FIFO: nothing arrived"
  [ -p "$case_dir/out.png" ] || fail "$writer replaced the FIFO"
  [ "$(entries "$case_dir")" = "out.png " ] || fail "$writer (FIFO) left: $(entries "$case_dir")"

  # --- A link to a regular file in another folder: the link stays, its file is replaced. ---
  case_dir="$work/$writer-link" && mkdir -p "$case_dir/elsewhere"
  echo old >"$case_dir/elsewhere/file.png"
  ln -s elsewhere/file.png "$case_dir/out.png"
  write_with $writer "$case_dir/out.png"
  [ $status = 0 ] || fail "$writer through a link: status $status: $said"
  [ -L "$case_dir/out.png" ] || fail "$writer replaced the link to a regular file"
  grep -qx old "$case_dir/elsewhere/file.png" && fail "$writer did not replace the link's file"
  [ "$(entries "$case_dir/elsewhere")" = "file.png " ] || fail "$writer (link) left: $(entries "$case_dir/elsewhere")"

  # --- A read-only file: refused with the reason, as root too; the file as it was. ---
  case_dir="$work/$writer-read-only" && mkdir "$case_dir"
  echo old >"$case_dir/out.png" && chmod 0444 "$case_dir/out.png"
  write_with $writer "$case_dir/out.png"
  [ $status = 1 ] || fail "$writer over a read-only file: status $status"
  [ "$said" = "$(prefix_of $writer): cannot write $case_dir/out.png: Permission denied (a read-only file)" ] ||
    fail "$writer over a read-only file said: $said"
  [ "$(cat "$case_dir/out.png")" = old ] || fail "$writer replaced a read-only file"
  [ "$(entries "$case_dir")" = "out.png " ] || fail "$writer (read-only) left: $(entries "$case_dir")"

  # --- Run as nobody: root's file in a folder that everyone may write to, with the sticky bit
  # and without. The file is writable by all, so that nothing but the rule stops the replace. ---
  if [ -n "$root" ] && command -v setpriv >/dev/null; then
    for folder in open sticky; do
      case_dir="$work/$writer-$folder" && mkdir "$case_dir"
      chmod 0755 "$work"
      [ $folder = open ] && chmod 0777 "$case_dir" || chmod 01777 "$case_dir"
      echo old >"$case_dir/out.png" && chmod 0666 "$case_dir/out.png"
      write_with $writer "$case_dir/out.png" setpriv --reuid=nobody --regid=nogroup --clear-groups
      [ $status = 1 ] || fail "$writer as nobody over root's file ($folder folder): status $status"
      [ "$said" = "$(prefix_of $writer): cannot write $case_dir/out.png: Permission denied (another user's file in a world-writable folder)" ] ||
        fail "$writer as nobody over root's file ($folder folder) said: $said"
      [ "$(cat "$case_dir/out.png")" = old ] && [ "$(stat -c %U "$case_dir/out.png")" = root ] ||
        fail "$writer as nobody replaced root's file ($folder folder)"
      [ "$(entries "$case_dir")" = "out.png " ] || fail "$writer ($folder) left: $(entries "$case_dir")"
      chmod 0700 "$work"
    done
  else
    skipped+=" $writer as another user (needs root and setpriv);"
  fi
done

# --- `brelix bearings` in each form into a write that the system refuses: one line, status 1.
for args in "JO62QM" "JO62QM --json" "JO62QM --tsv" "--help" "--version"; do
  # shellcheck disable=SC2086
  said=$(into_refusing "$brelix" bearings $args 2>&1)
  status=$?
  [ $status = 1 ] || fail "bearings $args into a full disk: status $status"
  [ "$said" = "brelix bearings: write error: $refusal" ] || fail "bearings $args into a full disk said: $said"
done

# --- A closed pipe, its reader gone before the first write: with SIGPIPE ignored the writer is
# told EPIPE and ends quietly with 141, as calc does; otherwise SIGPIPE ends it (141 too).
for ignored in yes no; do
  for command in "bearings JO62QM" "calc JO62QM IO91WM"; do
    said=$(python3 - "$ignored" "$brelix" $command <<'EOF'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
# Python ignores SIGPIPE itself; restore_signals gives the child the default action back.
run = subprocess.run(sys.argv[2:], stdout=write_end, stderr=subprocess.PIPE,
                     restore_signals=sys.argv[1] == "no")
status = run.returncode if run.returncode >= 0 else 128 - run.returncode
print(f"status {status} said [{run.stderr.decode()}]")
EOF
    )
    [ "$said" = "status 141 said []" ] || fail "$command into a closed pipe (SIGPIPE ignored: $ignored): $said"
  done
done

# --- A full file system of 16 KiB (tmpfs, in a mount namespace of the test's own): each writer
# fails with the reason, the older file stays whole, no temporary file is left. ---
if [ -n "$root" ] && unshare -m --propagation private true 2>/dev/null; then
  mkdir "$work/small"
  said=$(unshare -m --propagation private env brelix="$brelix" small="$work/small" bash -c '
    mount -t tmpfs -o size=16k brelix-test "$small" || exit 3
    fail() { echo "$*"; exit 1; }
    cd "$small" || exit 3
    echo old >old.png
    head -c 65536 /dev/zero >filler 2>/dev/null
    for writer in map screen screenshot; do
      case $writer in
        map) out=$("$brelix" map JO62QM --size 600 -o old.png 2>&1) ;;
        screen) out=$("$brelix" --headless --keys /dev/null --screen old.png 2>&1) ;;
        screenshot) out=$("$brelix" --headless --keys /dev/null --screenshot old.png 2>&1) ;;
      esac
      status=$?
      [ $status = 1 ] || fail "$writer on a full file system: status $status"
      [[ $out == *": cannot write old.png: No space left on device" ]] || fail "$writer said: $out"
      [ "$(cat old.png)" = old ] || fail "$writer changed the older file"
      [ "$(ls -A | tr "\n" " ")" = "filler old.png " ] || fail "$writer left: $(ls -A)"
    done
    out=$("$brelix" bearings JO62QM 2>&1 >table.txt)
    status=$?
    [ $status = 1 ] && [ "$out" = "brelix bearings: write error: No space left on device" ] ||
      fail "bearings on a full file system: status $status: $out"
    echo ok')
  case $? in
    0) ;;
    3) skipped+=" a full file system (no tmpfs could be mounted here);" ;;
    *) fail "$said" ;;
  esac
else
  skipped+=" a full file system (mounting a tmpfs needs root and a mount namespace);"
fi

[ -n "$skipped" ] && echo "not tried:$skipped"
echo "PASS"
