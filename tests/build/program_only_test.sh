#!/usr/bin/env bash
# `make run` builds the program alone: its configure step turns the tests and benchmarks off and
# succeeds on a machine without GoogleTest and Google Benchmark (here: CMake told not to find
# them), and the build it makes has the program but no test or benchmark target.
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

cmake -S "$source" -B "$work/release" -DCMAKE_BUILD_TYPE=Release -DBRELIX_TESTS=OFF -DBRELIX_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work/configure.log" 2>&1 || { tail -20 "$work/configure.log"; fail "configure needs a test library"; }
targets=$(cmake --build "$work/release" --target help)
echo "$targets" | grep -q "\.\.\. brelix$" || fail "no program target"
echo "$targets" | grep -Eq "brelix_tests|brelix_bench" && fail "a test or benchmark target in the program's build"
echo "PASS"
