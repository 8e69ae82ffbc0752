"""The scripted authentication server's lifetime: it counts from the last
connection, so a long run of connections outlives it and an idle server ends."""
import os
import socket
import subprocess
import sys
import tempfile
import time

PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "auth_server.py")
LIFETIME = 2.0


def main():
    with tempfile.TemporaryDirectory() as folder:
        port_file = os.path.join(folder, "port")
        peer = subprocess.Popen([sys.executable, PEER, "--port", "0", "--port-file", port_file, "--lifetime",
                                 str(LIFETIME), "--log", os.path.join(folder, "log")])
        try:
            deadline = time.monotonic() + 10
            while not os.path.exists(port_file):
                assert peer.poll() is None and time.monotonic() < deadline, "the server did not start"
                time.sleep(0.02)
            with open(port_file) as f:
                port = int(f.read())
            # Connections for twice the lifetime: each one renews it.
            start = time.monotonic()
            while time.monotonic() - start < 2 * LIFETIME:
                socket.create_connection(("127.0.0.1", port), timeout=5).close()
                time.sleep(LIFETIME / 4)
            assert peer.poll() is None, "the server ended while it had connections"
            last = time.monotonic()
            assert peer.wait(timeout=10 * LIFETIME) == 2
            assert time.monotonic() - last >= LIFETIME / 2, "the server ended early"
        finally:
            if peer.poll() is None:
                peer.kill()
                peer.wait()
    print("auth_server lifetime: passed")


if __name__ == "__main__":
    main()
