#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${KV7_FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKV7_BUILD_GUI=OFF -DKV7_BUILD_TESTS=OFF -DKV7_BUILD_BENCH=OFF -DKV7_BUILD_FUZZ=ON \
  -DKV7_SANITIZE=address,undefined
cmake --build build-fuzz -j"$(nproc)"
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  echo "fuzzing $name for ${SECONDS_PER_TARGET}s"
  if [ -d "$seeds" ]; then
    "$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=70000 "$corpus" "$seeds"
  else
    "$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=70000 "$corpus"
  fi
done
