"""CPU per 10 s of playback and time to the first pixels: a bare player panel
in the embedding, OpenGL and SDL render modes against the engine's
command-line player with its GPU output on a software OpenGL (--vo=gpu
--gpu-sw=yes), the same clip in the same video area. Run through
render_cost.sh."""

import argparse
import sys

import benchlib
from startup_vs_mpv import MPV_OPTIONS, measure

SHARED_OPTIONS = [option for option in MPV_OPTIONS
                  if not option.startswith("--vo=") and not option.startswith("--gpu-sw")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--clip", required=True)
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=360)
    parser.add_argument("--colour", default="ff0000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--play-seconds", type=float, default=10.0)
    args = parser.parse_args()

    area = benchlib.Rect(0, 0, args.width, args.height)
    place = [str(value) for value in (area.x, area.y, area.width, area.height)]
    commands = {
        "embed": [args.player, "embed", *place, args.clip],
        "opengl": [args.player, "opengl", *place, args.clip],
        "sdl": [args.player, "sdl", *place, args.clip],
        "mpv gpu-sw": ["mpv", *SHARED_OPTIONS, "--vo=gpu", "--gpu-sw=yes",
                       f"--geometry={area}", args.clip],
    }
    cpu = {name: [] for name in commands}
    first = {name: [] for name in commands}
    for run in range(1, args.runs + 1):
        order = list(commands.items())
        if run % 2 == 0:
            order.reverse()
        for name, command in order:
            first_ms, seconds, _ = measure(args, name, command, area)
            if seconds is not None:
                cpu[name].append(seconds)
            if first_ms is not None:
                first[name].append(first_ms)
            shown = f"{seconds:.3f} s" if seconds is not None else "-"
            shown_first = f"{first_ms:.0f} ms" if first_ms is not None else "-"
            print(f"   run {run} {name:<11} CPU per 10 s {shown}, first pixels {shown_first}",
                  flush=True)
    print()
    gpu = benchlib.median(cpu["mpv gpu-sw"]) if cpu["mpv gpu-sw"] else None
    for name, values in cpu.items():
        if not values:
            print(f"{name:<11} no figure")
            continue
        median = benchlib.median(values)
        ratio = f"  {median / gpu:.2f}x mpv gpu-sw" if gpu else ""
        shown_first = (f", first pixels {benchlib.median(first[name]):.0f} ms"
                       if first[name] else "")
        print(f"{name:<11} {median:7.3f} CPU s per 10 s (median of {len(values)}){ratio}"
              f"{shown_first}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
