/*
 * Sets up the default WebKit context once: its web processes are sandboxed, and the "selkan"
 * scheme is registered as secure and CORS-enabled. Every request on that scheme is answered by
 * handing its path to serve and turning the Response into a WebKit scheme response with its
 * status, headers and body.
 */
#include "platform/gtk/web_context.h"

#include "server.h"

namespace selkan {
namespace {

constexpr char kScheme[] = "selkan";

void answer(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A request with no path is served as the root "/".
  const Response response = serve(path != nullptr ? path : "/");

  // g_bytes_new copies the body, so the stream does not depend on `response` after this function
  // returns.
  GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* answer =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    // Content-Type is also set on the response itself, besides the header list.
    if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(answer, value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer, headers);
  webkit_uri_scheme_request_finish_with_response(request, answer);
  // Only this function's own references are dropped, after the response has been handed to the
  // request.
  g_object_unref(answer);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

WebKitWebContext* prepare() {
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_register_uri_scheme(context, kScheme, answer, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  return context;
}

}  // namespace

WebKitWebContext* web_context() {
  // A function-local static, so prepare runs once, on first use, and later callers get the same
  // context.
  static WebKitWebContext* const context = prepare();
  return context;
}

}  // namespace selkan
