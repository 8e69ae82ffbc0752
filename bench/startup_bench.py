#!/usr/bin/env python3
"""Launcher start-up benchmark, run by hand after the win32 build:

    python3 bench/startup_bench.py [--runs N]

Times, under Wine in a prepared prefix of its own, the launcher from its start
to its version check arriving at the scripted authentication peer, beside a
minimal Win32 program (bench/MinimalWin32.cpp) that only starts and ends,
measured in the same run, alternately. Prints the medians and their ratio.

The peer answers with a patch hand-off, which the kscogame stand-in takes,
so every launcher ends by itself after its check. The Wine server is kept
running across the runs. Without a display it runs itself under Xvfb.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "win32", "bin")
INSTALL = r"C:\IronVale"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15, help="timed runs of each program (default 15)")
    options = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])

    os.environ.update(IV_LAUNCHER=os.path.join(BIN, "Upgrader.exe"), IV_KSCOGAME=os.path.join(BIN, "kscogame.dll"),
                      IV_DRIVER=os.path.join(BIN, "ivdriver.exe"),
                      IV_E2E_DIR=os.path.join(ROOT, "build", "win32", "bench-startup"))
    for name in ("Upgrader.exe", "kscogame.dll", "minimal_win32.exe"):
        if not os.path.exists(os.path.join(BIN, name)):
            sys.exit(f"startup_bench: {name} missing: build first (cmake --build --preset win32)")
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
    import harness

    harness.prepare()
    with harness.Scenario("startup") as s:
        s.env.pop("KSCO_STANDIN_LOG")  # the stand-in's log is no part of a start-up
        launcher = s.host_path(s.install_launcher())
        minimal = s.host_path(INSTALL + r"\minimal.exe")
        subprocess.run(["cp", os.path.join(BIN, "minimal_win32.exe"), minimal], check=True)
        s.start_peer("patch")
        s.write_settings(INSTALL)
        folder = s.host_path(INSTALL)
        subprocess.run(["wineserver", "-p"], env=s.env, check=True)

        def run_minimal():
            start = time.perf_counter()
            subprocess.run(["wine", minimal], cwd=folder, env=s.env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            return time.perf_counter() - start

        def run_launcher():
            checks = len(s.peer_versions())
            start = time.perf_counter()
            process = subprocess.Popen(["wine", launcher], cwd=folder, env=s.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            while len(s.peer_versions()) == checks:
                if process.poll() is not None or time.perf_counter() - start > 60:
                    raise SystemExit("startup_bench: the launcher ended or hung before its version check")
                time.sleep(0.001)
            elapsed = time.perf_counter() - start
            process.wait(timeout=60)
            return elapsed

        run_minimal(), run_launcher()  # warm-up: the prefix's files and the server's state
        minimal_times, launcher_times = [], []
        for _ in range(options.runs):
            minimal_times.append(run_minimal())
            launcher_times.append(run_launcher())

    def describe(times):
        return "median %6.1f ms  (min %6.1f, max %6.1f)" % (
            1000 * statistics.median(times), 1000 * min(times), 1000 * max(times))

    print(f"startup_bench: {options.runs} runs each, under Wine")
    print(f"  minimal Win32 program, start to exit:      {describe(minimal_times)}")
    print(f"  launcher, start to version check at peer:  {describe(launcher_times)}")
    print("  ratio (medians): %.2f" % (statistics.median(launcher_times) / statistics.median(minimal_times)))


if __name__ == "__main__":
    main()
