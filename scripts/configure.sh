#!/usr/bin/env bash
# CMake's configure step for the Makefile, quiet when it goes well; when it fails, everything
# CMake said is shown (which package or file it did not find comes before its last line, "A
# required package was not found"), and the status is CMake's. Our builds make warnings errors
# (BRELIX_WERROR, off for a packager's plain cmake); what each build has of the optional parts
# is in BUILD_DIRECTORY/configure.log.
# Usage: scripts/configure.sh BUILD_DIRECTORY [CMAKE_OPTION ...]   (from the source directory)
set -u
build=$1
shift
mkdir -p "$build" || exit 1
log="$build/configure.log"
if cmake -S . -B "$build" -DBRELIX_WERROR=ON "$@" >"$log" 2>&1; then
  exit 0
else
  status=$?
  cat "$log" >&2
  exit $status
fi
