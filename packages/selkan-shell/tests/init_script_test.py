"""Runs the injected init script in a real web view and checks what its key and wheel handlers post.

Usage: xvfb-run -a /usr/bin/python3 init_script_test.py path/to/init_script.js
"""
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

PAGE = """<!doctype html><html><body><script>
window.readyBeforePageScripts = window.__selkanReady === true;
window.posted = [];
window.ipc = { postMessage: (text) => window.posted.push(text) };
</script></body></html>"""

# Runs every case in the page and returns the results as JSON text.
HARNESS = """
(() => {
  const cases = %s;
  const errors = [];
  window.onerror = (message) => { errors.push(String(message)); };
  const setups = {
    none: () => {},
    pageStopsKeys: () => document.addEventListener("keydown", (e) => e.stopImmediatePropagation(), true),
    ctrlScrollOff: () => { window.__selkanCtrlScroll = false; },
    ctrlScrollZero: () => { window.__selkanCtrlScroll = 0; },
    chromeTransport: () => {
      delete window.ipc;
      window.chrome = { webview: { postMessage: (text) => window.posted.push("chrome:" + text) } };
    },
    noTransport: () => { delete window.ipc; delete window.chrome; },
    throwingTransport: () => { window.ipc = { postMessage: () => { throw new Error("broken"); } }; },
  };
  const results = cases.map(([kind, init, setup]) => {
    window.posted = [];
    window.ipc = { postMessage: (text) => window.posted.push(text) };
    delete window.chrome;
    delete window.__selkanCtrlScroll;
    const errorsBefore = errors.length;
    setups[setup]();
    const options = Object.assign({ bubbles: true, cancelable: true }, init);
    const event = kind === "key" ? new KeyboardEvent("keydown", options) : new WheelEvent("wheel", options);
    const notCancelled = document.body.dispatchEvent(event);
    return { posted: window.posted, prevented: !notCancelled, errors: errors.length - errorsBefore };
  });
  return JSON.stringify({ ready: window.readyBeforePageScripts, results });
})()
"""


def key(k, **mods):
    init = {"key": k}
    init.update({m + "Key": True for m in mods})
    return init


def posted(cmd, **args):
    return [json.dumps(dict(cmd=cmd, **args), separators=(",", ":"))]


# (event kind, event init, setup, expected posts, expected default prevented)
CASES = [
    ("key", key("t", ctrl=1), "none", posted("newtab"), True),
    ("key", key("T", ctrl=1, shift=1), "none", posted("newtab"), True),
    ("key", key("t", meta=1), "none", posted("newtab"), True),
    ("key", key("w", ctrl=1), "none", posted("closetab"), True),
    ("key", key("l", ctrl=1), "none", posted("focusurl"), True),
    ("key", key("r", meta=1), "none", posted("reload"), True),
    ("key", key("f", ctrl=1), "none", posted("showfind"), True),
    ("key", key("d", ctrl=1), "none", posted("star"), True),
    ("key", key("H", ctrl=1), "none", posted("pane", id="history"), True),
    ("key", key(",", ctrl=1), "none", posted("settings"), True),
    ("key", key("+", ctrl=1, shift=1), "none", posted("zoomin"), True),
    ("key", key("=", ctrl=1), "none", posted("zoomin"), True),
    ("key", key("Add", ctrl=1), "none", posted("zoomin"), True),
    ("key", key("-", ctrl=1), "none", posted("zoomout"), True),
    ("key", key("Subtract", meta=1), "none", posted("zoomout"), True),
    ("key", key("0", ctrl=1), "none", posted("zoomreset"), True),
    ("key", key("ArrowLeft", alt=1), "none", posted("back"), True),
    ("key", key("ArrowRight", alt=1), "none", posted("forward"), True),
    # Keys the handler does not own keep their default action.
    ("key", key("t"), "none", [], False),
    ("key", key("t", alt=1), "none", [], False),
    ("key", key("x", ctrl=1), "none", [], False),
    ("key", key("1", ctrl=1), "none", [], False),
    ("key", key("constructor", ctrl=1), "none", [], False),
    ("key", key("ArrowLeft"), "none", [], False),
    ("key", key("ArrowLeft", ctrl=1), "none", [], False),
    # The listener captures at the window, ahead of the page's own listeners.
    ("key", key("t", ctrl=1), "pageStopsKeys", posted("newtab"), True),
    ("key", key("w", ctrl=1), "chromeTransport", ["chrome:" + posted("closetab")[0]], True),
    ("key", key("w", ctrl=1), "noTransport", [], True),
    ("key", key("w", ctrl=1), "throwingTransport", [], True),
    ("wheel", {"deltaY": -120, "ctrlKey": True}, "none", posted("zoomin"), True),
    ("wheel", {"deltaY": 120, "ctrlKey": True}, "none", posted("zoomout"), True),
    ("wheel", {"deltaY": 0, "ctrlKey": True}, "none", posted("zoomout"), True),
    ("wheel", {"deltaY": -3, "metaKey": True}, "none", posted("zoomin"), True),
    ("wheel", {"deltaY": -120}, "none", [], False),
    ("wheel", {"deltaY": -120, "ctrlKey": True}, "ctrlScrollOff", [], False),
    ("wheel", {"deltaY": -120, "ctrlKey": True}, "ctrlScrollZero", posted("zoomin"), True),
]


def main():
    script = open(sys.argv[1], encoding="utf-8").read()
    outcome = {}

    manager = WebKit2.UserContentManager()
    manager.add_script(WebKit2.UserScript(script, WebKit2.UserContentInjectedFrames.ALL_FRAMES,
                                          WebKit2.UserScriptInjectionTime.START, None, None))
    view = WebKit2.WebView(user_content_manager=manager)
    view.get_settings().set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.NEVER)
    window = Gtk.OffscreenWindow()
    window.add(view)
    window.show_all()

    def on_result(source, result):
        try:
            outcome["value"] = json.loads(source.evaluate_javascript_finish(result).to_string())
        except GLib.Error as error:
            outcome["error"] = error.message
        Gtk.main_quit()

    def on_load(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            cases = json.dumps([[kind, init, setup] for kind, init, setup, _, _ in CASES])
            view.evaluate_javascript(HARNESS % cases, -1, None, None, None, on_result)

    def on_timeout():
        outcome["error"] = "timed out"
        Gtk.main_quit()
        return False

    view.connect("load-changed", on_load)
    view.load_html(PAGE, "http://selkan.localhost/")
    GLib.timeout_add_seconds(60, on_timeout)
    Gtk.main()

    if "error" in outcome:
        print("init script test: " + outcome["error"])
        return 1
    failures = 0
    if outcome["value"]["ready"] is not True:
        print("FAIL: window.__selkanReady was not set before the page's own scripts")
        failures += 1
    for case, got in zip(CASES, outcome["value"]["results"]):
        kind, init, setup, want_posted, want_prevented = case
        want = {"posted": want_posted, "prevented": want_prevented, "errors": 0}
        if got != want:
            print(f"FAIL: {kind} {init} ({setup}): got {got}, want {want}")
            failures += 1
    print(f"{len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
