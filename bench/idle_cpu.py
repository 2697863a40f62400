"""CPU use of the program when it has nothing to do: with no file open, and
with a file open and paused. Run through idle_cpu.sh, which prepares the
build, the display and the clip."""

import argparse
import subprocess
import time

import benchlib

TARGET_PERCENT = 0.2
TITLE = "Quorvin Video Player"


def start(command):
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)


def wait_for_window(name, timeout=20.0):
    """The id of a top-level window whose title contains name."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError(f"no window named {name!r} appeared")


def cpu_percent(process, seconds):
    """Share of one core the process tree used over the next seconds."""
    cpu_start = benchlib.cpu_seconds(process.pid)
    wall_start = time.monotonic()
    time.sleep(seconds)
    used = benchlib.cpu_seconds(process.pid) - cpu_start
    return used * 100.0 / (time.monotonic() - wall_start)


def stands_still(probe, rect):
    """True when the picture has not changed for a second (three looks)."""
    first = benchlib.digest(probe, rect)
    for _ in range(2):
        time.sleep(0.5)
        if benchlib.digest(probe, rect) != first:
            return False
    return True


def press_space(window):
    # Without a window manager nothing gives the window the keyboard: give it
    # the focus first, then type as a user would.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    subprocess.run(["xdotool", "key", "space"], check=False)


def click(x, y):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                   check=False)
    # Move away again so that no hover effect keeps repainting the button.
    subprocess.run(["xdotool", "mousemove", "0", "0"], check=False)


def pause_program(probe, window, area):
    """Pauses the playing program as a user would; answers what did it (the
    Space key, else the pause button), or None."""
    press_space(window)
    time.sleep(1.0)
    if stands_still(probe, area.centre(64)):
        return "Space key"
    # The pause button is the first of the control panel's buttons, which sits
    # right under the video area (32x32 buttons 40 px into the panel, 8 px in).
    click(area.x + 8 + 16, area.y + area.height + 40 + 16)
    time.sleep(1.0)
    if stands_still(probe, area.centre(64)):
        return "pause button"
    return None


def report(label, percent):
    print(f"{label:<44} {percent:6.3f} % of a core   "
          f"target <= {TARGET_PERCENT} %: {benchlib.verdict(percent <= TARGET_PERCENT)}",
          flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvin", required=True)
    parser.add_argument("--paused-player", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--clip", required=True)
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--settle", type=float, default=3.0)
    args = parser.parse_args()
    print(f"CPU time of the process tree (utime + stime) over {args.seconds:g} s, "
          f"{args.settle:g} s after the state is reached")

    # 1. Started without a file: the window and its idle event loop.
    process = start([args.quorvin])
    try:
        wait_for_window(TITLE)
        time.sleep(args.settle)
        report("no file open", cpu_percent(process, args.seconds))
    finally:
        benchlib.stop(process)
        time.sleep(0.5)

    # 2. A file open and paused, paused the way a user would.
    process = start([args.quorvin, args.clip])
    how = None
    try:
        window = wait_for_window(TITLE)
        area = benchlib.engine_window_area()
        if not benchlib.picture_moves(args.probe, area.centre(64)):
            print("The clip does not seem to play: its picture stands still")
        how = pause_program(args.probe, window, area)
        if how:
            time.sleep(args.settle)
            percent = cpu_percent(process, args.seconds)
            still = stands_still(args.probe, area.centre(64))
            report(f"file open, paused with the {how}", percent)
            if how != "Space key":
                print("  (the Space key did not pause it)")
            if not still:
                print("  but the picture moved again during the measurement")
        else:
            print("Neither the Space key nor the pause button paused the program")
    finally:
        benchlib.stop(process)
        time.sleep(0.5)
    if how:
        return 0

    # 3. Stand-in: the player panel alone, paused through its own Pause().
    print("Measuring the player panel alone instead (bench/paused_player: Play, then Pause())")
    process = start([args.paused_player, "100", "100", "500", "276", args.clip])
    try:
        answer = process.stdout.readline().strip()
        if answer != "paused":
            print(f"The stand-in did not pause: {answer or 'no answer'}")
            return 0
        area = benchlib.engine_window_area()
        if not stands_still(args.probe, area.centre(64)):
            print("The stand-in says it paused, but its picture still moves")
        time.sleep(args.settle)
        report("file open, paused (player panel alone)", cpu_percent(process, args.seconds))
    finally:
        benchlib.stop(process)
    return 0


if __name__ == "__main__":
    benchlib.run(main)
