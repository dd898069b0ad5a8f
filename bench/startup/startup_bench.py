#!/usr/bin/env python3
"""Start-up of loopcart.exe beside a minimal dialog program, under the same Wine.

The minimal program shows the main window's own template from a dialog procedure that
does nothing, so the ratio is what Loopcart adds to its dialog. Each program is started
in turn (alternately, after one warm-up round each) on a private X server; the screen is
read every few milliseconds until it has not changed for a while. For each start it takes
the time from launch to the last change (the settled window) and how many times the
screen changed on the way. Prints the medians and the ratio of the times. A benchmark,
not a test: run it by hand on a quiet machine,

    python3 bench/startup/startup_bench.py [ROUNDS]

It measures the programs as released: it builds the release-windows tree first.
"""
import ctypes
import ctypes.util
import hashlib
import os
import signal
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.join(ROOT, "build", "release-windows")
WINE_RUN = os.path.join(ROOT, "cmake", "wine-run.sh")
SETTLED_AFTER = 1.5  # seconds without a change
GIVE_UP_AFTER = 30.0
POLL = 0.005

PROGRAMS = [("loopcart", "loopcart.exe"), ("minimal dialog", "minimal_dialog.exe")]


class Screen:
    """The root window of an X display, read with XGetImage through libX11."""

    def __init__(self, display_name):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(display_name.encode())
        if not self.display:
            sys.exit("cannot open display " + display_name)
        self.root = x11.XDefaultRootWindow(self.display)
        screen = x11.XDefaultScreen(self.display)
        self.width = x11.XDisplayWidth(self.display, screen)
        self.height = x11.XDisplayHeight(self.display, screen)

    def fingerprint(self):
        ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2
        image = self.x11.XGetImage(self.display, self.root, 0, 0, self.width, self.height, ALL_PLANES, Z_PIXMAP)
        # XImage: int width, height, xoffset, format; char* data; ... int bytes_per_line (the 11th field).
        ints = ctypes.cast(image, ctypes.POINTER(ctypes.c_int))
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        bytes_per_line = ints[(16 + ctypes.sizeof(ctypes.c_void_p)) // 4 + 5]
        digest = hashlib.blake2b(ctypes.string_at(data, bytes_per_line * self.height), digest_size=16).digest()
        self.x11.XDestroyImage(image)
        return digest


def wine_environment(display):
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(BUILD, "wineprefix"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", TMPDIR="/tmp", DISPLAY=display)
    return env


def measure(screen, exe, env):
    """Seconds from launch to the last change of the screen, and the number of changes."""
    before = screen.fingerprint()
    start = time.monotonic()
    program = subprocess.Popen(["wine", os.path.join(BUILD, exe)], env=env, cwd=os.path.join(ROOT, "samples"),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    last, last_change, changes = before, None, 0
    while True:
        now = time.monotonic()
        shown = screen.fingerprint()
        if shown != last:
            changes += 1
            last, last_change = shown, now
        if last_change is not None and now - last_change > SETTLED_AFTER:
            break
        if now - start > GIVE_UP_AFTER:
            break
        time.sleep(POLL)
    os.killpg(program.pid, signal.SIGKILL)
    program.wait()
    # Until the window has left the screen again.
    deadline = time.monotonic() + 10
    while screen.fingerprint() != before and time.monotonic() < deadline:
        time.sleep(0.05)
    if last_change is None:
        sys.exit(exe + " never changed the screen")
    return last_change - start, changes


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    subprocess.run(["cmake", "--preset", "release-windows"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release-windows", "--target", "loopcart", "minimal_dialog",
                    "wine_prefix"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    start_env = dict(os.environ)
    start_env.pop("DISPLAY", None)
    subprocess.run(["bash", WINE_RUN, BUILD, "--start"], env=start_env, check=True)
    try:
        with open(os.path.join(BUILD, "wine-state", "display")) as f:
            display = f.read().strip()
        screen = Screen(display)
        env = wine_environment(display)
        results = {name: [] for name, _ in PROGRAMS}
        for round_number in range(rounds + 1):
            order = PROGRAMS if round_number % 2 == 0 else list(reversed(PROGRAMS))
            for name, exe in order:
                seconds, changes = measure(screen, exe, env)
                if round_number > 0:  # the first round warms Wine's caches
                    results[name].append((seconds, changes))
                print(f"round {round_number}: {name:15} settled after {seconds:.3f} s, {changes} changes", flush=True)
        print()
        print(f"{'program':15} {'median time to settled':>24} {'median changes':>16}")
        medians = {}
        for name, _ in PROGRAMS:
            times = [t for t, _ in results[name]]
            counts = [c for _, c in results[name]]
            medians[name] = statistics.median(times)
            print(f"{name:15} {medians[name]:23.3f}s {statistics.median(counts):16}")
        print(f"\nratio loopcart / minimal dialog: {medians['loopcart'] / medians['minimal dialog']:.3f}"
              f" over {rounds} rounds")
    finally:
        subprocess.run(["bash", WINE_RUN, BUILD, "--stop"])


if __name__ == "__main__":
    main()
