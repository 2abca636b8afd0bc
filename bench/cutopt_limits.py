#!/usr/bin/env python3
"""One cutopt binary at two time limits on the same generated jobs: workshop jobs (50 and 200
pieces of 0.3 to 2.5 from lengths of 6, with 0 to 3 more lengths to buy, kerf 0 and 0.003) and
racks of 30 offcuts with lengths of 100 to buy (one and three decimals). A user who raises the
limit to be safe should get the same plan and proof as fast: per job, the time at each limit, the
objectives, and whether the longer limit kept within 1.2 times the shorter's time plus 0.2 s.

    python3 bench/cutopt_limits.py CUTOPT [SHORT LONG]
"""
import json
import random
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BUYS = [[], ["--buy=7.5@7"], ["--buy=4@3.5", "--buy=7.5@7"], ["--buy=3@2.8", "--buy=5@4.5", "--buy=7.5@7"]]


def jobs(folder):
    out = []
    for pieces in (50, 200):
        for kerf in ("0", "0.003"):
            for more, buys in enumerate(BUYS):
                r = random.Random(pieces * 10 + more)
                path = Path(folder) / f"workshop{pieces}_{more}_{kerf}.dat"
                path.write_text("6\n" + "".join(f"1,{r.uniform(0.3, 2.5):.3f}\n" for _ in range(pieces)))
                out.append((f"workshop, {pieces} pieces, {more + 1} length(s), kerf {kerf}", [f"--kerf={kerf}", *buys, str(path)]))
    for decimals in (1, 3):
        for seed in range(3):
            r = random.Random(seed)
            lines = ["0.125"] + [f"1,{r.uniform(20, 120):.{decimals}f}" for _ in range(30)] + ["0"]
            lines += [f"{r.randint(1, 6)},{r.uniform(5, 60):.{decimals}f}" for _ in range(40)]
            path = Path(folder) / f"rack{decimals}_{seed}.dat"
            path.write_text("\n".join(lines) + "\n")
            out.append((f"rack of 30 at {decimals} decimal(s) #{seed}, --buy=100", ["--remnants", "--buy=100", str(path)]))
    return out


def run(binary, arguments, limit):
    start = time.monotonic()
    done = subprocess.run([binary, f"--time-limit={limit}", "--format=json", *arguments], capture_output=True, text=True)
    seconds = time.monotonic() - start
    if done.returncode != 0:
        return seconds, f"exit {done.returncode}"
    plan = json.loads(done.stdout)
    return seconds, "; ".join(f"{o['name']} {o['value']}" + ("" if o["proven_optimal"] else f" (bound {o['bound']})")
                              for o in plan["objectives"])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    short, long = (sys.argv[2], sys.argv[3]) if len(sys.argv) > 3 else ("10", "60")
    kept = 0
    with tempfile.TemporaryDirectory() as folder:
        all_jobs = jobs(folder)
        print(f"| job | s at {short} | s at {long} | same | objectives at {long} |\n|---|---|---|---|---|")
        for name, arguments in all_jobs:
            t_short, shown_short = run(binary, arguments, short)
            t_long, shown_long = run(binary, arguments, long)
            fast = t_long <= 1.2 * t_short + 0.2
            kept += 1 if fast and shown_short == shown_long else 0
            print(f"| {name} | {t_short:.2f} | {t_long:.2f} | {'yes' if shown_short == shown_long else 'no'} | {shown_long} |",
                  flush=True)
        print(f"\n{kept} of {len(all_jobs)} jobs as fast (within 1.2 x + 0.2 s) and alike at {long} s as at {short} s")


main()
