# Thin wrapper over CMake: the engine, its tests (plain and sanitized), its
# benchmarks, and the builds handed to users.
#
#   make / make release  build/release/torvanell     native: tuned for this machine's processor
#   make portable        build/portable/torvanell    x86-64 baseline, runs on any 64-bit PC
#   make windows         build/windows/torvanell.exe Windows x64 (MinGW-w64), portable, static
#   make deb             build/portable/torvanell_<version>_amd64.deb, of the portable binary
#   make install         the native binary and the manual page under $(PREFIX)
#   make install-portable  the same with the portable binary
#   make check           the quick loop: builds the plain test tree and runs its tests
#   make test            the full suite: also the Windows build and the package, the
#                        sanitized tests, a short ThreadSanitizer run and the fuzz
#                        corpus (what .ci/run runs)
#   make tsan            the tests of the command layer under ThreadSanitizer
#
# JOBS is the number of parallel compile jobs (default: every core), e.g. make test JOBS=2.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CMake's builds run make again below this one; their directory lines say nothing here.
MAKEFLAGS += --no-print-directory
PREFIX ?= /usr/local
CMAKE ?= cmake
# Flags for the benchmark run, e.g. BENCH_ARGS="--tables-only --baseline=old/torvanell".
BENCH_ARGS ?=
FUZZ_CXX ?= clang++
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
# Match play (make match, make calibrate): games, clock (base+increment in ms), sides.
GAMES ?= 200
TC ?= 10000+100
FIRST ?=
SECOND ?=
FIRST_OPTIONS ?=
SECOND_OPTIONS ?=
PARALLEL ?=
MATCH_ARGS ?=
CALIBRATE_ELO ?= 1400 1600 1800
CALIBRATE_PEER ?= /usr/games/stockfish
MATCH_FLAGS = $(if $(FIRST),--first "$(FIRST)") $(if $(SECOND),--second "$(SECOND)") \
    $(foreach o,$(FIRST_OPTIONS),--first-option $(o)) $(foreach o,$(SECOND_OPTIONS),--second-option $(o)) \
    $(if $(PARALLEL),--parallel $(PARALLEL))

.PHONY: all release portable windows deb run check test test-release test-sanitize test-fuzz-corpus bench fuzz \
        fuzz-all fuzz-build stress stress-build match calibrate long-session valgrind install install-portable clean \
        tsan tsan-build test-tsan-short

all: release

release:
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTORVANELL_NATIVE=ON -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/release -j $(JOBS) --target torvanell

portable:
	$(CMAKE) -S . -B build/portable -DCMAKE_BUILD_TYPE=Release -DTORVANELL_NATIVE=OFF -DTORVANELL_STATIC=ON \
	    -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/portable -j $(JOBS) --target torvanell

windows:
	$(CMAKE) -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/windows -j $(JOBS) --target torvanell

deb: portable
	$(CMAKE) --build build/portable -j $(JOBS) --target package

run: release
	./build/release/torvanell

# The quick loop: the plain test tree alone, without the builds for users (Windows,
# the package) that make test also builds and tests.
check:
	$(CMAKE) -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=ON -DTORVANELL_BENCH=ON >/dev/null
	$(CMAKE) --build build/test -j $(JOBS) --target torvanell_check_programs
	cd build/test && ctest --output-on-failure -j $(JOBS) -LE distribution -E '_NOT_BUILT$$'

# Everything: the plain tests with the Windows build and the package, the sanitized
# tests, the fuzz corpus.
test: test-release test-sanitize test-tsan-short test-fuzz-corpus

# The plain test build also compiles the benchmarks, so that they keep building.
test-release:
	$(CMAKE) -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=ON -DTORVANELL_BENCH=ON >/dev/null
	$(CMAKE) --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	$(CMAKE) -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANELL_SANITIZE=ON -DTORVANELL_TESTS=ON >/dev/null
	$(CMAKE) --build build/sanitize -j $(JOBS)
	cd build/sanitize && TORVANELL_SANITIZED=1 ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer: a report ends the engine at once (its tests then fail). The short
