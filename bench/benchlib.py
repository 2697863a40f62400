"""What the benchmark scripts share: starting a measured program under the
screen probe, reading a process tree's CPU time and peak memory from /proc,
finding the video area on the screen, and simple statistics."""

import contextlib
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def centre(self, size):
        """A size x size square in the middle: clear of borders and letterboxing."""
        return Rect(self.x + (self.width - size) // 2, self.y + (self.height - size) // 2,
                    size, size)

    def args(self):
        return [str(self.x), str(self.y), str(self.width), str(self.height)]

    def __str__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


def process_tree(pid):
    """pid and every descendant alive now."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    tree, pending = [], [pid]
    while pending:
        current = pending.pop()
        tree.append(current)
        pending.extend(children.get(current, []))
    return tree


def cpu_seconds(pid):
    """utime + stime of the tree, finished children that were waited for included."""
    total = 0
    for member in process_tree(pid):
        try:
            with open(f"/proc/{member}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the command name: state is field 3, utime 14 ... cstime 17.
        total += sum(int(value) for value in fields[11:15])
    return total / CLOCK_TICKS


def thread_seconds(pid):
    """CPU seconds of each thread of one process, summed by thread name: the
    scheduler's own nanosecond count, so short spans of a thread that runs
    for microseconds at a time are not lost to the clock tick."""
    by_name = {}
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return by_name
    for tid in tasks:
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                nanoseconds = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            continue
        by_name[name] = by_name.get(name, 0.0) + nanoseconds / 1e9
    return by_name


def peak_memory_kib(pid):
    """VmHWM summed over the tree."""
    total = 0
    for member in process_tree(pid):
        try:
            with open(f"/proc/{member}/status") as f:
                match = re.search(r"^VmHWM:\s+(\d+) kB", f.read(), re.MULTILINE)
        except OSError:
            continue
        if match:
            total += int(match.group(1))
    return total


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_watched(probe, rect, colour, command, timeout_ms=30000):
    """Starts command once the probe watches rect; answers (process, ms to the
    colour, or None when it never came)."""
    watcher = subprocess.Popen([probe, "watch", *rect.args(), colour, str(timeout_ms)],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    first = watcher.stdout.readline().strip()
    if first != "ready":
        watcher.wait()
        raise RuntimeError(f"the screen probe did not start watching ({first or 'no answer'})")
    started = time.monotonic_ns()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    answer = watcher.stdout.readline().split()
    watcher.wait()
    if len(answer) == 2 and answer[0] == "seen":
        return process, (int(answer[1]) - started) / 1e6
    return process, None


def digest(probe, rect):
    return subprocess.run([probe, "digest", *rect.args()], capture_output=True, text=True,
                          check=True).stdout.strip()


def picture_moves(probe, rect, apart=0.5):
    first = digest(probe, rect)
    time.sleep(apart)
    return digest(probe, rect) != first


def engine_window_area(timeout=20.0, settle=1.0):
    """The on-screen rectangle of the engine's video window (the one window on
    the private display whose class is the engine's), once it has kept its
    place and size for settle seconds: the engine makes it at a default size
    and follows the panel's size a moment later."""
    pattern = re.compile(r'\("[^"]*" "mpv"\)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)')
    deadline = time.monotonic() + timeout
    last, since = None, 0.0
    while time.monotonic() < deadline:
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True,
                              text=True).stdout
        match = pattern.search(tree)
        current = match.groups() if match else None
        if current != last:
            last, since = current, time.monotonic()
        elif current and time.monotonic() - since >= settle:
            width, height, x, y = (int(value) for value in current)
            return Rect(x, y, width, height)
        time.sleep(0.1)
    raise RuntimeError("no engine video window appeared")


def median(values):
    return statistics.median(values) if values else float("nan")


def verdict(passed):
    return "PASS" if passed else "FAIL"


@contextlib.contextmanager
def config_put_back(program):
    """Answers the path of the program's config.ini, which the bench may then
    write window places into; afterwards the file is as it was before, or
    gone if there was none."""
    config = os.path.join(os.path.dirname(program), "config.ini")
    saved = config + ".bench-saved"
    had_config = os.path.exists(config)
    if had_config:
        shutil.copyfile(config, saved)
    try:
        yield config
    finally:
        if had_config:
            shutil.move(saved, config)
        elif os.path.exists(config):
            os.remove(config)


def run(main):
    """Ends the script with main's code, or with 1 and the reason when the
    measurement itself could not run."""
    try:
        sys.exit(main())
    except RuntimeError as error:
        print(f"The measurement could not run: {error}")
        sys.exit(1)
