// Injected into every document of the three views before the document's own scripts: the
// browser's keyboard shortcuts and Ctrl+wheel zoom, posted to the shell as page messages.
(() => {
  window.__selkanReady = true;

  const post = (message) => {
    try {
      const text = JSON.stringify(message);
      if (window.ipc && window.ipc.postMessage) {
        window.ipc.postMessage(text);
      } else {
        window.chrome.webview.postMessage(text);
      }
    } catch {
      // A page without a transport, or one that broke it, simply gets no shortcuts.
    }
  };

  // Ctrl (or Meta) with a key, looked up by the key's lower-cased name.
  const commandKeys = {
    t: { cmd: "newtab" },
    w: { cmd: "closetab" },
    l: { cmd: "focusurl" },
    r: { cmd: "reload" },
    f: { cmd: "showfind" },
    d: { cmd: "star" },
    h: { cmd: "pane", id: "history" },
    ",": { cmd: "settings" },
    "+": { cmd: "zoomin" },
    "=": { cmd: "zoomin" },
    add: { cmd: "zoomin" },
    "-": { cmd: "zoomout" },
    subtract: { cmd: "zoomout" },
    0: { cmd: "zoomreset" },
  };

  const altKeys = {
    ArrowLeft: { cmd: "back" },
    ArrowRight: { cmd: "forward" },
  };

  const messageFor = (event) => {
    if (event.altKey && Object.hasOwn(altKeys, event.key)) return altKeys[event.key];
    if (!event.ctrlKey && !event.metaKey) return null;
    const key = String(event.key).toLowerCase();
    return Object.hasOwn(commandKeys, key) ? commandKeys[key] : null;
  };

  window.addEventListener(
    "keydown",
    (event) => {
      const message = messageFor(event);
      if (!message) return;
      event.preventDefault();
      post(message);
    },
    true,
  );

  window.addEventListener(
    "wheel",
    (event) => {
      if (!event.ctrlKey && !event.metaKey) return;
      if (window.__selkanCtrlScroll === false) return;
      event.preventDefault();
      post({ cmd: event.deltaY < 0 ? "zoomin" : "zoomout" });
    },
    { capture: true, passive: false },
  );
})();
