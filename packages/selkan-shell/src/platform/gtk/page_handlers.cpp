/*
 * Connects the page view's signals so that each one posts a message through its own heap copy of
 * the proxy, which its signal closure frees. Load events report the current URL as PageUrl.
 * New-window requests become Go, and WebKit opens no window. Title changes post Title. Downloads
 * are caught on the page's web context, kept to this page, and given a destination in the
 * downloads folder that never overwrites a file.
 */
#include "platform/gtk/page_handlers.h"

#include <string>

#include "downloads.h"
#include "platform/gtk/view_url.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

// Owned by the download-started closure on the web context. `page` picks out this view's downloads
// among those of every view that shares the context.
struct Downloads {
  WebKitWebView* page;
  fs::path dir;
};

// Each connection gets its own heap copy of `proxy`, which the closure's destroy notify deletes.
void connect(gpointer instance, const char* signal, GCallback callback, const EventProxy& proxy) {
  g_signal_connect_data(instance, signal, callback, new EventProxy(proxy),
                        [](gpointer data, GClosure*) { delete static_cast<EventProxy*>(data); },
                        GConnectFlags{});
}

const EventProxy& proxy_of(gpointer data) { return *static_cast<const EventProxy*>(data); }

std::string current_url(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return to_core_url(uri != nullptr ? uri : "");
}

std::string request_url(WebKitNavigationAction* action) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return to_core_url(uri != nullptr ? uri : "");
}

// load-changed belongs to the top-level document alone, so a subframe (an advert, an embedded
// video) never reports a navigation.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer proxy) {
  // Only start, redirect and finish are reported; a committed load posts nothing.
  if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED ||
      event == WEBKIT_LOAD_FINISHED) {
    proxy_of(proxy).post(msg::PageUrl{current_url(view)});
  }
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer proxy) {
  // Returning FALSE for every other decision lets later decide-policy handlers, such as the view's
  // navigation rewrite, and WebKit's default run as usual.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  proxy_of(proxy).post(
      msg::Go{request_url(webkit_navigation_policy_decision_get_navigation_action(navigation))});
  // Ignoring the decision keeps WebKit from acting on it; the core receives the target as Go
  // instead.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer proxy) {
  proxy_of(proxy).post(msg::Go{request_url(action)});
  // Returning null tells WebKit that no new view was made.
  return nullptr;
}

void on_title(WebKitWebView* view, GParamSpec*, gpointer proxy) {
  const char* title = webkit_web_view_get_title(view);
  proxy_of(proxy).post(msg::Title{title != nullptr ? title : ""});
}

gboolean on_decide_destination(WebKitDownload* download, gchar*, gpointer data) {
  const auto& downloads = *static_cast<const Downloads*>(data);
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  // The file name comes from the request URL; free_path picks the path inside the downloads
  // folder.
  const fs::path file = free_path(downloads.dir, filename_from_url(uri != nullptr ? uri : ""));
  // g_filename_to_uri needs an absolute path, so a relative downloads folder is resolved against
  // the working directory here.
  const fs::path absolute = fs::absolute(file);
  gchar* destination = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
  // If the path cannot be expressed as a file URI, the download is cancelled. Returning TRUE in
  // both cases stops WebKit's own destination choice.
  if (destination == nullptr) {
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, destination);
  g_free(destination);
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  const auto* downloads = static_cast<const Downloads*>(data);
  // The web context is shared, so this fires for downloads from every view; only the page view's
  // downloads get a destination handler.
  if (webkit_download_get_web_view(download) != downloads->page) return;
  // `data` is the Downloads owned by the context's closure, so it outlives each download this
  // connects.
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
}

}  // namespace

void install_page_handlers(WebKitWebView* page, const EventProxy& proxy,
                           const fs::path& downloads) {
  connect(page, "load-changed", G_CALLBACK(on_load_changed), proxy);
  connect(page, "decide-policy", G_CALLBACK(on_decide_policy), proxy);
  connect(page, "create", G_CALLBACK(on_create), proxy);
  connect(page, "notify::title", G_CALLBACK(on_title), proxy);
  // The download folder is fixed for the whole run, like the page view itself.
  g_signal_connect_data(webkit_web_view_get_context(page), "download-started",
                        G_CALLBACK(on_download_started), new Downloads{page, downloads},
                        [](gpointer data, GClosure*) { delete static_cast<Downloads*>(data); },
                        GConnectFlags{});
}

}  // namespace selkan
