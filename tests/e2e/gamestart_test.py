"""End-to-end scenarios of the game start: Play gives the engine its command
line in the install folder, the launcher's switches are handed on, and when
the engine cannot be started the anti-cheat launcher (its stand-in) takes
over with the second picture and the progress bar."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
from harness import INSTALL_KEY, MAIN_TITLE, run_scenarios  # noqa: E402

INSTALL = r"C:\IronVale"
WORK = r"C:\Work"
ENGINE_STORE = r"C:\EngineStore"
ENGINE_LOG = r"C:\logs\engine.log"
EAC_LOG = r"C:\logs\eac.log"
HEAD = '-windowtitle "Ironvale" -rez Engine.REZ -rez Game'
ARGUMENTS = " -authip 127.0.0.1 -authport 9000 -pcroom 0 -Ver VER_BR_1001.99 -UserId "
COMMAND = HEAD + ARGUMENTS
PLAY, PROGRESS = 1045, 1048


def q(text):
    return f'"{text}"'


def play(label="launcher", switches="", cwd=INSTALL):
    """Starts the launcher, waits for the main window and presses Play."""
    return (f"start {label} {q(cwd)} {q(INSTALL + chr(92) + 'Upgrader.exe')} {switches}\n"
            f"window {label} title={q(MAIN_TITLE)} class=#32770 timeout=30000\npress {PLAY}\n")


def install(s, engine=True, anticheat=True):
    """The launcher in INSTALL, with the engine stand-in beside it (or in
    ENGINE_STORE, where only the anti-cheat stand-in looks) and the
    anti-cheat stand-in under it; the stand-ins log to ENGINE_LOG and EAC_LOG.
    The install is recorded in the registry: without an Engine.exe beside it
    the launcher would not take its own folder for one."""
    s.install_launcher(INSTALL, engine=False)
    s.drive(f"regset {q(INSTALL_KEY)} Executable {q(INSTALL + chr(92) + 'Upgrader.exe')}\n"
            f"regset {q(INSTALL_KEY)} RootPath {q(INSTALL)}\n")
    engine_folder = INSTALL if engine else ENGINE_STORE
    os.makedirs(s.host_path(engine_folder), exist_ok=True)
    shutil.copy2(os.environ["IV_ENGINE"], s.host_path(engine_folder + r"\Engine.exe"))
    if anticheat:
        os.makedirs(s.host_path(INSTALL + r"\easyanticheat"), exist_ok=True)
        shutil.copy2(os.environ["IV_ANTICHEAT"], s.host_path(INSTALL + r"\easyanticheat\EasyAntiCheat_x86.dll"))
    os.makedirs(s.host_path(r"C:\logs"), exist_ok=True)
    s.env.update(IV_ENGINE_LOG=ENGINE_LOG, IV_EAC_LOG=EAC_LOG, IV_EAC_GAME_DIR=ENGINE_STORE)


def read_log(s, path):
    """The lines of a stand-in's log, which is then removed; [] without one."""
    host = s.host_path(path)
    if not os.path.exists(host):
        return []
    with open(host, encoding="latin-1") as f:
        lines = f.read().splitlines()
    os.unlink(host)
    return lines


def engine_started(s, command_line):
    """The engine's log: started once with `command_line`, in the install folder."""
    assert read_log(s, ENGINE_LOG) == [command_line, INSTALL], command_line


def play_engine_command_line(s):
    # Started from another folder, with another version configured there: the
    # engine runs in the install folder with the built-in version, and the
    # launcher ends while the engine still runs.
    install(s)
    s.write_settings(WORK, f"[ConnectionSetup]\nUpdateSvrIP=127.0.0.1\nUpdateSvrPort={s.peer.port}\n"
                           "ClientVersion=VER_BR_2002.01\n")
    s.env["IV_ENGINE_HOLD_MS"] = "60000"
    out = s.drive(play(cwd=WORK) + "exit launcher timeout=20000\n" + f"lines {ENGINE_LOG} 2\n")
    assert out[-1]["lines"] == ['"Engine.exe" ' + COMMAND, INSTALL], out[-1]
    assert s.peer_versions() == ["VER_BR_2002.01"]


def play_launcher_switches(s):
    install(s)
    cases = [
        ("/KestrelPP:abc", " -Passport abc"),
        ("/Server:7", " -ServerCode 7"),
        ("/KestrelPP:abc /Server:7", " -Passport abc -ServerCode 7"),
        ("/Server:7 /KestrelPP:abc", " -Passport abc"),
        ("/KestrelPP:/Server:7", " -Passport /Server:7 -ServerCode 7"),
        ("/KestrelPP:a%sb%25", " -Passport a%sb%25"),
    ]
    for switches, expected in cases:
        s.drive(play(switches=switches) + "exit launcher timeout=20000\n" + f"lines {ENGINE_LOG} 2\n")
        engine_started(s, '"Engine.exe" ' + COMMAND + expected)


