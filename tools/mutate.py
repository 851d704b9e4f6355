#!/usr/bin/env python3
"""Plants single faults (mutants) in the work tree one at a time and shows which ones the tests miss.

Each mutant names a file, a text that occurs exactly once in it, the text to put in its place, and the
CTest pattern of the tests that should catch it. For each mutant in turn the tool plants it, rebuilds
what those tests need, runs them, and puts the file back:
  killed    a test failed (a crash, a hang or a program that ended early counts too)
  survived  every test passed with the fault planted
  stale     the mutant could not be tried: its text is not in the file exactly once, no test matches
            its pattern, or the tree does not build with it
Mutants marked "native" run in the native build with the sanitizers (build-native/), the others in
the Windows build under Wine (build/). A planted file is never left behind: it is put back when a
mutant ends, when the tool is interrupted, and, should the tool itself be killed, at its next start
(from the journal .mutate-journal.json). At the end the build trees are built again from the clean
sources, so that no mutated program stays in them.

The list (tests/mutants.json) is an object of groups, each a list of mutants:
  {"id": "...", "file": "path from the repository's root", "old": "...", "new": "...",
   "description": "one line", "tests": "ctest -R pattern", "native": false}

usage: tools/mutate.py [--list FILE] [--group NAME]... [--jobs N] [--timeout SECONDS] [--show] [id ...]
"""

import argparse
import fcntl
import json
import os
import signal
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
JOURNAL = os.path.join(TOP, ".mutate-journal.json")
LOCK = os.path.join(TOP, ".mutate.lock")
FIELDS = ("id", "file", "old", "new", "description", "tests", "native")


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


def restore_from_journal():
    """Puts back a file that an earlier run left planted (that run was killed)."""
    if not os.path.exists(JOURNAL):
        return
    with open(JOURNAL, encoding="utf-8") as journal:
        entry = json.load(journal)
    path = os.path.join(TOP, entry["file"])
    with open(path, "w", encoding="utf-8", newline="") as planted:
        planted.write(entry["original"])
    os.remove(JOURNAL)
    print(f"mutate: put back {entry['file']}, left planted by an interrupted run", file=sys.stderr)


def load_mutants(path):
    with open(path, encoding="utf-8") as listing:
        data = json.load(listing)
    mutants, seen = [], set()
    for group, entries in data.items():
        for entry in entries:
            missing = [field for field in FIELDS if field not in entry]
            if missing:
                sys.exit(f"mutate: {path}: mutant {entry.get('id', '?')} lacks {', '.join(missing)}")
            if entry["id"] in seen:
                sys.exit(f"mutate: {path}: the id {entry['id']} stands twice")
            seen.add(entry["id"])
            mutants.append(dict(entry, group=group))
    return mutants


