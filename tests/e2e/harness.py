"""End-to-end harness: runs the launcher under Wine in a scenario's own prefix.

Each scenario copies a template prefix made once per build (hard links for
the prefix's files, real copies of its registry files), writes its registry
values and files, runs the launcher and drives its windows with ivdriver.exe.

Every scenario starts with an accepting authentication peer
(tests/peers/auth_server.py) on a free port; install_launcher() and
write_settings() point Connect.cfg at it, start_peer() replaces it. The
platform library beside the launcher is the kscogame stand-in, logging its
calls to C:\ivtest\standin.log (standin_log()); standin_script() gives it a
reply script. A peer that logs a bad frame fails the scenario.

Environment (set by ctest): IV_LAUNCHER, IV_DRIVER (the two programs),
IV_KSCOGAME (the stand-in DLL), IV_E2E_DIR (where the template and the
scenarios' prefixes live).

    python3 harness.py prepare     makes the template prefix when it is missing
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

E2E_DIR = os.environ.get("IV_E2E_DIR", os.path.join(tempfile.gettempdir(), "iv-e2e"))
TEMPLATE = os.path.join(E2E_DIR, "template")
WINE_ENV = {"WINEARCH": "win32", "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}

INSTALL_KEY = r"HKLM\SOFTWARE\Tallrock Interactive\Iron Vale"
FIREWALL_LISTS = [
    r"HKLM\SYSTEM\ControlSet001\Services\SharedAccess\Parameters\FirewallPolicy" + "\\" + profile +
    r"\AuthorizedApplications\List" for profile in ("DomainProfile", "StandardProfile")
]
ALREADY_RUNNING = "Iron Vale is already running, so shutting down the client."
MAIN_TITLE = "Iron Vale"
# The launcher's server and version when Connect.cfg names none.
DEFAULT_PORT = 10001
DEFAULT_VERSION = "VER_BR_1001.99"
PEER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers", "auth_server.py")
STANDIN_DIR = r"C:\ivtest"


def wine_env(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, **WINE_ENV)
    return env


# What the template holds; a template made otherwise is made anew.
TEMPLATE_KIND = "wineboot; X11 windows unmanaged\n"


def prepare():
    ready = os.path.join(TEMPLATE, ".ready")
    if os.path.exists(ready):
        with open(ready) as f:
            if f.read() == TEMPLATE_KIND:
                return
    shutil.rmtree(TEMPLATE, ignore_errors=True)
    os.makedirs(TEMPLATE)
    env = wine_env(TEMPLATE)
    subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    # The test displays have no window manager. Wine's X11 driver waits up to
    # 2 s for a window manager to confirm before it hides a window that it
    # manages (any window that was activated, as the splash is), so each
    # hidden window would cost 2 s; with no window manager to hand windows
    # to, the driver is told to manage none.
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    subprocess.run(["wineserver", "-w"], env=env, check=False)
    with open(ready, "w") as f:
        f.write(TEMPLATE_KIND)


class DriverError(AssertionError):
    pass


def start_display():
    """A private X server (Xvfb): scenarios running side by side must not share
    the screen, the pointer or the focus. Returns the process and its display."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


