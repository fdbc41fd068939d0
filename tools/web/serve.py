"""The site on the local network, as hosts serve it: the .br or .gz copy of a file to a browser
that takes it, so a phone downloads what the bench measures.
   python3 tools/web/serve.py PORT BIND SITE_DIR"""
import http.server
import os
import sys

port, bind, site = int(sys.argv[1]), sys.argv[2], sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json'}

    def send_head(self):
        plain = self.translate_path(self.path)
        accepted = self.headers.get('Accept-Encoding', '')
        for encoding, ext in (('br', '.br'), ('gzip', '.gz')):
            if encoding in accepted and os.path.isfile(plain + ext):
                with open(plain + ext, 'rb') as f:
                    body = f.read()
                self.send_response(200)
                self.send_header('Content-Type', self.guess_type(plain))
                self.send_header('Content-Encoding', encoding)
                self.send_header('Content-Length', str(len(body)))
                self.send_header('Vary', 'Accept-Encoding')
                self.end_headers()
                return _Body(body)
        return super().send_head()


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b''
        return data

    def close(self):
        pass


os.chdir(site)
http.server.ThreadingHTTPServer((bind, port), Handler).serve_forever()
