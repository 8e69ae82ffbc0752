#!/usr/bin/env python3
"""A scripted authentication server for the launcher's tests.

It listens on TCP, reads the client's frames (32-bit code, 32-bit payload
length, payload; little-endian), checks the version-check request's layout and
answers it the way the chosen scenario says. Every event goes to the log, one
line each, so a test can check what the server received:

    listening 127.0.0.1:10001 scenario=accept
    connected 127.0.0.1:50312
    frame code=0x10000 length=74
    version-check ok version=VER_BR_1001.99
    sent reply allow=1 error=0 port=9000 ip=127.0.0.1
    frame code=0x4103 length=150 fields=nUserNum=2735|nAuthType=1|...
    closed

Example:

    python3 tests/peers/auth_server.py --scenario accept --port 10001 \\
        --endpoint 127.0.0.1:9000 --log /tmp/auth.log
"""

import argparse
import os
import socket
import socketserver
import struct
import sys
import threading
import time

VERSION_CHECK = 0x10000
VERSION_CHECK_REPLY = 0x10001
OTHER_CODE = 0x4200
VERSION_REQUEST_SIZE = 74
VERSION_MAX_CHARS = 32
PATCH_ARG_UNITS = 260
IP_UNITS = 16
ERROR_USER_LIMIT = 20
# Frames the server accepts from a client; anything longer is a bad client.
MAX_CLIENT_PAYLOAD = 1 << 20

SCENARIOS = {
    "accept": "allow the client and give the endpoint",
    "user-limit": "refuse the client with error 20",
    "patch": "neither allow nor refuse: hand the patch argument over",
    "other-code-first": "send a frame of another code, then accept",
    "split": "accept, with the reply cut over several sends",
    "two-in-one": "a frame of another code and the acceptance in one send",
    "silence": "answer nothing and keep the connection open",
    "close-before-reply": "close the connection instead of replying",
    "close-after-reply": "accept, then close the connection",
    "negative-length": "a frame header with a negative length",
    "oversize": "a frame too long for the client's 4096-byte receive buffer",
    "garbage": "bytes that are no frame at all (an HTTP request)",
}


def frame(code, payload):
    return struct.pack("<ii", code, len(payload)) + payload


def utf16_field(text, units):
    data = text.encode("utf-16-le")[: 2 * (units - 1)]
    return data + b"\0" * (2 * units - len(data))


def version_reply(allow, error, patch_arg, port, ip):
    body = struct.pack("<ii", allow, error) + utf16_field(patch_arg, PATCH_ARG_UNITS)
    body += struct.pack("<i", port) + utf16_field(ip, IP_UNITS)
    payload_length = 8 + len(body)
    return frame(VERSION_CHECK_REPLY, struct.pack("<ii", VERSION_CHECK_REPLY, payload_length) + body)


def check_version_request(payload, expected_version):
    """The version text when the request is well formed, else raises ValueError."""
    if len(payload) != VERSION_REQUEST_SIZE:
        raise ValueError("payload of %d bytes, not %d" % (len(payload), VERSION_REQUEST_SIZE))
    code, length = struct.unpack_from("<ii", payload)
    if code != VERSION_CHECK or length != VERSION_REQUEST_SIZE:
        raise ValueError("payload header code=0x%X length=%d" % (code, length))
    units = [struct.unpack_from("<H", payload, 8 + 2 * i)[0] for i in range(VERSION_MAX_CHARS + 1)]
    if 0 not in units:
        raise ValueError("version without a terminator within %d characters" % VERSION_MAX_CHARS)
    end = units.index(0)
    version = payload[8 : 8 + 2 * end].decode("utf-16-le", errors="replace")
    if expected_version is not None and version != expected_version:
        raise ValueError("version %r, expected %r" % (version, expected_version))
    return version


def describe_named(payload):
    text = payload.decode("utf-16-le", errors="replace")
    return "|".join(
        "%s=%s" % pair for pair in zip(*[iter([p for p in text.split("\x01") if p])] * 2)
    )


class Log:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.file = open(path, "w", encoding="utf-8") if path else None
        self.bad = 0

    def write(self, line, bad=False):
        with self.lock:
            if bad:
                self.bad += 1
            if self.file:
                self.file.write(line + "\n")
                self.file.flush()
            else:
                print(line, flush=True)


