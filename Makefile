# Quick start: `make run` builds and starts BRELIX, `make test` builds and runs every test.
# Both install what they need first on Debian or Ubuntu (scripts/install-deps.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
SANITIZE := build/sanitize

.PHONY: run test build deps test-deps release sanitize bench fuzz clean

run: deps release
	./$(RELEASE)/brelix

build: deps release

deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh test

release:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE) -j $(JOBS)

sanitize:
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DBRELIX_SANITIZE=ON -DBRELIX_BENCH=OFF >/dev/null
	cmake --build $(SANITIZE) -j $(JOBS)

# The tests run twice: in the release build and under AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-deps release sanitize
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

bench: deps release
	./$(RELEASE)/bench/brelix_bench

clean:
	rm -rf build
