"""The program against the engine's own command-line player on one clip: time
from process start to the first video pixels on screen, CPU time per 10 s of
playback and peak memory. Run through startup_vs_mpv.sh, which prepares the
build, the display and the clip."""

import argparse
import subprocess
import time

import benchlib

FIRST_PIXELS_RATIO = 1.15
CPU_RATIO = 1.03
MEMORY_EXTRA_MIB = 35

# What the program's player sets at every start, so that the command-line
# player does the same work: the library's defaults (no config, no on-screen
# controller, no terminal, no default key bindings), then the player's own
# options, its output list included: the GPU output where the OpenGL is a real
# GPU's, else the X11 output. Its "seekbarkeyframes=no" is left out: the engine
# has no such option, refuses it, and the command line would stop on it.
MPV_OPTIONS = [
    "--no-config", "--profile=libmpv", "--vo=gpu,x11", "--gpu-api=opengl",
    "--hwdec=no", "--keep-open=always", "--vd-lavc-dr=no", "--hr-seek=yes",
    "--hr-seek-framedrop=no", "--ytdl=yes",
    "--input-vo-keyboard=no", "--input-cursor=no", "--cursor-autohide=no",
    "--audio-fallback-to-null=yes",
]


def measure(args, name, command, area):
    """One run: (ms to first pixels, CPU s per 10 s, peak KiB), None where a
    figure could not be taken."""
    watched = area.centre(32)
    for _ in range(3):
        try:
            process, first_ms = benchlib.start_watched(args.probe, watched, args.colour, command)
            break
        except RuntimeError:
            time.sleep(1.0)  # the last run's window is still on its way out
    else:
        raise RuntimeError("the video area never cleared between runs")
    try:
        if first_ms is None:
            print(f"  {name}: no video within 30 s", flush=True)
            return None, None, None
        cpu_start = benchlib.cpu_seconds(process.pid)
        wall_start = time.monotonic()
        time.sleep(args.play_seconds)
        cpu_end = benchlib.cpu_seconds(process.pid)
        wall = time.monotonic() - wall_start
        peak = benchlib.peak_memory_kib(process.pid)
        if process.poll() is not None:
            print(f"  {name}: ended during playback (code {process.returncode})", flush=True)
            return first_ms, None, None
        return first_ms, (cpu_end - cpu_start) * 10.0 / wall, peak
    finally:
        benchlib.stop(process)
        time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvin", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--clip", required=True)
    parser.add_argument("--colour", default="ff0000")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--play-seconds", type=float, default=10.0)
    args = parser.parse_args()

    quorvin = [args.quorvin, args.clip]

    # A first run of the program finds where its video area is (its window
    # comes from config.ini or the defaults), and warms the caches for both.
    process = subprocess.Popen(quorvin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        area = benchlib.engine_window_area()
        time.sleep(2.0)
    finally:
        benchlib.stop(process)
        time.sleep(0.5)
    mpv = ["mpv", *MPV_OPTIONS, f"--geometry={area}", args.clip]
    measure(args, "mpv warm-up", mpv, area)

    print(f"Video area (the program's, and the size and place of mpv's window): {area}")
    print(f"{args.runs} runs each, alternating; CPU over {args.play_seconds:g} s from the "
          "first pixels, given per 10 s")
    print(f"mpv {' '.join(MPV_OPTIONS)} --geometry={area} CLIP")
    print()
    print(f"{'run':>3}  {'program':<8} {'first pixels':>13} {'CPU per 10 s':>13} {'peak memory':>12}")

    figures = {"quorvin": ([], [], []), "mpv": ([], [], [])}
    for run in range(1, args.runs + 1):
        order = [("quorvin", quorvin), ("mpv", mpv)]
        if run % 2 == 0:
            order.reverse()
        for name, command in order:
            first_ms, cpu, peak = measure(args, name, command, area)
            for store, value in zip(figures[name], (first_ms, cpu, peak)):
                if value is not None:
                    store.append(value)
            shown = [f"{first_ms:10.0f} ms" if first_ms is not None else f"{'-':>13}",
                     f"{cpu:11.3f} s" if cpu is not None else f"{'-':>13}",
                     f"{peak / 1024:8.1f} MiB" if peak is not None else f"{'-':>12}"]
            print(f"{run:>3}  {name:<8} {shown[0]:>13} {shown[1]:>13} {shown[2]:>12}",
                  flush=True)

    q_first, q_cpu, q_peak = (benchlib.median(values) for values in figures["quorvin"])
    m_first, m_cpu, m_peak = (benchlib.median(values) for values in figures["mpv"])
    first_ratio = q_first / m_first
    cpu_ratio = q_cpu / m_cpu
    memory_extra = (q_peak - m_peak) / 1024
    print()
    print(f"Medians          {'quorvin':>10} {'mpv':>10} {'quorvin vs mpv':>15}  target")
    print(f"first pixels     {q_first:7.0f} ms {m_first:7.0f} ms {first_ratio:14.2f}x  "
          f"<= {FIRST_PIXELS_RATIO:.2f}x   {benchlib.verdict(first_ratio <= FIRST_PIXELS_RATIO)}")
    print(f"CPU per 10 s     {q_cpu:8.3f} s {m_cpu:8.3f} s {cpu_ratio:14.2f}x  "
          f"<= {CPU_RATIO:.2f}x   {benchlib.verdict(cpu_ratio <= CPU_RATIO)}")
    print(f"peak memory    {q_peak / 1024:8.1f} MiB {m_peak / 1024:6.1f} MiB "
          f"{memory_extra:+10.1f} MiB  <= +{MEMORY_EXTRA_MIB} MiB  "
          f"{benchlib.verdict(memory_extra <= MEMORY_EXTRA_MIB)}")
    missing = sum(args.runs - len(values) for values in figures["quorvin"] + figures["mpv"])
    if missing:
        print(f"({missing} figures could not be taken; the medians use the rest)")
    return 0


if __name__ == "__main__":
    benchlib.run(main)
