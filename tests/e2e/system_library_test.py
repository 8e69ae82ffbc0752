"""End-to-end scenarios of the system libraries bound on first use: a missing
library or function is named in a box that holds the whole launcher (its
windows take no input meanwhile), and OK there only ends it, with exit code 1."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gamestart_test import ENGINE_LOG, INSTALL, install, read_log  # noqa: E402
from harness import MAIN_TITLE, run_scenarios  # noqa: E402

# Wine's load order for the launcher alone: "d" disables a library. (Disabled
# for the whole prefix, ole32 or shell32 break Wine's own start-up.)
OVERRIDES = r"HKCU\Software\Wine\AppDefaults\Upgrader.exe\DllOverrides"
SITE, ACCOUNT, PLAY = (50, 466), (150, 466), (632, 465)
ACCOUNT_BUTTON = 1043
MAIN_WINDOW = f'window launcher title="{MAIN_TITLE}" class=#32770 timeout=30000\n'


def click(point):
    return f"click {point[0]} {point[1]}\n"


def box(count=1):
    return f"msgbox launcher count={count} timeout=30000\n"


def system_library_box(s):
    install(s)
    site_clicked = MAIN_WINDOW + click(SITE)
    cases = [
        # what, library, the function named, what leads to the box, what is done to the main window while the
        # box is up, how many boxes are then up
        ("OLE at the main window", "ole32", "CLSIDFromString", "", "", 1),
        ("OLE automation at the main window", "oleaut32", "VariantInit", "", "", 1),
        ("the shell at a link", "shell32", "ShellExecuteExA", site_clicked, "", 1),
        ("the other link clicked", "shell32", "ShellExecuteExA", site_clicked, click(ACCOUNT), 1),
        ("Play clicked", "shell32", "ShellExecuteExA", site_clicked, click(PLAY), 1),
        # A click notification that reaches the window all the same (posted
        # to it): the second lookup runs inside the first box's message loop
        # and shows a box of its own.
        ("the other link's notification", "shell32", "ShellExecuteExA", site_clicked, f"press {ACCOUNT_BUTTON}\n",
         2),
    ]
    for what, library, function, before, meanwhile, boxes in cases:
        if meanwhile:
            meanwhile = MAIN_WINDOW + meanwhile + box(boxes)
        out = s.drive(f'regset "{OVERRIDES}" {library} d\n' + f"start launcher {INSTALL} {INSTALL}\\Upgrader.exe\n" +
                      before + box() + meanwhile + "press OK\nexit launcher timeout=20000\n" +
                      f'regdel "{OVERRIDES}" {library}\n')
        text = f"The system library {library}.dll could not be loaded ({function} is needed)."
        for line in out:
            if line["cmd"] == "msgbox":
                assert (line["title"], line["text"]) == ("Error", text), (what, line)
        assert [line["code"] for line in out if line["cmd"] == "exit"] == [1], (what, out)
        assert read_log(s, ENGINE_LOG) == [], what


def system_function_missing(s):
    # A library that lacks the function, looked up as the launcher does by a
    # program of its own (the lookup ends the process).
    lookup = "Z:" + os.environ["IV_LOOKUP"].replace("/", "\\")
    out = s.drive(f'start lookup C:\\ "{lookup}" kernel32.dll NoSuchFunction\n'
                  "msgbox lookup\npress OK\nexit lookup\n")
    text = "The system library kernel32.dll has no NoSuchFunction."
    assert (out[1]["title"], out[1]["text"]) == ("Error", text), out
    assert out[-1]["code"] == 1, out


if __name__ == "__main__":
    run_scenarios({f.__name__: f for f in (system_library_box, system_function_missing)})
