#!/usr/bin/env bash
# Configures and builds the project in Release into build/ (warnings are errors).
# scripts/build.sh [TARGET...]: only those targets (./run builds just what it starts).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRZ47_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" ${1:+--target "$@"}