class BuildTree:
    """One build tree (Windows under Wine, or native with the sanitizers) that mutants run in."""

    def __init__(self, native, jobs):
        self.native = native
        self.jobs = jobs
        self.path = os.path.join(TOP, "build-native" if native else "build")
        # What ctest writes after a run with failures: a line "<number>:<name>" for each failed test.
        self.failed_list = os.path.join(self.path, "Testing", "Temporary", "LastTestsFailed.log")
        self.targets = None
        self.touched = set()

    def ensure_configured(self):
        if os.path.exists(os.path.join(self.path, "CTestTestfile.cmake")):
            return
        print(f"mutate: configuring {self.path}", file=sys.stderr)
        if self.native:
            command = ["cmake", "-S", TOP, "-B", self.path, "-DCMAKE_BUILD_TYPE=Debug", "-DVORLA_SANITIZE=ON"]
        else:
            command = [os.path.join(TOP, "tools", "build.sh")]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, BUILD_DIR=self.path))

    def known_targets(self):
        if self.targets is None:
            listing = subprocess.run(["cmake", "--build", self.path, "--target", "help"], capture_output=True,
                                     text=True, check=True).stdout
            self.targets = {line[4:].split()[0] for line in listing.splitlines() if line.startswith("... ")}
        return self.targets

    def tests_matching(self, pattern):
        """The tests the pattern selects (with the fixtures they need), each with its command line."""
        listing = subprocess.run(["ctest", "--show-only=json-v1", "-R", pattern], cwd=self.path, capture_output=True,
                                 text=True, check=True).stdout
        return {test["name"]: test.get("command", []) for test in json.loads(listing).get("tests", [])}

    def build(self, tests, log):
        """Builds what the tests need: the programs their command lines run (with what those depend on),
        or everything where a test runs no program of the tree."""
        targets = set()
        for command in tests.values():
            programs = {os.path.basename(word)[:-4] if word.endswith(".exe") else os.path.basename(word)
                        for word in command} & self.known_targets()
            if not programs:
                targets = {"all"}
                break
            targets |= programs
        targets = sorted(targets)
        self.touched.update(targets)
        command = ["cmake", "--build", self.path, "-j", str(self.jobs), "--target"] + targets
        return run_logged(command, log, None) == 0

    def rebuild_clean(self):
        if not self.touched:
            return
        targets = ["all"] if "all" in self.touched else sorted(self.touched)
        print(f"mutate: building {self.path} again from the clean sources", file=sys.stderr)
        subprocess.run(["cmake", "--build", self.path, "-j", str(self.jobs), "--target"] + targets,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.touched.clear()


def run_logged(command, log, timeout, cwd=None):
    """Runs a command in a process group of its own, its output into the log; answers its exit code,
    or None when it ran past its time (the whole group is then ended)."""
    with open(log, "a", encoding="utf-8") as out:
        out.write(f"$ {' '.join(command)}\n")
        out.flush()
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        finally:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


def failed_tests(tree):
    """The tests that failed in the tree's last ctest run."""
    if not os.path.exists(tree.failed_list):
        return []
    with open(tree.failed_list, encoding="utf-8") as listing:
        return [line.split(":", 1)[1].strip() for line in listing if ":" in line]


def try_mutant(mutant, tree, timeout, logs):
    """Plants one mutant, builds, runs its tests, puts the file back. Answers (verdict, detail)."""
    path = os.path.join(TOP, mutant["file"])
    if not os.path.exists(path):
        return "stale", "no such file"
    with open(path, encoding="utf-8", newline="") as source:
        original = source.read()
    count = original.count(mutant["old"])
    if count != 1:
        return "stale", f"its text occurs {count} times in the file"
    # The fixture that makes the Wine prefix comes with every pattern: it builds nothing and catches no fault.
    tests = {name: command for name, command in tree.tests_matching(mutant["tests"]).items() if name != "wine_prefix"}
    if not tests:
        return "stale", f"no test matches {mutant['tests']!r}"

    log = os.path.join(logs, mutant["id"] + ".log")
    if os.path.exists(log):
        os.remove(log)
    with open(JOURNAL, "w", encoding="utf-8") as journal:
        json.dump({"file": mutant["file"], "original": original}, journal)
    try:
        with open(path, "w", encoding="utf-8", newline="") as planted:
            planted.write(original.replace(mutant["old"], mutant["new"], 1))
        if not tree.build(tests, log):
            return "stale", f"the tree does not build with it (log: {os.path.relpath(log, TOP)})"
        # ctest leaves the list of a failing run in place when a later run passes.
        if os.path.exists(tree.failed_list):
            os.remove(tree.failed_list)
        code = run_logged(["ctest", "-j", str(tree.jobs), "--output-on-failure", "-R", mutant["tests"]], log,
                          timeout, cwd=tree.path)
    finally:
        with open(path, "w", encoding="utf-8", newline="") as source:
            source.write(original)
        os.remove(JOURNAL)
    if code is None:
        return "killed", f"the tests hung past {timeout} s"
    if code != 0:
        failed = failed_tests(tree)
        return "killed", "failed: " + (", ".join(failed) if failed else "see " + os.path.relpath(log, TOP))
    return "survived", f"{len(tests)} tests passed (log: {os.path.relpath(log, TOP)})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("ids", nargs="*", help="only these mutants")
    parser.add_argument("--list", default=os.path.join(TOP, "tests", "mutants.json"), help="the list of mutants")
    parser.add_argument("--group", action="append", default=[], help="only the mutants of this group (repeatable)")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 1, 8), help="build and test jobs")
    parser.add_argument("--timeout", type=int, default=900, help="seconds a mutant's tests may run in all")
    parser.add_argument("--show", action="store_true", help="list the chosen mutants and stop")
    options = parser.parse_args()

    mutants = load_mutants(options.list)
    groups = {mutant["group"] for mutant in mutants}
    for group in options.group:
        if group not in groups:
            sys.exit(f"mutate: no group {group!r} (groups: {', '.join(sorted(groups))})")
    unknown = set(options.ids) - {mutant["id"] for mutant in mutants}
    if unknown:
        sys.exit(f"mutate: no mutant {', '.join(sorted(unknown))}")
    chosen = [mutant for mutant in mutants
              if (not options.group or mutant["group"] in options.group)
              and (not options.ids or mutant["id"] in options.ids)]
    lock = open(LOCK, "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit("mutate: another run is under way in this tree")
    for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, on_signal)
    restore_from_journal()

    if options.show:
        for mutant in chosen:
            where = "native" if mutant["native"] else "wine"
            print(f"{mutant['id']:40} {where:6} {mutant['file']}: {mutant['description']}")
        return 0

    logs = os.path.join(TOP, "build", "mutate-logs")
    os.makedirs(logs, exist_ok=True)
    trees = {native: BuildTree(native, options.jobs) for native in (False, True)}
    counts = {"killed": 0, "survived": 0, "stale": 0}
    started = time.monotonic()
    try:
        for number, mutant in enumerate(chosen, 1):
            tree = trees[bool(mutant["native"])]
            tree.ensure_configured()
            began = time.monotonic()
            verdict, detail = try_mutant(mutant, tree, options.timeout, logs)
            counts[verdict] += 1
            print(f"[{number}/{len(chosen)}] {verdict:8} {mutant['id']}  ({detail}; {time.monotonic() - began:.0f} s)",
                  flush=True)
    except Interrupted as interruption:
        print(f"mutate: stopped by {interruption}; the planted file is back", file=sys.stderr)
        return 130
    finally:
        for tree in trees.values():
            tree.rebuild_clean()
    print(f"mutate: {len(chosen)} mutants: {counts['killed']} killed, {counts['survived']} survived, "
          f"{counts['stale']} stale ({time.monotonic() - started:.0f} s)")
    return 0 if counts["survived"] == 0 and counts["stale"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
