# Quick start: `make run` builds and starts BRELIX, `make test` builds and runs every test.
# Both install what they need first on Debian or Ubuntu (scripts/install-deps.sh). Each build
# directory is configured by scripts/configure.sh, quiet unless CMake fails, when all it said is
# shown.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
SANITIZE := build/sanitize
FUZZ := build/fuzz
SOFT := build/soft
ARM64 := build/arm64
FUZZ_SECONDS ?= 60
MONKEY_KEYS ?= 1000000

.PHONY: run test build deps test-deps bench-deps program release sanitize bench footprint fuzz fuzz-build \
  monkey web serve-web clean soft arm64-deps arm64 test-arm64 test-arm64-if-possible

run: deps program
	./$(RELEASE)/brelix

build: deps program

deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh test

bench-deps:
	@scripts/install-deps.sh bench

# The program alone: configured without the tests and benchmarks, which need GoogleTest and
# Google Benchmark; `release` adds them in the same build directory.
program:
	scripts/configure.sh $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBRELIX_TESTS=OFF -DBRELIX_BENCH=OFF
	cmake --build $(RELEASE) -j $(JOBS) --target brelix

release:
	scripts/configure.sh $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBRELIX_TESTS=ON -DBRELIX_BENCH=ON \
	  -DBRELIX_COMPARE_WITH=$(CURDIR)/$(SOFT)/brelix
	cmake --build $(RELEASE) -j $(JOBS)

# The executable with the 80-bit numbers in software, as on a machine without the x87 format: the
# release build's tests compare its Menu texts with the native ones.
soft:
	scripts/configure.sh $(SOFT) -DCMAKE_BUILD_TYPE=Release -DBRELIX_SOFT_REAL80=ON -DBRELIX_TESTS=OFF \
	  -DBRELIX_BENCH=OFF
	cmake --build $(SOFT) -j $(JOBS) --target brelix

sanitize:
	scripts/configure.sh $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DBRELIX_SANITIZE=ON -DBRELIX_TESTS=ON \
	  -DBRELIX_BENCH=OFF
	cmake --build $(SANITIZE) -j $(JOBS)

# The tests run twice: in the release build and under AddressSanitizer and UndefinedBehaviorSanitizer;
# then each fuzz target replays its corpus and fuzzes a fixed number of inputs from a fixed seed.
# A build whose test library went missing has no tests, which fails rather than passes.
test: test-deps release soft sanitize fuzz-build
	cd $(RELEASE) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	cd $(FUZZ) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	@$(MAKE) --no-print-directory test-arm64-if-possible

# arm64 (a Raspberry Pi with a 64-bit system): a cross build with Debian's aarch64 compiler and the
# arm64 libraries of a multiarch system, its tests run under qemu-user, and its Menu texts compared
# with the x86-64 build's for the same key scripts.
arm64-deps:
	@scripts/install-deps.sh arm64

# GeographicLib (WGS84) comes unpacked from its arm64 Debian packages into the build's own folder,
# since its amd64 and arm64 -dev packages cannot be installed together; without it the build goes
# without WGS84.
ARM64_GEOGRAPHICLIB := $(CURDIR)/$(ARM64)/geographiclib

arm64: arm64-deps
	@scripts/extract-arm64-geographiclib.sh $(ARM64_GEOGRAPHICLIB) || true
	scripts/configure.sh $(ARM64) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBRELIX_BENCH=OFF \
	  -DBRELIX_GEOGRAPHICLIB_ROOT=$(ARM64_GEOGRAPHICLIB) \
	  -DBRELIX_COMPARE_WITH=$(CURDIR)/$(RELEASE)/brelix
	cmake --build $(ARM64) -j $(JOBS)

