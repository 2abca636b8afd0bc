#!/usr/bin/env bash
# Builds and runs every test: once as released, once under AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run), then each fuzz target for about a
# minute (FUZZ_SECONDS).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh cmake g++ make pkg-config coinor-libcbc-dev coinor-libclp-dev libgtest-dev libbenchmark-dev python3 chromium poppler-utils

echo "== Tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCUTTING_TESTS=ON -DCUTTING_BENCH=ON >/dev/null
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The differential test compares a tenth as many jobs here: the sanitized build is that much slower.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCUTTING_TESTS=ON -DCUTTING_DIFFERENTIAL_JOBS=200 \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-sanitize -j2
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j2

echo "== Fuzzing"
bash scripts/run-fuzz.sh
