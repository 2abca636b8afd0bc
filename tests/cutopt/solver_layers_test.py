#!/usr/bin/env python3
"""The solver's folders each include only themselves and those before them, and nothing outside
the solver: a method finds what it builds on in an earlier folder, never in a later one.

    python3 solver_layers_test.py CUTOPT_SOURCE_FOLDER
"""
import re
import sys
from pathlib import Path

LAYERS = ["problem", "pricing", "bounds", "model", "start", "search", "."]
INCLUDE = re.compile(r'^\s*#include\s+"([^"]+)"', re.M)


def layer(path, solve):
    folder = path.parent.relative_to(solve).as_posix()
    return LAYERS.index(folder) if folder in LAYERS else None


def faults(solve):
    found = []
    for source in sorted(solve.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        own = layer(source, solve)
        if own is None:
            found.append(f"{source}: a folder the solver does not have")
            continue
        for name in INCLUDE.findall(source.read_text()):
            target = (source.parent / name).resolve()
            if not target.is_relative_to(solve.resolve()):
                found.append(f"{source}: includes {name}, outside the solver")
                continue
            theirs = layer(target, solve.resolve())
            if theirs is None or theirs > own:
                found.append(f"{source}: includes {name}, from a later folder")
    return found


def main():
    solve = Path(sys.argv[1]) / "solve"
    found = faults(solve)
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