# run, part of make test, is the tests of the threads; make tsan runs every test of
# the command layer through the binary, its sessions included.
TSAN_ENV = TORVANELL_SANITIZED=1 TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
tsan-build:
	$(CMAKE) -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANELL_TSAN=ON -DTORVANELL_NATIVE=OFF -DTORVANELL_STATIC=OFF \
	    -DTORVANELL_TESTS=ON -DTORVANELL_STRESS=OFF >/dev/null
	$(CMAKE) --build build/tsan -j $(JOBS) --target torvanell_check_programs

test-tsan-short: tsan-build
	cd build/tsan && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -R '^Threads\.'

tsan: tsan-build
	cd build/tsan && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -R '^(Threads|GoCommand|GoEdges|GoLimits|Session|Analysis|Interpreter|Strength|Chess960|LineForm|UnusualInput)\.'

# The targets besides the whole command loop (torvanell_fuzz, seeds in
# tests/fuzz/corpus): torvanell_fuzz_<name>, seeds in tests/fuzz/corpus_<name>.
FUZZ_TARGETS := fen position go setoption move_text make_unmake
# Per target, what keeps its inputs short enough to stay fast.
FUZZ_OPTIONS_fen := -max_len=256
FUZZ_OPTIONS_position := -max_len=4096
FUZZ_OPTIONS_go := -max_len=512
FUZZ_OPTIONS_setoption := -max_len=256
FUZZ_OPTIONS_move_text := -max_len=64
FUZZ_OPTIONS_make_unmake := -max_len=40

