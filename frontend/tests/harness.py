"""Loads the browser's own pages into a real WebKitGTK view under a private Xvfb.

Pages are served under selkan://selkan.localhost/ the way the shell serves them, with
window.ipc replaced by a recorder, so a test can call the hooks exactly as the shell does
and read back what the page shows and what it posted.
"""

import atexit
import json
import os
import subprocess
import time
import unittest

FRONTEND = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ORIGIN = 'selkan://selkan.localhost/'


def _start_display():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b''
    while not number.endswith(b'\n'):
        chunk = os.read(read_end, 1)
        if not chunk:
            raise RuntimeError('Xvfb did not start')
        number += chunk
    os.close(read_end)
    atexit.register(server.terminate)
    os.environ['DISPLAY'] = ':' + number.decode().strip()


_start_display()

import gi  # noqa: E402  (the display must exist before GTK initialises)

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import Gio, GLib, Gtk, WebKit2  # noqa: E402

CONTENT_TYPES = [('.css', 'text/css; charset=utf-8'), ('.js', 'application/javascript; charset=utf-8'),
                 ('.svg', 'image/svg+xml'), ('.png', 'image/png')]

RECORDER = """
window.__posts = [];
window.ipc = { postMessage(text) { window.__posts.push(String(text)); } };
"""


def _serve(request):
    rel = request.get_path().lstrip('/') or 'home.html'
    path = os.path.join(FRONTEND, rel)
    if '..' in rel or not os.path.isfile(path):
        request.finish_error(GLib.Error.new_literal(Gio.io_error_quark(), 'not found', Gio.IOErrorEnum.NOT_FOUND))
        return
    with open(path, 'rb') as f:
        data = f.read()
    response = WebKit2.URISchemeResponse.new(Gio.MemoryInputStream.new_from_bytes(GLib.Bytes.new(data)), len(data))
    response.set_status(200, None)
    response.set_content_type(next((t for ext, t in CONTENT_TYPES if rel.endswith(ext)), 'text/html; charset=utf-8'))
    request.finish_with_response(response)


def compact(value):
    return json.dumps(value, separators=(',', ':'), ensure_ascii=False)


class ScriptError(AssertionError):
    pass


