#!/usr/bin/env bash
# Fuzzing: builds the fuzz targets of tests/fuzz with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of their
# own and runs each target in turn, starting from the seeds made from examples/.
# A finding (a broken invariant, a sanitizer report, a hang, a leak) fails the
# run, and its input is kept under tests/fuzz/regressions/<target>/, where the
# ordinary test suite replays it.
#
#   FUZZ_SECONDS      seconds per target (60)
#   FUZZ_TIMEOUT      seconds after which one input counts as hanging (10); every
#                     command of an input must end within a second in any case,
#                     which the targets check themselves
#   FUZZ_TARGETS      the targets to run, separated by blanks (all five)
#   FUZZ_BUILD        the build folder (build-fuzz)
#   FUZZ_KEEP_GOING   1: go on after a finding until the time is up and keep
#                     every finding (libFuzzer's fork mode), for a survey
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
varitim_install clang-16 libclang-rt-16-dev

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_TIMEOUT=${FUZZ_TIMEOUT:-10}
FUZZ_TARGETS=${FUZZ_TARGETS:-fuzz_report_roundtrip fuzz_data_exchange fuzz_lightcurve_import fuzz_jd_hel fuzz_photometry}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
FUZZ_KEEP_GOING=${FUZZ_KEEP_GOING:-0}

CC=clang-16 CXX=clang++-16 cmake -S . -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARITIM_FUZZ=ON -DVARITIM_BUILD_APP=OFF -DVARITIM_BUILD_TESTS=OFF -DVARITIM_BUILD_BENCH=OFF >/dev/null
cmake --build "$FUZZ_BUILD" -j "$(nproc)"

# The targets' scratch folders go here, and whatever a crash leaves behind with
# them: in memory where the machine offers it (each input writes and renames a
# report, which on a disk waits for the journal).
TMPDIR=$(mktemp -d /dev/shm/varitim-fuzz.XXXXXX 2>/dev/null || mktemp -d "$(realpath "$FUZZ_BUILD")/tmp.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

max_len() {
  case $1 in
    fuzz_report_roundtrip) echo 32768 ;;  # a table of 199 lines with long ones among them
    fuzz_lightcurve_import) echo 16384 ;; # more names than the table takes
    *) echo 8192 ;;
  esac
}

failed=0
counts=()
found=()
for target in $FUZZ_TARGETS; do
  program=$FUZZ_BUILD/tests/fuzz/$target
  corpus=$FUZZ_BUILD/corpus/$target
  findings=$FUZZ_BUILD/findings/$target
  regressions=tests/fuzz/regressions/$target
  log=$FUZZ_BUILD/$target.log
  mkdir -p "$corpus"
  rm -rf "$findings" && mkdir -p "$findings"
  mode=()
  [ "$FUZZ_KEEP_GOING" = 1 ] && mode=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  options=(-max_total_time="$FUZZ_SECONDS" -timeout="$FUZZ_TIMEOUT" -rss_limit_mb=2048 -max_len="$(max_len "$target")"
           -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="tests/fuzz/$target.dict")
  # Kept findings are read with the corpus: one that is back fails the run at once.
  inputs=("$corpus")
  # Seeds made from examples/ (fuzz_photometry has none there: it starts from its fixtures).
  [ -d "$FUZZ_BUILD/tests/fuzz/seeds/$target" ] && inputs+=("$FUZZ_BUILD/tests/fuzz/seeds/$target")
  [ -d "$regressions" ] && inputs+=("$regressions")
  # The photometry readers start from their fixtures as well.
  [ "$target" = fuzz_photometry ] && inputs+=(tests/timing/data)

  echo "== $target: ${FUZZ_SECONDS} s"
  status=0
  "$program" "${mode[@]}" "${options[@]}" "${inputs[@]}" >"$log" 2>&1 || status=$?

  # Executions: libFuzzer's final statistics, or its last progress line.
  executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  [ -n "$executions" ] || executions=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  executions=${executions:-0}
  counts+=("$target $executions")

  kept=0
  for finding in "$findings"/*; do
    [ -f "$finding" ] || continue
    mkdir -p "$regressions"
    cp "$finding" "$regressions/"
    echo "   kept: $regressions/$(basename "$finding")"
    kept=$((kept + 1))
  done
  if [ "$status" -ne 0 ] || [ "$kept" -gt 0 ]; then
    failed=1
    found+=("$target")
    grep -E '^\*\*\* |ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log" | sort | uniq -c | head -n 20 || true
    echo "   $target: $executions executions, FINDING ($kept input(s) kept; log $log)"
  else
    echo "   $target: $executions executions, no finding"
  fi
done

IFS=, ; executions="${counts[*]}"; unset IFS
if [ "$failed" -ne 0 ]; then
  echo "Fuzzing, ${FUZZ_SECONDS} s per target under ASan+UBSan: ${executions//,/, } executions; FINDINGS in ${found[*]} (inputs kept under tests/fuzz/regressions/)"
  exit 1
fi
echo "Fuzzing, ${FUZZ_SECONDS} s per target under ASan+UBSan: ${executions//,/, } executions; no finding"
