#!/usr/bin/env bash
# Installs what is needed, builds the program and kv7c, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kv7basic kv7c
exec build/bin/kv7basic "$@"
