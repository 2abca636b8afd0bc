#!/usr/bin/env bash
# Runs PROGRAM in a scratch copy of CASE_DIR and compares its standard output byte for byte
# with CASE_DIR/expected.out and its exit status with CASE_DIR/status. CASE_DIR/args, if
# present, holds the command-line arguments, one a line; CASE_DIR/stdin, if present, is its
# standard input (else /dev/null).
set -u
program=$1
case_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$case_dir"/. "$work"/
rm -f "$work/expected.out" "$work/status" "$work/args"
args=()
if [ -f "$case_dir/args" ]; then mapfile -t args < "$case_dir/args"; fi
input=/dev/null
if [ -f "$case_dir/stdin" ]; then input="$work/stdin"; fi
(cd "$work" && exec "$program" "${args[@]}" <"$input" >"$work/.stdout")
status=$?
expected_status=$(cat "$case_dir/status")
failed=0
if ! cmp -s "$work/.stdout" "$case_dir/expected.out"; then
  echo "standard output differs from $case_dir/expected.out:"
  diff -a "$case_dir/expected.out" "$work/.stdout" | head -40
  failed=1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
