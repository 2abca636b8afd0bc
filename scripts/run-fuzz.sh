#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS,
# default 60) from a seed corpus of the examples and the test fixtures. Any crash, sanitizer
# report, leak, out-of-memory or timeout fails the run; the input is left in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh cmake make clang libclang-rt-14-dev pkg-config coinor-libcbc-dev coinor-libclp-dev
seconds=${FUZZ_SECONDS:-60}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUTTING_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j2 --target remnant_fuzz sawplan_fuzz cutopt_fuzz

for program in remnant sawplan cutopt; do
  corpus=build-fuzz/corpus-$program
  mkdir -p "$corpus"
  find examples tests/cases/$program -type f ! -name expected.out ! -name status ! -name args \
    -exec sh -c 'for f; do cp "$f" "$0/seed-$(cksum < "$f" | cut -d" " -f1)"; done' "$corpus" {} +
  echo "== Fuzzing $program for $seconds s"
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=1 "bin/${program}_fuzz" "corpus-$program" \
     -max_total_time="$seconds" -max_len=1024 -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
     2>"fuzz-$program.log") || { tail -60 "build-fuzz/fuzz-$program.log"; exit 1; }
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "build-fuzz/fuzz-$program.log" || true
  grep -E 'cov: [0-9]+' "build-fuzz/fuzz-$program.log" | tail -1
done
