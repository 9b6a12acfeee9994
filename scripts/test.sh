#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test:
# all tests under a virtual X display (the 3D view needs OpenGL), then the
# logic tests again with AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$JOBS"
(cd build && xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j"$JOBS")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV7_BUILD_GUI=OFF -DKV7_BUILD_BENCH=OFF \
  -DKV7_SANITIZE=address,undefined
cmake --build build-asan -j"$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest -L logic --output-on-failure -j"$JOBS")

bash scripts/fuzz.sh
