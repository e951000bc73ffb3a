# Every source file of the project, by program and by platform: one file per line,
# sorted. A new file goes in its list here; configuring stops with its name if it
# is in none, so that nothing is left out of the build unnoticed.

# The engine library: everything but the entry point and the system-specific files.
# Tests and benchmarks link the very code the binary runs.
set(TORVANELL_ENGINE_SOURCES
  src/eval/evaluate.cpp
  src/eval/piece_square.cpp
  src/hash/caches.cpp
  src/hash/trans_table.cpp
  src/platform/line_buffer.cpp
  src/position/attacks.cpp
  src/position/castling.cpp
  src/position/invariants.cpp
  src/position/make_move.cpp
  src/position/move_count.cpp
  src/position/move_text.cpp
  src/position/movegen.cpp
  src/position/movegen_captures.cpp
  src/position/setup.cpp
  src/position/slider_attacks.cpp
  src/position/state.cpp
  src/position/tables.cpp
  src/search/killers.cpp
  src/search/move_scores.cpp
  src/search/move_sort.cpp
  src/search/ordering.cpp
  src/search/pv_search.cpp
  src/search/quiescence.cpp
  src/search/repetition.cpp
  src/search/reports.cpp
  src/search/root_search.cpp
  src/search/search_driver.cpp
  src/search/search_node.cpp
  src/search/search_state.cpp
  src/search/strength.cpp
  src/search/thread_pool.cpp
  src/search/time_control.cpp
  src/uci/bench.cpp
  src/uci/command_loop.cpp
  src/uci/command_words.cpp
  src/uci/game_record.cpp
  src/uci/go_command.cpp
  src/uci/input_pump.cpp
  src/uci/interpreter.cpp
  src/uci/options.cpp
  src/uci/perft.cpp
  src/uci/position_command.cpp
  src/uci/startup_state.cpp
)
set(TORVANELL_MAIN_SOURCE src/uci/main.cpp)

# The platform layer of each system, and the console apart: the fuzz build has its
# own, which reads from memory.
set(TORVANELL_POSIX_SOURCES
  src/platform/clock_posix.cpp
  src/platform/table_memory_posix.cpp
)
set(TORVANELL_WINDOWS_SOURCES
  src/platform/clock_windows.cpp
  src/platform/table_memory_windows.cpp
  src/platform/thread_slots_windows.cpp
)
set(TORVANELL_POSIX_CONSOLE src/platform/console_posix.cpp)
set(TORVANELL_WINDOWS_CONSOLE src/platform/console_windows.cpp)
set(TORVANELL_FUZZ_CONSOLE src/platform/console_fuzz.cpp)

