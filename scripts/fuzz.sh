#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# The fuzzers run side by side; any crash, leak, sanitizer report or hang
# fails the script once all of them have finished. The input that failed is
# kept under <build>/artifacts/<fuzzer>/.
#   KV7_FUZZ_SECONDS  time per fuzzer (default 30)
#   KV7_FUZZ_BUILD    build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${KV7_FUZZ_SECONDS:-30}
BUILD=${KV7_FUZZ_BUILD:-build-fuzz}
JOBS=$(nproc)

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKV7_BUILD_GUI=OFF -DKV7_BUILD_TESTS=OFF -DKV7_BUILD_BENCH=OFF -DKV7_BUILD_FUZZ=ON \
  -DKV7_SANITIZE=address,undefined
cmake --build "$BUILD" -j"$JOBS" --target kv7_fuzzers

shopt -s nullglob
targets=()
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets were built in $BUILD/fuzz" >&2
  exit 1
fi

# A single slow input counts as a hang well before the time is up; the outer
# timeout stops a fuzzer that does not stop by itself.
per_input=$(( SECONDS_PER_TARGET < 25 ? 25 : SECONDS_PER_TARGET ))
hard_limit=$(( SECONDS_PER_TARGET + per_input + 60 ))
pids=()
names=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$BUILD/corpus/$name"
  artifacts="$BUILD/artifacts/$name"
  log="$BUILD/logs/$name.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  # Seeds live in fuzz/seeds/<name without fuzz_>; new inputs go to the corpus only.
  dirs=("$corpus")
  seeds="fuzz/seeds/${name#fuzz_}"
  if [ -d "$seeds" ]; then dirs+=("$seeds"); else echo "fuzz: $name has no seeds in $seeds"; fi
  echo "fuzzing $name for ${SECONDS_PER_TARGET}s"
  timeout -k 10 "$hard_limit" "$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=70000 \
    -timeout="$per_input" -artifact_prefix="$artifacts/" -print_final_stats=1 "${dirs[@]}" \
    >"$log" 2>&1 </dev/null &
  pids+=($!)
  names+=("$name")
done

failed=()
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log="$BUILD/logs/$name.log"
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
  else
    rc=$?
    failed+=("$name")
    echo "=== $name FAILED (exit $rc); end of $log:" >&2
    tail -n 60 "$log" >&2
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in $BUILD/artifacts/)" >&2
  exit 1
fi
echo "fuzz: ${#names[@]} targets passed"
