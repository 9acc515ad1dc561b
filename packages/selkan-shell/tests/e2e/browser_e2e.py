#!/usr/bin/env python3
"""The real browser under Xvfb, driven with xdotool.

usage: browser_e2e.py <selkan binary built for the loopback feed> <feed port> <source root>

One browser runs for the whole module (start-up is the slow part); the tests run in the order of
their names and each leaves the browser where the next one expects it. The browser gets a copy of
the binary with the test pages of ./frontend beside it, a temporary LOCALAPPDATA and USERPROFILE,
pages from a loopback server (./site) and a loopback JSON-RPC server for the chain feed.
"""
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY, FEED_PORT, SOURCE_ROOT = sys.argv[1], int(sys.argv[2]), sys.argv[3]
LOG = os.path.join(SOURCE_ROOT, "selkan.log")
TIMEOUT = 20.0
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools"))
from xvfb_tools import descendants, parent_of, start_xvfb  # noqa: E402


class Reports:
    """What the pages told the test server, in arrival order."""

    def __init__(self):
        self.items = []
        self.changed = threading.Condition()

    def add(self, src, kind, body):
        with self.changed:
            self.items.append((src, kind, body))
            self.changed.notify_all()

    def mark(self):
        with self.changed:
            return len(self.items)

    def wait(self, src, kind, since=0, test=lambda body: True, timeout=TIMEOUT):
        """The body of the first matching report after index `since`; fails after `timeout`."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for item_src, item_kind, body in self.items[since:]:
                    if item_src == src and item_kind == kind and test(body):
                        return body
                left = deadline - time.monotonic()
                if left <= 0:
                    got = [item for item in self.items[since:] if item[1] != "chain"]
                    raise AssertionError(f"no {src}/{kind} report; got {got}")
                self.changed.wait(left)

    def all(self, src, kind, since=0):
        with self.changed:
            return [b for s, k, b in self.items[since:] if s == src and k == kind]


REPORTS = Reports()
SITE = {}  # filled in setUpModule: the loopback origins
PLAIN_PAGES = {"page1.html": "Page One", "page2.html": "Page Two"}  # served from site/page.html


class SiteHandler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        path, _, query = self.path.partition("?")
        params = dict(p.split("=", 1) for p in query.split("&") if "=" in p)
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        if path == "/report":
            REPORTS.add(params.get("src"), params.get("kind"), body)
        self.send_response(204)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()

    def do_GET(self):
        path = self.path.partition("?")[0]
        if path == "/slow.js":
            # Holds the test toolbar's parser until the home page has long reported its load, so
            # the state pushed meanwhile reaches a toolbar that has no hooks yet.
            time.sleep(2)
            self.answer(b"", "application/javascript")
            return
        if path == "/files/report.bin":
            self.answer(b"REPORT-BYTES", "application/octet-stream",
                        {"Content-Disposition": "attachment"})
            return
        name = os.path.basename(path)
        title = PLAIN_PAGES.get(name)
        file = os.path.join(HERE, "site", "page.html" if title else name)
        if not os.path.isfile(file):
            self.send_error(404)
            return
        with open(file, encoding="utf-8") as page:
            text = page.read().replace("FRAME_URL", SITE["frame"]).replace("PAGE_TITLE", str(title))
        self.answer(text.encode(), "text/html; charset=utf-8")

    def answer(self, body, content_type, headers=None):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)


class FeedHandler(http.server.BaseHTTPRequestHandler):
    """JSON-RPC: block 0 and a gas price of 1.5 gwei, so every poll gives a feed."""

    def log_message(self, *args):
        pass

    def do_POST(self):
        call = json.loads(self.rfile.read(int(self.headers.get("Content-Length", 0))))
        results = {"eth_blockNumber": "0x0", "eth_gasPrice": "0x59682f00"}
        answer = {"jsonrpc": "2.0", "id": call.get("id"), "result": results.get(call["method"])}
        body = json.dumps(answer).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def serve(handler, port):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="selkan-e2e-")
        self.bin = os.path.join(self.tmp, "bin")
        self.downloads = os.path.join(self.tmp, "profile", "Downloads")
        self.desk = os.path.join(self.tmp, "local", "selkan", "desk.json")
        os.makedirs(self.bin)
        os.makedirs(self.downloads)
        os.makedirs(os.path.dirname(self.desk))
        # An empty desk of its own, so the development desk of the source tree is never touched.
        with open(self.desk, "w", encoding="utf-8") as desk:
            desk.write("{}")
        shutil.copy2(BINARY, os.path.join(self.bin, "selkan"))
        frontend = os.path.join(self.bin, "frontend")
        os.makedirs(frontend)
        for name in os.listdir(os.path.join(HERE, "frontend")):
            with open(os.path.join(HERE, "frontend", name), encoding="utf-8") as page:
                text = page.read().replace("REPORT_ORIGIN", SITE["origin"])
            with open(os.path.join(frontend, name), "w", encoding="utf-8") as out:
                out.write(text)

        self.xvfb, self.display = start_xvfb()
        self.log_start = os.path.getsize(LOG) if os.path.exists(LOG) else 0
        env = dict(os.environ, DISPLAY=self.display, LOCALAPPDATA=os.path.join(self.tmp, "local"),
                   USERPROFILE=os.path.join(self.tmp, "profile"))
        self.process = subprocess.Popen([os.path.join(self.bin, "selkan")], env=env, cwd=self.tmp,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self.find_window()

    def x(self, *command):
        return subprocess.run(list(command), env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, check=False).stdout

    def find_window(self):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            found = self.x("xdotool", "search", "--onlyvisible", "--name", "^SELKAN$").split()
            if found:
                return found[0]
            time.sleep(0.1)
        raise AssertionError("no SELKAN window")

    def log_lines(self):
        with open(LOG, encoding="utf-8", errors="replace") as log:
            log.seek(self.log_start)
            return [line.split("] ", 1)[1].rstrip("\n") for line in log if "] " in line]

    def click(self, x, y):
        self.x("xdotool", "windowfocus", "--sync", self.window)
        self.x("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def keys(self, *keys):
        self.x("xdotool", "windowfocus", "--sync", self.window)
        self.x("xdotool", "key", "--delay", "50", *keys)

    def type_address(self, url):
        self.click(640, 28)  # the test toolbar is one address field
        self.x("xdotool", "key", "ctrl+a")
        self.x("xdotool", "type", "--delay", "10", url)
        self.x("xdotool", "key", "Return")

    def focus_page(self):
        self.click(900, 700)

    def desk_json(self):
        with open(self.desk, encoding="utf-8") as desk:
            return json.load(desk)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


BROWSER = None


def setUpModule():
    global BROWSER
    site = serve(SiteHandler, 0)
    port = site.server_address[1]
    SITE["origin"] = f"http://127.0.0.1:{port}"
    SITE["frame"] = f"http://localhost:{port}/frame.html"
    serve(FeedHandler, FEED_PORT)
    BROWSER = Browser()


def tearDownModule():
    BROWSER.close()


def command_name(pid):
    with open(f"/proc/{pid}/comm", encoding="utf-8") as comm:
        return comm.read().strip()


def read_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return None


def history_urls(browser):
    return [row["url"] for row in browser.desk_json().get("history", [])]


class BrowserTest(unittest.TestCase):
    def test_01_start_up_logs_its_steps_in_order(self):
        REPORTS.wait("home", "loaded")
        steps = ["selkan starting", "window created", "sidebar ok", "toolbar ok",
                 "page ok, entering loop"]
        lines = [line for line in BROWSER.log_lines() if line in steps]
        self.assertEqual(lines, steps)

    def test_01a_toolbar_shows_the_start_tab_without_any_action(self):
        tabs = json.loads(REPORTS.wait("toolbar", "tabs"))
        self.assertEqual(tabs["active"], 1)
        self.assertEqual([tab["id"] for tab in tabs["tabs"]], [1])

    def test_02_window_has_its_title_class_and_size(self):
        info = BROWSER.x("xwininfo", "-id", BROWSER.window)
        self.assertIn('"SELKAN"', info)
        self.assertIn("Width: 1280", info)
        self.assertIn("Height: 800", info)
        self.assertIn('"SELKAN", "SELKAN"', BROWSER.x("xprop", "-id", BROWSER.window, "WM_CLASS"))
        icons = BROWSER.x("xprop", "-len", "1000000", "-id", BROWSER.window, "_NET_WM_ICON")
        sizes = [int(size) for size in re.findall(r"Icon \((\d+) x \1\)", icons)]
        self.assertEqual(sizes, [16, 20, 24, 32, 40, 48, 64, 128, 256])

    def test_02a_resizing_lays_the_views_out_again(self):
        self.assertIn("minimum size: 900 by 560", BROWSER.x("xprop", "-id", BROWSER.window,
                                                             "WM_NORMAL_HINTS"))
        for width, height in ((1000, 700), (1280, 800)):
            since = REPORTS.mark()
            BROWSER.x("xdotool", "windowsize", "--sync", BROWSER.window, str(width), str(height))
            REPORTS.wait("toolbar", "width", since, lambda body, w=width: body == str(w - 64))

    def test_02b_page_view_has_the_keyboard_from_start_up(self):
        since = REPORTS.mark()
        BROWSER.keys("ctrl+0")
        REPORTS.wait("home", "key", since, lambda body: body == "ctrl+0")
        REPORTS.wait("toolbar", "zoom", since, lambda body: body == "100")

    def test_02c_web_processes_are_sandboxed_and_the_chrome_shares_one(self):
        web = [pid for pid in descendants(BROWSER.process.pid) if command_name(pid) == "WebKitWebProces"]
        self.assertEqual(len(web), 2)
        for pid in web:
            self.assertEqual(command_name(parent_of(pid)), "bwrap")

    def test_03_chain_feed_reaches_the_internal_page(self):
        feed = json.loads(REPORTS.wait("home", "chain"))
        self.assertEqual(feed["gwei"], "1.50 GWEI")
        json.loads(REPORTS.wait("toolbar", "chain"))

    def test_04_typed_address_loads_and_enters_history(self):
        url = SITE["origin"] + "/page1.html"
        since = REPORTS.mark()
        BROWSER.type_address(url)
        REPORTS.wait("page", "loaded", since, lambda body: body == url)
        REPORTS.wait("toolbar", "url", since, lambda body: body == url)
        deadline = time.monotonic() + TIMEOUT
        while url not in history_urls(BROWSER) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertIn(url, history_urls(BROWSER))

    def test_05_shortcuts_reach_the_shell_from_an_outside_page(self):
        page1 = SITE["origin"] + "/page1.html"
        since = REPORTS.mark()
        BROWSER.focus_page()
        BROWSER.keys("ctrl+d")
        REPORTS.wait("toolbar", "star", since, lambda body: body == "true")
        BROWSER.keys("ctrl+plus")
        REPORTS.wait("toolbar", "zoom", since, lambda body: body == "110")
        BROWSER.keys("ctrl+t")
        REPORTS.wait("toolbar", "tabs", since, lambda body: len(json.loads(body)["tabs"]) == 2)
        REPORTS.wait("home", "loaded", since)

        page2 = SITE["origin"] + "/page2.html"
        since = REPORTS.mark()
        BROWSER.type_address(page2)
        REPORTS.wait("page", "loaded", since, lambda body: body == page2)
        BROWSER.focus_page()
        BROWSER.keys("ctrl+w")
        REPORTS.wait("toolbar", "tabs", since, lambda body: len(json.loads(body)["tabs"]) == 1)
        REPORTS.wait("page", "loaded", since, lambda body: body == page1)

        since = REPORTS.mark()
        BROWSER.focus_page()
        BROWSER.keys("alt+Left")
        REPORTS.wait("home", "loaded", since)

    def test_06_outside_page_cannot_use_the_shells_own_commands(self):
        rows_before = len(history_urls(BROWSER))
        self.assertGreater(rows_before, 0)
        since = REPORTS.mark()
        evil = SITE["origin"] + "/evil.html"
        BROWSER.type_address(evil)
        self.assertEqual(REPORTS.wait("evil", "handler", since), "false")
        REPORTS.wait("evil", "posted", since)
        REPORTS.wait("frame", "posted", since)
        REPORTS.wait("frame", "navigated", since)
        # Give dropped messages the time they would have needed to act.
        tabs_mark = REPORTS.mark()
        time.sleep(1.5)
        self.assertEqual(REPORTS.all("evil", "setdesk", since), [])
        for tabs in REPORTS.all("toolbar", "tabs", tabs_mark):
            self.assertEqual(len(json.loads(tabs)["tabs"]), 1)
        urls = history_urls(BROWSER)
        self.assertGreater(len(urls), rows_before)
        self.assertIn(evil, urls)
        self.assertFalse([u for u in urls if "frame" in u], "a subframe's navigation became history")
        self.assertEqual(REPORTS.all("toolbar", "url", since)[-1], evil)

    def test_06a_outside_page_leaving_for_a_shell_page_never_sees_the_desk(self):
        since = REPORTS.mark()
        BROWSER.type_address(SITE["origin"] + "/leave.html")
        REPORTS.wait("leave", "loaded", since)
        REPORTS.wait("toolbar", "url", since, lambda body: body.endswith("/history.html"))
        time.sleep(1)
        self.assertEqual(REPORTS.all("leave", "setdesk", since), [])

    def test_07_new_window_requests_open_in_the_active_tab(self):
        newwin = SITE["origin"] + "/newwin.html"
        since = REPORTS.mark()
        BROWSER.type_address(newwin)
        REPORTS.wait("page", "loaded", since, lambda body: body == newwin)
        for y, via in ((200, "blank"), (600, "open")):
            since = REPORTS.mark()
            BROWSER.click(640, y)
            target = SITE["origin"] + "/page2.html?via=" + via
            REPORTS.wait("page", "loaded", since, lambda body, t=target: body == t)
            BROWSER.keys("alt+Left")
            REPORTS.wait("page", "loaded", since, lambda body: body == newwin)

    def test_08_download_lands_under_a_free_name(self):
        with open(os.path.join(BROWSER.downloads, "report.bin"), "w", encoding="utf-8") as old:
            old.write("OLD")
        BROWSER.type_address(SITE["origin"] + "/files/report.bin")
        saved = os.path.join(BROWSER.downloads, "report (1).bin")
        deadline = time.monotonic() + TIMEOUT
        while read_bytes(saved) != b"REPORT-BYTES" and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(read_bytes(saved), b"REPORT-BYTES")
        with open(os.path.join(BROWSER.downloads, "report.bin"), encoding="utf-8") as old:
            self.assertEqual(old.read(), "OLD")

    def test_09_sigterm_closes_with_exit_code_zero(self):
        BROWSER.process.send_signal(signal.SIGTERM)
        self.assertEqual(BROWSER.process.wait(timeout=TIMEOUT), 0)
        self.assertIn("CloseRequested", BROWSER.log_lines())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
