"""The GUI thread's largest stall while the main window plays a long row of
damaged files, waits on a server that accepts and never answers, and seeks
fifty times a second; each on a quiet machine and with both cores kept busy
by two other processes. Run through hostile_media.sh, which prepares the build
and the display; the test program makes the files and reports the stalls."""

import argparse
import os
import re
import subprocess
import sys
import time

import benchlib

TARGET_QUIET_MS = 50
TARGET_BUSY_MS = 100

# Each scenario: its name in the report, the test that plays it, and how its
# figure line reads.
SCENARIOS = [
    ("damaged files", "*DamagedFilesInARow*",
     r"(\d+) damaged files, (\d+) reported as failed; largest GUI-thread gap: (\d+) ms "
     r"\(while playing (.*)\)"),
    ("silent server", "*BenchSilentServer*",
     r"silent server, (\d+) connections; largest GUI-thread gap: (\d+) ms \(during (.*)\)"),
    ("seek storm", "*BenchSeekStorm*",
     r"seek storm, (\d+) seeks; largest GUI-thread gap: (\d+) ms \(during (.*)\)"),
]


def run_scenario(program, files, test_filter, pattern):
    environment = dict(os.environ, QUORVIN_HOSTILE_FILES=str(files))
    started = time.monotonic()
    run = subprocess.run(
        [program, "--gtest_also_run_disabled_tests", f"--gtest_filter={test_filter}"],
        env=environment, capture_output=True, text=True, cwd=os.path.dirname(program))
    elapsed = time.monotonic() - started
    match = re.search(pattern, run.stdout)
    if not match:
        sys.stdout.write(run.stdout[-3000:])
        sys.stderr.write(run.stderr[-3000:])
        return None
    groups = match.groups()
    # The gap is the last number, what went on during it the last group.
    gap = int(groups[-2])
    return {"gap": gap, "during": groups[-1], "passed": run.returncode == 0,
            "elapsed": elapsed, "groups": groups}


def busy_cores(count):
    return [subprocess.Popen(["yes"], stdout=subprocess.DEVNULL) for _ in range(count)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--files", type=int, default=300)
    args = parser.parse_args()

    failed = False
    rows = []
    for busy in (0, 2):
        for name, test_filter, pattern in SCENARIOS:
            load_before = open("/proc/loadavg").read().split()[0]
            hogs = busy_cores(busy)
            try:
                result = run_scenario(args.program, args.files, test_filter, pattern)
            finally:
                for hog in hogs:
                    hog.kill()
                    hog.wait()
            if result is None:
                print(f"{name}: the measurement could not run")
                failed = True
                continue
            target = TARGET_BUSY_MS if busy else TARGET_QUIET_MS
            machine = "two busy processes" if busy else "no extra load"
            extra = ""
            if name == "damaged files":
                extra = f", {result['groups'][0]} files ({result['groups'][1]} failed)"
            print(f"{name}, {machine} (load before {load_before}){extra}: largest gap "
                  f"{result['gap']} ms (target {target} ms) "
                  f"{benchlib.verdict(result['gap'] <= target)}, during {result['during']}, "
                  f"{result['elapsed']:.0f} s, test program "
                  f"{'passed' if result['passed'] else 'FAILED'}")
            rows.append((name, machine, result["gap"], target))
    print()
    print("| scenario | machine | largest gap | target |")
    print("|----------|---------|-------------|--------|")
    for name, machine, gap, target in rows:
        print(f"| {name} | {machine} | {gap} ms | <= {target} ms |")
    return 1 if failed and not rows else 0


if __name__ == "__main__":
    sys.exit(main())
