"""The program against the engine's own command-line player on one clip: time
from process start to the first video pixels on screen, CPU time per 10 s of
playback and peak memory. mpv runs twice each round: with the program's own
output list ("mpv same") and sent straight to the output the program ends up
drawing with ("mpv direct"). Run through startup_vs_mpv.sh, which prepares the
build, the display and the clip."""

import argparse
import configparser
import os
import statistics
import subprocess
import time

import benchlib

FIRST_PIXELS_RATIO = 1.05
CPU_RATIO = 1.03
MEMORY_EXTRA_MIB = 40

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


def version_ms(program, runs):
    """Median wall time of `program --version`, start to exit: the program's
    libraries and QApplication, which it has before any engine work and mpv
    does not."""
    times = []
    for _ in range(runs):
        started = time.monotonic_ns()
        subprocess.run([program, "--version"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        times.append((time.monotonic_ns() - started) / 1e6)
    return benchlib.median(times)


def served_output(program):
    """The engine output the program kept in its config.ini as the one that
    drew its video, or None."""
    config = configparser.ConfigParser(interpolation=None, strict=False)
    try:
        config.read(os.path.join(os.path.dirname(program), "config.ini"))
        return config.get("VideoOutput", "Served", fallback=None)
    except configparser.Error:
        return None


def spread(values):
    """min-max, and the quartiles' distance, of one player's runs."""
    if len(values) < 2:
        return "-"
    quartiles = statistics.quantiles(values, n=4)
    return f"{min(values):.0f}-{max(values):.0f}, IQR {quartiles[2] - quartiles[0]:.0f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvin", required=True)
    parser.add_argument("--before", help="an older build of the program, measured beside it")
    parser.add_argument("--probe", required=True)
    parser.add_argument("--clip", required=True)
    parser.add_argument("--colour", default="ff0000")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--play-seconds", type=float, default=10.0)
    parser.add_argument("--output", help="mpv direct's output; default: the one the program kept")
    args = parser.parse_args()

    with benchlib.config_put_back(args.quorvin) as config:
        if os.path.exists(config):
            os.remove(config)
        quorvin = [args.quorvin, args.clip]
        # A first run of the program finds where its video area is (its window
        # comes from the defaults) and which output it draws with, and warms
        # the caches for all.
        process = subprocess.Popen(quorvin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            area = benchlib.engine_window_area()
            time.sleep(2.0)
        finally:
            benchlib.stop(process)
            time.sleep(0.5)
        output = args.output or served_output(args.quorvin) or "x11"
        commands = {"quorvin": quorvin}
        if args.before:
            commands["before"] = [args.before, args.clip]
        commands["mpv same"] = ["mpv", *MPV_OPTIONS, f"--geometry={area}", args.clip]
        direct = [option for option in MPV_OPTIONS if not option.startswith("--vo=")]
        commands["mpv direct"] = ["mpv", *direct, f"--vo={output}", f"--geometry={area}",
                                  args.clip]
        for name, command in commands.items():
            if name.startswith("mpv"):
                measure(args, f"{name} warm-up", command, area)
            elif name == "before":
                measure(args, "before warm-up", command, area)

        print(f"Video area (the program's, and the size and place of mpv's window): {area}")
        print(f"The program draws with the engine's {output} output (kept in its config.ini)")
        print(f"{args.runs} runs each, the order turned each round; CPU over "
              f"{args.play_seconds:g} s from the first pixels, given per 10 s")
        for name, command in commands.items():
            if name.startswith("mpv"):
                print(f"{name}: mpv {' '.join(command[1:-1])} CLIP")
        print()
        print(f"{'run':>3}  {'program':<10} {'first pixels':>13} {'CPU per 10 s':>13} "
              f"{'peak memory':>12}")

        names = list(commands)
        figures = {name: ([], [], []) for name in names}
        for run in range(1, args.runs + 1):
            shift = (run - 1) % len(names)
            for name in names[shift:] + names[:shift]:
                first_ms, cpu, peak = measure(args, name, commands[name], area)
                for store, value in zip(figures[name], (first_ms, cpu, peak)):
                    if value is not None:
                        store.append(value)
                shown = [f"{first_ms:10.0f} ms" if first_ms is not None else f"{'-':>13}",
                         f"{cpu:11.3f} s" if cpu is not None else f"{'-':>13}",
                         f"{peak / 1024:8.1f} MiB" if peak is not None else f"{'-':>12}"]
                print(f"{run:>3}  {name:<10} {shown[0]:>13} {shown[1]:>13} {shown[2]:>12}",
                      flush=True)

    medians = {name: [benchlib.median(values) for values in figures[name]] for name in names}
    print()
    print(f"{'':<11} {'first pixels, median':>21} {'spread (ms)':>22} {'CPU per 10 s':>13} "
          f"{'peak memory':>12}")
    for name in names:
        first, cpu, peak = medians[name]
        print(f"{name:<11} {first:18.0f} ms {spread(figures[name][0]):>22} {cpu:11.3f} s "
              f"{peak / 1024:8.1f} MiB")
    print()
    q_first, q_cpu, q_peak = medians["quorvin"]
    for against in ("mpv direct", "mpv same"):
        m_first, m_cpu, m_peak = medians[against]
        print(f"against {against}: first pixels {q_first / m_first:.2f}x, CPU "
              f"{q_cpu / m_cpu:.2f}x, peak memory {(q_peak - m_peak) / 1024:+.1f} MiB")
    d_first, d_cpu, d_peak = medians["mpv direct"]
    print()
    print(f"Targets against mpv direct: first pixels <= {FIRST_PIXELS_RATIO:.2f}x: "
          f"{benchlib.verdict(q_first / d_first <= FIRST_PIXELS_RATIO)}; CPU <= "
          f"{CPU_RATIO:.2f}x: {benchlib.verdict(q_cpu / d_cpu <= CPU_RATIO)}; peak memory <= "
          f"+{MEMORY_EXTRA_MIB} MiB: "
          f"{benchlib.verdict((q_peak - d_peak) / 1024 <= MEMORY_EXTRA_MIB)}")
    own_start = version_ms(args.quorvin, max(5, args.runs))
    print(f"The program's own start before any engine work (`quorvin --version`, start to "
          f"exit, median): {own_start:.0f} ms; mpv direct's first pixels plus that: "
          f"{d_first + own_start:.0f} ms ({(d_first + own_start) / d_first:.2f}x), against the "
          f"program's {q_first:.0f} ms")
    if "before" in medians:
        b_first, b_cpu, b_peak = medians["before"]
        print(f"The program against its older build: first pixels {q_first:.0f} against "
              f"{b_first:.0f} ms, CPU {q_cpu:.3f} against {b_cpu:.3f} s, peak memory "
              f"{q_peak / 1024:.1f} against {b_peak / 1024:.1f} MiB")
    missing = sum(args.runs - len(values) for name in names for values in figures[name])
    if missing:
        print(f"({missing} figures could not be taken; the medians use the rest)")
    return 0


if __name__ == "__main__":
    benchlib.run(main)
