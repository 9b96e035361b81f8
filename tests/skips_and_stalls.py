#!/usr/bin/env python3
"""A CTest run's skips and stalls, held against the list of those allowed.

A skipped case ends with status 0 (GoogleTest's GTEST_SKIP, Qt Test's QSKIP),
and a program that stalled and passed when CTest started it again passes:
each is a pass unless something counts it. This reads every test's whole
output from CTest's JUnit file and names

  - each case a program reports skipped: GoogleTest's "[  SKIPPED ] Suite.Name"
    (natively CTest runs each case as a test of its own and marks it skipped;
    a program built for Windows runs as one test, its cases only in its
    output) and Qt Test's "SKIP   : Class::function(tag)";
  - each test that CTest marks skipped without naming a case;
  - with --ctest-log, each test that stalled past its time ("***Timeout") and
    then passed when started again;

and fails (status 1) unless each is on the list with its reason. A test that
stalled twice has failed in CTest already.

  skips_and_stalls.py --list tests/skips-linux.txt --junit RESULTS.xml...
                      [--ctest-log CTEST_OUTPUT]

The list, one entry a line ("#" starts a comment):

  skip   TEST  CASE  REASON...
  stall  TEST  -     REASON...

TEST is CTest's name of the test and CASE the case as its program names it
("-" for the whole test); both may hold shell wildcards (*, ?, [...]).
"""

import argparse
import fnmatch
import re
import sys
import xml.etree.ElementTree as ET

GTEST_SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+\.\S+?)(?: \(\d+ ms\))?$")
# The function, then its data tag in parentheses, which may hold spaces.
QTEST_SKIP = re.compile(r"^SKIP   : (\S+::\S+?\(.*?\)) ")
CTEST_STALL = re.compile(r"Test +#\d+: (\S+) \.+\*\*\*Timeout")


def read_list(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split(None, 3)
            if len(fields) < 4 or fields[0] not in ("skip", "stall"):
                sys.exit(f"{path}:{number}: not 'skip|stall TEST CASE REASON': {line}")
            entries.append((fields[0], fields[1], fields[2], fields[3], f"{path}:{number}"))
    return entries


def reported_skips(junit_paths):
    """(test, case) for each skip the run reports; its tests' statuses."""
    skips, statuses = set(), {}
    for path in junit_paths:
        for case in ET.parse(path).getroot().iter("testcase"):
            test = case.get("name")
            statuses[test] = case.get("status")
            output = case.findtext("system-out") or ""
            named = set()
            for line in output.splitlines():
                line = line.rstrip("\r")
                match = GTEST_SKIPPED.match(line) or QTEST_SKIP.match(line)
                if match:
                    named.add(match.group(1))
            skips |= {(test, name) for name in named}
            if case.find("skipped") is not None and not named:
                skips.add((test, "-"))
    return skips, statuses


def passed_after_stalling(log_path, statuses):
    with open(log_path, encoding="utf-8", errors="replace") as f:
        stalled = {m.group(1) for m in CTEST_STALL.finditer(f.read())}
    return {test for test in stalled if statuses.get(test) == "run"}


def allowed(entries, kind, test, case):
    for entry_kind, entry_test, entry_case, reason, where in entries:
        if (entry_kind == kind and fnmatch.fnmatchcase(test, entry_test)
                and fnmatch.fnmatchcase(case, entry_case)):
            return reason, where
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--list", required=True)
    parser.add_argument("--junit", required=True, nargs="+")
    parser.add_argument("--ctest-log")
    args = parser.parse_args()

    entries = read_list(args.list)
    skips, statuses = reported_skips(args.junit)
    if not statuses:
        sys.exit(f"FAIL: no test results in {' '.join(args.junit)}")
    found = [("skip", test, case) for test, case in sorted(skips)]
    if args.ctest_log:
        found += [("stall", test, "-") for test in sorted(passed_after_stalling(args.ctest_log, statuses))]

    unlisted = 0
    for kind, test, case in found:
        what = f"{test}: {case}" if case != "-" else test
        verdict = "skipped" if kind == "skip" else "stalled past its time and passed when started again"
        hit = allowed(entries, kind, test, case)
        if hit:
            print(f"allowed: {what} {verdict} ({hit[1]}: {hit[0]})")
        else:
            print(f"FAIL: {what} {verdict}, and {args.list} does not allow it with a reason")
            unlisted += 1
    print(f"{len(statuses)} tests, {len(found) - unlisted} allowed skips or stalls, {unlisted} not allowed")
    return 1 if unlisted else 0


if __name__ == "__main__":
    sys.exit(main())
