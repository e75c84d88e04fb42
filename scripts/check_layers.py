#!/usr/bin/env python3
"""Keeps the includes of src/ pointing downward.

The layer order is the order of add_subdirectory() in src/CMakeLists.txt; the
layers a folder may use are the kz_* libraries its kz_layer(... DEPS ...)
names, and what those use in turn. Every #include "folder/..." of a source
file must name its own folder or one of those. A test folder under tests/ may
include what its layer may, plus tests/common. Prints each offending line as
file:line and exits 1; exits 0 when all is well.

    python3 scripts/check_layers.py [repository root]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
src = root / "src"

order = re.findall(r"^\s*add_subdirectory\((\w+)\)", (src / "CMakeLists.txt").read_text(), re.M)
hibak = []

deps = {}
for folder in order:
    text = (src / folder / "CMakeLists.txt").read_text()
    m = re.search(r"kz_layer\(\s*kz_(\w+)(.*?)\)", text, re.S)
    if not m or m.group(1) != folder:
        hibak.append(f"src/{folder}/CMakeLists.txt: the library of folder '{folder}' must be kz_{folder}")
        continue
    deps[folder] = re.findall(r"\bkz_(\w+)", m.group(2))
    for d in deps[folder]:
        if d not in order:
            hibak.append(f"src/{folder}/CMakeLists.txt: kz_{d} is no layer")
        elif order.index(d) >= order.index(folder):
            hibak.append(f"src/{folder}/CMakeLists.txt: links kz_{d}, which is not below it")


def reach(folder, seen=None):
    seen = set() if seen is None else seen
    for d in deps.get(folder, []):
        if d not in seen and d in order and order.index(d) < order.index(folder):
            seen.add(d)
            reach(d, seen)
    return seen


include = re.compile(r'^\s*#\s*include\s*"(\w+)/')


def check(path, folder, extra=()):
    allowed = reach(folder) | {folder} | set(extra)
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = include.match(line)
        if m and m.group(1) not in allowed:
            target = m.group(1)
            why = "a layer above it" if target in order and order.index(target) > order.index(folder) else \
                  "a layer it does not use" if target in order else "no layer"
            hibak.append(f"{path.relative_to(root)}:{n}: includes {target}/, {why} ({folder} may use: "
                         f"{', '.join(sorted(allowed - set(extra) - {folder})) or 'nothing'})")


for folder in deps:
    for f in sorted((src / folder).glob("*")):
        if f.suffix in (".h", ".cpp"):
            check(f, folder)

tests = root / "tests"
# The web catalogue's tests change the shop through the counter's commands
# (renting, holds) to see its pages follow; the catalogue itself may not.
test_extra = {"web": ("rental",)}
for folder in deps:
    for f in sorted((tests / folder).glob("*.cpp")) if (tests / folder).is_dir() else []:
        check(f, folder, extra=("common",) + test_extra.get(folder, ()))

for h in hibak:
    print(h)
if hibak:
    print(f"{len(hibak)} include(s) against the layer order", file=sys.stderr)
    sys.exit(1)
print(f"layers: {' <- '.join(order)}: includes point downward")
