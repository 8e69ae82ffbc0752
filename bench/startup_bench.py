#!/usr/bin/env python3
"""Launcher start-up benchmark, run by hand after the win32 build:

    python3 bench/startup_bench.py [--runs N]

Times, under Wine in a prepared prefix of its own, the launcher from its start
to its version check arriving at the scripted authentication peer, beside two
baselines measured in the same run, alternately: a Win32 program that only
starts and ends (bench/MinimalWin32.cpp) and one that opens one window and
ends (bench/OneWindowWin32.cpp), which is what every windowed program pays
under Wine. Prints the medians, the launcher's time above each baseline, and
the peak resident memory of the launcher at its main window beside that of the
two baselines.

Each timed run starts after a pause: under Wine a program started at once
after another has ended runs slower (the bare program took 51 ms right after
the one-window program and 21 ms after a pause), which would charge whichever
program comes next in the round.

For the timed runs the peer answers with a patch hand-off, which the kscogame
stand-in takes, so every launcher ends by itself after its check. For the
memory figure the peer accepts, and the launcher is stopped once its main
window shows. The Wine server is kept running across the runs. Without a
display it runs itself under Xvfb.
"""
import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "win32", "bin")
INSTALL = r"C:\IronVale"
MAIN_TITLE = "Iron Vale"
# Before each timed run.
SETTLE_SECONDS = 0.3


def run_and_measure(command, **popen):
    """Runs a program to its end: (seconds, peak resident kB)."""
    time.sleep(SETTLE_SECONDS)
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **popen)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"startup_bench: {command[-1]} ended with {process.returncode}")
    return elapsed, usage.ru_maxrss


def linux_pids(program, prefix):
    """The Linux processes of the Wine prefix `prefix` that run `program` (a Windows file name)."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                command = f.read().split(b"\0")[0].decode(errors="replace")
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        if command.lower().endswith("\\" + program.lower()) and b"WINEPREFIX=" + prefix.encode() in environment:
            pids.append(int(entry))
    return pids


def peak_resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise SystemExit(f"startup_bench: no VmHWM for process {pid}")


def launcher_memory_at_main_window(scenario, launcher):
    """Starts the launcher through the test driver against an accepting peer,
    waits for its main window and reads its peak resident memory."""
    driver = subprocess.Popen(["wine", os.environ["IV_DRIVER"]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, env=scenario.env, text=True)

    def command(line):
        driver.stdin.write(line + "\n")
        driver.stdin.flush()
        while True:
            out = driver.stdout.readline()
            if not out:
                raise SystemExit(f"startup_bench: the driver ended at: {line}")
            if out.startswith("{"):
                reply = json.loads(out)
                if "error" in reply:
                    raise SystemExit(f"startup_bench: {line}: {reply['error']}")
                return reply

    try:
        command(f"start launcher {INSTALL} {launcher}")
        command(f'window launcher title="{MAIN_TITLE}" timeout=30000')
        pids = linux_pids("Upgrader.exe", scenario.prefix)
        if len(pids) != 1:
            raise SystemExit(f"startup_bench: {len(pids)} launcher processes found")
        memory = peak_resident_kb(pids[0])
        os.kill(pids[0], signal.SIGKILL)
        return memory
    finally:
        driver.stdin.close()
        driver.wait(timeout=60)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15, help="timed runs of each program (default 15)")
    options = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, *sys.argv])

    os.environ.update(IV_LAUNCHER=os.path.join(BIN, "Upgrader.exe"), IV_KSCOGAME=os.path.join(BIN, "kscogame.dll"),
                      IV_DRIVER=os.path.join(BIN, "ivdriver.exe"),
                      IV_E2E_DIR=os.path.join(ROOT, "build", "win32", "bench-startup"))
    for name in ("Upgrader.exe", "kscogame.dll", "ivdriver.exe", "minimal_win32.exe", "one_window_win32.exe"):
        if not os.path.exists(os.path.join(BIN, name)):
            sys.exit(f"startup_bench: {name} missing: build first (cmake --build --preset win32)")
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
    import harness

    harness.prepare()
    with harness.Scenario("startup") as s:
        s.env.pop("KSCO_STANDIN_LOG")  # the stand-in's log is no part of a start-up
        launcher = s.install_launcher(INSTALL)
        baselines = {}
        for name in ("minimal_win32.exe", "one_window_win32.exe"):
            baselines[name] = s.host_path(INSTALL + "\\" + name)
            subprocess.run(["cp", os.path.join(BIN, name), baselines[name]], check=True)
        s.start_peer("patch")
        s.write_settings(INSTALL)
        folder = s.host_path(INSTALL)
        subprocess.run(["wineserver", "-p"], env=s.env, check=True)

        def run_baseline(name):
            return run_and_measure(["wine", baselines[name]], cwd=folder, env=s.env)

        def run_launcher():
            checks = len(s.peer_versions())
            time.sleep(SETTLE_SECONDS)
            start = time.perf_counter()
            process = subprocess.Popen(["wine", s.host_path(launcher)], cwd=folder, env=s.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            while len(s.peer_versions()) == checks:
                if process.poll() is not None or time.perf_counter() - start > 60:
                    raise SystemExit("startup_bench: the launcher ended or hung before its version check")
                time.sleep(0.001)
            elapsed = time.perf_counter() - start
            process.wait(timeout=60)
            return elapsed

        # Warm-up: the prefix's files and the server's state.
        run_baseline("minimal_win32.exe"), run_baseline("one_window_win32.exe"), run_launcher()
        minimal, one_window, launched = [], [], []
        for _ in range(options.runs):
            minimal.append(run_baseline("minimal_win32.exe"))
            one_window.append(run_baseline("one_window_win32.exe"))
            launched.append(run_launcher())

        s.start_peer("accept")
        s.write_settings(INSTALL)
        launcher_memory = launcher_memory_at_main_window(s, launcher)

    minimal_times = [t for t, _ in minimal]
    window_times = [t for t, _ in one_window]

    def describe(times):
        return "median %6.1f ms  (min %6.1f, max %6.1f)" % (
            1000 * statistics.median(times), 1000 * min(times), 1000 * max(times))

    def above(baseline):
        return 1000 * (statistics.median(launched) - statistics.median(baseline))

    print(f"startup_bench: {options.runs} runs each, alternating, under Wine")
    print(f"  bare Win32 program, start to exit:         {describe(minimal_times)}")
    print(f"  one-window program, start to exit:         {describe(window_times)}")
    print(f"  launcher, start to version check at peer:  {describe(launched)}")
    print("  launcher above the bare program:  %6.1f ms  (ratio %.2f)" % (
        above(minimal_times), statistics.median(launched) / statistics.median(minimal_times)))
    print("  launcher above the one-window program:  %6.1f ms" % above(window_times))
    print("peak resident memory:")
    print("  bare Win32 program:          %6.1f MB" % (statistics.median(m for _, m in minimal) / 1024))
    print("  one-window program:          %6.1f MB" % (statistics.median(m for _, m in one_window) / 1024))
    print("  launcher at its main window: %6.1f MB" % (launcher_memory / 1024))


if __name__ == "__main__":
    main()
