#!/usr/bin/env python3
# Checks the shape of the project's includes: no circle over .h/.cpp pairs, and the
# rooms of ui/ in their order (a window's room uses the shared rooms and the core, never
# another window's room; only the main window, which opens the others, includes theirs).
# Usage: include_graph.py [project folder]; exit status 0 when clean, 1 when not.
import os
import re
import sys

FOLDERS = ["image", "text", "view", "export", "tape", "io", "cli", "ui"]
CORE = {"image", "text", "view", "export", "tape"}
SHARED_ROOMS = {"ui/win32"}
WINDOW_ROOMS = {"ui/main", "ui/editor", "ui/file", "ui/dialogs"}
OPENER_ROOM = "ui/main"  # the main window opens the other windows, and may include them
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def room_of(pair):
    parts = pair.split("/")
    return "/".join(parts[:2]) if parts[0] == "ui" else parts[0]


def read_pairs(root):
    """Each pair (path without .h/.cpp) with the pairs its files include."""
    files = {}
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                    with open(os.path.join(root, path), encoding="utf-8") as f:
                        files[path] = INCLUDE.findall(f.read())
    pairs = {os.path.splitext(path)[0] for path in files}
    edges = {pair: set() for pair in pairs}
    for path, includes in files.items():
        pair = os.path.splitext(path)[0]
        for included in includes:
            target = os.path.splitext(included)[0]
            if target in pairs and target != pair:
                edges[pair].add(target)
    return edges


def circles(edges):
    """The strongly connected groups of more than one pair (Tarjan's algorithm)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    sys.setrecursionlimit(10000)

    def visit(pair):
        index[pair] = low[pair] = len(index)
        stack.append(pair)
        on_stack.add(pair)
        for target in sorted(edges[pair]):
            if target not in index:
                visit(target)
                low[pair] = min(low[pair], low[target])
            elif target in on_stack:
                low[pair] = min(low[pair], index[target])
        if low[pair] == index[pair]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == pair:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for pair in sorted(edges):
        if pair not in index:
            visit(pair)
    return groups


def wrong_way(pair, target):
    """Why an include from `pair` to `target` points the wrong way, or None."""
    source_room, target_room = room_of(pair), room_of(target)
    if source_room == target_room:
        return None
    if source_room in CORE and target_room not in CORE:
        return "the core includes " + target_room
    if source_room in SHARED_ROOMS and target_room in WINDOW_ROOMS:
        return "a shared room includes a window's room"
    if source_room in WINDOW_ROOMS and target_room in WINDOW_ROOMS and source_room != OPENER_ROOM:
        return "one window's room includes another's"
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    edges = read_pairs(root)
    problems = 0
    for group in circles(edges):
        print("circle: " + " -> ".join(group))
        problems += 1
    for pair in sorted(edges):
        for target in sorted(edges[pair]):
            why = wrong_way(pair, target)
            if why:
                print("%s includes %s: %s" % (pair, target, why))
                problems += 1
    largest = max((room_of(pair) for pair in edges), key=lambda room: sum(
        1 for name in os.listdir(os.path.join(root, room)) if name.endswith((".h", ".cpp"))))
    count = sum(1 for name in os.listdir(os.path.join(root, largest)) if name.endswith((".h", ".cpp")))
    print("%d pairs, %d problems; the largest folder is %s with %d files" % (len(edges), problems, largest, count))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
