#!/usr/bin/env python3
"""Workshop jobs as a joiner's shop brings them, run on one or more cutopt binaries in turn: a
rack of 3 to 8 offcuts, lengths of 6.000 at 12.50 and 3.000 at 7.00 to buy, 6 to 12 piece types
at whole millimetres, kerf 0.003, trim 0.005 and offcuts of 0.300 or more kept. Prints per job
and binary the time, how many of the five objectives are proven, and the kept offcut length with
its bound; then per binary how many jobs prove every objective and the worst time.

With --repeat=N, a rack of 40 offcuts with 50 piece types (kerf 3.175, trim 5, keep 600, 6000 at
45.00 and 12000 at 86.00 to buy) is instead planned N times a binary at each limit, and the
distinct plans printed are counted: a search decided by work gives one.

    python3 bench/cutopt_workshop.py CUTOPT [CUTOPT ...] [--jobs=20] [--seed=1]
    python3 bench/cutopt_workshop.py CUTOPT [CUTOPT ...] --repeat=10 [--limits=2,10]
"""
import hashlib
import random
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def workshop_job(path, seed):
    r = random.Random(seed)
    rows = ["kind,name,count,length,price"]
    rows += [f"piece,p{i},{r.randint(1, 6)},{r.randint(300, 2500) / 1000:.3f}," for i in range(r.randint(6, 12))]
    rows += [f"stock,,1,{r.randint(500, 3000) / 1000:.3f}," for _ in range(r.randint(3, 8))]
    rows += ["stock,,unlimited,6.000,12.50", "stock,,unlimited,3.000,7.00"]
    path.write_text("\n".join(rows) + "\n")


def big_rack(path, seed):
    r = random.Random(seed)
    rows = ["kind,name,count,length,price"]
    rows += [f"piece,P{i},{r.randint(1, 6)},{r.randint(300, 3500)}," for i in range(50)]
    rows += [f"stock,,1,{r.randint(600, 5000)}," for _ in range(40)]
    path.write_text("\n".join(rows) + "\n")


def run(binary, arguments):
    start = time.monotonic()
    out = subprocess.run([binary, *arguments], capture_output=True, text=True, check=False).stdout
    return time.monotonic() - start, out


def objectives(out):
    return re.findall(r"^([A-Z][a-z ]+): ([\d.]+), (?:upper|lower) bound ([\d.]+): (.*)$", out, re.M)


def workshop(binaries, count, seed, folder):
    print("| job | binary | s | proven | kept offcut length (bound) |\n|---|---|---|---|---|")
    summary = {b: [0, 0.0] for b in binaries}
    for j in range(count):
        path = Path(folder) / f"workshop{j}.csv"
        workshop_job(path, seed * 1000 + j)
        for binary in binaries:
            seconds, out = run(binary, ["--kerf=0.003", "--trim=0.005", "--keep=0.300", str(path)])
            found = objectives(out)
            proven = sum(1 for o in found if o[3].startswith("proven"))
            kept = next((f"{o[1]} ({o[2]})" for o in found if o[0] == "Kept offcut length"), "?")
            print(f"| {j} | {binary} | {seconds:.2f} | {proven} of {len(found)} | {kept} |", flush=True)
            summary[binary][0] += proven == len(found) == 5
            summary[binary][1] = max(summary[binary][1], seconds)
    for binary, (all_proven, worst) in summary.items():
        print(f"{binary}: every objective proven in {all_proven} of {count}, worst {worst:.2f} s")


def repeat(binaries, times, limits, folder):
    path = Path(folder) / "rack40.csv"
    big_rack(path, 0)
    options = ["--kerf=3.175", "--trim=5", "--keep=600", "--buy=6000@45", "--buy=12000@86"]
    for limit in limits:
        for binary in binaries:
            plans, seconds = set(), []
            for _ in range(times):
                took, out = run(binary, [*options, f"--time-limit={limit}", str(path)])
                plans.add(hashlib.sha256(out.encode()).hexdigest())
                seconds.append(took)
            print(f"limit {limit} s, {binary}: {len(plans)} distinct plan(s) in {times} runs, "
                  f"{min(seconds):.2f}-{max(seconds):.2f} s", flush=True)


def main():
    options = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--"))
    binaries = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not binaries:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        if "repeat" in options:
            limits = [float(x) for x in options.get("limits", "2,10").split(",")]
            repeat(binaries, int(options["repeat"]), limits, folder)
        else:
            workshop(binaries, int(options.get("jobs", 20)), int(options.get("seed", 1)), folder)


if __name__ == "__main__":
    main()
