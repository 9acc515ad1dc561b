/*
 * Creates the three WebKit views. new_view pairs each one with a fresh IPC content manager and its
 * settings, on the shared web context or related to another view. place then gives the view its
 * background and the navigation rewrite, wraps it in a GtkWebView on the window's layout, sets its
 * bounds and loads its first page from the internal origin. The sidebar and toolbar use chrome
 * settings, and the toolbar is related to the sidebar. The page view also gets page settings, the
 * page handlers and keyboard focus.
 */
#include "platform/gtk/views.h"

#include "nav.h"
#include "platform/gtk/ipc_bridge.h"
#include "platform/gtk/page_handlers.h"
#include "platform/gtk/render_node.h"
#include "platform/gtk/view_url.h"
#include "platform/gtk/web_context.h"

namespace selkan {
namespace {

constexpr GdkRGBA kBackground{14 / 255.0, 14 / 255.0, 14 / 255.0, 1.0};

// Pages navigate to the internal origin or to a short form by themselves; both are taken to the
// "selkan" scheme, where the view can actually load them.
gboolean on_navigation(WebKitWebView* view, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  // New-window requests are left to the page handlers; only ordinary navigations are rewritten
  // here.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(
      webkit_navigation_policy_decision_get_navigation_action(navigation)));
  if (uri == nullptr) return FALSE;
  const std::string target = is_short_form(uri) ? to_view_url(resolve_nav(uri)) : to_view_url(uri);
  if (target == uri) return FALSE;
  webkit_policy_decision_ignore(decision);
  webkit_web_view_load_uri(view, target.c_str());
  return TRUE;
}

constexpr char kNoView[] = "cannot create the web view";

BuiltView place(WebKitWebView* view, const GtkHostWindow& window, const Rect& bounds,
                const char* first_page, bool chrome_page) {
  // new_view's result is checked here, so every builder reports a null view as the same error
  // text.
  if (view == nullptr) return std::string(kNoView);
  webkit_web_view_set_background_color(view, &kBackground);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_navigation), nullptr);
  auto built = std::make_shared<GtkWebView>(view, window.layout(), chrome_page);
  built->set_bounds(bounds);
  // The first page is named in the core's internal-origin form and joined to the page file name.
  built->load(std::string(INTERNAL_ORIGIN) + first_page);
  return built;
}

// The shell's own light pages: no hardware acceleration needed.
WebKitSettings* chrome_settings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

WebKitSettings* page_settings() {
  WebKitSettings* settings = webkit_settings_new();
  // Clipboard access from script and the developer tools are enabled only for the page view, not
  // for the shell's own chrome views.
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  // Without a GPU the compositor would run on a software GL driver: slower to start and heavier
  // than painting the page directly, and WebGL works either way.
  if (!has_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return settings;
}

// Takes over one reference to `settings`. The view holds its own references to the settings and
// the manager, so both local ones are dropped after creation.
WebKitWebView* new_view(WebKitSettings* settings, EventProxy proxy, WebKitWebView* related) {
  WebKitUserContentManager* manager = content_manager_with_ipc(std::move(proxy));
  // A related view takes its web context from `related`, so "web-context" is passed only when
  // there is none.
  GObject* view =
      related != nullptr
          ? static_cast<GObject*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                               "settings", settings, "user-content-manager",
                                               manager, nullptr))
          : static_cast<GObject*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context(),
                                               "settings", settings, "user-content-manager",
                                               manager, nullptr));
  g_object_unref(manager);
  g_object_unref(settings);
  return WEBKIT_WEB_VIEW(view);
}

}  // namespace

BuiltView build_sidebar(const GtkHostWindow& window, const Rect& bounds, EventProxy proxy) {
  return place(new_view(chrome_settings(), std::move(proxy), nullptr), window, bounds,
               "sidebar.html", true);
}

BuiltView build_toolbar(const GtkHostWindow& window, const GtkWebView& sidebar, const Rect& bounds,
                        EventProxy proxy) {
  return place(new_view(chrome_settings(), std::move(proxy), sidebar.native()), window, bounds,
               "toolbar.html", true);
}

BuiltView build_page(const GtkHostWindow& window, const Rect& bounds, EventProxy proxy,
                     const std::filesystem::path& downloads) {
  WebKitWebView* view = new_view(page_settings(), proxy, nullptr);
  // Checked before the handlers go on, since install_page_handlers connects signals on the view.
  if (view == nullptr) return std::string(kNoView);
  // These handlers are connected before place adds on_navigation, so the page's decide-policy
  // handler runs first and returns FALSE for ordinary navigations.
  install_page_handlers(view, proxy, downloads);
  BuiltView built = place(view, window, bounds, "home.html", false);
  // Only the page view asks for focus, so keyboard input lands there rather than in the chrome
  // views.
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return built;
}

}  // namespace selkan
