#!/usr/bin/env python3
"""cutopt's shop sheet as a browser prints it: headless Chromium prints the HTML to PDF and
pdftotext reads the pages back. Every piece name and the purchase are on the pages, the sheet
loads nothing from elsewhere, and a job of 150 patterns prints on several pages with no pattern
split across two."""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

cutopt, examples = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]).resolve()
failures = []
for tool in ("chromium", "pdftotext"):
    if shutil.which(tool) is None:
        sys.exit(f"{tool} is missing: install it with 'apt-get install -y chromium poppler-utils' (scripts/run-tests.sh does)")


def sheet(args, scratch, name):
    html = Path(scratch) / f"{name}.html"
    done = subprocess.run([cutopt, "-o", str(html), *args], capture_output=True, text=True, cwd=examples)
    if done.returncode != 0:
        sys.exit(f"{args}: exit {done.returncode}: {done.stderr}")
    return html


def printed_pages(html, scratch):
    """The pages Chromium prints, as pdftotext reads them."""
    pdf = Path(scratch) / (html.stem + ".pdf")
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    f"--user-data-dir={Path(scratch) / 'profile'}", "--no-pdf-header-footer", f"--print-to-pdf={pdf}",
                    html.as_uri()], capture_output=True, timeout=120, check=True)
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    return [re.sub(r"\s+", " ", page) for page in text.split("\f") if page.strip()]


def loads_nothing(html):
    text = html.read_text()
    for needle in ("<script", "<link", "src=", "url(", "@import", "http://", "https://"):
        if needle in text:
            failures.append(f"{html.name} holds {needle!r}: the sheet must load nothing from elsewhere")


with tempfile.TemporaryDirectory() as scratch:
    frame = sheet(["--kerf=0.003", "--trim=0.005", "--keep=0.300", "frame.csv"], scratch, "frame")
    loads_nothing(frame)
    pages = printed_pages(frame, scratch)
    printed = " ".join(pages)
    for name in ("leg", "long rail", "short rail", "brace", "shelf slat"):
        if name not in printed:
            failures.append(f"frame.csv: the piece {name} is not on the printed sheet")
    for purchase in ("2 x 6.000 at 12.500 = 25.000", "1 x 3.000 at 7.000 = 7.000"):
        if purchase not in printed:
            failures.append(f"frame.csv: the purchase {purchase!r} is not on the printed sheet")

    # 150 remnants, each exactly as long as one piece: every remnant is a pattern of its own.
    job = Path(scratch) / "patterns.csv"
    lengths = [f"{1 + i / 1000:.3f}" for i in range(150)]
    job.write_text("kind,name,count,length\n" + "".join(f"piece,part {i + 1},1,{l}\n" for i, l in enumerate(lengths)) +
                   "".join(f"stock,,1,{l}\n" for l in lengths))
    many = sheet([str(job)], scratch, "patterns")
    loads_nothing(many)
    pages = printed_pages(many, scratch)
    if len(pages) < 2:
        failures.append(f"150 patterns printed on {len(pages)} page(s)")
    for number in range(1, 151):
        heads = [p for p, page in enumerate(pages) if f"Pattern {number} of 150:" in page]
        tails = [p for p, page in enumerate(pages) if f"(pattern {number})" in page]
        if len(heads) != 1 or heads != tails:
            failures.append(f"pattern {number} is split or missing: its head on pages {heads}, its marks on {tails}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
