"""End-to-end scenarios of the launcher's main window: its shape, buttons and
picture, the keys and clicks it ignores, dragging, Quit, and the web links."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
from harness import E2E_DIR, MAIN_TITLE, run_scenarios  # noqa: E402

SKIN_DIR = os.environ.get("IV_SKIN_DIR", "")
SCREENSHOT = os.path.join(E2E_DIR, "main_window.png")
SITE = "http://www.ironvale.com.br"

WIDTH, HEIGHT = 727, 486
WEB_PAGE = (10, 44, 720, 444)
# Control id, top-left, normal picture.
BUTTONS = [
    (1044, (655, 0), "btn_quit_normal.bmp"),
    (1045, (544, 447), "btn_play_normal.bmp"),
    (1039, (8, 456), "btn_site_normal.bmp"),
    (1043, (108, 456), "btn_account_normal.bmp"),
]
QUIT_POINT = (690, 8)
BACKGROUND_POINT = (400, 20)
PAGE_POINT = (365, 244)
QUIT_CAPTION = "Confirma\u00e7\u00e3o de sa\u00edda"
QUIT_TEXT = "Voc\u00ea quer realmente sair do Iron Vale?"


def windows_path(host_path):
    return "Z:" + host_path.replace("/", "\\")


def main_window(label="launcher"):
    return f"window {label} title=\"{MAIN_TITLE}\" class=#32770\n"


def launch(label="launcher"):
    return f"start {label} C:\\IronVale C:\\IronVale\\Upgrader.exe\n" + main_window(label)


def skin(name):
    return pictures.read_bmp(os.path.join(SKIN_DIR, name))


def by_cmd(lines, cmd):
    return [line for line in lines if line["cmd"] == cmd]


def expected_picture():
    """The background with each button's normal picture over it (key pixels let the background through)."""
    picture = skin("bg_main.bmp")
    for _, (left, top), name in BUTTONS:
        button = skin(name)
        for y in range(button.height):
            for x in range(button.width):
                if button.pixel(x, y) != pictures.KEY:
                    picture.rows[top + y][left + x] = button.pixel(x, y)
    return picture


def main_window_look(s):
    s.install_launcher()
    bmp = os.path.join(E2E_DIR, "main_window.bmp")
    out = s.drive(launch() + "rect\nregion\n" + "".join(f"rect {id}\n" for id, _, _ in BUTTONS) +
                  f"rect 1041\nhit 1 1\nhit 0 {HEIGHT - 1}\nhit {WIDTH - 3} 3\nhit 20 20\n"
                  f"sleep 700\ncapture {windows_path(bmp)}\n")
    assert out[1]["title"] == MAIN_TITLE, out[1]
    window, client = out[2]["window"], out[2]["client"]
    assert (window[2] - window[0], window[3] - window[1]) == (WIDTH, HEIGHT), window
    assert client == [0, 0, WIDTH, HEIGHT], client

    # The window's shape is the background's non-magenta pixels.
    background = skin("bg_main.bmp")
    assert (background.width, background.height) == (WIDTH, HEIGHT)
    shape = pictures.opaque_runs(background)
    assert pictures.region_runs(out[3]["rects"], HEIGHT) == shape
    assert shape[0] != [(0, WIDTH)], "the skin has no cut-out corners to check"

    for (id, (left, top), name), line in zip(BUTTONS, out[4:8]):
        picture = skin(name)
        assert line["rect"] == [left, top, left + picture.width, top + picture.height], (id, line)
        assert line["visible"] == 1, (id, line)
    assert out[8]["rect"] == list(WEB_PAGE), out[8]
    # The cut-out corners let clicks through to what lies behind.
    assert [line["ours"] for line in out[9:13]] == [0, 0, 0, 1], out[9:13]

    # The picture as the screen shows it: saved for people to look at, and
    # equal to the skin outside the web page.
    shot = pictures.read_bmp(bmp)
    pictures.write_png(shot, SCREENSHOT)
    os.unlink(bmp)
    expected = expected_picture()
    wrong = [(x, y) for y, spans in enumerate(shape) for start, end in spans for x in range(start, end)
             if not (WEB_PAGE[0] <= x < WEB_PAGE[2] and WEB_PAGE[1] <= y < WEB_PAGE[3]) and
             shot.pixel(x, y) != expected.pixel(x, y)]
    assert not wrong, f"{len(wrong)} pixels differ from the skin, first {wrong[:5]} (see {SCREENSHOT})"
    print(f"screenshot: {SCREENSHOT}")


