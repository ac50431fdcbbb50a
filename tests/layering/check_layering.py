#!/usr/bin/env python3
"""Checks that every #include under a source root points the way the layers allow.

Usage: check_layering.py SRC_ROOT

Prints one line per wrong include, `file:line: include: rule`, and exits 1 if there is any.
"""

from __future__ import annotations

import re
import sys
from dataclasses import dataclass
from pathlib import Path

GAME = ("state", "menu", "missions", "hud", "behaviours", "ads")

# Which engine modules each engine module may include besides itself: one line per module.
ENGINE = {
    "core": (),
    "prefs": ("core",),
    "audio": ("core",),
    "physics": ("core",),
    "render": ("core",),
    "ui": ("core", "render"),
    "input": ("core", "ui"),
    "vehicle": ("core", "physics"),
    "ads": ("core", "render", "ui"),
    "web": ("core",),
}

# What each folder under the root may include besides itself and the standard library: project
# folders, and folders of system headers; None for anything.
FOLDERS = {
    "platform": ((), ()),
    **{game: (("platform",) + GAME, ()) for game in GAME},
    # The bottom of the game folders: everything includes it, so it includes none of them.
    "state": (("platform",), ()),
    "scenes": (("platform", "engine") + GAME, ("nlohmann",)),
    "engine": (("platform",), None),
    "app": (None, None),
}
PROJECT = set(FOLDERS)

STANDARD_HEADERS = set("""
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
    cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
    csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
    exception execution expected filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream print queue random ranges
    ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stacktrace stdexcept stop_token streambuf string string_view syncstream system_error thread
    tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
    vector version
""".split()) | {"experimental/coroutine"}  # the browser's older library has only this form

GL_FOLDERS = {"GL", "GLES", "GLES2", "GLES3", "EGL", "KHR", "glad", "epoxy"}
BULLET_FOLDERS = {"LinearMath", "BulletCollision", "BulletDynamics", "BulletSoftBody"}
SOURCE_SUFFIXES = {".cpp", ".cc", ".hpp", ".h", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def library(path):
    """The well-known library a system header belongs to, if any."""
    top = path.split("/")[0]
    if top.startswith("SDL"):
        return "an SDL"
    if top in GL_FOLDERS:
        return "a GL"
    if top.lower() == "bullet" or top in BULLET_FOLDERS or ("/" not in path and top.startswith("bt")):
        return "a Bullet"
    return None


@dataclass(frozen=True)
class Rule:
    who: str  # how a fault names the folder
    own: str  # what the folder's own includes point at
    projects: tuple | None  # project folders (or engine/MODULE) it may include; None for any
    system: tuple | None  # folders of system headers beyond the standard library; None for any


def rule_for(rel):
    """The rule for a file at `rel` under the root, or why there is none."""
    folder = rel.parts[0]
    if folder not in FOLDERS or len(rel.parts) < 2:
        return None, f"no layering rule for the folder {folder}/"
    projects, system = FOLDERS[folder]
    if folder in GAME:
        return Rule("game folder " + folder, folder, projects, system), None
    if folder != "engine":
        return Rule(folder + "/", folder, projects, system), None
    module = rel.parts[1]
    if len(rel.parts) < 3 or module not in ENGINE:
        return None, f"engine module {module} has no line in the table of directions"
    modules = tuple("engine/" + m for m in ENGINE[module])
    return Rule("engine module " + module, "engine/" + module, projects + modules, system), None


def target(path):
    """What a project include points at: its folder, or engine/MODULE."""
    parts = path.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return "engine/" + parts[1]
    return parts[0]


def check_include(rule, path):
    """Why `rule` refuses an include of `path`, or None."""
    top = path.split("/")[0]
    if ".." in path.split("/"):
        return "relative path out of the folder's root (include from the source root)"
    if top in PROJECT:
        where = target(path)
        if rule.projects is None or where == rule.own or where in rule.projects or top in rule.projects:
            return None
        others = [p for p in rule.projects if p != rule.own]
        allowed = "it may include: " + ", ".join(others) if others else "it may include only itself"
        return f"{rule.who} may not include {where} ({allowed})"
    if rule.system is None or path in STANDARD_HEADERS or top in rule.system:
        return None
    kind = library(path) or "a non-standard"
    allowed = "".join(" and " + s for s in rule.system)
    return f"{rule.who} may not include {kind} header (only the standard library{allowed})"


def main(argv):
    if len(argv) != 2:
        print("usage: check_layering.py SRC_ROOT", file=sys.stderr)
        return 2
    root = Path(argv[1]).resolve()
    shown = root.parent
    files = sorted(p for p in root.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)
    if not files:
        print(f"layering: no source files under {root}", file=sys.stderr)
        return 2
    faults = []
    for file in files:
        rel = file.relative_to(root)
        name = file.relative_to(shown).as_posix()
        rule, refusal = rule_for(rel)
        if refusal:
            faults.append(f"{name}: {refusal}")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            opening, path = match.groups()
            fault = check_include(rule, path)
            if fault:
                closing = ">" if opening == "<" else '"'
                faults.append(f"{name}:{number}: {opening}{path}{closing}: {fault}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"layering: {len(files)} files, every include points the way the layers allow")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