class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        self.server.last_connection = time.monotonic()
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def read_exact(self, count):
        data = b""
        while len(data) < count:
            chunk = self.request.recv(count - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    def handle(self):
        server = self.server
        log = server.log
        log.write("connected %s:%d" % self.client_address)
        try:
            while True:
                header = self.read_exact(8)
                if header is None:
                    break
                code, length = struct.unpack("<ii", header)
                if length < 0 or length > MAX_CLIENT_PAYLOAD:
                    log.write("frame code=0x%X length=%d bad: length out of range" % (code, length), bad=True)
                    break
                payload = self.read_exact(length)
                if payload is None:
                    log.write("frame code=0x%X length=%d bad: cut short" % (code, length), bad=True)
                    break
                if code == VERSION_CHECK:
                    log.write("frame code=0x%X length=%d" % (code, length))
                    try:
                        version = check_version_request(payload, server.options.expect_version)
                        log.write("version-check ok version=%s" % version)
                    except ValueError as error:
                        log.write("version-check bad: %s" % error, bad=True)
                    if not self.answer():
                        break
                else:
                    log.write("frame code=0x%X length=%d fields=%s" % (code, length, describe_named(payload)))
        except OSError as error:
            log.write("connection error: %s" % error)
        log.write("closed")

    def answer(self):
        """Acts out the scenario; False when the connection is to be closed."""
        options = self.server.options
        scenario = options.scenario
        ip, port = options.endpoint
        accept = version_reply(1, 0, "", port, ip)
        send = self.request.sendall
        if scenario in ("accept", "close-after-reply"):
            send(accept)
            self.server.log.write("sent reply allow=1 error=0 port=%d ip=%s" % (port, ip))
            return scenario == "accept"
        if scenario == "user-limit":
            send(version_reply(0, ERROR_USER_LIMIT, "", 0, ""))
            self.server.log.write("sent reply allow=0 error=%d" % ERROR_USER_LIMIT)
        elif scenario == "patch":
            send(version_reply(0, 0, options.patch_arg, 0, ""))
            self.server.log.write("sent reply allow=0 error=0 patch-arg=%s" % options.patch_arg)
        elif scenario == "other-code-first":
            send(frame(OTHER_CODE, b"notice"))
            send(accept)
            self.server.log.write("sent frame code=0x%X, then reply allow=1" % OTHER_CODE)
        elif scenario == "split":
            pieces = [accept[:3], accept[3:8], accept[8:100], accept[100:]]
            for piece in pieces:
                send(piece)
                time.sleep(0.05)  # lets each piece reach the client as its own receive
            self.server.log.write("sent reply allow=1 in %d pieces" % len(pieces))
        elif scenario == "two-in-one":
            send(frame(OTHER_CODE, b"") + accept)
            self.server.log.write("sent frame code=0x%X and reply allow=1 in one send" % OTHER_CODE)
        elif scenario == "silence":
            self.server.log.write("sent nothing")
        elif scenario == "close-before-reply":
            self.server.log.write("closing before the reply")
            return False
        elif scenario == "negative-length":
            send(struct.pack("<ii", VERSION_CHECK_REPLY, -4) + b"\0" * 16)
            self.server.log.write("sent a frame of length -4")
        elif scenario == "oversize":
            send(frame(VERSION_CHECK_REPLY, b"\x01" * 4089))
            self.server.log.write("sent a frame of length 4089")
        elif scenario == "garbage":
            send(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            self.server.log.write("sent garbage")
        return True


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


class OnceServer(socketserver.TCPServer):
    """Serves one connection on the calling thread."""

    allow_reuse_address = True


def endpoint(text):
    host, _, port = text.rpartition(":")
    if not host or not port.isdigit():
        raise argparse.ArgumentTypeError("expected IP:PORT, got %r" % text)
    return host, int(port)


def parse_args(argv):
    parser = argparse.ArgumentParser(
        description="Scripted authentication server.",
        epilog="scenarios: " + "; ".join("%s: %s" % item for item in SCENARIOS.items()),
    )
    parser.add_argument("--scenario", choices=sorted(SCENARIOS), default="accept")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=10001, help="0 picks a free port")
    parser.add_argument("--endpoint", type=endpoint, default=("127.0.0.1", 9000),
                        help="IP:PORT handed out on acceptance")
    parser.add_argument("--patch-arg", default="-patch", help="text handed out by the patch scenario")
    parser.add_argument("--expect-version", help="a version check with another version is logged as bad")
    parser.add_argument("--log", help="log file (default: standard output)")
    parser.add_argument("--port-file", help="file that receives the port once the server listens")
    parser.add_argument("--once", action="store_true", help="exit after the first connection ends")
    parser.add_argument("--lifetime", type=float, default=0,
                        help="exit once this many seconds pass without a new connection (0: never)")
    parser.add_argument("--detach", action="store_true", help="drop the standard streams")
    return parser.parse_args(argv)


def main(argv=None):
    options = parse_args(argv)
    if options.detach:
        null = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(null, fd)
    log = Log(options.log)
    server = (OnceServer if options.once else Server)((options.host, options.port), Handler)
    server.options = options
    server.log = log
    host, port = server.server_address[:2]
    log.write("listening %s:%d scenario=%s" % (host, port, options.scenario))
    if options.port_file:
        temporary = options.port_file + ".tmp"
        with open(temporary, "w") as f:
            f.write("%d\n" % port)
        os.replace(temporary, options.port_file)
    if options.lifetime > 0:
        # A guard against a peer left behind, not a limit on a long run of
        # connections: the time counts from the last connection.
        server.last_connection = time.monotonic()

        def expire():
            while True:
                left = server.last_connection + options.lifetime - time.monotonic()
                if left <= 0:
                    os._exit(2)
                time.sleep(min(left, 1.0))

        threading.Thread(target=expire, daemon=True).start()
    try:
        if options.once:
            server.handle_request()
        else:
            server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 1 if log.bad else 0


if __name__ == "__main__":
    sys.exit(main())
