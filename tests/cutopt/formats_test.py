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
    # A limit far above what these jobs take: runs end by proof, so every format shows the same plan.
    done = subprocess.run([cutopt, "--time-limit=120", f"--format={fmt}", *args], capture_output=True, text=True, cwd=examples)
    if done.returncode != 0:
        failures.append(f"{args} {fmt}: exit {done.returncode}: {done.stderr}")
    return done.stdout


def three(number):
    """A length of the text, printed with the decimals its job needs, as the JSON and CSV give it."""
    return f"{float(number):.3f}"


def expand(runs):
    """Runs of the text ("2 x leg 30.000 + 12.500") as one (name, length) entry per piece."""
    pieces = []
    for run in runs.split(" + "):
        m = re.match(r"(?:(\d+) x )?(?:(.*) )?([\d.]+)$", run)
        pieces += [(m.group(2) or "", three(m.group(3)))] * int(m.group(1) or 1)
    return tuple(pieces)


def text_stocks(text):
    """Each stock length of the text plan as (length, pieces, drop, kept), counted."""
    stocks = Counter()
    for line in text.splitlines():
        m = re.match(r"(\d+) x +([\d.]+)(?: \w+)?: (.*?)(?:, kerf [\d.]+)?(?:, trim [\d.]+)?, (drop|offcut kept) ([\d.]+)$",
                     line)
        if m:
            stocks[(three(m.group(2)), expand(m.group(3)), three(m.group(5)), m.group(4) == "offcut kept")] += int(m.group(1))
    return stocks


def check_lists(args, text, plan):
    """The purchase, the rack left whole and the yield agree with the stocks of the plan."""
    bought, cut, placed, counted = Counter(), 0.0, 0.0, 0
    for stock in plan["stocks"]:
        if stock["kind"] in ("bought", "standard"):
            bought[stock["length"]] += stock["count"]
        else:
            counted += stock["count"]
        cut += stock["length"] * stock["count"]
        placed += sum(r["length"] * r["count"] for r in stock["pieces"]) * stock["count"]
    purchase = Counter()
    for p in plan["purchase"]:
        purchase[p["length"]] += p["count"]
        if abs(p["cost"] - p["count"] * p["price"]) > 1e-6:
            failures.append(f"{args}: the cost of {p} does not add up")
    if purchase != bought:
        failures.append(f"{args}: purchase {dict(purchase)} differs from the lengths bought {dict(bought)}")
    if abs(plan["stock_length_cut"] - cut) > 1e-6 or abs(plan["piece_length_placed"] - placed) > 1e-6:
        failures.append(f"{args}: stock length cut or piece length placed differ from the stocks")
    if cut > 0 and abs(plan["yield"] - round(placed / cut, 4)) > 1.5e-4:
        failures.append(f"{args}: yield {plan['yield']} is not {placed / cut}")
    shown = re.search(r"^Yield: ([\d.]+)%", text, re.M)
    if not shown or (cut > 0 and abs(float(shown.group(1)) - 100 * placed / cut) > 0.006):
        failures.append(f"{args}: the text's yield differs")
    rack = re.match(r"[^:]*: (\d+) remnant\(s\)", text)
    if rack and counted + sum(u["count"] for u in plan["unused_stock"]) != int(rack.group(1)):
        failures.append(f"{args}: the remnants cut and left whole do not add up to the rack")


def check(args):
    check_outputs(args, run(args, "text"), run(args, "csv"), json.loads(run(args, "json")), run(args, "svg"))


def check_one_run(args, scratch):
    """Four output files of one run, each format from its extension, show one plan, even where the
    time limit ends the search."""
    names = [str(Path(scratch) / f"plan.{ext}") for ext in ("txt", "csv", "json", "svg")]
    outputs = [word for name in names for word in ("-o", name)]
    done = subprocess.run([cutopt, *outputs, *args], capture_output=True, text=True, cwd=examples)
    if done.returncode != 0 or done.stdout:
        failures.append(f"{args} -o: exit {done.returncode}, output {done.stdout!r}: {done.stderr}")
        return
    text, table, plan, svg = (Path(name).read_text() for name in names)
    check_outputs(args + ["(one run)"], text, table, json.loads(plan), svg)


