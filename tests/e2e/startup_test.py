"""End-to-end scenarios of the launcher's start-up: single instance, install
paths, firewall values, left-over files, splash to main window."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (ALREADY_RUNNING, DEFAULT_PORT, DEFAULT_VERSION, FIREWALL_LISTS, INSTALL_KEY,  # noqa: E402
                     MAIN_TITLE, run_scenarios)


def q(text):
    return f'"{text}"'


def start(label, cwd, exe):
    return f"start {label} {q(cwd)} {q(exe)}\n"


def main_window(label):
    return f"window {label} title={q(MAIN_TITLE)} class=#32770\n"


def quit_main_window(label):
    # The window ignores the close command: Quit, confirmed.
    return f"press 1044\nmsgbox {label}\npress Yes\nexit {label}\n"


def close_main_window(label):
    return main_window(label) + quit_main_window(label)


def refused(label):
    return f"msgbox {label}\npress OK\ngone\nexit {label}\n"


def firewall_entries(scenario, path):
    """The data of `path`'s entry in each firewall list ("missing" parts when absent)."""
    script = "".join(f"regget {q(key)} {q(path)}\n" for key in FIREWALL_LISTS)
    return [line.get("data", line.get("value", line.get("key"))) for line in scenario.drive(script)]


def check_message_box(line, text):
    assert line["cmd"] == "msgbox" and line["title"] == "Error" and line["text"] == text, line


def second_launcher_refused(s):
    exe = s.install_launcher()
    out = s.drive(start("first", r"C:\IronVale", exe) + main_window("first") +
                  start("second", r"C:\IronVale", exe) + refused("second") + "running first\n")
    check_message_box(out[3], ALREADY_RUNNING)
    assert out[-1]["running"] == 1, out
    # Either mutex held by another program refuses the launcher.
    for name in (r"Global\IVL_GAME", r"Global\IVL_LAUNCHER"):
        out = s.drive(f"mutex {name}\n" + start("other", r"C:\IronVale", exe) + refused("other"))
        check_message_box(out[2], ALREADY_RUNNING)


def mutex_disabled(s):
    exe = s.install_launcher()
    s.write_settings(r"C:\IronVale", "[MutexSetup]\nMutexEnable=0\n")
    s.drive(r"mutex Global\IVL_GAME" + "\n" + r"mutex Global\IVL_LAUNCHER" + "\n" +
            start("first", r"C:\IronVale", exe) + main_window("first") +
            start("second", r"C:\IronVale", exe) + main_window("second") +
            close_main_window("second") + close_main_window("first"))


def install_from_registry(s):
    # The registry's install is taken even without an Engine.exe in it.
    exe = s.install_launcher(engine=False)
    root = r"C:\Games\Iron Vale"
    s.drive("".join(f"regkey {q(key)}\n" for key in FIREWALL_LISTS) +
            f"regset {q(INSTALL_KEY)} Executable {q(root + chr(92) + 'IronVale.exe')}\n"
            f"regset {q(INSTALL_KEY)} RootPath {q(root)}\n" +
            start("launcher", r"C:\IronVale", exe) + close_main_window("launcher"))
    for program in ("IronVale.exe", "Engine.exe"):
        path = root + "\\" + program
        assert firewall_entries(s, path) == [f"{path}:*:Enabled:{program}"] * 2, path


def install_from_own_folder(s):
    # Without a complete install in the registry the launcher's own folder,
    # with Engine.exe in it, is the install.
    cases = [
        ("no install key", r"C:\Own1", ""),
        ("root path only", r"C:\Own2", f"regset {q(INSTALL_KEY)} RootPath C:\\Elsewhere\n"),
        ("executable without terminator", r"C:\Own3",
         f"regsetraw {q(INSTALL_KEY)} Executable C:\\{'x' * 257}\n"),
    ]
    s.drive("".join(f"regkey {q(key)}\n" for key in FIREWALL_LISTS))
    for what, folder, registry in cases:
        exe = s.install_launcher(folder)
        s.drive(registry + start("launcher", folder, exe) + close_main_window("launcher"))
        for program in ("Upgrader.exe", "Engine.exe"):
            path = folder + "\\" + program
            assert firewall_entries(s, path) == [f"{path}:*:Enabled:{program}"] * 2, (what, path)


