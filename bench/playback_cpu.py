"""CPU per 10 s of playback, side by side: the program, mpv with the program's
own options and output list, and mpv with the X11 output play the same clip at
the same time in three places of the screen and are measured over the same
span. Whatever else the machine does in that span weighs on all three alike,
which runs one after another on a shared machine cannot promise (there single
runs of the same player spread by 15 % and more). Per-thread figures show
where a difference lies. Run through playback_cpu.sh, which prepares the
build, the display and the clips."""

import argparse
import subprocess
import time

import benchlib
from startup_vs_mpv import CPU_RATIO, MPV_OPTIONS
from video_output_cost import find_area

SAME_OUTPUT = [option for option in MPV_OPTIONS if option.startswith(("--vo=", "--gpu-api"))]
SHARED_OPTIONS = [option for option in MPV_OPTIONS if option not in SAME_OUTPUT]
PLAYERS = ["quorvin", "mpv same", "mpv x11"]
# Thread names as the engine and Qt give them, in the order they are shown.
THREAD_ROWS = [
    ("program's GUI thread", ("quorvin",)),
    ("engine core", ("mpv/mpv core", "mpv")),
    ("video output", ("mpv/vo",)),
    ("audio output", ("mpv/ao",)),
    ("demuxer", ("mpv/demux",)),
    ("decoder workers", ("mpv/worker",)),
]
GAP = 40
# The position display with no engine (bench/tick_floor): the least the
# program's kept 140 ms tick can cost, measured in the same span.
FLOOR = "position display alone"


def by_row(threads):
    rows = {label: 0.0 for label, _ in THREAD_ROWS}
    rows["other"] = 0.0
    for name, seconds in threads.items():
        label = next((label for label, names in THREAD_ROWS if name in names), "other")
        rows[label] += seconds
    return rows


def play_round(args, commands, areas, order, floor_command):
    processes = {}
    try:
        # Not watched: it shows no video. Started first, so it is running well
        # before the span is measured.
        processes[FLOOR] = subprocess.Popen(floor_command, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
        for name in order:
            watched = areas[name].centre(32)
            process, first_ms = benchlib.start_watched(args.probe, watched, args.colour,
                                                       commands[name])
            processes[name] = process
            if first_ms is None:
                raise RuntimeError(f"{name} showed no video within 30 s")
        time.sleep(args.settle)
        before = {name: benchlib.thread_seconds(p.pid) for name, p in processes.items()}
        started = time.monotonic()
        time.sleep(args.play_seconds)
        after = {name: benchlib.thread_seconds(p.pid) for name, p in processes.items()}
        wall = time.monotonic() - started
        for name, process in processes.items():
            if process.poll() is not None:
                raise RuntimeError(f"{name} ended during playback (code {process.returncode})")
        scale = 10.0 / wall
        return {name: by_row({thread: (seconds - before[name].get(thread, 0.0)) * scale
                              for thread, seconds in after[name].items()})
                for name in processes}
    finally:
        for process in processes.values():
            benchlib.stop(process)
        time.sleep(0.5)


def measure_clip(args, config, label, clip):
    area = find_area(args.quorvin, clip, config, args.width, args.height)
    areas = {"quorvin": area}
    for index, name in enumerate(PLAYERS[1:], start=1):
        areas[name] = benchlib.Rect(area.x + index * (area.width + GAP), area.y, area.width,
                                    area.height)
    commands = {"quorvin": [args.quorvin, clip]}
    # As wide as the program's own bar at this size, below the three areas.
    floor_command = [args.tick_floor, str(args.clip_seconds[label]), str(area.width - 140),
                     str(area.x), str(area.y + area.height + 2 * GAP)]
    commands["mpv same"] = ["mpv", *SHARED_OPTIONS, *SAME_OUTPUT,
                            f"--geometry={areas['mpv same']}", clip]
    commands["mpv x11"] = ["mpv", *SHARED_OPTIONS, "--vo=x11", f"--geometry={areas['mpv x11']}",
                           clip]
    print(f"\n-- {label}: video area {area.width}x{area.height}, {args.rounds} rounds, "
          f"{args.play_seconds:g} s each, all three at once")
    print(f"   mpv same: mpv {' '.join(SHARED_OPTIONS + SAME_OUTPUT)} CLIP")
    print(f"   mpv x11:  the same with --vo=x11")
    print(f"   {'round':>5} {'quorvin':>9} {'mpv same':>9} {'mpv x11':>9}   (CPU s per 10 s)")
    rounds = []
    for number in range(args.rounds):
        # Who starts first changes each round: the first one has the screen
        # and the disk to itself for a moment.
        shift = number % len(PLAYERS)
        figures = play_round(args, commands, areas, PLAYERS[shift:] + PLAYERS[:shift],
                             floor_command)
        rounds.append(figures)
        totals = [sum(figures[name].values()) for name in PLAYERS]
        print(f"   {number + 1:>5} " + " ".join(f"{total:9.3f}" for total in totals), flush=True)

    print("   per thread, medians:")
    for row in [label for label, _ in THREAD_ROWS] + ["other"]:
        values = [benchlib.median([figures[name][row] for figures in rounds]) for name in PLAYERS]
        if any(value >= 0.0005 for value in values):
            print(f"   {row:<22}" + " ".join(f"{value:9.3f}" for value in values))
    totals = {name: [sum(figures[name].values()) for figures in rounds] for name in PLAYERS}
    print(f"   {'all threads':<22}" + " ".join(f"{benchlib.median(totals[name]):9.3f}"
                                              for name in PLAYERS))
    same = benchlib.median([q / m for q, m in zip(totals["quorvin"], totals["mpv same"])])
    x11 = benchlib.median([q / m for q, m in zip(totals["quorvin"], totals["mpv x11"])])
    floors = [sum(figures[FLOOR].values()) for figures in rounds]
    floor_share = benchlib.median([f / m for f, m in zip(floors, totals["mpv same"])])
    print(f"   {FLOOR + ', same span':<32}{benchlib.median(floors):9.3f} s per 10 s: "
          f"{floor_share * 100:.1f} % of mpv same")
    return label, same, x11, floor_share


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvin", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--tick-floor", required=True)
    parser.add_argument("--clip", action="append", required=True,
                        help="LABEL:SECONDS:FILE, once per clip")
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=360)
    parser.add_argument("--colour", default="ff0000")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--play-seconds", type=float, default=20.0)
    parser.add_argument("--settle", type=float, default=2.0)
    args = parser.parse_args()

    with benchlib.config_put_back(args.quorvin) as config:
        clips = [spec.split(":", 2) for spec in args.clip]
        args.clip_seconds = {label: int(seconds) for label, seconds, _ in clips}
        results = [measure_clip(args, config, label, clip) for label, _, clip in clips]

    print()
    print("Median of the per-round ratios (the program against each, same span):")
    for label, same, x11, floor_share in results:
        print(f"   {label:<12} against mpv same: {same:5.2f}x (target <= {CPU_RATIO:.2f}x: "
              f"{benchlib.verdict(same <= CPU_RATIO)})   against mpv x11: {x11:5.2f}x")
    print("The position display alone, as a share of mpv same (a program that shows the "
          "position at the 140 ms tick costs at least this much over the engine):")
    for label, _, _, floor_share in results:
        print(f"   {label:<12} {1 + floor_share:5.2f}x")
    return 0


if __name__ == "__main__":
    benchlib.run(main)