def check_outputs(args, text, table, plan, svg):
    kerf, trim = float(plan["kerf"]), float(plan["trim"])
    from_json = Counter()
    for stock in plan["stocks"]:
        pieces = [(run["name"] or "", run["length"]) for run in stock["pieces"] for _ in range(run["count"])]
        # The last piece may end within a kerf of the trimmed end: the saw takes only what is left.
        used = sum(length for _, length in pieces) + stock["kerf"] + stock["drop"] + 2 * trim
        kerf_taken_ok = kerf * (len(pieces) - 1) - 1e-6 <= stock["kerf"] <= kerf * len(pieces) + 1e-6
        if abs(used - stock["length"]) > 1e-6 or not kerf_taken_ok:
            failures.append(f"{args}: stock {stock['stock']} does not add up")
        kept = plan["keep"] is not None and stock["drop"] > 0 and stock["drop"] >= plan["keep"] - 1e-9
        if kept != stock["kept"]:
            failures.append(f"{args}: stock {stock['stock']} kept is {stock['kept']}")
        key = (f"{stock['length']:.3f}", tuple((n, f"{p:.3f}") for n, p in pieces), f"{stock['drop']:.3f}", kept)
        from_json[key] += stock["count"]
    if from_json != text_stocks(text):
        failures.append(f"{args}: JSON stocks {from_json} differ from the text's {text_stocks(text)}")

    rows = list(csv.DictReader(io.StringIO(table)))
    by_stock = {}
    for row in rows:
        if row["kind"] == "unplaced":
            continue
        entry = by_stock.setdefault(row["stock"], (row["stock_length"], [], row["drop"], row["kept"] == "1"))
        entry[1].append((row["name"], row["length"]))
    from_csv = Counter((length, tuple(pieces), drop, kept) for length, pieces, drop, kept in by_stock.values())
    if from_csv != from_json:
        failures.append(f"{args}: CSV stocks {from_csv} differ from the JSON's {from_json}")
    unplaced = [(r["name"], float(r["length"])) for r in rows if r["kind"] == "unplaced"]
    if unplaced != [(run["name"] or "", run["length"]) for run in plan["unplaced"] for _ in range(run["count"])]:
        failures.append(f"{args}: unplaced pieces differ between CSV and JSON")
    for objective in plan["objectives"]:
        name = objective["name"][0].upper() + objective["name"][1:]
        shown = re.search(rf"^{re.escape(name)}: ([\d.]+),", text, re.M)  # with the decimals the job needs
        if not shown or abs(float(shown.group(1)) - objective["value"]) > 1e-9:
            failures.append(f"{args}: objective {name} {objective['value']} not in the text")
    check_lists(args, text, plan)
    for piece in plan["by_piece"]:
        if piece["cut"] + piece["unplaced"] != piece["count"] or piece["cut"] != sum(f["count"] for f in piece["from"]):
            failures.append(f"{args}: the summary of {piece['name']} {piece['length']} does not add up")
    kept_json = sum(s["drop"] * s["count"] for s in plan["stocks"] if s["kept"])
    if abs(kept_json - sum(o["length"] * o["count"] for o in plan["kept_offcuts"])) > 1e-6:
        failures.append(f"{args}: the kept offcuts differ from the stocks kept")
    xml.dom.minidom.parseString(svg)  # the diagram is well-formed XML


with tempfile.TemporaryDirectory() as scratch:
    long_job = Path(scratch) / "long.dat"
    long_job.write_text("12\n" + "".join(f"{1 + i % 5},{0.5 + (i * 0.377) % 6:.3f}\n" for i in range(40)) + "1,12\n")
    # Two kinds to buy: a job small enough that its proof never comes near the limit.
    medium_job = Path(scratch) / "medium.dat"
    medium_job.write_text("12\n" + "".join(f"{1 + i % 3},{0.5 + (i * 0.377) % 6:.3f}\n" for i in range(15)) + "1,12\n")
    for args in (["cuts.dat"], ["--kerf=0.125", "cuts.dat"], ["--remnants", "REMNANT.DAT"],
                 ["--remnants", "--buy=50", "REMNANT.DAT"], ["--remnants", "--buy=50", "--buy=120@80", "REMNANT.DAT"],
                 ["--kerf=0.0625", str(long_job)], ["--buy=7@5", "--buy=14@9", str(medium_job)],
                 ["--trim=0.05", "--keep=1", "--kerf=0.0625", str(long_job)], ["--remnants", "--trim=1", "--keep=5", "REMNANT.DAT"],
                 ["frame.csv"], ["--kerf=0.003", "--trim=0.010", "--keep=0.300", "frame.csv"]):
        check(args)
    for args in (["--time-limit=0.05", "--kerf=0.0625", str(long_job)], ["--remnants", "--buy=50", "--keep=5", "REMNANT.DAT"]):
        check_one_run(args, scratch)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
