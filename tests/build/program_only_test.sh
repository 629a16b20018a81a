#!/usr/bin/env bash
# The program builds on a machine without the test libraries, as a packager builds it.
# `make run` builds the program alone: its configure step turns the tests and benchmarks off.
# The README's plain `cmake -S . -B build` on a machine without GoogleTest and Google Benchmark
# (here: CMake told not to find them) leaves them out and says so in its summary, makes no
# warning an error, keeps its own hardening, and builds a brelix that runs.
# A packager's configure (-DBUILD_TESTING=OFF, the distribution's CXXFLAGS and LDFLAGS, its own
# BRELIX_PACKAGE_CONTACT) has no tests, keeps the hardening flags given and adds none of ours
# after them, and names the packager as the package's maintainer.
# Usage: program_only_test.sh SOURCE_DIR
set -u
source=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

plan=$(make -C "$source" -n program RELEASE="$work/release") || fail "make -n program failed"
echo "$plan" | grep -q -- "-DBRELIX_TESTS=OFF" || fail "make program configures the tests: $plan"
echo "$plan" | grep -q -- "-DBRELIX_BENCH=OFF" || fail "make program configures the benchmarks: $plan"
echo "$plan" | grep -q -- "--target brelix" || fail "make program builds more than the program: $plan"
make -C "$source" -n run | grep -q -- "--target brelix" || fail "make run does not build the program alone"

# The compile commands of the build in $1 that hold the pattern $2.
compile_commands_with() { grep -c -e "$2" "$1/compile_commands.json"; }

plain=$work/plain
env -u CXXFLAGS -u LDFLAGS -u CFLAGS cmake -S "$source" -B "$plain" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work/plain.log" 2>&1 || { tail -20 "$work/plain.log"; fail "configure needs a test library"; }
grep -q "^ \* tests, GoogleTest not found" "$work/plain.log" ||
  fail "the configure does not say that the tests are left out: $(tail -20 "$work/plain.log")"
grep -q "^ \* benchmarks, Google Benchmark not found" "$work/plain.log" ||
  fail "the configure does not say that the benchmarks are left out"
for part in "window host" "terminal host" WGS84 Dragonbox map screenshot hardening; do
  grep -q "^ \* $part, " "$work/plain.log" || fail "the configure's summary does not name the $part"
done
targets=$(cmake --build "$plain" --target help)
echo "$targets" | grep -q "\.\.\. brelix$" || fail "no program target"
echo "$targets" | grep -Eq "brelix_tests|brelix_bench" && fail "a test or benchmark target in the program's build"
[ "$(compile_commands_with "$plain" -Werror)" = 0 ] || fail "warnings are errors in a plain build"
[ "$(compile_commands_with "$plain" -D_FORTIFY_SOURCE=)" != 0 ] || fail "the plain build lost its hardening"
cmake --build "$plain" --target brelix -j 4 >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; fail "the program does not build without the test libraries"; }
"$plain/brelix" calc JO62QM IO91WM | grep -q "^Distance StnA > StnB" || fail "the built brelix does not run"

packaged=$work/packaged
contact="Jane Packager <jane@packager.invalid>"
CXXFLAGS="-O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong" LDFLAGS="-Wl,-z,relro -Wl,-z,now" \
  cmake -S "$source" -B "$packaged" -DBUILD_TESTING=OFF "-DBRELIX_PACKAGE_CONTACT=$contact" \
  >"$work/packaged.log" 2>&1 || { tail -20 "$work/packaged.log"; fail "the packager's configure failed"; }
cmake --build "$packaged" --target help | grep -Eq "brelix_tests|brelix_bench" &&
  fail "BUILD_TESTING=OFF builds the tests or the benchmarks"
[ "$(compile_commands_with "$packaged" -U_FORTIFY_SOURCE)" = 0 ] ||
  fail "the build undoes the _FORTIFY_SOURCE that its CXXFLAGS set"
[ "$(compile_commands_with "$packaged" -D_FORTIFY_SOURCE=3)" = 0 ] ||
  fail "the build sets a _FORTIFY_SOURCE of its own after the one its CXXFLAGS set"
grep -q "^ \* hardening, ours: none; the given flags': _FORTIFY_SOURCE stack-protector relro now" \
  "$work/packaged.log" || fail "the summary does not say whose hardening: $(grep hardening "$work/packaged.log")"
grep -qF "set(CPACK_PACKAGE_CONTACT \"$contact\")" "$packaged/CPackConfig.cmake" ||
  fail "BRELIX_PACKAGE_CONTACT is not the package's maintainer"
echo "PASS"
