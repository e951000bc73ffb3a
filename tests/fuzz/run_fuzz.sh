#!/usr/bin/env bash
# Fuzzes the command loop for a number of seconds, starting from the seed corpus.
# New inputs that reach new code are kept in build/fuzz/work (the seeds in
# tests/fuzz/corpus stay as they are); an input that fails is written to
# build/fuzz/artifacts/ and named on the last line, and the exit code is 1.
#   run_fuzz.sh FUZZER SECONDS [WORKERS]
set -uo pipefail
fuzzer=$1
seconds=$2
workers=${3:-1}
here=$(dirname "$0")
out=$(dirname "$fuzzer")
mkdir -p "$out/work" "$out/artifacts"
log="$out/last-run.log"

parallel=()
if ((workers > 1)); then parallel=(-fork="$workers"); fi
# 20 s for one input is a hang: a sound one takes milliseconds even sanitized.
"$fuzzer" "${parallel[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -dict="$here/uci.dict" -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "$out/work" "$here/corpus" >"$log" 2>&1
status=$?

# The totals: the final statistics of one process, or the last progress line of
# several workers.
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" ||
    grep -E '^#[0-9]+: cov' "$log" | tail -1
if [[ $status -ne 0 ]]; then
    grep -E 'ERROR|SUMMARY|uci_fuzz:|torvanell:' "$log" | head -20
    found=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    echo "fuzzing found a failing input: ${found:-see $log}"
    exit 1
fi
echo "fuzzing: nothing found in ${seconds} s"
