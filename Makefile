# Quick start: `make run` builds and starts BRELIX, `make test` builds and runs every test.
# Both install what they need first on Debian or Ubuntu (scripts/install-deps.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
SANITIZE := build/sanitize
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
MONKEY_KEYS ?= 1000000

.PHONY: run test build deps test-deps bench-deps program release sanitize bench footprint fuzz fuzz-build monkey clean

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
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBRELIX_TESTS=OFF -DBRELIX_BENCH=OFF >/dev/null
	cmake --build $(RELEASE) -j $(JOBS) --target brelix

release:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBRELIX_TESTS=ON -DBRELIX_BENCH=ON >/dev/null
	cmake --build $(RELEASE) -j $(JOBS)

sanitize:
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DBRELIX_SANITIZE=ON -DBRELIX_TESTS=ON \
	  -DBRELIX_BENCH=OFF >/dev/null
	cmake --build $(SANITIZE) -j $(JOBS)

# The tests run twice: in the release build and under AddressSanitizer and UndefinedBehaviorSanitizer;
# then each fuzz target replays its corpus and fuzzes a fixed number of inputs from a fixed seed.
test: test-deps release sanitize fuzz-build
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build directory of their own. `make fuzz` runs each for FUZZ_SECONDS (60 by default), a random
# search that starts from the corpus and keeps what it finds.
fuzz-build: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELIX_FUZZ=ON \
	  -DBRELIX_TESTS=OFF -DBRELIX_BENCH=OFF >/dev/null
	cmake --build $(FUZZ) -j $(JOBS)

fuzz: fuzz-build
	scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

# The monkey test at full length (MONKEY_KEYS, a million by default) under both sanitizers.
monkey: test-deps sanitize
	MONKEY_KEYS=$(MONKEY_KEYS) ./$(SANITIZE)/tests/brelix_tests --gtest_filter='Monkey.*'

# The benchmarks, then what a run costs the machine beside GeodSolve and /bin/true.
bench: bench-deps release
	./$(RELEASE)/bench/brelix_bench
	bench/calc_vs_geodsolve.sh $(RELEASE)/brelix
	bench/footprint.sh $(RELEASE)/brelix

# Start-up time, peak memory and idle cost of each host alone (bench/footprint.sh).
footprint: bench-deps release
	bench/footprint.sh $(RELEASE)/brelix

clean:
	rm -rf build
