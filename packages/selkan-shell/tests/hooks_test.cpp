/*
 * Checks the JavaScript snippets the shell sends into the page. Each snippet calls one window.__
 * hook behind an && guard, so it does nothing when the page has not defined the hook. Exact texts
 * fix the format. Further tests show that text arguments travel as a single JSON string, whatever
 * they contain, and that bytes which are not UTF-8 do not throw.
 */
#include "hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selkan {
namespace {

TEST(Hooks, ScriptTexts) {
  EXPECT_EQ(js_set_url("https://example.com/a?b=1"),
            R"(window.__setUrl && window.__setUrl("https://example.com/a?b=1"))");
  EXPECT_EQ(js_set_tabs(Json::parse(R"({"active":1,"tabs":[{"id":1,"title":"New Tab","url":""}]})")),
            R"(window.__setTabs && window.__setTabs({"active":1,"tabs":[{"id":1,"title":"New Tab","url":""}]}))");
  EXPECT_EQ(js_set_star(true), "window.__setStar && window.__setStar(true)");
  EXPECT_EQ(js_set_star(false), "window.__setStar && window.__setStar(false)");
  // The JSON is printed compact, with keys in their input order, not sorted.
  EXPECT_EQ(js_set_desk(Json::parse(R"({"b":[1, 2],"a":{"x":null}})")),
            R"(window.__setDesk && window.__setDesk({"b":[1,2],"a":{"x":null}}))");
  // The chain text is inserted raw, not reparsed, and goes to two hooks in turn.
  EXPECT_EQ(js_set_chain(R"({"block":7})"),
            R"(window.__setChain && window.__setChain({"block":7}); window.__ingestChain && window.__ingestChain({"block":7});)");
  // The zoom is an integer percent plus a flag, and the Ctrl-scroll setting is written as a page
  // global.
  EXPECT_EQ(js_set_zoom(125, true, true),
            "window.__setZoom && window.__setZoom(125,true); window.__selkanCtrlScroll=true;");
  EXPECT_EQ(js_set_zoom(25, false, false),
            "window.__setZoom && window.__setZoom(25,false); window.__selkanCtrlScroll=false;");
  // Only the query varies; the flags after it are fixed, and the quotes in the query come out
  // escaped.
  EXPECT_EQ(js_find("say \"hi\""),
            R"(window.find("say \"hi\"", false, false, true, false, false, false))");
  EXPECT_EQ(JS_SHOW_FIND, "window.__showFind && window.__showFind()");
  EXPECT_EQ(JS_FOCUS_URL, "window.__focusUrl && window.__focusUrl()");
  EXPECT_EQ(JS_RELOAD, "location.reload()");
}

// The argument between the hook's opening text and its closing ")".
std::string argument_of(const std::string& script, const std::string& head, const std::string& tail) {
  EXPECT_TRUE(script.starts_with(head)) << script;
  EXPECT_TRUE(script.ends_with(tail)) << script;
  if (script.size() < head.size() + tail.size()) return {};
  return script.substr(head.size(), script.size() - head.size() - tail.size());
}

TEST(Hooks, HostileTextArrivesAsOneInertJsonString) {
  const std::vector<std::string> texts = {
      "https://e.example/\"); alert(1); (\"",
      "https://e.example/\\\"); alert(1);//",
      "https://e.example/</script><script>alert(1)</script>",
      "https://e.example/\u2028alert(1)\u2029",
      "line\nbreak\rand\ttab\x01\x1f",
      "caf\u00e9 \xf0\x9f\x98\x80",
  };
  const std::string url_head = "window.__setUrl && window.__setUrl(";
  const std::string find_head = "window.find(";
  const std::string find_tail = ", false, false, true, false, false, false)";
  // Each text is tried in both url and find scripts.
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    for (const std::string& argument : {argument_of(js_set_url(text), url_head, ")"),
                                        argument_of(js_find(text), find_head, find_tail)}) {
      // One JSON string, nothing around it, that reads back as the very text.
      const Json parsed = Json::parse(argument, nullptr, false);
      ASSERT_TRUE(parsed.is_string()) << argument;
      EXPECT_EQ(parsed.get<std::string>(), text);
      // Raw line breaks and the two Unicode line separators must not appear, since they would end
      // a line inside the script.
      EXPECT_EQ(argument.find('\n'), std::string::npos);
      EXPECT_EQ(argument.find('\r'), std::string::npos);
      EXPECT_EQ(argument.find("\u2028"), std::string::npos);
      EXPECT_EQ(argument.find("\u2029"), std::string::npos);
    }
  }
}

TEST(Hooks, LineSeparatorsInsideStructuredDataAreEscaped) {
  const Json tabs = {{"active", 1}, {"tabs", {{{"id", 1}, {"title", "a\u2028b\u2029c"}, {"url", ""}}}}};
  // Line separators inside objects are escaped just as in top-level strings.
  EXPECT_EQ(js_set_tabs(tabs),
            R"(window.__setTabs && window.__setTabs({"active":1,"tabs":[{"id":1,"title":"a\u2028b\u2029c","url":""}]}))");
}

TEST(Hooks, BytesThatAreNotUtf8DoNotThrow) {
  std::string script;
  ASSERT_NO_THROW(script = js_set_url("https://e.example/\xff\xfe?\xc3"));
  // Invalid bytes are replaced rather than thrown on; the other two calls only need not throw.
  EXPECT_EQ(script, "window.__setUrl && window.__setUrl(\"https://e.example/\xef\xbf\xbd\xef\xbf\xbd?\xef\xbf\xbd\")");
  ASSERT_NO_THROW(js_find("\xed\xa0\x80"));
  ASSERT_NO_THROW(js_set_desk(Json{{"title", "\xc0\xaf"}}));
}

}  // namespace
}  // namespace selkan