# Not run under the emulator: qemu-user does not trap floating-point exceptions (nor do the arm64
# cores of a Raspberry Pi), so the run-time errors 200, 205 and 207 of a trap cannot arise; it
# spins on a write past RLIMIT_FSIZE; the interactive hosts and the doc examples are tried as a
# user meets them on the machine itself (tmux, Xvfb), the libraries each host loads are read with
# the machine's own ldd, the program-only build is a build of the machine's own, the browser test
# builds the web page with the machine's emscripten and runs chromium, the calc command's long
# input (3000 lines, each also answered alone) and calc --dem's lines on the filter's threads take
# past the timeout emulated, the filter's
# worker threads are tried on the machine itself (qemu-user hangs here in starting a thread), as
# is the closed pipe after the first batch of an endless input, which takes past the timeout, as
# are the maps held against gmt's land mask, whose forked drawing processes spin under qemu-user,
# the map ended by each signal (qemu-user's own handling of SEGV and BUS now and then beats the
# map's removal of its temporary file),
# the program's processes fed endless input (the emulated test's fork spins in qemu-user before
# the exec), the country file's second reading (every call of the file through the filter's
# threads) and the filter's messages among its threads' answers; the shell completion is a script, the same on every machine.
ARM64_NOT_EMULATED := CalcCommand.LongInputAnsweredInOrder|^calc_message_order$$|CalcTerrain.TheFiltersLinesAreEachTheirOwnAnswer|MapLandMask|AnswerPool|BoundedInput|^calc_closed_pipe$$|RunTimeErrorTest|PcIdle.HostCodeRunsWithoutTraps|exit_after_run_time_error|AWriteThatTheFileSystemRefuses|^terminal_host$$|^terminal_signal$$|^map_signal$$|^terminal_mouse$$|^terminal_without_colour$$|^completion_bash$$|^completion_zsh$$|^window_host$$|^window_mouse$$|^window_scale$$|^doc_examples$$|^host_loading$$|^host_without_sdl$$|^host_choice$$|^program_only_build$$|^web_browser$$|^cty_second_reading_

test-arm64: release arm64
	@echo "test-arm64: not under the emulator: $(ARM64_NOT_EMULATED)"
	cd $(ARM64) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300 -E '$(ARM64_NOT_EMULATED)'

# `make test` runs the arm64 tests when the cross tools can be had, and says why not otherwise. A
# dry run (make -n test) installs nothing: this recipe runs even then, since it calls make.
DRY_RUN = $(findstring n,$(firstword -$(MAKEFLAGS)))
test-arm64-if-possible:
	@if [ -n "$(DRY_RUN)" ]; then echo "scripts/install-deps.sh arm64 && $(MAKE) test-arm64"; \
	elif scripts/install-deps.sh arm64; then $(MAKE) --no-print-directory test-arm64; \
	else echo "make test: the arm64 tests are skipped: the cross tools cannot be installed here"; fi

# The fuzz targets: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build directory of their own. `make fuzz` runs each for FUZZ_SECONDS (60 by default), a random
# search that starts from the corpus and keeps what it finds.
fuzz-build: test-deps
	CC=clang CXX=clang++ scripts/configure.sh $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELIX_FUZZ=ON \
	  -DBRELIX_TESTS=OFF -DBRELIX_BENCH=OFF
	cmake --build $(FUZZ) -j $(JOBS)

fuzz: fuzz-build
	scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

# The monkey test at full length (MONKEY_KEYS, a million by default) under both sanitizers.
monkey: test-deps sanitize
	MONKEY_KEYS=$(MONKEY_KEYS) ./$(SANITIZE)/tests/brelix_tests --gtest_filter='Monkey.*'

# BRELIX in a web browser: build/web/ is a static folder for any web server; serve-web shows it
# on this machine only, at http://127.0.0.1:$(WEB_PORT)/.
WEB_PORT ?= 8015
web:
	@scripts/install-deps.sh web
	scripts/build-web.sh $(JOBS)

serve-web: web
	python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

# The benchmarks, then what a run costs the machine beside GeodSolve and /bin/true.
bench: bench-deps release
	./$(RELEASE)/bench/brelix_bench
	bench/calc_vs_geodsolve.sh $(RELEASE)/brelix
	bench/footprint.sh $(RELEASE)/brelix
	bench/window_start.py $(RELEASE)/brelix
	bench/map_speed.sh $(RELEASE)/brelix

# Start-up time, peak memory and idle cost of each host alone (bench/footprint.sh).
footprint: bench-deps release
	bench/footprint.sh $(RELEASE)/brelix

clean:
	rm -rf build
