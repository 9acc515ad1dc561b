/*
 * Builds one view's user-content manager and joins the page's transport to the shell's queue.
 * Three scripts are added at document start in all frames: the page-world shim that defines
 * window.ipc, the init script, and the listener in the private world. A page's postMessage raises
 * a "selkan-ipc" DOM event. The listener adds the document's href and a top-frame flag and calls
 * the private handler. on_message then checks that shape, parses the text and checks the sender
 * before posting through the proxy that the signal closure owns.
 */
#include "platform/gtk/ipc_bridge.h"

#include <optional>
#include <string>

#include "init_script.h"
#include "ipc.h"
#include "platform/gtk/view_url.h"

namespace selkan {
namespace {

// Both names must agree with the listener, which calls window.webkit.messageHandlers.selkan, and
// with the "script-message-received::selkan" signal detail.
constexpr char kWorld[] = "selkan";
constexpr char kHandler[] = "selkan";

// Page world: the transport the pages and the init script post on. It only raises an event; the
// text is all a page can give.
constexpr char kPageShim[] = R"js((() => {
  const post = (text) => {
    document.dispatchEvent(new CustomEvent("selkan-ipc", { detail: String(text) }));
  };
  window.ipc = Object.freeze({ postMessage: post });
})();)js";

// Private world: reads the sender from its own, unforgeable view of the document.
constexpr char kListener[] = R"js(document.addEventListener("selkan-ipc", (event) => {
  if (typeof event.detail !== "string") return;
  window.webkit.messageHandlers.selkan.postMessage({
    text: event.detail,
    href: String(location.href),
    top: window === window.top,
  });
}, true);)js";

// A null world puts the script in the page's own world; otherwise it goes into the named private
// world. The manager keeps its own reference, so the local one is dropped after adding.
void add_script(WebKitUserContentManager* manager, const char* source, const char* world) {
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
          : webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

// Gives nullopt when the property is missing or not a string. The copied characters are freed and
// the property reference is released on both paths.
std::optional<std::string> string_member(JSCValue* object, const char* name) {
  JSCValue* member = jsc_value_object_get_property(object, name);
  std::optional<std::string> text;
  if (jsc_value_is_string(member)) {
    char* chars = jsc_value_to_string(member);
    text = chars;
    g_free(chars);
  }
  g_object_unref(member);
  return text;
}

bool is_top(JSCValue* object) {
  JSCValue* member = jsc_value_object_get_property(object, "top");
  // Only a real boolean true counts, so a missing flag or a truthy non-boolean counts as a
  // subframe and the message is dropped.
  const bool top = jsc_value_is_boolean(member) && jsc_value_to_boolean(member);
  g_object_unref(member);
  return top;
}

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_object(value) || !is_top(value)) return;
  const auto text = string_member(value, "text");
  const auto href = string_member(value, "href");
  if (!text || !href) return;
  auto message = parse_ipc(*text);
  if (!message || !sender_allowed(to_core_url(*href), *message)) return;
  static_cast<const EventProxy*>(data)->post(std::move(*message));
}

}  // namespace

WebKitUserContentManager* content_manager_with_ipc(EventProxy proxy) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  add_script(manager, kPageShim, nullptr);
  const std::string init(init_script());
  add_script(manager, init.c_str(), nullptr);
  add_script(manager, kListener, kWorld);
  // The heap copy of the proxy belongs to the signal closure and is deleted when the handler is
  // disconnected or the manager is finalized; on_message receives it as `data`.
  g_signal_connect_data(manager, "script-message-received::selkan", G_CALLBACK(on_message),
                        new EventProxy(std::move(proxy)),
                        [](gpointer data, GClosure*) { delete static_cast<EventProxy*>(data); },
                        GConnectFlags{});
  // The handler is registered only in the private world, so the page world has no
  // window.webkit.messageHandlers.selkan to call directly.
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kHandler, kWorld);
  return manager;
}

}  // namespace selkan
