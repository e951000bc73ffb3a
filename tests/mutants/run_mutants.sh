#!/bin/bash
# Mutation run over the tuned numbers: each number of tests/mutants/numbers.txt is
# moved by one (+1), the engine and its tests are rebuilt incrementally in one build
# tree, and the tests that can see the change run until the first failure:
#
#   1. the pinned searches (the built-in bench through the binary, then the pinned
#      searches of tests/uci/pinned_search_test.cpp),
#   2. the rest of the unit and end-to-end tests.
#
# A number is "caught" when a test fails (named in the table) or the build does. A
# number that passes everything is "inert" when the list gives the reason it
# changes nothing; otherwise it is MISSED, and the run fails: a tuned number whose
# change no test sees is a hole in the guard.
#
#   tests/mutants/run_mutants.sh [build-dir] [name-pattern]
#
# The pattern (an extended regular expression, default: every number) picks the
# numbers to move, e.g. 'Razor|Threat'. JOBS sets the compile jobs (default 4).
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/mutants}
pattern=${2:-.}
jobs=${JOBS:-4}
list=${MUTANTS_LIST:-$root/tests/mutants/numbers.txt}
report=$build/mutants.txt

cd "$root" || exit 2
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=ON -DTORVANELL_BENCH=OFF \
    -DTORVANELL_STRESS=OFF >/dev/null || exit 2

build_engine() { cmake --build "$build" -j "$jobs" --target torvanell torvanell_tests >"$build/build.log" 2>&1; }

# The first failing test of one stage, or nothing when the stage passes.
first_failure() {
    local out
    out=$("$build/torvanell_tests" --gtest_brief=1 --gtest_fail_fast --gtest_filter="$1" 2>&1)
    if [ $? -ne 0 ]; then
        local name
        name=$(printf '%s\n' "$out" | sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_.\/]*\).*/\1/p' | head -n 1)
        echo "${name:-torvanell_tests exited with an error}"
    fi
}

Pinned='Bench.*:PinnedSearch.*'
run_tests() {
    local failed
    failed=$(first_failure "$Pinned")
    [ -n "$failed" ] || failed=$(first_failure "-$Pinned")
    echo "$failed"
}

# Moves the number `name` of `file` from `value` to `value + 1`: `Name = value` for
# a scalar, entry k of the braced list for `Name[k]`. Fails unless exactly that
# text is found once.
mutate() {
    local file=$1 name=$2 value=$3
    MUT_NAME=$name MUT_VALUE=$value perl -0pi -e '
        my ($name, $value) = ($ENV{MUT_NAME}, $ENV{MUT_VALUE});
        my $moved = $value + 1;
        my $count = 0;
        if ($name =~ /^(\w+)\[(\d+)\]$/) {
            my ($array, $index) = ($1, $2);
            $count = s!(\b\Q$array\E\[[^\]]*\]\s*=\s*\{)([^\}]*)(\})!
                my ($head, $body, $tail) = ($1, $2, $3);
                my @items = split /,/, $body, -1;
                die "no entry $index\n" unless $index < @items && $items[$index] =~ /^(\s*)(-?\d+)(\s*)$/;
                die "entry $index is $2, not $value\n" unless $2 == $value;
                $items[$index] = "$1$moved$3";
                $head . join(",", @items) . $tail
            !ge;
        } else {
            $count = s!\b\Q$name\E(\s*=\s*)\Q$value\E\b!$name$1$moved!g;
        }
        die(($count || 0) . " matches\n") unless $count == 1;
    ' "$file"
}

restore() {
    [ -n "${saved:-}" ] && cp "$saved" "$current" && rm -f "$saved"
    saved=""
}
trap 'restore; exit 130' INT TERM
trap restore EXIT

echo "building the unchanged tree in $build ..."
if ! build_engine; then
    tail -n 20 "$build/build.log"
    echo "the unchanged tree does not build"
    exit 2
fi
failed=$(run_tests)
if [ -n "$failed" ]; then
    echo "the unchanged tree fails $failed: fix that first"
    exit 2
fi

printf '%-42s %-28s %-8s %s\n' "number" "file" "result" "by" | tee "$report"
missed=0
while read -r -u 3 file name value reason; do
    case "$file" in '' | '#'*) continue ;; esac
    [[ "$name" =~ $pattern ]] || continue
    current=$file
    saved=$(mktemp)
    cp "$file" "$saved"
    moved="$name $value->$((value + 1))"
    if ! err=$(mutate "$file" "$name" "$value" 2>&1); then
        restore
        printf '%-42s %-28s %-8s %s\n' "$moved" "$file" "ERROR" "the list does not match the source: $err" |
            tee -a "$report"
        missed=$((missed + 1))
        continue
    fi
    if ! build_engine; then
        result=caught
        by="the build ($(grep -m 1 -o 'error: .*' "$build/build.log" | cut -c 1-60))"
    else
        by=$(run_tests)
        if [ -n "$by" ]; then
            result=caught
        elif [ -n "$reason" ]; then
            result=inert
            by=$reason
        else
            result=MISSED
            by="no test fails"
            missed=$((missed + 1))
        fi
    fi
    restore
    printf '%-42s %-28s %-8s %s\n' "$moved" "$file" "$result" "$by" | tee -a "$report"
done 3<"$list"

# Leave the tree built from the unchanged sources.
build_engine || echo "warning: the restored tree did not rebuild"
echo "table also in $report"
if [ "$missed" -ne 0 ]; then
    echo "$missed number(s) missed"
    exit 1
fi
