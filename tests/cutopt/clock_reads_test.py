#!/usr/bin/env python3
"""The planner decides what to search by work, never by the clock, so that a job gets the same
plan however busy the machine: only the deadline reads the clock, and only the two libraries'
own limits ask it for the seconds left, as a cut where the machine is slower than the work
assumes. Nothing draws on a source of chance that differs from run to run either.

    python3 clock_reads_test.py CUTOPT_SOURCE_FOLDER
"""
import re
import sys
from pathlib import Path

CLOCK = re.compile(r"steady_clock|system_clock|high_resolution_clock|\btime\(|\bclock\(|random_device|\brand\(")
SECONDS_LEFT = re.compile(r"seconds_left\(")
READS_CLOCK = {"solve/problem/deadline.h"}
ASKS_SECONDS = {"solve/problem/deadline.h", "solve/model/linear_program.cpp", "solve/model/pattern_program.cpp"}


def faults(source):
    found = []
    for folder in ("solve", "plan"):
        for path in sorted((source / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = path.relative_to(source).as_posix()
            for number, line in enumerate(path.read_text().splitlines(), 1):
                code = line.split("//")[0]
                if CLOCK.search(code) and name not in READS_CLOCK:
                    found.append(f"{name}:{number}: reads the clock or chance: {line.strip()}")
                if SECONDS_LEFT.search(code) and name not in ASKS_SECONDS:
                    found.append(f"{name}:{number}: decides by the seconds left: {line.strip()}")
    return found


def main():
    found = faults(Path(sys.argv[1]))
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
