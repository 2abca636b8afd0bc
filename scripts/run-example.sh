#!/usr/bin/env bash
# Builds the programs and runs each on the bundled examples in examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh cmake g++ make pkg-config coinor-libcbc-dev coinor-libclp-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 >/dev/null
cd examples
../build/bin/remnant
../build/bin/sawplan cuts.dat
../build/bin/cutopt cuts.dat
../build/bin/cutopt --remnants REMNANT.DAT
../build/bin/cutopt --kerf=0.003 --trim=0.005 --keep=0.300 frame.csv
