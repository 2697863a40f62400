"""The GUI thread's largest stall while the main window plays a long row of
damaged files. Run through hostile_media.sh, which prepares the build and the
display; the test program makes the files and reports the stall."""

import argparse
import os
import re
import subprocess
import sys
import time

import benchlib

TARGET_MS = 200


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--files", type=int, default=300)
    args = parser.parse_args()

    environment = dict(os.environ, QUORVIN_HOSTILE_FILES=str(args.files))
    started = time.monotonic()
    run = subprocess.run(
        [args.program, "--gtest_filter=*DamagedFilesInARow*"],
        env=environment, capture_output=True, text=True, cwd=os.path.dirname(args.program))
    elapsed = time.monotonic() - started
    match = re.search(r"(\d+) damaged files, (\d+) reported as failed; "
                      r"largest GUI-thread gap: (\d+) ms \(while playing (.*)\)", run.stdout)
    if not match:
        sys.stdout.write(run.stdout[-3000:])
        sys.stderr.write(run.stderr[-3000:])
        print("(the measurement could not run)")
        return 1
    files, failed, gap = (int(value) for value in match.groups()[:3])
    during = match.group(4)
    print(f"Files played: {files} damaged ({failed} reported as failed by the engine), "
          f"then one good clip, in {elapsed:.0f} s")
    print(f"Test program: {'passed' if run.returncode == 0 else 'FAILED'}")
    print(f"Largest GUI-thread gap: {gap} ms (target {TARGET_MS} ms) "
          f"{benchlib.verdict(gap <= TARGET_MS)}, while playing {during}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
