#!/usr/bin/env python3
"""Reports include cycles between the components of each folder of the project's code.

A component is a header and its source of the same name (x.h + x.cpp). Inside one folder, component A
depends on component B when a file of A includes B's header. A cycle of such dependencies is a knot: no
part of it can be read, tested or changed without the others. Each folder's graph must stay free of them;
what two components both need goes into a smaller header of its own, and a class used only by reference
or pointer is declared, not included.

Usage: include-cycles.py [root]   (the repository root; by default the folder above this script)
Exits 1 and names every knot when one is found.
"""

import os
import re
import sys

SKIPPED_TOP_FOLDERS = {"third_party", "tests"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# Knots too big to untie safely yet, by folder, each as the set of its components, with a comment
# saying why, e.g. {"platform/word": [{"document", "range"}]}. None today: keep it so.
KNOWN_KNOTS = {}


def project_files(root):
    """The project's source files, as paths from the root: not those of third parties, of the
    tests or of a build folder (one holding CMakeCache.txt), nor of hidden folders."""
    for folder, subfolders, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == ".":
            subfolders[:] = [
                name
                for name in subfolders
                if name not in SKIPPED_TOP_FOLDERS
                and not os.path.isfile(os.path.join(root, name, "CMakeCache.txt"))
            ]
        subfolders[:] = sorted(name for name in subfolders if not name.startswith("."))
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative, name))


def component_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def included_paths(root, path, known):
    """The project files a file includes, as paths from the root (by root or by the file's folder)."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        text = source.read()
    for name in INCLUDE.findall(text):
        beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if beside in known:
            yield beside
        elif os.path.normpath(name) in known:
            yield os.path.normpath(name)


def folder_graphs(root):
    files = set(project_files(root))
    graphs = {}
    for path in sorted(files):
        folder = os.path.dirname(path)
        graph = graphs.setdefault(folder, {})
        source = component_of(path)
        edges = graph.setdefault(source, set())
        for target in included_paths(root, path, files):
            if os.path.dirname(target) == folder and component_of(target) != source:
                edges.add(component_of(target))
    return graphs


def knots(graph):
    """The strongly connected sets of more than one component (Tarjan), each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        # Iterative, so that a long chain cannot exhaust the interpreter's recursion limit.
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    found.append(sorted(members))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def cycle_through(graph, members):
    """One concrete cycle inside a knot, to show where to cut."""
    inside = set(members)
    start = members[0]
    path, seen = [start], {start}
    while True:
        nexts = sorted(n for n in graph.get(path[-1], ()) if n in inside)
        back = [n for n in nexts if n in path]
        if back:
            return path[path.index(back[0]) :] + [back[0]]
        step = next(n for n in nexts if n not in seen)
        path.append(step)
        seen.add(step)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failed = False
    for folder, graph in sorted(folder_graphs(root).items()):
        known = [set(k) for k in KNOWN_KNOTS.get(folder, [])]
        for members in knots(graph):
            if set(members) in known:
                continue
            failed = True
            print(f"{folder}: {', '.join(members)} include each other")
            print(f"  for example {' -> '.join(cycle_through(graph, members))}")
    if failed:
        print("Untie these knots: a smaller header for what both need, a declaration where a pointer serves.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
