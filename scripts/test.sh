#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs every test:
# the tests under AddressSanitizer/UndefinedBehaviorSanitizer, the driver, emulator and
# worker-thread tests (common's, the pages' and the wizard's) under ThreadSanitizer, a short run
# of each fuzz target over its seed corpus, and the ordinary build's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
# Each stage's wall time, so that the run's cost can be read off its output.
begun=$SECONDS last=$SECONDS
stage() { echo "stage time: $1 $((SECONDS - last)) s (run so far $((SECONDS - begun)) s)"; last=$SECONDS; }
scripts/install-deps.sh
stage "install"

# The sanitizer build (clang) makes the test programs and the fuzz targets from one compile of the
# sources: everything is instrumented for libFuzzer's coverage, which the test programs ignore.
# A folder this build once made with gcc starts again: when CMake resets a cache for a new
# compiler, it drops the preset's settings, and the build would be an ordinary one.
if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' build/asan/CMakeCache.txt; then
  echo "build/asan was made with another compiler: it is made again with clang"
  rm -rf build/asan
fi
cmake --preset asan
cmake --build --preset asan -j "$jobs"
stage "address-sanitizer build (tests and fuzz targets)"

# Fuzz targets (libFuzzer): a fixed number of runs with a fixed seed from the seed corpus, so that
# the same tree gives the same verdict. Longer runs: QV_FUZZ_RUNS and QV_FUZZ_SEED.
# They run at a lower priority beside the next builds, whose compiles leave cores idle at times;
# their verdict is read once the builds are done.
runs="${QV_FUZZ_RUNS:-50000}"
seed="${QV_FUZZ_SEED:-1}"
targets=()
for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
work="$(mktemp -d)"
fuzz_pid=""
# A failed build ends the run: the fuzz runs still going are stopped with it.
cleanup() {
  [ -z "$fuzz_pid" ] || kill -- "-$fuzz_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# What a target finds (crash-*, slow-unit-*, ...) goes under the build folder, never into the tree.
artifacts="build/asan/fuzz-artifacts"
# One target's run; its exit status goes to $work/$t.rc and its output to $work/$t.log.
fuzz_one() {
  local t="$1" name seeds rc=0
  local extra=() envs=()
  name="${t#fuzz_}"
  seeds="fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds="fuzz/corpus/${name%%_*}"
  mkdir -p "$work/$t" "$artifacts/$t"
  # The GS1 parser's border lies at 65,535 bytes: its inputs may grow past it.
  [ "$t" = fuzz_gs1 ] && extra=(-max_len=70000)
  # The log masking must stay linear: long inputs, and an input that takes seconds fails the run.
  [ "$t" = fuzz_tallimar_answer ] && extra=(-max_len=300000 -timeout=10)
  # The settings restore builds widgets: the font caches they fill (fontconfig, FreeType, HarfBuzz,
  # Qt's font engines) live as long as the process, and the leak check after each input cannot
  # tell them from a leak, nor can the check at its exit. Memory errors are still checked.
  [ "$t" = fuzz_settings_restore ] && { extra=(-detect_leaks=0); envs=(ASAN_OPTIONS=detect_leaks=0); }
  env "${envs[@]}" nice -n 10 "build/asan/fuzz/$t" -runs="$runs" -seed="$seed" -print_final_stats=0 \
    -artifact_prefix="$artifacts/$t/" "${extra[@]}" "$work/$t" ${seeds:+"$seeds"} 2> "$work/$t.log" || rc=$?
  echo "$rc" > "$work/$t.rc"
}
# The targets run side by side, at most one a core: each is a process of its own with the fixed
# seed, so the verdict does not depend on their order. The GS1 target, the longest, starts first.
fuzz_all() {
  local t order=(fuzz_gs1)
  for t in "${targets[@]}"; do [ "$t" = fuzz_gs1 ] || order+=("$t"); done
  for t in "${order[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "fuzz: $t, $runs runs"
    fuzz_one "$t" &
  done
  wait
}
# In a process group of its own, so that the cleanup stops every target with it.
set -m
fuzz_all > "$work/fuzz.out" 2>&1 &
fuzz_pid=$!
set +m

cmake --preset ci
cmake --build --preset ci -j "$jobs"
stage "ordinary build (beside the fuzz runs)"

# ThreadSanitizer (clang): only the test programs of the threaded parts are built and run: the
# driver, the emulator, common and the page and wizard workers (test_workers).
# Its suppressions name frames inside Qt and the C library by function, so the reports must be
# symbolised: without llvm-symbolizer every frame reads <null> and no suppression matches.
command -v llvm-symbolizer >/dev/null \
  || { echo "llvm-symbolizer is missing (Debian package llvm): the thread-sanitizer reports cannot be read"; exit 1; }
cmake --preset tsan
cmake --build --preset tsan -j "$jobs" --target test_driver test_emulator test_common test_workers
stage "thread-sanitizer build (beside the fuzz runs)"

wait "$fuzz_pid" || true
fuzz_pid=""
cat "$work/fuzz.out"
failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$work/$t.rc" 2>/dev/null || echo missing)" != 0 ]; then
    tail -n 40 "$work/$t.log" 2>/dev/null || true
    echo "fuzz: $t failed (artefacts in $artifacts/$t)"
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "fuzz: ${#targets[@]} targets ran clean"
stage "fuzz runs (what was left after the builds)"

ctest --preset asan --no-tests=error
stage "address-sanitizer tests"

ctest --preset tsan --no-tests=error
stage "thread-sanitizer tests"

# The ordinary build's tests last, so that their summary closes the output.
ctest --preset ci --no-tests=error
