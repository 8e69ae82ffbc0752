"""End-to-end scenarios of the platform library's start-up calls and the
splash's version check: against the scripted authentication peer and the
kscogame stand-in."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import DEFAULT_PORT, DEFAULT_VERSION, MAIN_TITLE, run_scenarios  # noqa: E402

INSTALL = r"C:\IronVale"
CONNECT_FAILED = ("Can not connect to the server. Please try again or visit http://www.ironvale.com.br\n"
                  "Error Code = %d, %d")
WSAECONNREFUSED = 10061


def q(text):
    return f'"{text}"'


def start(label, command_line, cwd=INSTALL):
    return f"start {label} {q(cwd)} {command_line}\n"


def main_window_then_close(label):
    # The window ignores the close command: Quit, confirmed.
    return f"window {label} title={q(MAIN_TITLE)} class=#32770\npress 1044\nmsgbox {label}\npress Yes\nexit {label}\n"


def box_then_exit(label):
    """Waits for a message box of `label`, presses OK and waits for the launcher to end."""
    return f"msgbox {label}\npress OK\ngone\nexit {label}\n"


def message_box(out):
    boxes = [line for line in out if line["cmd"] == "msgbox"]
    assert len(boxes) == 1, out
    return boxes[0]["title"], boxes[0]["text"]


def calls(log):
    """The stand-in's log without the records: 'call 0x2104 ok return=1', 'option ...'."""
    return [line.split(" record=")[0] for line in log]


def record_fields(log_line, layout):
    """Decodes the request record of a 'call ... record=HEX' line: the request
    parameter, then the fields of `layout` ('u' a u32, 's' a string)."""
    record = bytes.fromhex(log_line.split(" record=")[1])
    body_length = struct.unpack_from("<I", record, 4)[0]
    body, at = record[8:8 + body_length], 4  # after the request parameter
    fields = []
    for kind in layout:
        if kind == "u":
            fields.append(struct.unpack_from("<I", body, at)[0])
            at += 4
            continue
        tag = body[at] & 3
        size = {0: 1, 1: 2, 2: 4, 3: 5}[tag]
        if tag == 3:
            count = struct.unpack_from("<I", body, at + 1)[0]
        else:
            count = int.from_bytes(body[at:at + size], "little") >> 2
        at += size
        fields.append(body[at:at + 2 * count].decode("utf-16-le"))
        at += 2 * count
    assert at == len(body), (log_line, layout)
    return fields


def hgx_init_refused(s):
    # Each start-up option refused, and the locale request that follows the
    # locale option: the launcher stops before the game-manager check and
    # before any connection.
    exe = s.install_launcher()
    cases = [
        ("option SetPatchOption=0\n", ["option SetPatchOption 0 return=0"]),
        ("option SetLocaleAndRegion=0\n",
         ["option SetPatchOption 0 return=1", "option SetLocaleAndRegion 1024 900 return=0"]),
        ("0x2104 result=0\n",
         ["option SetPatchOption 0 return=1", "option SetLocaleAndRegion 1024 900 return=1",
          "call 0x2104 ok return=1"]),
        ("0x2104 return=0\n",
         ["option SetPatchOption 0 return=1", "option SetLocaleAndRegion 1024 900 return=1",
          "call 0x2104 ok return=0"]),
    ]
    for script, expected in cases:
        s.standin_script(script)
        out = s.drive(start("launcher", q(exe)) + box_then_exit("launcher"))
        assert message_box(out) == ("Error", "Error to Initialize HGX"), (script, out)
        assert calls(s.standin_log()) == expected, script
    assert s.peer_versions() == []


def hgx_not_installed(s):
    exe = s.install_launcher()
    for script in ("0x8017 result=1 body=00000000\n",  # answered: not installed
                   "0x8017 result=0 body=01000000\n",  # installed, but the request's result is 0
                   "0x8017 return=0\n"):               # the library refuses the request
        s.standin_script(script)
        out = s.drive(start("launcher", q(exe)) + box_then_exit("launcher"))
        assert message_box(out) == ("Error", "Error to find HGX Module"), (script, out)
        assert calls(s.standin_log())[-1].startswith("call 0x8017 ok"), script
    assert s.peer_versions() == []