class Browser:
    """One web view in one window; open() replaces the document."""

    def __init__(self, width=1216, height=744):
        context = WebKit2.WebContext.get_default()
        context.register_uri_scheme('selkan', _serve)
        content = WebKit2.UserContentManager()
        content.add_script(WebKit2.UserScript.new(
            RECORDER, WebKit2.UserContentInjectedFrames.TOP_FRAME,
            WebKit2.UserScriptInjectionTime.START, None, None))
        self.view = WebKit2.WebView.new_with_user_content_manager(content)
        self.view.get_settings().set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.NEVER)
        self.view.set_background_color(self._rgba(14, 14, 14))
        self.window = Gtk.Window()
        self.window.add(self.view)
        self.resize(width, height)
        self.window.show_all()
        self._loaded = False
        self.view.connect('load-changed', self._on_load)
        self.console = []

    @staticmethod
    def _rgba(r, g, b):
        from gi.repository import Gdk
        color = Gdk.RGBA()
        color.red, color.green, color.blue, color.alpha = r / 255, g / 255, b / 255, 1.0
        return color

    def _on_load(self, _view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            self._loaded = True

    def resize(self, width, height):
        self.window.resize(width, height)
        self.view.set_size_request(width, height)
        self.pump(0.2)

    def pump(self, seconds=0.0):
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def _until(self, done, timeout, what):
        context = GLib.MainContext.default()
        end = time.monotonic() + timeout
        while not done():
            if time.monotonic() > end:
                raise TimeoutError(what)
            context.iteration(False) or time.sleep(0.005)

    def open(self, name, zoom=1.0):
        self.view.set_zoom_level(zoom)
        self._loaded = False
        self.view.load_uri(ORIGIN + name)
        self._until(lambda: self._loaded, 20, 'loading ' + name)
        self._until(lambda: self.js('document.readyState') == 'complete', 10, 'document ready')
        self.pump(0.05)

    def wait_for(self, expression, timeout=5):
        """Waits until the expression is truthy in the page, for effects of the page's own timers."""
        self._until(lambda: self.js(expression), timeout, 'waiting for ' + expression)

    def js(self, expression):
        """Evaluates an expression in the page and returns its value as JSON data."""
        result = {}

        def finished(view, task):
            try:
                value = view.evaluate_javascript_finish(task)
                result['value'] = None if value.is_undefined() else json.loads(value.to_json(0))
            except GLib.Error as error:
                result['error'] = error.message

        self.view.evaluate_javascript(expression, -1, None, None, None, finished)
        self._until(lambda: result, 10, 'script ' + expression[:60])
        if 'error' in result:
            raise ScriptError(f'{result["error"]} in: {expression[:200]}')
        return result['value']

    # The shell's side of the contract --------------------------------------------------

    def hook(self, name, *args):
        """Runs a hook script in the form the shell uses."""
        call = ','.join(compact(a) for a in args)
        self.js(f'window.{name} && window.{name}({call}); undefined')

    def chain(self, feed):
        text = compact(feed)
        self.js(f'window.__setChain && window.__setChain({text}); '
                f'window.__ingestChain && window.__ingestChain({text}); undefined')

    def desk(self, snapshot):
        self.hook('__setDesk', snapshot)

    def posts(self):
        return [json.loads(text) for text in self.js('window.__posts')]

    def clear_posts(self):
        self.js('window.__posts.length = 0; undefined')

    # A user's side ----------------------------------------------------------------------

    def _node(self, selector):
        return f'document.querySelector({compact(selector)})'

    def exists(self, selector):
        return self.js(f'{self._node(selector)} !== null')

    def text(self, selector='body'):
        return self.js(f'{self._node(selector)}.innerText')

    def texts(self, selector):
        return self.js(f'[...document.querySelectorAll({compact(selector)})].map(n => n.innerText)')

    def attr(self, selector, name):
        return self.js(f'{self._node(selector)}.getAttribute({compact(name)})')

    def visible(self, selector):
        return self.js(f'(n => !!n && n.getClientRects().length > 0)({self._node(selector)})')

    def click(self, selector):
        self.js(f'{self._node(selector)}.click(); undefined')
        self.pump(0.02)

    def type(self, selector, text):
        self.js(f'(n => {{ n.focus(); n.value = {compact(text)}; '
                f'n.dispatchEvent(new InputEvent("input", {{bubbles: true}})); }})({self._node(selector)})')

    def key(self, selector, key):
        self.js(f'{self._node(selector)}.dispatchEvent(new KeyboardEvent("keydown", '
                f'{{key: {compact(key)}, bubbles: true, cancelable: true}})); undefined')
        self.pump(0.02)

    def focused(self):
        return self.js('document.activeElement && (document.activeElement.id || document.activeElement.className)')

    def screenshot(self, path):
        """For looking at a page by hand; no test stores pictures."""
        self.pump(0.2)
        width, height = self.view.get_allocated_width(), self.view.get_allocated_height()
        subprocess.run(['import', '-window', 'root', '-crop', f'{width}x{height}+0+0', path], check=True)


_browser = None


class PageTest(unittest.TestCase):
    """Shares one web view per test process; each test opens the page it needs."""

    size = (1216, 744)

    @classmethod
    def setUpClass(cls):
        global _browser
        if _browser is None:
            _browser = Browser(*cls.size)
        else:
            _browser.resize(*cls.size)
        cls.b = _browser

    def assertInert(self):
        """Markup fed in as data stayed text: no element was made from it and nothing ran."""
        self.assertIsNone(self.b.js('window.__pwned'))
        self.assertEqual(self.b.js("document.querySelectorAll('img').length"), 0)

    def assertPosted(self, *messages):
        self.assertEqual(self.b.posts(), list(messages))
