"""CPU per 10 s of playback of the program against the engine's command-line
player with each of the two video outputs: the GPU output forced onto a
software OpenGL (--vo=gpu --gpu-sw=yes) and the X11 output (--vo=x11). The
same clip at 360p and at 1080p, each shown in a video area of its own size.
Run through video_output_cost.sh, which prepares the build, the display and
the clips."""

import argparse
import subprocess
import time

import benchlib
from startup_vs_mpv import MPV_OPTIONS, measure

# The start options the program and mpv share, without the output choice.
SHARED_OPTIONS = [option for option in MPV_OPTIONS
                  if not option.startswith(("--vo=", "--gpu-sw", "--gpu-api"))]
OUTPUTS = {
    "mpv gpu-sw": ["--vo=gpu", "--gpu-sw=yes"],
    "mpv x11": ["--vo=x11"],
}


def write_window(config, width, height):
    with open(config, "w") as f:
        f.write(f"[Window]\nLeft=0\nTop=0\nWidth={width}\nHeight={height}\n")


def find_area(quorvin, clip, config, width, height):
    """Sizes the program's window so that its video area is width x height
    (the panels around it have fixed heights), and answers that area."""
    window_width, window_height = width, height + 124
    for _ in range(3):
        write_window(config, window_width, window_height)
        process = subprocess.Popen([quorvin, clip], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            area = benchlib.engine_window_area()
        finally:
            benchlib.stop(process)
            time.sleep(0.5)
        if (area.width, area.height) == (width, height):
            return area
        window_width += width - area.width
        window_height += height - area.height
    raise RuntimeError(f"the video area stays {area}, not {width}x{height}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvin", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--clip", action="append", required=True,
                        help="LABEL:WIDTHxHEIGHT:FILE, once per clip")
    parser.add_argument("--colour", default="ff0000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--play-seconds", type=float, default=10.0)
    args = parser.parse_args()

    with benchlib.config_put_back(args.quorvin) as config:
        results = []
        for spec in args.clip:
            label, size, clip = spec.split(":", 2)
            width, height = (int(value) for value in size.split("x"))
            area = find_area(args.quorvin, clip, config, width, height)
            commands = {"quorvin": [args.quorvin, clip]}
            for name, output in OUTPUTS.items():
                commands[name] = ["mpv", *SHARED_OPTIONS, *output, f"--geometry={area}", clip]
            print(f"\n-- {label}: video area {area}, {args.runs} runs each, alternating")
            for name, command in commands.items():
                if name != "quorvin":
                    print(f"   {name}: {' '.join(command[:-1])} CLIP")
            cpu = {name: [] for name in commands}
            for run in range(1, args.runs + 1):
                order = list(commands.items())
                if run % 2 == 0:
                    order.reverse()
                for name, command in order:
                    _, seconds, _ = measure(args, name, command, area)
                    if seconds is not None:
                        cpu[name].append(seconds)
                    shown = f"{seconds:.3f} s" if seconds is not None else "-"
                    print(f"   run {run} {name:<11} CPU per 10 s {shown}", flush=True)
            results.append((label, {name: benchlib.median(values) for name, values in cpu.items()}))

        print()
        print(f"{'clip':<6} {'quorvin':>9} {'mpv gpu-sw':>11} {'ratio':>6} "
              f"{'mpv x11':>9} {'ratio':>6}   (CPU s per 10 s, medians)")
        for label, median in results:
            ours, gpu, x11 = median["quorvin"], median["mpv gpu-sw"], median["mpv x11"]
            print(f"{label:<6} {ours:9.3f} {gpu:11.3f} {ours / gpu:5.2f}x "
                  f"{x11:9.3f} {ours / x11:5.2f}x")
    return 0


if __name__ == "__main__":
    benchlib.run(main)
