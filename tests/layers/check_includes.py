#!/usr/bin/env python3
"""Refuses an include that climbs a layer.

The layers, lowest first: src/platform; the game's subsystems (core; then board, campaign,
upgrades and missions; then chests, battle and services); src/scenes; the front ends
(app/). The time server's program (server/) sees the platform only. A file may include its
own folder, anything of a lower layer, and a subsystem of its own tier, as long as the
folders' includes form no cycle. Tests and benches may include anything.

    check_includes.py [ROOT]      checks the tree at ROOT (default: this repository)
    check_includes.py --self-test checks that a climbing include in a small tree is refused
"""
import os
import re
import sys
import tempfile

GAME_TIERS = [["core"], ["board", "campaign", "upgrades", "missions"], ["chests", "battle", "services"]]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rank_of_src_folder(folder):
    """The layer of a folder of src/: (layer, tier) pairs compare in order."""
    if folder == "platform":
        return (0, 0)
    for tier, folders in enumerate(GAME_TIERS):
        if folder in folders:
            return (1, tier)
    if folder == "scenes":
        return (2, 0)
    return None


def unit_of(root, path):
    """The folder a file belongs to ("platform", "core", ..., "app", "server"), or None."""
    rel = os.path.relpath(path, root).split(os.sep)
    if rel[0] == "src" and len(rel) > 2:
        return rel[1]
    if rel[0] in ("app", "server"):
        return rel[0]
    return None


def rank_of(unit):
    if unit == "app":
        return (3, 0)
    if unit == "server":
        return (0, 0)
    return rank_of_src_folder(unit)


def included_unit(root, including_file, name):
    """The folder an include names: src/<folder>/... by its first part, or the front ends'."""
    first = name.split("/")[0]
    if rank_of_src_folder(first) is not None and os.path.exists(os.path.join(root, "src", name)):
        return first
    here = os.path.join(os.path.dirname(including_file), name)
    if os.path.exists(here):
        return unit_of(root, os.path.normpath(here))
    if os.path.exists(os.path.join(root, "app", name)):
        return "app"
    return None


def problems_in(root):
    problems = []
    edges = {}
    for top in ("src", "app", "server"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp", ".in")):
                    continue
                path = os.path.join(folder, file)
                unit = unit_of(root, path)
                if unit is None or rank_of(unit) is None:
                    continue
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for line_no, name in ((text.count("\n", 0, m.start()) + 1, m.group(1)) for m in INCLUDE.finditer(text)):
                    target = included_unit(root, path, name)
                    if target is None or target == unit:
                        continue
                    where = "%s:%d" % (os.path.relpath(path, root), line_no)
                    if rank_of(target) > rank_of(unit) or (unit == "server" and target != "platform"):
                        problems.append('%s: "%s" climbs from %s to %s' % (where, name, unit, target))
                    elif rank_of(target) == rank_of(unit):
                        edges.setdefault(unit, {}).setdefault(target, where)
    problems += cycles_in(edges)
    return problems


def cycles_in(edges):
    """Subsystems of one tier that include each other, directly or through others."""
    found = []
    for start in sorted(edges):
        stack = [(start, [start])]
        while stack:
            unit, path = stack.pop()
            for target in sorted(edges.get(unit, {})):
                if target == start:
                    found.append("the folders %s include each other (first at %s)" % (" -> ".join(path + [start]), edges[path[-1]][start]))
                elif target not in path and target > start:
                    stack.append((target, path + [target]))
    return found


def self_test():
    """A climbing include, an include of a higher tier and a cycle of one tier are all refused."""
    cases = {
        "src/platform/services/Prize.cpp": '#include "core/SaveKeys.h"\n',
        "src/core/SaveKeys.h": '#include "board/Slot.h"\n',
        "src/board/Slot.h": '#include "missions/Counter.h"\n',
        "src/missions/Counter.h": '#include "board/Slot.h"\n',
        "src/scenes/Main.cpp": '#include "board/Slot.h"\n#include "platform/engine/Scene.h"\n',
        "src/platform/engine/Scene.h": "",
        "app/Game.cpp": '#include "scenes/Main.h"\n',
        "src/scenes/Main.h": "",
    }
    with tempfile.TemporaryDirectory() as root:
        for name, text in cases.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        problems = problems_in(root)
    expected = ["src/platform/services/Prize.cpp:1", "src/core/SaveKeys.h:1", "include each other"]
    missing = [e for e in expected if not any(e in p for p in problems)]
    if missing or len(problems) != 3:
        print("self-test failed: expected refusals of %s, got:\n  %s" % (expected, "\n  ".join(problems)))
        return 1
    print("self-test: the climbing includes and the cycle were refused")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    problems = problems_in(root)
    for p in problems:
        print(p)
    if problems:
        print("%d include(s) climb a layer; see the layers at the top of %s" % (len(problems), os.path.basename(argv[0])))
        return 1
    print("every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
