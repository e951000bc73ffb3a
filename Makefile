# Thin wrapper over CMake: the engine, its tests (plain and sanitized), its
# benchmarks, and the builds handed to users.
#
#   make / make release  build/release/torvanell     native: tuned for this machine's processor
#   make portable        build/portable/torvanell    x86-64 baseline, runs on any 64-bit PC
#   make windows         build/windows/torvanell.exe Windows x64 (MinGW-w64), portable, static
#   make deb             build/portable/torvanell_<version>_amd64.deb, of the portable binary
#   make install         the native binary and the manual page under $(PREFIX)
#   make install-portable  the same with the portable binary
#
# JOBS is the number of parallel compile jobs (default: every core), e.g. make test JOBS=2.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE ?= cmake
# Flags for the benchmark run, e.g. BENCH_ARGS="--tables-only --baseline=old/torvanell".
BENCH_ARGS ?=

.PHONY: all release portable windows deb run test test-release test-sanitize bench install install-portable clean

all: release

release:
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTORVANELL_NATIVE=ON -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/release -j $(JOBS) --target torvanell

portable:
	$(CMAKE) -S . -B build/portable -DCMAKE_BUILD_TYPE=Release -DTORVANELL_NATIVE=OFF -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/portable -j $(JOBS) --target torvanell

windows:
	$(CMAKE) -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/windows -j $(JOBS) --target torvanell

deb: portable
	$(CMAKE) --build build/portable -j $(JOBS) --target package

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
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/man/man6
	install -m 755 build/release/torvanell $(DESTDIR)$(PREFIX)/bin/torvanell
	install -m 644 doc/torvanell.6 $(DESTDIR)$(PREFIX)/share/man/man6/torvanell.6

install-portable: portable
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/man/man6
	install -m 755 build/portable/torvanell $(DESTDIR)$(PREFIX)/bin/torvanell
	install -m 644 doc/torvanell.6 $(DESTDIR)$(PREFIX)/share/man/man6/torvanell.6

clean:
	rm -rf build
