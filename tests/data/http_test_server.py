#!/usr/bin/env python3
# http_test_server.py -- the local HTTP/1.1 server the download tests talk to.
#
# Usage: http_test_server.py FOLDER
# Serves FOLDER with Python's http.server in HTTP/1.1 on 127.0.0.1, on a port
# the system picks, which it prints as the first line of its output. It ends
# when its standard input closes (the test that started it has gone).
#
# Besides the files of FOLDER (404 for a missing one):
#   /noclen/N   N bytes of body without "Content-Length", then the connection closes
#   /short      "Content-Length: 5000", then 1000 bytes and a close
#   /silent     reads the request and never answers
#   /status/N   status code N with the body "ok"
#   a file F of FOLDER beside which "F.cut" exists: "Content-Length" twice
#               F's size, F's bytes, then a close (a body cut short)
#   /count      how many requests came before this one (not counting /count)
#   /echo...    the request line and header lines as received, as the body
#               (a POST also gets its body back after them)
import http.server
import os
import sys
import threading
import time


def pattern(n):
    return bytes((i * 7 + 3) % 251 for i in range(n))


served = [0]
served_lock = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def send_raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()

    def echo(self, body=b""):
        text = (self.requestline + "\r\n" + self.headers.as_string()).encode("latin-1") + body
        self.send_response(200)
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        self.send_raw(text)

    def do_GET(self):
        if self.path == "/count":
            with served_lock:
                text = str(served[0]).encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(text)))
            self.end_headers()
            self.send_raw(text)
            return
        with served_lock:
            served[0] += 1
        if self.path.startswith("/noclen/"):
            n = int(self.path[len("/noclen/"):])
            self.send_raw(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")
            body = pattern(n)
            for i in range(0, n, 700):  # several writes, so it arrives in several reads
                self.send_raw(body[i:i + 700])
            self.close_connection = True
            return
        if self.path == "/short":
            self.send_raw(b"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + pattern(1000))
            self.close_connection = True
            return
        if self.path == "/silent":
            time.sleep(600)
            self.close_connection = True
            return
        if self.path.startswith("/status/"):
            code = self.path[len("/status/"):]
            self.send_raw(("HTTP/1.1 %s Test\r\nContent-Length: 2\r\n\r\nok" % code).encode())
            self.close_connection = True
            return
        if self.path.startswith("/echo"):
            self.echo()
            return
        local = self.translate_path(self.path)
        if os.path.isfile(local) and os.path.isfile(local + ".cut"):
            with open(local, "rb") as f:
                body = f.read()
            self.send_raw(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (2 * len(body)) + body)
            self.close_connection = True
            return
        super().do_GET()

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(n) if n > 0 else b""
        self.echo(body)


def main():
    folder = sys.argv[1]
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
