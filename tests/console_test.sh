#!/usr/bin/env bash
# remnant under a pseudo-terminal (util-linux `script`): the colour set-up and the alarm bells
# reach the terminal, never standard output, and NO_COLOR or TERM=dumb turn the colours off.
set -u
remnant=$1
examples=$2
expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

on_terminal() {  # DIR ENV... : runs remnant in DIR on a terminal, report to $work/report
  local dir=$1; shift
  (cd "$dir" && env "$@" script -qec "'$remnant' > '$work/report'" "$work/terminal" >/dev/null)
}

setup=$'\e[0;93;42m\e[2J\e[H'
on_terminal "$examples" TERM=xterm
grep -qF "$setup" "$work/terminal" || fail "no colour set-up on the terminal"
cmp -s "$work/report" "$expected" || fail "the redirected report is not the plain report"
for variant in NO_COLOR=1 TERM=dumb; do
  on_terminal "$examples" TERM=xterm "$variant"
  grep -qF $'\e[' "$work/terminal" && fail "colour set-up despite $variant"
  cmp -s "$work/report" "$expected" || fail "report differs with $variant"
done

mkdir "$work/empty"
on_terminal "$work/empty" TERM=xterm
[ "$(tr -cd '\a' < "$work/terminal" | wc -c)" = 2 ] || fail "a failed open should ring the bell twice"
[ "$(cat "$work/report")" = "$(printf 'REMNANT CUTTING LIST\n\nFAILED TO OPEN DATA FILE: REMNANT.DAT')" ] ||
  fail "the fatal message is not on standard output alone"
exit $failed