def launching_matches(picture, client, samples):
    """True when `picture` (the window's client area) shows the launching
    picture stretched over it at the sample points."""
    launching = pictures.read_bmp(os.path.join(os.environ["IV_SKIN_DIR"], "launching.bmp"))
    width, height = client
    for fx, fy in samples:
        x, y = int(width * fx), int(height * fy)
        want = launching.pixel(x * launching.width // width, y * launching.height // height)
        got = picture.pixel(x, y)
        if any(abs(a - b) > 24 for a, b in zip(want, got)):
            return False
    return True


def anticheat_starts_missing_engine(s):
    # No Engine.exe in the install folder: the anti-cheat launcher starts it.
    # While it reports progress the window shows the second picture and the
    # progress bar, and no web page (the samples lie in its place); its finish with code 0 ends the
    # launcher without a message.
    install(s, engine=False)
    s.env.update(IV_EAC_PROGRESS="10,50,100", IV_EAC_STEP_MS="1500")
    shot = os.path.join(s.prefix + ".progress.bmp")
    out = s.drive(play() + f"lines {EAC_LOG} 5 timeout=20000\n" + f"rect\nrect {PROGRESS}\n" +
                  f"capture {q('Z:' + shot.replace('/', chr(92)))}\n" + "exit launcher timeout=20000\n")
    window, bar = [line for line in out if line["cmd"] == "rect"]
    assert bar["visible"] == 1, bar
    client = (window["client"][2], window["client"][3])
    left, top, right, bottom = bar["rect"]
    assert abs((left + right) - client[0]) <= 2 and abs((top + bottom) - client[1]) <= 2, (bar, client)
    assert launching_matches(pictures.read_bmp(shot), client, [(0.2, 0.2), (0.8, 0.3), (0.3, 0.85), (0.9, 0.9)])

    # The stand-in started the engine with the command, in the launcher's
    # current directory, which is the install folder.
    engine_started(s, '"Engine.exe" ' + COMMAND)
    assert read_log(s, EAC_LOG) == [
        "create GameLauncherInterfaceV003", "start Engine.exe", "args " + COMMAND, "progress 10", "progress 50",
        "progress 100", "process 0", "finish 0 ", "release"]


def anticheat_failure_message(s):
    # A finish with a code other than 0 shows the library's text (cut to 259
    # characters) in a box with the system's caption, then the launcher ends.
    install(s, engine=False)
    s.env.update(IV_EAC_NO_START="1", IV_EAC_FINISH_CODE="5", IV_EAC_PROGRESS="none")
    for text, shown in [("x", "x"), ("m" * 300, "m" * 259)]:
        s.env["IV_EAC_FINISH_TEXT"] = text
        out = s.drive(play() + "msgbox launcher timeout=20000\npress OK\ngone\nexit launcher timeout=20000\n")
        box = [line for line in out if line["cmd"] == "msgbox"][0]
        assert (box["title"], box["text"]) == ("Error", shown), box
        assert read_log(s, ENGINE_LOG) == []


def nothing_started(s):
    # The launcher closes silently, without a game, when there is no
    # anti-cheat library, when it refuses the interface, and when the
    # server's endpoint is not an IPv4 text (the engine is there then).
    cases = [
        ("no library", dict(engine=False, anticheat=False), {}, None),
        ("interface refused", dict(engine=False), {"IV_EAC_REFUSE": "1"}, None),
        ("endpoint not IPv4", {}, {}, "1.2.3.4 -x:9000"),
    ]
    for what, where, env, endpoint in cases:
        shutil.rmtree(s.host_path(INSTALL), ignore_errors=True)
        shutil.rmtree(s.host_path(ENGINE_STORE), ignore_errors=True)
        if endpoint is not None:
            s.start_peer("accept", 0, "--endpoint", endpoint)
        install(s, **where)
        s.env.update(env)
        s.drive(play() + "exit launcher timeout=20000\n")
        assert read_log(s, ENGINE_LOG) == [], what
        started = [line for line in read_log(s, EAC_LOG) if line.startswith("start")]
        assert started == [], what


if __name__ == "__main__":
    run_scenarios({f.__name__: f for f in (play_engine_command_line, play_launcher_switches,
                                           anticheat_starts_missing_engine, anticheat_failure_message,
                                           nothing_started)})
