#!/usr/bin/env bash
# scripts/sanitize.sh: the test suite under the sanitizers.
#  1. build-asan: every test under AddressSanitizer + UndefinedBehaviorSanitizer
#     (-O1, line tables, benchmarks off), run by ctest.
#  2. build-tsan: the session tests (device, simulated gauge, reliability) under
#     ThreadSanitizer.
# Any sanitizer report fails the test it occurs in, and so the script.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi

# Tests left out under ASan, with the reason:
#  packaging_deb  builds and inspects the Debian package from the build tree; it
#                 tests packaging, not memory, and would package instrumented binaries.
#  output_calc_workbooks  spends its time in LibreOffice reading the workbooks; the
#                 writers it runs are the ones output_workbook_tests and the
#                 workbook_writers fuzz target run under the sanitizers.
#  app_safety_output_refusals_test  drives Qt's print preview and print dialog
#                 through timed steps that the instrumented build outruns; the
#                 refusals it checks are ordinary file checks run here by the CLI
#                 and export tests.
#  cli_read_race_tests  starts 400 reads to race for kept-read names; each read's
#                 code runs under the sanitizers in cli_read_store_tests.
#  cli_output_tests, cli_locales_tests  start the instrumented rz47cli for every
#                 export, report and locale pair (the costliest part of this run);
#                 the writers they drive run here in-process in the output_* tests,
#                 and the command-line code in the other cli_* tests.
#  cli_device_tests  likewise starts rz47cli and rz47-gauge-sim for every device
#                 command; the session and the link run in-process here in
#                 device_session_tests, platform_link_tests and the fault campaign.
asan_excluded='^(packaging_deb|output_calc_workbooks|app_safety_output_refusals_test|cli_read_race_tests|cli_output_tests|cli_locales_tests|cli_device_tests)$'

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== AddressSanitizer + UndefinedBehaviorSanitizer (build-asan)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DRZ47_SANITIZE=address,undefined -DRZ47_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs" -E "$asan_excluded")

echo "== ThreadSanitizer (build-tsan)"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DRZ47_SANITIZE=thread -DRZ47_BUILD_BENCH=OFF >/dev/null
# Every test of these folders, whatever their targets are called.
for dir in tests/device tests/sim tests/reliability; do
  make -C "build-tsan/$dir" -j"$jobs" --no-print-directory
done
for dir in tests/device tests/sim tests/reliability; do
  (cd "build-tsan/$dir" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --output-on-failure -j"$jobs")
done
