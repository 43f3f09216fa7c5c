#!/usr/bin/env python3
"""Writes the compilation database clang-tidy reads: the dev build's commands for our own sources under
src/ and devservice/, without GCC's precompiled header (clang cannot read it, and each file must stand on
its own includes) and without -Werror (clang-tidy decides what fails)."""
import json
import pathlib
import shlex
import sys

root, source_db, target = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
own = tuple(str(root / part) + "/" for part in ("src", "devservice"))

entries = []
for entry in json.loads(source_db.read_text()):
    file = entry["file"]
    if not file.startswith(own):
        continue
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    skip_next = False
    for index, word in enumerate(words):
        if skip_next:
            skip_next = False
        elif word == "-include" and "cmake_pch" in words[index + 1]:
            skip_next = True
        elif word not in ("-Werror", "-Winvalid-pch"):
            kept.append(word)
    entries.append({"directory": entry["directory"], "file": file, "arguments": kept})

target.parent.mkdir(parents=True, exist_ok=True)
target.write_text(json.dumps(entries, indent=1))
print(f"{len(entries)} sources")
