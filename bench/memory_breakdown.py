"""Where the program's resident memory lies, beside mpv's through the same
output: both play the same clip, and after a few seconds each mapping's
resident size (/proc/PID/smaps) is summed by what it maps, a library file or
anonymous memory (the heaps of every thread, the engine's frame pools). The
groups that differ most are listed first. Run through memory_breakdown.sh."""

import argparse
import collections
import os
import re
import subprocess
import time

import benchlib
from startup_vs_mpv import MPV_OPTIONS, served_output


def resident_by_mapping(pid):
    """KiB resident per group: a file's name, or [heap], [stack], [anon]."""
    groups = collections.Counter()
    current = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
            if head:
                path = head.group(1).strip()
                if not path:
                    current = "[anon]"
                elif path.startswith("["):
                    current = "[stack]" if path.startswith("[stack") else path
                else:
                    current = os.path.basename(path.replace(" (deleted)", ""))
                continue
            if line.startswith("Rss:"):
                groups[current] += int(line.split()[1])
    return groups


def sample(command, seconds):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(seconds)
        if process.poll() is not None:
            raise RuntimeError(f"{command[0]} ended early (code {process.returncode})")
        groups = resident_by_mapping(process.pid)
        peak = benchlib.peak_memory_kib(process.pid)
        return groups, peak
    finally:
        benchlib.stop(process)
        time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvin", required=True)
    parser.add_argument("--clip", required=True)
    parser.add_argument("--seconds", type=float, default=6.0)
    parser.add_argument("--rows", type=int, default=30)
    args = parser.parse_args()

    with benchlib.config_put_back(args.quorvin):
        sample([args.quorvin, args.clip], args.seconds)  # keeps the output that serves
        output = served_output(args.quorvin) or "x11"
        ours, our_peak = sample([args.quorvin, args.clip], args.seconds)
    shared = [option for option in MPV_OPTIONS if not option.startswith("--vo=")]
    theirs, their_peak = sample(["mpv", *shared, f"--vo={output}", args.clip], args.seconds)

    print(f"Resident memory after {args.seconds:g} s of playback, mpv with --vo={output}")
    print(f"{'group':<36} {'quorvin':>10} {'mpv':>10} {'difference':>11}   (KiB)")
    names = sorted(set(ours) | set(theirs), key=lambda n: -abs(ours[n] - theirs[n]))
    for name in names[:args.rows]:
        print(f"{name[:36]:<36} {ours[name]:10} {theirs[name]:10} {ours[name] - theirs[name]:+11}")
    rest = names[args.rows:]
    print(f"{'(the other ' + str(len(rest)) + ')':<36} {sum(ours[n] for n in rest):10} "
          f"{sum(theirs[n] for n in rest):10} "
          f"{sum(ours[n] - theirs[n] for n in rest):+11}")
    total_ours, total_theirs = sum(ours.values()), sum(theirs.values())
    print(f"{'resident now':<36} {total_ours:10} {total_theirs:10} "
          f"{total_ours - total_theirs:+11}")
    print(f"{'peak (VmHWM)':<36} {our_peak:10} {their_peak:10} {our_peak - their_peak:+11}")
    return 0


if __name__ == "__main__":
    benchlib.run(main)
