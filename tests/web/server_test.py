"""scripts/web-server.py on the loopback address: what it serves, what it refuses, and that idle
connections and threads stay bounded.

usage: server_test.py SOURCE_DIR   (run by ctest)
"""
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
SERVER = os.path.join(SOURCE_DIR, 'scripts', 'web-server.py')
BUILD = 'hackmire-1.0.0-0123456789ab'
IDLE = 1.0
THREADS = 4


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def thread_count(pid):
    with open('/proc/%d/status' % pid) as f:
        return int(next(line for line in f if line.startswith('Threads:')).split()[1])


class WebServer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp()
        site = os.path.join(cls.top, 'site')
        os.makedirs(os.path.join(site, 'sub'))
        files = {
            'hackmire.html': b'<!doctype html>page',
            BUILD + '.wasm': b'\0asm' + b'\1' * 100,
            BUILD + '.wasm.br': b'brotli bytes',
            BUILD + '.wasm.gz': b'gzip bytes',
            'sub/inner file.txt': b'inner',
        }
        for name, data in files.items():
            with open(os.path.join(site, name), 'wb') as f:
                f.write(data)
        with open(os.path.join(cls.top, 'secret.txt'), 'wb') as f:
            f.write(b'outside the folder')
        os.symlink(os.path.join(cls.top, 'secret.txt'), os.path.join(site, 'leak.txt'))
        os.symlink(cls.top, os.path.join(site, 'up'))
        os.symlink('hackmire.html', os.path.join(site, 'alias.html'))
        # A compressed copy that is a link out of the folder must not stand in for the file.
        with open(os.path.join(site, 'manifest.webmanifest'), 'wb') as f:
            f.write(b'{}')
        os.symlink(os.path.join(cls.top, 'secret.txt'), os.path.join(site, 'manifest.webmanifest.gz'))
        cls.port = free_port()
        cls.server = subprocess.Popen([sys.executable, SERVER, '--port', str(cls.port), '--quiet',
                                       '--idle-timeout', str(IDLE), '--max-threads', str(THREADS), site])
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                socket.create_connection(('127.0.0.1', cls.port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.server.wait()
        shutil.rmtree(cls.top)

    def get(self, path, headers=None):
        conn = http.client.HTTPConnection('127.0.0.1', self.port, timeout=5)
        try:
            conn.request('GET', path, headers=headers or {})
            response = conn.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            conn.close()

    def test_paths(self):
        cases = [
            ('/', 200, b'<!doctype html>page'),
            ('/hackmire.html?arg=--seed&arg=7', 200, b'<!doctype html>page'),
            ('/alias.html', 200, b'<!doctype html>page'),  # a link that stays inside
            ('/sub/inner%20file.txt', 200, b'inner'),
            ('/missing.html', 404, None),
            ('/../secret.txt', 404, None),
            ('/sub/../../secret.txt', 404, None),
            ('/%2e%2e/secret.txt', 404, None),
            ('/sub/%2E%2E%2F..%2Fsecret.txt', 404, None),
            ('/leak.txt', 404, None),  # a link to a file outside
            ('/up/secret.txt', 404, None),  # through a linked folder
            ('/sub%5C..%5C..%5Csecret.txt', 404, None),
            ('/hackmire.html%00.png', 404, None),
            ('/%ff%fe', 404, None),
        ]
        for path, status, body in cases:
            with self.subTest(path):
                got, _, data = self.get(path)
                self.assertEqual(got, status)
                if body is not None:
                    self.assertEqual(data, body)
                else:
                    self.assertNotIn(b'outside the folder', data)

    def test_headers(self):
        cases = [
            ('/' + BUILD + '.wasm', 'br, gzip', 'application/wasm', 'br', b'brotli bytes', 'immutable'),
            ('/' + BUILD + '.wasm', 'gzip', 'application/wasm', 'gzip', b'gzip bytes', 'immutable'),
            ('/' + BUILD + '.wasm', 'br;q=0, gzip;q=0', 'application/wasm', None, b'\0asm' + b'\1' * 100, 'immutable'),
            ('/hackmire.html', 'br, gzip', 'text/html; charset=utf-8', None, b'<!doctype html>page', 'no-cache'),
            ('/manifest.webmanifest', 'gzip', 'application/manifest+json', None, b'{}', 'no-cache'),
        ]
        for path, accept, kind, coding, body, cache in cases:
            with self.subTest(path=path, accept=accept):
                status, headers, data = self.get(path, {'Accept-Encoding': accept})
                self.assertEqual(status, 200)
                self.assertEqual(headers['Content-Type'], kind)
                self.assertEqual(headers.get('Content-Encoding'), coding)
                self.assertIn(cache, headers['Cache-Control'])
                self.assertEqual(data, body)

    def test_an_idle_connection_is_closed(self):
        with socket.create_connection(('127.0.0.1', self.port), timeout=IDLE * 5) as idle:
            started = time.time()
            self.assertEqual(idle.recv(1), b'', 'the server closes a connection that sends nothing')
            self.assertLess(time.time() - started, IDLE * 4)

    def test_many_idle_connections_hold_a_bounded_number_of_threads(self):
        # Each waiting connection would hold a thread of its own if nothing bounded them.
        idle = [socket.create_connection(('127.0.0.1', self.port), timeout=10) for _ in range(THREADS * 5)]
        try:
            time.sleep(IDLE / 2)
            self.assertLessEqual(thread_count(self.server.pid), THREADS + 1)
        finally:
            for s in idle:
                s.close()
        # Once they are gone, the server answers again.
        status, _, _ = self.get('/')
        self.assertEqual(status, 200)


if __name__ == '__main__':
    unittest.main()
