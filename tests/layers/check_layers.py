#!/usr/bin/env python3
"""Checks that every folder under src/ includes only folders below it.

The stack, from the bottom: each line may include the lines above it and
nothing else. Folders on one line are side by side and do not include each
other. The executable's own folder, src/program, is the top: it includes
everyone.

Usage: check_layers.py <source folder>   (the folder that holds src/)
Prints each include that breaks the stack and exits 1; exits 0 when none does.
"""
import os
import re
import sys

STACK = [
    ["dbase"],
    ["widgets", "report"],
    ["core"],
    ["shell"],
    ["data"],
    ["records"],
    ["search"],
    ["reports"],
    ["cards"],
    ["app"],
    ["program"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/', re.MULTILINE)


def level_of(folder):
    for level, folders in enumerate(STACK):
        if folder in folders:
            return level
    return None


def source_folders(src):
    for name in sorted(os.listdir(src)):
        path = os.path.join(src, name)
        if not os.path.isdir(path):
            continue
        files = [os.path.join(dp, n) for dp, _, names in os.walk(path) for n in names
                 if n.endswith((".h", ".cpp"))]
        if files:
            yield name, sorted(files)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = os.path.join(argv[1], "src")
    folders = dict(source_folders(src))
    broken = []
    for folder, files in folders.items():
        mine = level_of(folder)
        if mine is None:
            broken.append(f"src/{folder}: a folder the stack does not name; give it its place")
            continue
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                other = match.group(1)
                if other == folder or other not in folders:
                    continue  # its own files, or a library outside src/ (Qt, art, gtest)
                theirs = level_of(other)
                if theirs is None or theirs >= mine:
                    line = text.count("\n", 0, match.start()) + 1
                    broken.append(f"{os.path.relpath(path, argv[1])}:{line}: "
                                  f"{folder} includes {other}, which is not below it")
    for line in broken:
        print(line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