def client_version(s):
    # The configured version goes to the server.
    exe = s.install_launcher()
    s.write_settings(INSTALL, "[ConnectionSetup]\nUpdateSvrIP=127.0.0.1\nUpdateSvrPort=%d\n"
                     "ClientVersion=VER_TEST_2024.7\n" % s.peer.port)
    s.drive(start("launcher", q(exe)) + main_window_then_close("launcher"))
    assert s.peer_versions() == ["VER_TEST_2024.7"]
    # Without a ConnectionSetup section: the default server, port and version.
    s.start_peer(port=DEFAULT_PORT)
    s.write(INSTALL + r"\Connect.cfg", "[MutexSetup]\nMutexEnable=1\n")
    s.drive(start("launcher", q(exe)) + main_window_then_close("launcher"))
    assert s.peer_versions() == [DEFAULT_VERSION]


def accepted(s):
    # The start-up calls in order, then the acceptance opens the main window,
    # also when the reply comes in pieces or after a frame of another code.
    exe = s.install_launcher()
    s.drive(start("launcher", q(exe)) + main_window_then_close("launcher"))
    assert calls(s.standin_log()) == ["option SetPatchOption 0 return=1", "option SetLocaleAndRegion 1024 900 return=1",
                                      "call 0x2104 ok return=1", "call 0x8017 ok return=1"]
    for scenario in ("split", "other-code-first", "two-in-one", "close-after-reply"):
        s.start_peer(scenario)
        s.write_settings(INSTALL)
        s.drive(start("launcher", q(exe)) + main_window_then_close("launcher"))
        assert any(line.startswith("sent ") for line in s.peer.log()), scenario


def user_limit(s):
    exe = s.install_launcher()
    s.start_peer("user-limit")
    s.write_settings(INSTALL)
    out = s.drive(start("launcher", q(exe)) + box_then_exit("launcher"))
    # The box has no caption of its own: the program's title.
    assert message_box(out) == ("Upgrader", "ERROR CODE : ERROR_USER_LIMIT"), out
    assert s.peer_versions() == [DEFAULT_VERSION]


def patch_handoff(s):
    exe = s.install_launcher()
    patch_arg = '-patch 1.0.7 "C:\\Patch Files"'
    s.start_peer("patch", 0, "--patch-arg", patch_arg)
    s.write_settings(INSTALL)
    command_line = q(exe) + " -extra two"
    # Taken by the game manager: the launcher ends without a word.
    s.drive(start("launcher", command_line) + "exit launcher\n")
    hand_off = [line for line in s.standin_log() if line.startswith("call 0x8015 ")]
    assert len(hand_off) == 1 and hand_off[0].startswith("call 0x8015 ok return=1"), hand_off
    code, text, root, line, arg5, arg6, arg7, arg8, arg9 = record_fields(hand_off[0], "usssuuusu")
    assert (text, root, line) == (patch_arg, INSTALL, command_line), (text, root, line)
    assert code != 0 and (arg5, arg6, arg7, arg8, arg9) == (1, 0, 0, "", 0)
    # Refused: the launcher says so, then ends.
    s.standin_script("0x8015 result=0\n")
    out = s.drive(start("launcher", command_line) + box_then_exit("launcher"))
    assert message_box(out) == ("Error", "Could not find HGX Module"), out
    assert s.peer_versions() == [DEFAULT_VERSION] * 2


def connect_refused(s):
    exe = s.install_launcher()
    closed_port = s.peer.port
    s.stop_peer()
    out = s.drive(start("launcher", q(exe)) + box_then_exit("launcher"))
    assert message_box(out) == ("Error", CONNECT_FAILED % (-2, WSAECONNREFUSED)), out
    # A server address that is no dotted IPv4 text is not looked up.
    s.write_settings(INSTALL, f"[ConnectionSetup]\nUpdateSvrIP=localhost\nUpdateSvrPort={closed_port}\n")
    out = s.drive(start("launcher", q(exe)) + box_then_exit("launcher"))
    title, text = message_box(out)
    prefix = CONNECT_FAILED.split("%d")[0] + "-2, "
    assert title == "Error" and text.startswith(prefix) and int(text[len(prefix):]) != 0, out


if __name__ == "__main__":
    run_scenarios({f.__name__: f for f in (hgx_init_refused, hgx_not_installed, client_version, accepted, user_limit,
                                           patch_handoff, connect_refused)})
