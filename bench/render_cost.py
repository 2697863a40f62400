"""CPU per 10 s of playback and time to the first pixels: a bare player panel
in the embedding, OpenGL and SDL render modes against the engine's
command-line player with its X11 output and with its GPU output on a software
OpenGL (--vo=gpu --gpu-sw=yes), the same clip in the same video area. Then
the same players with their window unmapped, as a window manager minimises
it: CPU per 10 s while it cannot be seen (the render thread's share on its
own), and the time from mapping it again to the picture back on screen. Run
through render_cost.sh."""

import argparse
import subprocess
import sys
import time

import benchlib
from startup_vs_mpv import MPV_OPTIONS, measure

SHARED_OPTIONS = [option for option in MPV_OPTIONS
                  if not option.startswith(("--vo=", "--gpu-sw", "--gpu-api"))]
SDL_RATIO = 1.2
RENDER_THREADS = ("OpenGL render", "SDL render")


def window_of(process):
    """The X window of the measured process that holds the picture (the
    top-level one its pid names)."""
    for _ in range(50):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("the player's window was not found")


def cpu_over(pid, seconds):
    """Per 10 s: the process's CPU and its render thread's."""
    before, threads_before = benchlib.cpu_seconds(pid), benchlib.thread_seconds(pid)
    started = time.monotonic()
    time.sleep(seconds)
    after, threads_after = benchlib.cpu_seconds(pid), benchlib.thread_seconds(pid)
    scale = 10.0 / (time.monotonic() - started)
    render = sum(threads_after.get(name, 0.0) - threads_before.get(name, 0.0)
                 for name in RENDER_THREADS)
    return (after - before) * scale, render * scale


def hidden_cost(args, command, area):
    """(CPU shown, render thread shown, CPU hidden, render thread hidden, ms
    from mapping again to the picture)."""
    watched = area.centre(32)
    process, first_ms = benchlib.start_watched(args.probe, watched, args.colour, command)
    try:
        if first_ms is None:
            return None
        window = window_of(process)
        time.sleep(1.0)
        shown = cpu_over(process.pid, args.play_seconds)
        subprocess.run(["xdotool", "windowunmap", "--sync", window], check=True)
        time.sleep(0.5)
        hidden = cpu_over(process.pid, args.play_seconds)
        watcher = subprocess.Popen([args.probe, "watch", *watched.args(), args.colour, "10000"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if watcher.stdout.readline().strip() != "ready":
            watcher.wait()
            return (*shown, *hidden, None)
        mapped = time.monotonic_ns()
        subprocess.run(["xdotool", "windowmap", window], check=True)
        answer = watcher.stdout.readline().split()
        watcher.wait()
        back = (int(answer[1]) - mapped) / 1e6 if answer and answer[0] == "seen" else None
        return (*shown, *hidden, back)
    finally:
        benchlib.stop(process)
        time.sleep(0.5)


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
        "mpv x11": ["mpv", *SHARED_OPTIONS, "--vo=x11", f"--geometry={area}", args.clip],
        "mpv gpu-sw": ["mpv", *SHARED_OPTIONS, "--vo=gpu", "--gpu-api=opengl", "--gpu-sw=yes",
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
    medians = {name: benchlib.median(values) for name, values in cpu.items() if values}
    print(f"{'mode':<11} {'CPU s per 10 s':>15} {'vs mpv x11':>11} {'vs mpv gpu-sw':>14} "
          f"{'first pixels':>13}   (medians of {args.runs})")
    for name in commands:
        if name not in medians:
            print(f"{name:<11} no figure")
            continue
        x11 = medians.get("mpv x11")
        gpu = medians.get("mpv gpu-sw")
        shown_first = f"{benchlib.median(first[name]):.0f} ms" if first[name] else "-"
        print(f"{name:<11} {medians[name]:15.3f} "
              f"{medians[name] / x11 if x11 else float('nan'):10.2f}x "
              f"{medians[name] / gpu if gpu else float('nan'):13.2f}x {shown_first:>13}")
    if "sdl" in medians and "mpv x11" in medians:
        ratio = medians["sdl"] / medians["mpv x11"]
        print(f"SDL against mpv's X11 output: {ratio:.2f}x (target <= {SDL_RATIO:.1f}x: "
              f"{benchlib.verdict(ratio <= SDL_RATIO)})")

    print()
    print(f"Window unmapped as a window manager minimises it ({args.play_seconds:g} s each, "
          "one run; CPU s per 10 s, the render thread's share in brackets):")
    print(f"{'mode':<11} {'shown':>16} {'unmapped':>16} {'picture back after mapping':>28}")
    for name, command in commands.items():
        figures = hidden_cost(args, command, area)
        if figures is None:
            print(f"{name:<11} no video")
            continue
        cpu_shown, render_shown, cpu_hidden, render_hidden, back = figures
        shown_back = f"{back:.0f} ms" if back is not None else "never (10 s)"
        print(f"{name:<11} {cpu_shown:7.3f} ({render_shown:5.3f}) "
              f"{cpu_hidden:7.3f} ({render_hidden:5.3f}) {shown_back:>28}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
