#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 as a static host serves it.

  serve.py SITE PORT

PORT 0 takes a free port. The first line on standard output is the address served
("http://127.0.0.1:PORT/"). A path names a file of SITE (a folder: its index.html); anything
else, or a path out of SITE, is 404. Where the client accepts gzip and the build left a
compressed copy FILE.gz no older than FILE, that copy is sent with Content-Encoding: gzip.
Responses say no-cache with an ETag, so that a browser asks again and a rebuilt page is seen
at once, while an unchanged file costs a 304. Every page but the overlay view's own
(panel.html, made to be framed by other sites) says frame-ancestors 'self', so that no other
site can frame it. Ctrl+C stops it.
"""
import http.server
import os
import sys
import urllib.parse

# The pages that other sites may frame; the others only the page's own.
EMBEDDABLE = {"panel.html"}
FRAMED_BY_SELF = {"Content-Security-Policy": "frame-ancestors 'self'", "X-Frame-Options": "SAMEORIGIN"}

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".png": "image/png",
    ".txt": "text/plain; charset=utf-8", ".svg": "image/svg+xml", ".bin": "application/octet-stream",
}


def accepts_gzip(header):
    for part in (header or "").split(","):
        token, _, params = part.strip().partition(";")
        if token.strip().lower() in ("gzip", "*"):
            q = params.strip()
            return not (q.startswith("q=") and float(q[2:] or 0) == 0)
    return False


class Handler(http.server.BaseHTTPRequestHandler):
    root = ""

    def do_GET(self):
        self.serve(True)

    def do_HEAD(self):
        self.serve(False)

    def serve(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        file = os.path.realpath(os.path.join(self.root, path.lstrip("/").replace("\0", "")))
        if "\0" in path or not file.startswith(self.root + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            return
        sent, encoding = file, None
        packed = file + ".gz"
        has_packed = os.path.isfile(packed) and os.stat(packed).st_mtime >= os.stat(file).st_mtime
        if has_packed and accepts_gzip(self.headers.get("Accept-Encoding")):
            sent, encoding = packed, "gzip"
        status = os.stat(sent)
        etag = '"%x-%x%s"' % (status.st_mtime_ns, status.st_size, "-gz" if encoding else "")
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(status.st_size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        if has_packed:
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if file.endswith(".html") and os.path.basename(file) not in EMBEDDABLE:
            for name, value in FRAMED_BY_SELF.items():
                self.send_header(name, value)
        self.end_headers()
        if with_body:
            with open(sent, "rb") as f:
                self.wfile.write(f.read())

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    Handler.root = os.path.realpath(sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), Handler)
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
