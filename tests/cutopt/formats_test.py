#!/usr/bin/env python3
"""cutopt's CSV and JSON parse, and their figures agree with the text plan and with each other."""
import csv
import io
import json
import re
import subprocess
import sys
import tempfile
import xml.dom.minidom
from collections import Counter
from pathlib import Path

cutopt, examples = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]).resolve()
failures = []


def run(args, fmt):
    done = subprocess.run([cutopt, f"--format={fmt}", *args], capture_output=True, text=True, cwd=examples)
    if done.returncode != 0:
        failures.append(f"{args} {fmt}: exit {done.returncode}: {done.stderr}")
    return done.stdout


def expand(runs):
    """Runs of the text ("2 x 30.000 + 12.500") as one entry per piece."""
    pieces = []
    for run in runs.split(" + "):
        count, _, length = run.rpartition(" x ")
        pieces += [length] * int(count or 1)
    return tuple(pieces)


def text_stocks(text):
    """Each stock length of the text plan as (length, pieces, drop), counted."""
    stocks = Counter()
    for line in text.splitlines():
        m = re.match(r"(\d+) x +([\d.]+)(?: \w+)?: (.*?)(?:, kerf [\d.]+)?, drop ([\d.]+)$", line)
        if m:
            stocks[(m.group(2), expand(m.group(3)), m.group(4))] += int(m.group(1))
    return stocks


def check(args):
    text, table, plan = run(args, "text"), run(args, "csv"), json.loads(run(args, "json"))
    kerf = float(plan["kerf"])
    from_json = Counter()
    for stock in plan["stocks"]:
        pieces = [run["length"] for run in stock["pieces"] for _ in range(run["count"])]
        used = sum(pieces) + kerf * len(pieces) + stock["drop"]
        if abs(used - stock["length"]) > 1e-6 or abs(stock["kerf"] - kerf * len(pieces)) > 1e-6:
            failures.append(f"{args}: stock {stock['stock']} does not add up")
        from_json[(f"{stock['length']:.3f}", tuple(f"{p:.3f}" for p in pieces), f"{stock['drop']:.3f}")] += stock["count"]
    if from_json != text_stocks(text):
        failures.append(f"{args}: JSON stocks {from_json} differ from the text's {text_stocks(text)}")

    rows = list(csv.DictReader(io.StringIO(table)))
    by_stock = {}
    for row in rows:
        if row["kind"] == "unplaced":
            continue
        by_stock.setdefault(row["stock"], (row["stock_length"], [], row["drop"]))[1].append(row["length"])
    from_csv = Counter((length, tuple(pieces), drop) for length, pieces, drop in by_stock.values())
    if from_csv != from_json:
        failures.append(f"{args}: CSV stocks {from_csv} differ from the JSON's {from_json}")
    unplaced = [float(r["length"]) for r in rows if r["kind"] == "unplaced"]
    if unplaced != [run["length"] for run in plan["unplaced"] for _ in range(run["count"])]:
        failures.append(f"{args}: unplaced pieces differ between CSV and JSON")
    for objective in plan["objectives"]:
        name = objective["name"][0].upper() + objective["name"][1:]
        value = objective["value"]
        shown = f"{value:.3f}" if isinstance(value, float) else str(value)
        if f"{name}: {shown}," not in text:
            failures.append(f"{args}: objective {name} {shown} not in the text")
    xml.dom.minidom.parseString(run(args, "svg"))  # the diagram is well-formed XML


with tempfile.TemporaryDirectory() as scratch:
    long_job = Path(scratch) / "long.dat"
    long_job.write_text("12\n" + "".join(f"{1 + i % 5},{0.5 + (i * 0.377) % 6:.3f}\n" for i in range(40)) + "1,12\n")
    for args in (["cuts.dat"], ["--kerf=0.125", "cuts.dat"], ["--remnants", "REMNANT.DAT"],
                 ["--remnants", "--buy=50", "REMNANT.DAT"], ["--remnants", "--buy=50", "--buy=120@80", "REMNANT.DAT"],
                 ["--kerf=0.0625", str(long_job)], ["--buy=7@5", "--buy=14@9", str(long_job)]):
        check(args)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