# What starts and talks to engine processes, compiled once for every test program.
set(TORVANELL_TEST_SUPPORT_SOURCES
  tests/child_pipes.cpp
  tests/engine_process.cpp
  tests/piped_engine.cpp
  tests/uci_replies.cpp
  tests/uci_script.cpp
)
# The tests of the engine: its units, and the real binary over pipes.
set(TORVANELL_TEST_SOURCES
  tests/eval/evaluate_reference_test.cpp
  tests/eval/evaluate_test.cpp
  tests/hash/caches_test.cpp
  tests/hash/emptying_test.cpp
  tests/hash/key_divider_test.cpp
  tests/hash/tables_process_test.cpp
  tests/hash/trans_table_test.cpp
  tests/platform/console_test.cpp
  tests/platform/line_buffer_test.cpp
  tests/position/attacks_test.cpp
  tests/position/geometry_test.cpp
  tests/position/make_move_test.cpp
  tests/position/move_text_test.cpp
  tests/position/movegen_test.cpp
  tests/position/setup_test.cpp
  tests/position/slider_attacks_test.cpp
  tests/position/tables_test.cpp
  tests/search/ordering_reference_test.cpp
  tests/search/ordering_test.cpp
  tests/search/quiescence_test.cpp
  tests/search/repetition_test.cpp
  tests/search/reports_test.cpp
  tests/search/search_driver_test.cpp
  tests/search/search_process_test.cpp
  tests/search/strength_test.cpp
  tests/search/time_control_test.cpp
  tests/uci/analysis_test.cpp
  tests/uci/arguments_test.cpp
  tests/uci/bench_test.cpp
  tests/uci/chess960_test.cpp
  tests/uci/command_words_test.cpp
  tests/uci/go_command_test.cpp
  tests/uci/go_edges_test.cpp
  tests/uci/go_limits_test.cpp
  tests/uci/interpreter_fuzz_test.cpp
  tests/uci/interpreter_test.cpp
  tests/uci/line_form_test.cpp
  tests/uci/perft_test.cpp
  tests/uci/pinned_search_test.cpp
  tests/uci/position_command_test.cpp
  tests/uci/session_test.cpp
  tests/uci/short_memory_test.cpp
  tests/uci/strength_test.cpp
  tests/uci/threads_test.cpp
  tests/uci/unusual_input_test.cpp
)
# The tests of the builds handed to users: Windows under Wine, the package.
set(TORVANELL_WINE_TEST_SOURCES
  tests/wine/terminal.cpp
  tests/wine/windows_build_test.cpp
)
set(TORVANELL_PACKAGE_TEST_SOURCES
  tests/package/package_test.cpp
)
# The program that the Windows tests run under Wine beside the engine.
set(TORVANELL_WINDOWS_DRIVER_SOURCES
  tests/uci_script.cpp
  tests/windows/windows_driver.cpp
)
set(TORVANELL_FUZZ_TARGET_SOURCES
  tests/fuzz/uci_fuzz.cpp
)
# The fuzz targets of single parsers and rules (one program each, <name>_fuzz.cpp)
# and what they share.
set(TORVANELL_FUZZ_PARSER_SOURCES
  tests/fuzz/bounded_table_memory.cpp
  tests/fuzz/fen_fuzz.cpp
  tests/fuzz/fuzz_checks.cpp
  tests/fuzz/go_fuzz.cpp
  tests/fuzz/make_unmake_fuzz.cpp
  tests/fuzz/move_text_fuzz.cpp
  tests/fuzz/position_fuzz.cpp
  tests/fuzz/setoption_fuzz.cpp
)
# Match play and the long session.
set(TORVANELL_PEER_SOURCES
  tests/child_pipes.cpp
  tests/stress/peer.cpp
)
set(TORVANELL_STRESS_SOURCES
  tests/stress/elo.cpp
  tests/stress/match_player.cpp
  tests/stress/match_settings.cpp
  tests/stress/match_stress.cpp
  tests/stress/rules_oracle.cpp
  tests/stress/self_test.cpp
)
set(TORVANELL_LONG_SESSION_SOURCES
  tests/stress/long_session.cpp
)
set(TORVANELL_BENCH_SOURCES
  bench/bench_main.cpp
  bench/engine_pipe.cpp
  bench/latency_bench.cpp
  bench/micro_bench.cpp
  bench/perft_bench.cpp
  bench/search_bench.cpp
  bench/table_bench.cpp
  tests/child_pipes.cpp
)

set(torvanell_source_lists ENGINE_SOURCES MAIN_SOURCE POSIX_SOURCES WINDOWS_SOURCES POSIX_CONSOLE
    WINDOWS_CONSOLE FUZZ_CONSOLE TEST_SUPPORT_SOURCES TEST_SOURCES WINE_TEST_SOURCES PACKAGE_TEST_SOURCES
    WINDOWS_DRIVER_SOURCES FUZZ_TARGET_SOURCES FUZZ_PARSER_SOURCES PEER_SOURCES STRESS_SOURCES LONG_SESSION_SOURCES BENCH_SOURCES)

# A source file in no list would silently not be built (a test that never runs).
set(torvanell_listed "")
foreach(name ${torvanell_source_lists})
  list(APPEND torvanell_listed ${TORVANELL_${name}})
endforeach()
file(GLOB_RECURSE torvanell_present RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/bench/*.cpp)
list(REMOVE_ITEM torvanell_present ${torvanell_listed})
if(torvanell_present)
  list(JOIN torvanell_present "\n  " unlisted)
  message(FATAL_ERROR "Source files in no list of cmake/sources.cmake:\n  ${unlisted}")
endif()

# The lists name files from the top of the source tree.
foreach(name ${torvanell_source_lists})
  list(TRANSFORM TORVANELL_${name} PREPEND ${CMAKE_SOURCE_DIR}/)
endforeach()
