"""End-to-end harness: runs the launcher under Wine in a scenario's own prefix.

Each scenario copies a template prefix made once per build (hard links for
the prefix's files, real copies of its registry files), writes its registry
values and files, runs the launcher and drives its windows with ivdriver.exe.

Environment (set by ctest): IV_LAUNCHER, IV_DRIVER (the two programs),
IV_E2E_DIR (where the template and the scenarios' prefixes live).

    python3 harness.py prepare     makes the template prefix when it is missing
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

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


def wine_env(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, **WINE_ENV)
    return env


def prepare():
    if os.path.exists(os.path.join(TEMPLATE, ".ready")):
        return
    shutil.rmtree(TEMPLATE, ignore_errors=True)
    os.makedirs(TEMPLATE)
    env = wine_env(TEMPLATE)
    subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    subprocess.run(["wineserver", "-w"], env=env, check=False)
    open(os.path.join(TEMPLATE, ".ready"), "w").close()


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


class Scenario:
    """A Wine prefix and an X display of its own; use as a context manager."""

    def __init__(self, name):
        self.name = name
        self.prefix = os.path.join(E2E_DIR, "run", name)
        self.env = wine_env(self.prefix)
        self.display = None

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
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL, check=False)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL, check=False)
        self.display.terminate()
        self.display.wait()
        if exc[0] is None:
            shutil.rmtree(self.prefix, ignore_errors=True)
        return False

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
        """Copies the launcher into `folder` (and an Engine.exe beside it); returns its path."""
        os.makedirs(self.host_path(folder), exist_ok=True)
        shutil.copy2(os.environ["IV_LAUNCHER"], self.host_path(folder + r"\Upgrader.exe"))
        if engine:
            self.write(folder + r"\Engine.exe", "")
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
