"""Reads ctest's JUnit results: prints each failed test's last lines, and fails when any test
skipped but for the skips that the allowed-skips file allows on the target.

Usage: check_ctest_results.py TARGET RESULTS ALLOWED_SKIPS
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

target, results, allowed_file = sys.argv[1:]
cases = ElementTree.parse(results).getroot().iter("testcase")
skipped = re.compile(r"^SKIP   : |\[  SKIPPED \] |^YOU HAVE \d+ DISABLED TESTS?$")
skips = set()
for case in cases:
    name, status = case.get("name"), case.get("status")
    lines = (case.findtext("system-out") or "").splitlines()
    # Each failed test's last lines again, marked for the summary at the end of a CI run, where
    # they would otherwise lie deep in a long log.
    if status == "fail":
        print(f"=== FAILED ({target}): {name}, its last lines:")
        for line in lines[-40:]:
            print(f"=== | {line}")
    # Each skip as "test: what it said": a test ctest did not run or that is disabled, and each
    # QtTest or GoogleTest case within one that ran that skipped or is disabled.
    if status in ("notrun", "disabled"):
        skips.add(f"{name}: {'not run' if status == 'notrun' else 'disabled'}")
    for line in lines:
        line = line.strip()
        if skipped.search(line):
            skips.add(f"{name}: {line}")

allowed = []
with open(allowed_file, encoding="utf-8") as rules:
    for rule in rules:
        if not rule.startswith("#") and rule.strip():
            target_of, pattern = rule.rstrip("\n").split("\t")[:2]
            if target_of == target:
                allowed.append(re.compile(pattern))
failed = False
for skip in sorted(skips):
    if any(pattern.search(skip) for pattern in allowed):
        print(f"allowed skip: {skip}")
    else:
        print(f"FAIL: skipped: {skip}")
        failed = True
sys.exit(1 if failed else 0)