class Peer:
    """A running authentication peer: its process, port and log."""

    def __init__(self, log_path, scenario, port, args):
        port_file = log_path + ".port"
        for path in (log_path, port_file):
            if os.path.exists(path):
                os.unlink(path)
        self.log_path = log_path
        self.process = subprocess.Popen(
            [sys.executable, PEER_SCRIPT, "--scenario", scenario, "--port", str(port), "--port-file", port_file,
             "--log", log_path, "--lifetime", "300", *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 10
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.process.kill()
                why = self.process.communicate()[1].decode(errors="replace")
                raise AssertionError(f"peer on port {port} did not start: {why}")
            time.sleep(0.02)
        with open(port_file) as f:
            self.port = int(f.read())

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process.stderr.close()

    def log(self):
        with open(self.log_path, encoding="utf-8") as f:
            return f.read().splitlines()


class Scenario:
    """A Wine prefix and an X display of its own; use as a context manager."""

    def __init__(self, name):
        self.name = name
        self.prefix = os.path.join(E2E_DIR, "run", name)
        self.env = wine_env(self.prefix)
        self.display = None
        self.env.pop("KSCO_STANDIN_SCRIPT", None)
        self.env["KSCO_STANDIN_LOG"] = STANDIN_DIR + r"\standin.log"
        self.peer = None
        self.peers = 0

    def __enter__(self):
        self.display, self.env["DISPLAY"] = start_display()
        shutil.rmtree(self.prefix, ignore_errors=True)
        os.makedirs(os.path.dirname(self.prefix), exist_ok=True)
        subprocess.run(["cp", "-al", TEMPLATE, self.prefix], check=True)
        # Wine rewrites these; the template's must stay as they are.
        for name in ("system.reg", "user.reg", "userdef.reg"):
            os.unlink(os.path.join(self.prefix, name))
            shutil.copy2(os.path.join(TEMPLATE, name), os.path.join(self.prefix, name))
        for name in ("wineserver", ".ready"):
            if os.path.exists(os.path.join(self.prefix, name)):
                os.unlink(os.path.join(self.prefix, name))
        os.makedirs(self.host_path(STANDIN_DIR))
        self.start_peer()
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL, check=False)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL, check=False)
        bad = []
        if self.peer is not None:
            self.peer.stop()
            bad = [line for line in self.peer.log() if " bad" in line]
        self.display.terminate()
        self.display.wait()
        if exc[0] is None:
            assert not bad, f"the peer received bad frames: {bad}"
            shutil.rmtree(self.prefix, ignore_errors=True)
            for path in glob.glob(glob.escape(self.prefix) + ".peer*"):
                os.unlink(path)
        return False

    def start_peer(self, scenario="accept", port=0, *args):
        """Replaces the running peer by one acting out `scenario` (port 0: a free one)."""
        self.stop_peer()
        self.peers += 1
        # A fixed port may still be held by another run on this machine (a
        # second checkout's tests, the run command): wait for it, bounded.
        deadline = time.monotonic() + 120
        while True:
            try:
                self.peer = Peer(f"{self.prefix}.peer{self.peers}.log", scenario, port, args)
                return self.peer
            except AssertionError as error:
                if port == 0 or "Address already in use" not in str(error) or time.monotonic() > deadline:
                    raise
                time.sleep(0.5)

    def stop_peer(self):
        """Stops the peer; its port is then closed. Returns its log."""
        if self.peer is None:
            return []
        self.peer.stop()
        log, self.peer = self.peer.log(), None
        assert not [line for line in log if " bad" in line], log
        return log

    def peer_versions(self):
        """The versions of the well-formed version checks the peer received."""
        marker = "version-check ok version="
        return [line[len(marker):] for line in self.peer.log() if line.startswith(marker)]

    def write_settings(self, folder, text=""):
        """Writes folder\\Connect.cfg: `text`, and the peer's address unless `text` has its own."""
        if self.peer is not None and "[ConnectionSetup]" not in text:
            text += f"[ConnectionSetup]\nUpdateSvrIP=127.0.0.1\nUpdateSvrPort={self.peer.port}\n"
        self.write(folder + r"\Connect.cfg", text)

    def standin_script(self, text):
        """The reply script of the platform library stand-in for the launchers started from now on."""
        self.write(STANDIN_DIR + r"\standin.script", text)
        self.env["KSCO_STANDIN_SCRIPT"] = STANDIN_DIR + r"\standin.script"

    def standin_log(self):
        """The stand-in's call log since the last call (which empties it)."""
        path = self.host_path(STANDIN_DIR + r"\standin.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        os.unlink(path)
        return lines

    def host_path(self, windows_path):
        """The Linux path of a path on drive C: of the prefix."""
        drive, _, rest = windows_path.partition(":\\")
        assert drive.upper() == "C", windows_path
        return os.path.join(self.prefix, "drive_c", *rest.split("\\")) if rest else os.path.join(self.prefix, "drive_c")

    def write(self, windows_path, text=""):
        path = self.host_path(windows_path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\r\n") as f:
            f.write(text)

    def exists(self, windows_path):
        return os.path.exists(self.host_path(windows_path))

    def install_launcher(self, folder=r"C:\IronVale", engine=True):
        """Copies the launcher and the platform library into `folder`, with an
        Engine.exe and a Connect.cfg for the peer beside them; returns its path."""
        os.makedirs(self.host_path(folder), exist_ok=True)
        shutil.copy2(os.environ["IV_LAUNCHER"], self.host_path(folder + r"\Upgrader.exe"))
        shutil.copy2(os.environ["IV_KSCOGAME"], self.host_path(folder + r"\kscogame.dll"))
        if engine:
            self.write(folder + r"\Engine.exe", "")
        self.write_settings(folder)
        return folder + r"\Upgrader.exe"

    def drive(self, script, timeout=120):
        """Runs ivdriver with `script` (commands, one a line); returns its outputs.

        Raises DriverError when a command fails, with every output so far."""
        with tempfile.TemporaryFile("w+") as out:
            result = subprocess.run(["wine", os.environ["IV_DRIVER"]], input=script.encode(), stdout=out,
                                    stderr=subprocess.DEVNULL, env=self.env, timeout=timeout, check=False)
            out.seek(0)
            lines = [json.loads(line) for line in out if line.startswith("{")]
        if result.returncode != 0 or any("error" in line for line in lines):
            raise DriverError(f"driver failed (exit {result.returncode}):\n" + "\n".join(map(json.dumps, lines)))
        return lines


def run_scenarios(scenarios):
    """Entry point of a scenario script: runs the scenario named on the command line."""
    name = sys.argv[1]
    with Scenario(name) as scenario:
        scenarios[name](scenario)
    print(f"{name}: passed")


if __name__ == "__main__" and sys.argv[1:] == ["prepare"]:
    prepare()