# Every input the fuzzers ever kept as a seed, once each, through its target.
test-fuzz-corpus: fuzz-build
	@./build/fuzz/torvanell_fuzz tests/fuzz/corpus/* >build/fuzz/replay.log 2>&1 \
	    && echo "fuzz corpus: $$(ls tests/fuzz/corpus | wc -l) inputs replayed, none failed" \
	    || { cat build/fuzz/replay.log; exit 1; }
	@for name in $(FUZZ_TARGETS); do \
	    ./build/fuzz/torvanell_fuzz_$$name tests/fuzz/corpus_$$name/* >build/fuzz/replay_$$name.log 2>&1 \
	        && echo "fuzz corpus $$name: $$(ls tests/fuzz/corpus_$$name | wc -l) inputs replayed, none failed" \
	        || { cat build/fuzz/replay_$$name.log; exit 1; }; \
	done

fuzz-build:
	$(CMAKE) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	    -DTORVANELL_FUZZ=ON >/dev/null
	$(CMAKE) --build build/fuzz -j $(JOBS)

fuzz: fuzz-build
	tests/fuzz/run_fuzz.sh build/fuzz/torvanell_fuzz $(FUZZ_SECONDS) $(FUZZ_WORKERS)

# Every target one after the other, each for FUZZ_SECONDS in FUZZ_WORKERS processes,
# the whole loop last; each prints its executions and coverage. Stops at the first
# target that finds a failing input.
fuzz-all: fuzz-build
	@$(foreach name,$(FUZZ_TARGETS),tests/fuzz/run_fuzz.sh build/fuzz/torvanell_fuzz_$(name) $(FUZZ_SECONDS) \
	    $(FUZZ_WORKERS) tests/fuzz/corpus_$(name) $(FUZZ_OPTIONS_$(name)) &&) \
	    tests/fuzz/run_fuzz.sh build/fuzz/torvanell_fuzz $(FUZZ_SECONDS) $(FUZZ_WORKERS)

# 1000 games at 1 s + 0.01 s per side; the last line is the tally. Each game draws
# its settings: one, two or four search threads, several lines, a weaker player at a
# few ratings, table sizes changed between games; pondering, FEN starts, Chess960 starts, random first moves, isready
# and stop at random moments come with every stress run.
STRESS_GAMES ?= 1000
STRESS_VARY = --vary Threads=1,2,4 --vary MultiPV=1,3 --vary UCI_LimitStrength=false,true --vary UCI_Elo=1300,1500,1700 \
    --vary Hash=16,64,128
stress: stress-build
	./build/release/torvanell_stress --games $(STRESS_GAMES) --tc 1000+10 $(STRESS_VARY) $(MATCH_ARGS)

stress-build:
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/release -j $(JOBS) --target torvanell torvanell_stress

# A scored match, the opening list played in pairs with colours swapped, e.g.
#   make match SECOND=/usr/games/stockfish SECOND_OPTIONS="UCI_LimitStrength=true UCI_Elo=1600" GAMES=100
# FIRST and SECOND are commands (default: this engine); *_OPTIONS are NAME=VALUE words
# sent as setoption lines; TC is base+increment in ms; MATCH_ARGS passes further flags
# (--seed, --ponder, --nodes, --quiet).
match: stress-build
	./build/release/torvanell_stress --match --games $(GAMES) --tc $(TC) $(MATCH_FLAGS) $(MATCH_ARGS)

# UCI_Elo against the same setting of Debian's stockfish, one line per setting;
# the games of each are in build/calibrate/. TC=60000+600 CALIBRATE_ELO=1800 measures
# the slower control.
calibrate: stress-build
	@mkdir -p build/calibrate
	@printf '%-14s %6s  %-12s %s\n' setting games W/D/L 'Elo difference (95 %)'
	@for elo in $(CALIBRATE_ELO); do \
	    ./build/release/torvanell_stress --match --quiet --games $(GAMES) --tc $(TC) --label UCI_Elo=$$elo \
	        $(if $(PARALLEL),--parallel $(PARALLEL)) \
	        --first-option UCI_LimitStrength=true --first-option UCI_Elo=$$elo \
	        --first-option Threads=1 --first-option Hash=64 \
	        --second $(CALIBRATE_PEER) --second-option UCI_LimitStrength=true --second-option UCI_Elo=$$elo \
	        --second-option Threads=1 --second-option Hash=64 \
	        >build/calibrate/elo-$$elo.log 2>&1; \
	    status=$$?; \
	    awk -v status=$$status '$$1 == "elo" { printf "%-14s %6s  %-12s %s %s %s%s\n", substr($$2, 1, length($$2) - 1), \
	        $$4, $$6, $$11, "±", $$13, status == 0 ? "" : "  (faults: see the log)" }' build/calibrate/elo-$$elo.log; \
	done

long-session:
	$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF >/dev/null
	$(CMAKE) --build build/release -j $(JOBS) --target torvanell torvanell_long_session
	./build/release/torvanell_long_session --positions 500 --stop-after 50
	./build/release/torvanell_long_session --positions 500 --stop-after 50 --option MultiPV=3
	./build/release/torvanell_long_session --positions 500 --stop-after 50 --option Threads=4 --option MultiPV=3

# The unit tests and the real binary on every seed session, under Valgrind's
# memcheck. A portable build (Valgrind does not know every vector instruction),
# linked dynamically so that memcheck can follow the heap.
VALGRIND = valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect -q
valgrind:
	$(CMAKE) -S . -B build/valgrind -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANELL_NATIVE=OFF -DTORVANELL_STATIC=OFF \
	    -DTORVANELL_TESTS=ON -DTORVANELL_STRESS=OFF >/dev/null
	$(CMAKE) --build build/valgrind -j $(JOBS)
	$(VALGRIND) ./build/valgrind/torvanell_tests --gtest_brief=1
	@for session in tests/fuzz/corpus/*; do \
	    $(VALGRIND) ./build/valgrind/torvanell <$$session >/dev/null || { echo "memcheck failed on $$session"; exit 1; }; \
	done; echo "memcheck: unit tests and $$(ls tests/fuzz/corpus | wc -l) sessions clean"

bench:
	$(CMAKE) -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF -DTORVANELL_BENCH=ON >/dev/null
	$(CMAKE) --build build/bench -j $(JOBS)
	./build/bench/torvanell_bench $(BENCH_ARGS)

# Every tuned number of tests/mutants/numbers.txt moved by one, rebuilt in one tree
# and tested; a table of what caught each. MUTANTS='Razor|Threat' picks some.
.PHONY: mutants
mutants:
	JOBS=$(JOBS) tests/mutants/run_mutants.sh build/mutants '$(or $(MUTANTS),.)'

install: release
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/man/man6
	install -m 755 build/release/torvanell $(DESTDIR)$(PREFIX)/bin/torvanell
	install -m 644 build/release/man/torvanell.6 $(DESTDIR)$(PREFIX)/share/man/man6/torvanell.6

install-portable: portable
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/man/man6
	install -m 755 build/portable/torvanell $(DESTDIR)$(PREFIX)/bin/torvanell
	install -m 644 build/portable/man/torvanell.6 $(DESTDIR)$(PREFIX)/share/man/man6/torvanell.6

clean:
	rm -rf build