def main_window_input(s):
    s.install_launcher()
    ignored = "key enter\nkey esc\nkey alt+f4\nclose\nsleep 500\nwindows launcher\nrect\n"
    # A click makes an inactive window active, unless it never reaches the
    # window: right-clicks leave the driver's decoy in front, a left click
    # on the page does not (the driver waits for it to come to the front).
    right_clicks = (f"decoy\nclick {BACKGROUND_POINT[0]} {BACKGROUND_POINT[1]} button=right\n"
                    f"click {PAGE_POINT[0]} {PAGE_POINT[1]} button=right\nsleep 500\nfront\nwindows launcher\nrect\n"
                    f"click {PAGE_POINT[0]} {PAGE_POINT[1]}\nforeground\n")
    # The driver waits for the window to follow the pointer.
    drag = (f"drag {BACKGROUND_POINT[0]} {BACKGROUND_POINT[1]} {BACKGROUND_POINT[0] - 100} "
            f"{BACKGROUND_POINT[1] + 60}\nmoved -100 60\nrect\n")
    quit_box = f"click {QUIT_POINT[0]} {QUIT_POINT[1]}\nmsgbox launcher\n"
    out = s.drive(launch() + "rect\n" + ignored + right_clicks + drag + quit_box + "press No\ngone\n" + main_window() +
                  "running launcher\nwindows launcher\n" + quit_box + "press Yes\nexit launcher\n")
    main_only = [{"class": "#32770", "title": MAIN_TITLE}]
    rects = by_cmd(out, "rect")
    windows = by_cmd(out, "windows")
    # Enter, Esc, Alt+F4 and the close command leave the window as it was.
    assert windows[0]["windows"] == main_only, out
    assert rects[1] == rects[0], rects
    # Right-clicks on the background and on the page are swallowed: the
    # window stays inactive, shows no menu and does not move.
    assert [line["front"] for line in by_cmd(out, "front")] == [0], out
    assert windows[1]["windows"] == main_only, out
    assert rects[2] == rects[0], rects
    # Dragging the background moves the window with the pointer.
    moved = [a + b for a, b in zip(rects[0]["window"], [-100, 60, -100, 60])]
    assert rects[3]["window"] == moved, (rects[0], rects[3])
    # Quit asks; No keeps the window, Yes ends the launcher.
    boxes = by_cmd(out, "msgbox")
    assert len(boxes) == 2, out
    for box in boxes:
        assert (box["title"], box["text"]) == (QUIT_CAPTION, QUIT_TEXT), box
    assert by_cmd(out, "running")[0]["running"] == 1, out
    assert windows[2]["windows"] == main_only, out
    assert by_cmd(out, "exit")[0]["code"] == 0, out


def main_window_links(s):
    s.install_launcher()
    # The shell opens http addresses with a recorder of its own.
    os.makedirs(s.host_path(r"C:\tools"), exist_ok=True)
    shutil.copy2(os.environ["IV_RECORDER"], s.host_path(r"C:\tools\ivrecord.exe"))
    command = r"C:\tools\ivrecord.exe C:\links.txt %1"
    key = r"HKLM\Software\Classes\http\shell\open\command"
    out = s.drive(f'regset "{key}" "" "{command}"\n' + launch() + f'regget "{key}" ""\n'
                  "click 50 466\nlines C:\\links.txt 1 timeout=30000\n"
                  "click 150 466\nlines C:\\links.txt 2 timeout=30000\nwindows launcher\n")
    assert by_cmd(out, "regget")[0]["data"] == command, out
    assert by_cmd(out, "lines")[-1]["lines"] == [SITE, SITE + "/criar-conta"], out
    assert by_cmd(out, "windows")[0]["windows"] == [{"class": "#32770", "title": MAIN_TITLE}], out


if __name__ == "__main__":
    run_scenarios({f.__name__: f for f in (main_window_look, main_window_input, main_window_links)})
