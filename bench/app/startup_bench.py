#!/usr/bin/env python3
"""Start-up time and memory of the program under Xvfb with the SDL display.

    bench/app/startup_bench.py [BUILD_DIR] [RUNS]     (defaults: build, 10)

For each run: a fresh virtual display, the program started, and the time
until the generation dialog's first painted frame is on the screen (the
screen's centre turns from black to the dialog's face). Then OK opens the
main dialog against a simulated PROFIBUS instrument on COM1, and the
resident memory (VmRSS) is read once the main dialog is shown.
Targets: first frame in 40 ms or less, resident memory 12 MB or less.
"""
import os
import statistics
import sys
import time

import xsession

FIRST_FRAME_TARGET_MS = 40
RSS_TARGET_MB = 12
OK_BUTTON = (286 + 31, 90 + 9)


def first_frame_ms(session):
    process = session.start_program()
    while True:
        if session.x.pixel(512, 384) not in (None, 0):
            return (time.perf_counter() - session.started) * 1000.0
        if process.poll() is not None:
            raise RuntimeError("the program ended before its first frame")
        if time.perf_counter() - session.started > 10:
            raise RuntimeError("no frame within 10 s")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    raise RuntimeError("no VmRSS")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(xsession.ROOT, "build"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    frames, memory = [], []
    for _ in range(runs):
        with xsession.Session(build, sim_args=["--kind", "1"]) as session:
            frames.append(first_frame_ms(session))
            session.window(xsession.TITLE)
            session.click_units(xsession.TITLE, (356, 114), OK_BUTTON)
            # The main dialog is the one window left with the title, and larger.
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                if any(name == xsession.TITLE and h > 300 for name, _, _, _, h in session.x.windows()):
                    break
                time.sleep(0.01)
            session.settle(0.5)
            memory.append(resident_mb(session.program.pid))

    def line(name, values, unit, target):
        verdict = "ok" if statistics.median(values) <= target else "OVER TARGET"
        print(f"{name:34s} median {statistics.median(values):7.1f} {unit}  min {min(values):7.1f}  "
              f"max {max(values):7.1f}  (target <= {target} {unit}: {verdict})")

    print(f"fieldbus-configurator, {runs} runs under Xvfb (SDL display)")
    line("start to first frame (generation)", frames, "ms", FIRST_FRAME_TARGET_MS)
    line("resident memory, main dialog open", memory, "MB", RSS_TARGET_MB)


if __name__ == "__main__":
    main()
