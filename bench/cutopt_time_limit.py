#!/usr/bin/env python3
"""cutopt's wall-clock time against what the README promises for it: the time limit plus half a
second, plus 2.5 microseconds a line of the data file for reading it, making a first plan and
writing the plan. Runs generated jobs of the sizes and shapes that test the promise (every
length different, up to a million of them, with and without lengths to buy and offcuts kept;
workshop racks with lengths at tenths of a millimetre, kerf, trim and kept offcuts) at short and
long limits, and prints each run's time, the promise and whether it was kept.

    python3 bench/cutopt_time_limit.py CUTOPT [CUTOPT ...]

With several binaries, each job runs on each in turn.
"""
import random
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def distinct_job(path, lines, seed):
    r = random.Random(seed)
    lengths = set()
    while len(lengths) < lines:
        lengths.add(r.randint(1, 3999999))
    path.write_text("4000\n" + "".join(f"1,{v / 1000:.3f}\n" for v in sorted(lengths)))


def rack_job(path, seed):
    r = random.Random(seed)
    rows = ["kind,name,count,length,price"]
    rows += [f"piece,p{i},{r.randint(1, 6)},{r.uniform(150, 2800):.1f}," for i in range(50)]
    rows += [f"stock,,1,{r.uniform(600, 4000):.1f}," for _ in range(40)]
    rows += [f"stock,,unlimited,6000,{r.randint(40, 70)}", f"stock,,unlimited,{r.choice([3000, 4000, 5000])},{r.randint(25, 50)}"]
    path.write_text("\n".join(rows) + "\n")


def jobs(folder):
    """(name, data file, its lines, options) of each job."""
    out = []
    for lines in (100_000, 300_000, 1_000_000):
        path = Path(folder) / f"distinct{lines}.dat"
        distinct_job(path, lines, lines)
        for options in ([], ["--buy=5000@4900", "--keep=1"]):
            out.append((f"{lines} distinct lengths {' '.join(options)}".strip(), path, lines + 1, options))
    for seed in range(3):
        path = Path(folder) / f"rack{seed}.csv"
        rack_job(path, 200 + seed)
        out.append((f"rack of 40, 50 piece types, two lengths to buy #{seed}", path, 93,
                    ["--kerf=3.175", "--trim=5", "--keep=600"]))
    return out


def main():
    binaries = sys.argv[1:]
    if not binaries:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        print("| job | limit s | binary | s | promised s | kept |\n|---|---|---|---|---|---|")
        for name, path, lines, options in jobs(folder):
            for limit in (0.1, 2.0, 10.0):
                if lines > 1000 and limit == 10.0:
                    continue  # the large jobs end well before it
                promised = limit + 0.5 + 2.5e-6 * lines
                for binary in binaries:
                    start = time.monotonic()
                    subprocess.run([binary, f"--time-limit={limit}", *options, "-o", str(Path(folder) / "plan.txt"), str(path)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
                    seconds = time.monotonic() - start
                    print(f"| {name} | {limit} | {binary} | {seconds:.2f} | {promised:.2f} | {'yes' if seconds <= promised else 'NO'} |",
                          flush=True)


if __name__ == "__main__":
    main()
