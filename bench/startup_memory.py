#!/usr/bin/env python3
"""Whole-program figures: Selkan next to Debian's surf, measured in turns in one run.

usage: bench/startup_memory.py [selkan binary] [rounds]
       (default build/dev/packages/selkan-shell/selkan, 5 rounds; needs Xvfb and `apt-get install surf`)

Both browsers open the same local page, a page painted one flat colour. Selkan gets it as its home
page in a copy of the real frontend folder (so its own sidebar and toolbar load as usual) beside a
copy of the binary; surf gets the same file by a file: URL.
- start-up: from process start until the page's colour is on the screen (one pixel read through
  Xlib every 5 ms); surf's window (800 x 600 by default) is given Selkan's size as soon as it is
  mapped, since painting and compositing cost grows with the area;
- both run with the same temporary HOME and XDG_CACHE_HOME: GL drivers keep their shader cache
  under the account's home unless XDG_CACHE_HOME says otherwise, and a sandboxed web process sees
  only the cache folder under HOME, so without it one browser would compile its shaders afresh
  every time while the other reads them from the real home's cache. One turn of each is run first
  and not counted, so that both start with warm caches;
- memory: after 10 s at rest, the PSS of the browser process and all its descendants (web and
  network processes, and for Selkan the sandbox's helpers).
Prints the medians and the ratios Selkan / surf. The machines are shared: compare only ratios.
"""
import ctypes
import ctypes.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from xvfb_tools import descendants, start_xvfb  # noqa: E402
COLOUR = (0x1E, 0x90, 0x5A)
PAGE = ("<!doctype html><title>bench</title>"
        f"<body style='margin:0;height:100vh;background:rgb{COLOUR}'></body>")
PROBE = (400, 400)  # inside Selkan's page view and inside surf's window
REST_SECONDS = 10.0
TIMEOUT = 30.0


class Screen:
    """Reads one pixel of the root window."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit(f"cannot open display {display}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.x.XGetImage(self.display, self.root, x, y, 1, 1, all_planes, z_pixmap)
        if not image:
            return None
        # XImage: width, height, xoffset, format, then `char *data` at offset 16.
        data = ctypes.cast(ctypes.c_void_p.from_address(image + 16).value,
                           ctypes.POINTER(ctypes.c_uint8))
        blue, green, red = data[0], data[1], data[2]
        self.x.XFree(ctypes.c_void_p.from_address(image + 16))
        self.x.XFree(ctypes.c_void_p(image))
        return (red, green, blue)


def pss_kib(pids):
    """PSS in KiB summed over `pids`: all of it, and its anonymous part. The file-backed part
    depends on how many other processes on the machine map the same libraries; the anonymous part
    does not, so it is the steadier figure on a shared machine."""
    total = {"Pss:": 0, "Pss_Anon:": 0}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup", encoding="utf-8") as rollup:
                for line in rollup:
                    name, value = line.split()[:2]
                    if name in total:
                        total[name] += int(value)
        except (OSError, ValueError):
            pass
    return total["Pss:"], total["Pss_Anon:"]


def measure(command, env, screen, window_class=None):
    """Seconds to the page's first paint, and PSS in KiB at rest. With `window_class`, that window
    is brought to Selkan's size (1280 x 800) the moment it appears: both then paint as many pixels."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    if window_class:
        subprocess.Popen(["xdotool", "search", "--sync", "--onlyvisible", "--class", window_class,
                          "windowsize", "%@", "1280", "800"], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while screen.pixel(*PROBE) != COLOUR:
            if time.monotonic() - start > TIMEOUT or process.poll() is not None:
                raise SystemExit(f"{command[0]} never painted the page")
            time.sleep(0.005)
        painted = time.monotonic() - start
        time.sleep(REST_SECONDS)
        return painted, pss_kib(descendants(process.pid))
    finally:
        os.killpg(process.pid, 9)
        process.wait()
        # The screen must be clear again before the next turn starts watching it.
        while screen.pixel(*PROBE) == COLOUR:
            time.sleep(0.01)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        ROOT, "build/dev/packages/selkan-shell/selkan")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    surf = shutil.which("surf")
    if surf is None:
        raise SystemExit("surf is missing: apt-get install surf")

    work = tempfile.mkdtemp(prefix="selkan-bench-")
    try:
        shutil.copytree(os.path.join(ROOT, "frontend"), os.path.join(work, "bin", "frontend"))
        with open(os.path.join(work, "bin", "frontend", "home.html"), "w", encoding="utf-8") as page:
            page.write(PAGE)
        selkan = os.path.join(work, "bin", "selkan")
        shutil.copy2(binary, selkan)
        home = os.path.join(work, "home")
        for folder in ("local/selkan", "profile/Downloads", "home/.cache"):
            os.makedirs(os.path.join(work, folder), exist_ok=True)
        with open(os.path.join(work, "local/selkan/desk.json"), "w", encoding="utf-8") as desk:
            desk.write("{}")

        xvfb, display = start_xvfb()
        try:
            screen = Screen(display)
            env = dict(os.environ, DISPLAY=display, HOME=home,
                       XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       LOCALAPPDATA=os.path.join(work, "local"),
                       USERPROFILE=os.path.join(work, "profile"))
            page_url = "file://" + os.path.join(work, "bin", "frontend", "home.html")
            results = {"selkan": [], "surf": []}
            measure([selkan], env, screen)
            measure([surf, page_url], env, screen, "surf")
            for _ in range(rounds):
                results["selkan"].append(measure([selkan], env, screen))
                results["surf"].append(measure([surf, page_url], env, screen, "surf"))
        finally:
            xvfb.terminate()
            xvfb.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    figures = {name: (statistics.median(t for t, _ in runs),
                      statistics.median(m[0] for _, m in runs),
                      statistics.median(m[1] for _, m in runs))
               for name, runs in results.items()}
    for name, (seconds, pss, anon) in figures.items():
        print(f"{name:7} first paint {seconds * 1000:7.0f} ms   PSS at rest {pss / 1024:7.1f} MiB"
              f" (anonymous {anon / 1024:6.1f} MiB)   median of {rounds}")
    selkan, surf = figures["selkan"], figures["surf"]
    print(f"start-up ratio selkan/surf:        {selkan[0] / surf[0]:.2f}")
    print(f"memory ratio   selkan/surf:        {selkan[1] / surf[1]:.2f}")
    print(f"anonymous memory ratio selkan/surf: {selkan[2] / surf[2]:.2f}")


if __name__ == "__main__":
    main()
