#!/usr/bin/env python3
"""Checks the layering of src/ against the link graph and the folder order.

Reads the manifest that configuring writes (build/<preset>/layering_manifest.json):
the folder order of src/CMakeLists.txt and, for each library, its folder, its
sources and its links. Then:

- every `#include "..."` under src/ is resolved to the library that owns the
  header, and must name a library in the including library's link closure;
- every link must run down the folder order: a library sits at the longest
  listed folder that holds it, and links only libraries at that place or
  above it.

Exits 1 and names each fault found; standard library only.
"""

import argparse
import json
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


class Layering:
    def __init__(self, manifest, src=None):
        self.src = Path(src or manifest["src"])
        self.generated = Path(manifest.get("generated", self.src / "__none__"))
        self.order = manifest["order"]
        self.libraries = {lib["name"]: lib for lib in manifest["libraries"]}
        self.owner_of_path = {}
        self.folders = {}  # folder -> its libraries in the order they were defined
        for lib in manifest["libraries"]:
            self.folders.setdefault(lib["folder"], []).append(lib["name"])
            for source in lib["sources"]:
                relative = self.relative(Path(source))
                if relative is not None:
                    self.owner_of_path.setdefault(relative, lib["name"])

    def relative(self, path):
        for root in (self.src, self.generated):
            try:
                return path.relative_to(root).as_posix()
            except ValueError:
                continue
        return None

    def place(self, folder):
        """Index of the longest listed folder holding `folder`; past the end if none."""
        best, best_length = len(self.order), -1
        for index, listed in enumerate(self.order):
            if (folder == listed or folder.startswith(listed + "/")) and len(listed) > best_length:
                best, best_length = index, len(listed)
        return best

    def place_name(self, index):
        return self.order[index] if index < len(self.order) else "(after every listed folder)"

    def owner(self, relative):
        """The library owning a file given by its path under src/ (or generated/)."""
        if relative in self.owner_of_path:
            return self.owner_of_path[relative]
        stem = relative.rsplit(".", 1)[0]
        for suffix in (".cpp", ".h"):
            if stem + suffix in self.owner_of_path:
                return self.owner_of_path[stem + suffix]
        # A header without a source of its own belongs to the first library of
        # the nearest folder above it that holds libraries.
        folder = relative.rsplit("/", 1)[0] if "/" in relative else ""
        while folder:
            if folder in self.folders:
                return self.folders[folder][0]
            folder = folder.rsplit("/", 1)[0] if "/" in folder else ""
        return self.folders[""][0] if "/" not in relative and "" in self.folders else None

    def links(self, name):
        lib = self.libraries[name]
        return [d for d in lib["deps"] + lib["private_deps"] if d in self.libraries]

    def closure(self, name):
        """The libraries whose headers `name` may include: itself, what it links,
        and everything those link publicly."""
        seen = {name}
        stack = [name]
        first = True
        while stack:
            current = stack.pop()
            lib = self.libraries[current]
            deps = lib["deps"] + (lib["private_deps"] if first else [])
            first = False
            for dep in deps:
                if dep in self.libraries and dep not in seen:
                    seen.add(dep)
                    stack.append(dep)
        return seen

    def resolve(self, includer, text):
        """The path under src/ or generated/ that an include names, or None."""
        for root in (self.src, self.generated):
            if (root / text).is_file():
                return text
        local = (self.src / includer).parent / text
        if local.is_file():
            return self.relative(local.resolve())
        if text in self.owner_of_path:  # generated, not yet written
            return text
        return None

    def faults(self):
        found = []
        for name in sorted(self.libraries):
            lib = self.libraries[name]
            here = self.place(lib["folder"])
            for dep in self.links(name):
                there = self.place(self.libraries[dep]["folder"])
                if there > here:
                    found.append(
                        f"link up the order: {name} ({self.place_name(here)}) links {dep} "
                        f"({self.place_name(there)}), which comes later in src/CMakeLists.txt")
        closures = {}
        for path in sorted(self.src.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            includer = path.relative_to(self.src).as_posix()
            own = self.owner(includer)
            if own is None:
                continue
            if own not in closures:
                closures[own] = self.closure(own)
            for text in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                target = self.resolve(includer, text)
                if target is None:
                    continue
                owner = self.owner(target)
                if owner is None or owner in closures[own]:
                    continue
                found.append(f"include outside the links: src/{includer} ({own}) includes \"{text}\" of "
                             f"{owner}, which {own} does not link")
        return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("manifest", help="layering_manifest.json written by configuring")
    parser.add_argument("--src", help="the source tree (default: the manifest's)")
    args = parser.parse_args(argv)
    manifest = json.loads(Path(args.manifest).read_text(encoding="utf-8"))
    found = Layering(manifest, args.src).faults()
    for fault in found:
        print(fault)
    if found:
        print(f"{len(found)} layering fault(s)")
        return 1
    print("layering: every include and link runs down the order of building")
    return 0


if __name__ == "__main__":
    sys.exit(main())