def install_missing(s):
    text = "Could not find Ironvale Installation files"
    exe = s.install_launcher(engine=False)
    out = s.drive(start("launcher", r"C:\IronVale", exe) + refused("launcher"))
    check_message_box(out[1], text)
    # A root path alone does not make an install: the engine must be beside the launcher.
    out = s.drive(f"regset {q(INSTALL_KEY)} RootPath C:\\Elsewhere\n" + start("launcher", r"C:\IronVale", exe) +
                  refused("launcher"))
    check_message_box(out[2], text)


def firewall_lists_absent(s):
    exe = s.install_launcher()
    s.drive(start("launcher", r"C:\IronVale", exe) + close_main_window("launcher"))
    assert firewall_entries(s, r"C:\IronVale\Upgrader.exe") == ["missing", "missing"]


def leftover_files(s):
    exe = s.install_launcher()
    deleted = ["a.log", "B.LOG", "x.aks", "DServer.dat", "DServer.txt", "server.cfg", "Server.ini"]
    kept = ["Connect.cfg", "notes.txt", "log.txt", "myserver.dat", "xDServer.dat", "aks.txt"]
    for name in deleted + kept:
        s.write("C:\\Work\\" + name, "x")
    s.write(r"C:\IronVale\old.log", "x")  # not in the current directory
    s.write_settings(r"C:\Work")
    s.drive(start("launcher", r"C:\Work", exe) + close_main_window("launcher"))
    assert [n for n in deleted if s.exists("C:\\Work\\" + n)] == []
    assert [n for n in kept if not s.exists("C:\\Work\\" + n)] == []
    assert s.exists(r"C:\IronVale\old.log")


def long_current_directory(s):
    # Too long for a 260-byte settings path with "\Connect.cfg" after it: the
    # settings cannot be read there (the profile functions take no longer
    # paths), so the defaults apply (the default server among them); the
    # launcher goes on as usual.
    exe = s.install_launcher()
    s.start_peer(port=DEFAULT_PORT)
    folder = "C:\\" + "d" * 120 + "\\" + "e" * 130
    assert len(folder) > 247
    s.write(folder + r"\old.log", "x")
    s.drive(start("launcher", folder, exe) + close_main_window("launcher"))
    assert not s.exists(folder + r"\old.log")
    assert s.peer_versions() == [DEFAULT_VERSION]


# Loaded only when the main window or its buttons need them.
LATE_LIBRARIES = ["comctl32.dll", "oleaut32.dll", "shell32.dll", "wininet.dll"]


def system_libraries_late(s):
    # The splash waits for its reply after the version check: by then none of
    # the late libraries is loaded (ole32 is left out: Wine's input method
    # library loads it when a window is activated).
    exe = s.install_launcher()
    s.start_peer("silence")
    s.write_settings(r"C:\IronVale")
    peer_log = "Z:" + s.peer.log_path.replace("/", "\\")
    out = s.drive(start("launcher", r"C:\IronVale", exe) + f"lines {q(peer_log)} 4\nmodules launcher\n" +
                  "window launcher title=Ironvale\nclose\nexit launcher\n")
    assert s.peer_versions() == [DEFAULT_VERSION]
    modules = out[2]["modules"]
    assert "upgrader.exe" in modules and "ws2_32.dll" in modules, modules
    assert [name for name in LATE_LIBRARIES if name in modules] == [], modules
    # The main window has controls: the common controls load with it.
    s.start_peer()
    s.write_settings(r"C:\IronVale")
    out = s.drive(start("launcher", r"C:\IronVale", exe) + main_window("launcher") + "modules launcher\n" +
                  quit_main_window("launcher"))
    assert "comctl32.dll" in out[2]["modules"], out[2]


def system_library_missing(s):
    # Without the common controls the launcher gets through its version check
    # and, at its main window, names the library and ends.
    exe = s.install_launcher()
    s.env["WINEDLLOVERRIDES"] += ";comctl32="
    out = s.drive(start("launcher", r"C:\IronVale", exe) + refused("launcher"))
    check_message_box(out[1], "The system library comctl32.dll could not be loaded (InitCommonControlsEx is needed).")
    assert out[-1]["code"] == 1, out
    assert s.peer_versions() == [DEFAULT_VERSION]


if __name__ == "__main__":
    run_scenarios({f.__name__: f for f in (second_launcher_refused, mutex_disabled, install_from_registry,
                                           install_from_own_folder, install_missing, firewall_lists_absent,
                                           leftover_files, long_current_directory, system_libraries_late,
                                           system_library_missing)})
