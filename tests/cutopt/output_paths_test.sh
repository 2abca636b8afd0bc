#!/usr/bin/env bash
# cutopt's -o as a shell user names its files: standard streams written through at their offset,
# one file named twice by any path refused, a dangling link written through to its target, the
# owner and group of a file replaced kept, and no temporary file left when a signal ends a write.
#
#     bash output_paths_test.sh CUTOPT
set -u
cutopt=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf '10\n1,5\n2,3\n' >job.dat
plan_line='Standard lengths: 2, lower bound 2: proven optimal'
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect_lines() {  # FILE FIRST LAST
  [ "$(head -n 1 "$1")" = "$2" ] || fail "$1 starts with '$(head -n 1 "$1")', not '$2'"
  [ "$(tail -n 1 "$1")" = "$3" ] || fail "$1 ends with '$(tail -n 1 "$1")', not '$3'"
  grep -qF "$plan_line" "$1" || fail "$1 holds no plan"
}

# Standard streams: appended to, never truncated or replaced.
echo earlier >stdout.log
"$cutopt" job.dat -o /dev/stdout >>stdout.log
expect_lines stdout.log earlier '3: 2 cut (2 from 10)'
echo earlier >stderr.log
"$cutopt" job.dat -o /dev/stderr 2>>stderr.log
expect_lines stderr.log earlier '3: 2 cut (2 from 10)'
(echo a; "$cutopt" job.dat -o /dev/stdout; echo b) >around.log
expect_lines around.log a b
echo earlier >fd3.log
"$cutopt" job.dat -o /dev/fd/3 3>>fd3.log
expect_lines fd3.log earlier '3: 2 cut (2 from 10)'

# One file by two names is a usage error, and nothing is written.
echo 'a plan written before' >plan.json
ln -s plan.json link.txt
ln plan.json hard.json
for second in link.txt ./plan.json hard.json; do
  "$cutopt" -o plan.json -o "$second" job.dat >/dev/null 2>err.txt
  status=$?
  [ "$status" = 2 ] || fail "-o plan.json -o $second: exit $status, not 2"
  grep -qF "the output file $second is given twice" err.txt || fail "-o plan.json -o $second: $(cat err.txt)"
done
[ "$(cat plan.json)" = 'a plan written before' ] || fail "plan.json was written"
ln -s new.txt dangling-a.txt
"$cutopt" -o new.txt -o dangling-a.txt job.dat >/dev/null 2>err.txt
[ $? = 2 ] || fail "-o new.txt -o a dangling link to it: $(cat err.txt)"

# A dangling link is written through to its target, and stays a link.
ln -s target.txt dangling.txt
"$cutopt" -o dangling.txt job.dat || fail "-o dangling.txt: exit $?"
[ -L dangling.txt ] || fail "dangling.txt is no longer a link"
grep -qF "$plan_line" target.txt || fail "target.txt holds no plan"

# A file replaced keeps its owner, group and mode (only root can give them to another user).
if [ "$(id -u)" = 0 ]; then
  echo before >owned.txt
  chown 1234:5678 owned.txt
  chmod 640 owned.txt
  "$cutopt" -o owned.txt job.dat || fail "-o owned.txt: exit $?"
  [ "$(stat -c '%u:%g %a' owned.txt)" = '1234:5678 640' ] || fail "owned.txt is $(stat -c '%u:%g %a' owned.txt)"
  grep -qF "$plan_line" owned.txt || fail "owned.txt holds no plan"
else
  echo "note: not root, so the owner of a file replaced is not checked"
fi

# A signal during the write: the temporary file is removed and the process ends by the signal.
# The write of a plan of 99,000 named pieces lasts long enough to be caught midway.
{
  echo 'kind,name,count,length,price'
  for i in $(seq 1 99000); do echo "piece,piece $i with a name long enough to fill a line,1,0.$((i % 9 + 1)),"; done
  echo 'stock,,unlimited,6,'
} >big.csv
# With job control, a job started in the background does not ignore SIGINT.
set -m
for signal in TERM INT HUP; do
  mkdir "caught-$signal"
  "$cutopt" big.csv --format=svg -o "caught-$signal/plan.svg" &
  pid=$!
  caught=no
  for _ in $(seq 1 20000); do
    if compgen -G "caught-$signal/.cutopt-*" >/dev/null; then
      kill -s "$signal" "$pid"
      caught=yes
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.001
  done
  wait "$pid"
  status=$?
  if [ "$caught" = yes ]; then
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" = "$expected" ] || fail "SIG$signal during the write: exit $status, not $expected"
    leftover=$(ls -A "caught-$signal" | grep -v '^plan.svg$')
    [ -z "$leftover" ] || fail "SIG$signal left $leftover behind"
  else
    fail "SIG$signal: the write ended before it was seen (exit $status)"
  fi
done
set +m

[ "$failures" = 0 ] && echo "all output paths as expected"
exit $((failures > 0))
