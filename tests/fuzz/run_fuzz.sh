#!/usr/bin/env bash
# Fuzzes one target for a number of seconds, starting from its seed corpus.
# New inputs that reach new code are kept in build/fuzz/work/<target> (the seeds
# in tests/fuzz stay as they are); an input that fails is written to
# build/fuzz/artifacts/<target>/ and named on the last line, and the exit code is 1.
#   run_fuzz.sh FUZZER SECONDS [WORKERS [CORPUS [LIBFUZZER-OPTION...]]]
# The summary line: executions, executions a second, coverage at the start and at
# the end (libFuzzer's counters), the inputs kept.
set -uo pipefail
fuzzer=$1
seconds=$2
workers=${3:-1}
here=$(dirname "$0")
corpus=${4:-$here/corpus}
shift $(($# < 4 ? $# : 4))
name=$(basename "$fuzzer")
out=$(dirname "$fuzzer")
work="$out/work/$name"
artifacts="$out/artifacts/$name/"
mkdir -p "$work" "$artifacts"
log="$out/$name.log"

parallel=()
if ((workers > 1)); then parallel=(-fork="$workers"); fi
# 20 s for one input is a hang: a sound one takes milliseconds even sanitized.
"$fuzzer" "${parallel[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -dict="$here/uci.dict" "$@" -artifact_prefix="$artifacts" -print_final_stats=1 \
    "$work" "$corpus" >"$log" 2>&1
status=$?

# One process ends with its final statistics; several workers with a progress line.
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
progress=$(grep -E '^#[0-9]+:? +(DONE +)?cov:|^#[0-9]+: cov:' "$log" | tail -1)
if [[ -z $executions ]]; then
    executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$progress")
    rate=$((executions / (seconds > 0 ? seconds : 1)))
fi
first=$(grep -m1 -oE '(INITED|^#[0-9]+:) cov: [0-9]+' "$log" | grep -oE '[0-9]+$')
last=$(grep -E 'cov: [0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+' | grep -oE '[0-9]+')
kept=$(ls "$work" | wc -l)
echo "$name: ${executions:-0} executions, ${rate:-0}/s, coverage ${first:-?} -> ${last:-?}, ${kept} inputs kept"
if [[ $status -ne 0 ]]; then
    grep -E 'ERROR|SUMMARY|_fuzz:|torvanell:' "$log" | head -20
    found=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    echo "fuzzing found a failing input: ${found:-see $log}"
    exit 1
fi
echo "fuzzing $name: nothing found in ${seconds} s"
