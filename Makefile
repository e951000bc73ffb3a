# Thin wrapper over CMake: the engine, its tests (plain and sanitized) and its benchmarks.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE ?= cmake
# Flags for the benchmark run, e.g. BENCH_ARGS="--tables-only --baseline=old/torvanell".
BENCH_ARGS ?=

.PHONY: all release run test test-release test-sanitize bench install clean

all: release

release:
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/release -j $(JOBS) --target torvanell

run: release
	./build/release/torvanell

test: test-release test-sanitize

# The plain test build also compiles the benchmarks, so that they keep building.
test-release:
	$(CMAKE) -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=ON -DTORVANELL_BENCH=ON >/dev/null
	$(CMAKE) --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	$(CMAKE) -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANELL_SANITIZE=ON -DTORVANELL_TESTS=ON >/dev/null
	$(CMAKE) --build build/sanitize -j $(JOBS)
	cd build/sanitize && TORVANELL_SANITIZED=1 ctest --output-on-failure -j $(JOBS)

bench:
	$(CMAKE) -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF -DTORVANELL_BENCH=ON >/dev/null
	$(CMAKE) --build build/bench -j $(JOBS)
	./build/bench/torvanell_bench $(BENCH_ARGS)

install: release
	install -d $(DESTDIR)$(PREFIX)/bin
	install -m 755 build/release/torvanell $(DESTDIR)$(PREFIX)/bin/torvanell

clean:
	rm -rf build
