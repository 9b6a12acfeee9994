#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test:
# all tests under a virtual X display (the 3D view needs OpenGL), then the
# logic tests again with AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzz target for a bounded time.
#   KV7_BUILD, KV7_ASAN_BUILD, KV7_FUZZ_BUILD  build folders (default build,
#   build-asan, build-fuzz), e.g. to run the pipeline beside another build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KV7_BUILD:-build}
ASAN_BUILD=${KV7_ASAN_BUILD:-build-asan}
JOBS=$(nproc)

timings=()
stage_start=0
stage() {
  stage_start=$SECONDS
  stage_name=$1
  echo "=== $stage_name"
}
stage_end() {
  timings+=("$(printf '%-28s %4ds' "$stage_name" $((SECONDS - stage_start)))")
}
report() {
  [ ${#timings[@]} -gt 0 ] && printf 'stage time: %s\n' "${timings[@]}"
}
trap report EXIT

stage "install dependencies"
bash scripts/install-deps.sh
stage_end

stage "build"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j"$JOBS"
stage_end

stage "tests"
(cd "$BUILD" && xvfb-run -a -s "-screen 0 1920x1200x24" \
  ctest --output-on-failure --no-tests=error -j"$JOBS")
stage_end

stage "sanitizer build"
cmake -S . -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV7_BUILD_GUI=OFF -DKV7_BUILD_BENCH=OFF \
  -DKV7_SANITIZE=address,undefined
cmake --build "$ASAN_BUILD" -j"$JOBS"
stage_end

stage "sanitizer tests"
(cd "$ASAN_BUILD" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -L logic --output-on-failure --no-tests=error -j"$JOBS")
stage_end

stage "fuzz"
bash scripts/fuzz.sh
stage_end
