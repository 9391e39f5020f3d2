#!/usr/bin/env python3
"""Serves the browser build's folder (build/web/site) the way a web host should: each file's
precompressed copy (.br, else .gz) when the browser accepts it, with its Content-Encoding;
the types the page needs (application/wasm streams its compilation); files whose names
carry the build kept by browsers for a year, everything else checked on every visit.

Only that folder is served: a path that resolves outside it (through "..", an encoded one
or a symbolic link) is not found. A connection idle for --idle-timeout seconds is closed,
and at most --max-threads connections are served at once; more wait to be accepted.

usage: web-server.py [--port PORT] [--bind ADDRESS] [--idle-timeout S] [--max-threads N] [--quiet] FOLDER
"""
import argparse
import email.utils
import http.server
import os
import re
import sys
import threading
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.zip': 'application/zip',
    '.ttf': 'font/ttf',
}
# hackmire-<build>.js and its kin: a new build has new names, so these never change.
VERSIONED = re.compile(r'^hackmire-(?:[0-9A-Za-z.]+-)?[0-9a-f]{12}\.[a-z]+$')
YEAR = 'public, max-age=31536000, immutable'


def accepted(header):
    """The codings an Accept-Encoding header allows (q=0 excludes one)."""
    codings = set()
    for part in header.split(','):
        name, _, params = part.strip().partition(';')
        q = params.strip()
        if q.startswith('q=') and q[2:].strip() in ('0', '0.0', '0.00', '0.000'):
            continue
        if name:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    quiet = False
    protocol_version = 'HTTP/1.1'
    # Seconds a connection may sit idle (or a request take to arrive) before it is closed.
    timeout = 15

    def do_GET(self):
        self.serve(body=True)

    def do_HEAD(self):
        self.serve(body=False)

    def resolve(self):
        """The file a request path names inside the root, or None."""
        path = urllib.parse.unquote(self.path.split('?', 1)[0].split('#', 1)[0], errors='strict')
        if path.endswith('/'):
            path += 'hackmire.html'
        parts = [p for p in path.split('/') if p]
        if any(p in ('.', '..') or '\\' in p or '\0' in p for p in parts):
            return None
        # Symbolic links are followed only as far as the folder: whatever the path resolves to
        # must lie inside it.
        full = self.inside(os.path.join(self.root, *parts))
        return full if full and os.path.isfile(full) else None

    def inside(self, path):
        """The path with its links resolved when that lies inside the root, else None."""
        real = os.path.realpath(path)
        return real if os.path.commonpath([real, self.root]) == self.root else None

    def serve(self, body):
        try:
            full = self.resolve()
        except (UnicodeDecodeError, ValueError):
            full = None
        if full is None:
            self.send_error(404, 'Not found')
            return
        name = os.path.basename(full)
        ext = os.path.splitext(name)[1]
        coding = None
        chosen = full
        codings = accepted(self.headers.get('Accept-Encoding', ''))
        for candidate, suffix in (('br', '.br'), ('gzip', '.gz')):
            copy = self.inside(full + suffix)
            if candidate in codings and copy and os.path.isfile(copy):
                coding, chosen = candidate, copy
                break
        stat = os.stat(chosen)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        since = self.headers.get('If-Modified-Since')
        etag = '"%x-%x-%s"' % (int(stat.st_mtime), stat.st_size, coding or 'identity')
        fresh = self.headers.get('If-None-Match') == etag or (
            since is not None and 'If-None-Match' not in self.headers and since == modified)
        self.send_response(304 if fresh else 200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        self.send_header('Cache-Control', YEAR if VERSIONED.match(name) else 'no-cache')
        self.send_header('Last-Modified', modified)
        self.send_header('ETag', etag)
        self.send_header('Vary', 'Accept-Encoding')
        if coding:
            self.send_header('Content-Encoding', coding)
        if fresh:
            self.end_headers()
            return
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if body:
            with open(chosen, 'rb') as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, format, *args):
        if not self.quiet:
            sys.stderr.write('%s %s\n' % (self.log_date_time_string(), format % args))


class Server(http.server.ThreadingHTTPServer):
    """A thread per connection, up to a bound: the next connection is accepted only once a
    thread is free, and waits in the listening queue meanwhile."""
    daemon_threads = True

    def __init__(self, address, handler, max_threads):
        self.slots = threading.BoundedSemaphore(max_threads)
        super().__init__(address, handler)

    def process_request(self, request, client_address):
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main():
    parser = argparse.ArgumentParser(description='Serves the browser build.')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--idle-timeout', type=float, default=15, help='seconds before an idle connection is closed')
    parser.add_argument('--max-threads', type=int, default=32, help='connections served at once')
    parser.add_argument('--quiet', action='store_true', help='no line per request')
    parser.add_argument('folder')
    args = parser.parse_args()
    pages = [os.path.join(args.folder, 'hackmire.html')] + [
        os.path.join(args.folder, d, 'hackmire.html') for d in (os.listdir(args.folder) if os.path.isdir(args.folder) else [])]
    if not any(os.path.isfile(p) for p in pages):
        sys.exit('web-server: no hackmire.html in %s: build the page first (scripts/build-web.sh)' % args.folder)
    if args.idle_timeout <= 0 or args.max_threads < 1:
        sys.exit('web-server: --idle-timeout must be above 0 and --max-threads at least 1')
    Handler.root = os.path.realpath(args.folder)
    Handler.quiet = args.quiet
    Handler.timeout = args.idle_timeout
    try:
        server = Server((args.bind, args.port), Handler, args.max_threads)
    except OSError as e:
        sys.exit('web-server: cannot listen on %s:%d: %s' % (args.bind, args.port, e.strerror))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
