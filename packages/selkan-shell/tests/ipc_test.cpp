/*
 * Tests parse_ipc, which turns one message text into an optional Msg variant, and sender_allowed,
 * which decides from the sending page's URL whether a message may act. Tables of cases cover each
 * command and its arguments, the number rules for tab ids and zoom factors, pref values, what
 * counts as one whole message, malformed bytes, nesting depth and size. The last two tests check
 * which messages only internal pages may send.
 */
#include "ipc.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace selkan {
namespace {

using namespace std::string_literals;

struct Case {
  std::string text;
  // An empty expected means the text must be refused.
  std::optional<Msg> expected;
};

void expect_parses(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Msg> got = parse_ipc(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      // The variant index is compared first, so a mismatch shows which alternative was produced;
      // == alone would report only false.
      EXPECT_EQ(got->index(), c.expected->index());
      EXPECT_TRUE(*got == *c.expected);
    }
  }
}

// A missing or wrongly typed required argument refuses the message, but find falls back to an
// empty query. settings always opens the settings pane, whatever id it carries, and keys a command
// does not take are ignored.
TEST(ParseIpc, EveryCommandAndItsArguments) {
  expect_parses({
      {R"({"cmd":"go","url":"selkan://home"})", msg::Go{"selkan://home"}},
      {R"({"cmd":"go","url":""})", msg::Go{""}},
      {R"({"cmd":"go"})", std::nullopt},
      {R"({"cmd":"go","url":5})", std::nullopt},
      {R"({"cmd":"home"})", msg::Home{}},
      {R"({"cmd":"back"})", msg::Back{}},
      {R"({"cmd":"forward"})", msg::Forward{}},
      {R"({"cmd":"reload"})", msg::Reload{}},
      {R"({"cmd":"pane","id":"wallet"})", msg::Pane{"wallet"}},
      {R"({"cmd":"pane"})", std::nullopt},
      {R"({"cmd":"pane","id":["wallet"]})", std::nullopt},
      {R"({"cmd":"settings"})", msg::Pane{"settings"}},
      {R"({"cmd":"settings","id":"wallet"})", msg::Pane{"settings"}},
      {R"({"cmd":"newtab"})", msg::NewTab{}},
      {R"({"cmd":"star"})", msg::Star{}},
      {R"({"cmd":"showfind"})", msg::ShowFind{}},
      {R"({"cmd":"find","q":"needle"})", msg::Find{"needle"}},
      {R"({"cmd":"find"})", msg::Find{""}},
      {R"({"cmd":"find","q":null})", msg::Find{""}},
      {R"({"cmd":"find","q":7})", msg::Find{""}},
      {R"({"cmd":"focusurl"})", msg::FocusUrl{}},
      {R"({"cmd":"zoomin"})", msg::ZoomIn{}},
      {R"({"cmd":"zoomout"})", msg::ZoomOut{}},
      {R"({"cmd":"zoomreset"})", msg::ZoomReset{}},
      {R"({"cmd":"earn-toggle"})", msg::EarnToggle{}},
      {R"({"cmd":"earn-submit"})", msg::EarnSubmit{}},
      {R"({"cmd":"desk"})", msg::RequestDesk{}},
      {R"({"cmd":"clear","what":"history"})", msg::Clear{"history"}},
      {R"({"cmd":"clear"})", std::nullopt},
      {R"({"cmd":"clear","what":true})", std::nullopt},
      // Keys a command does not take are ignored.
      {R"({"url":"x","cmd":"go","extra":[1,{"a":null}]})", msg::Go{"x"}},
      {R"({"cmd":"home","url":"x"})", msg::Home{}},
  });
}

// Ids run from 0 to 2^64 - 1, and -0 counts as 0. Fractions and exponents are refused even when
// the value is whole, and 2^64 is out of range. closetab still parses with a default-constructed
// id when its id is absent or unusable, while selecttab refuses the message.
TEST(ParseIpc, TabIdsMustBeNonNegativeIntegersWithoutFractionOrExponent) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  expect_parses({
      {R"({"cmd":"closetab","id":3})", msg::CloseTab{3}},
      {R"({"cmd":"closetab","id":0})", msg::CloseTab{0}},
      {R"({"cmd":"closetab","id":-0})", msg::CloseTab{0}},
      {R"({"cmd":"closetab","id":18446744073709551615})", msg::CloseTab{kMax}},
      {R"({"cmd":"closetab"})", msg::CloseTab{}},
      {R"({"cmd":"closetab","id":-1})", msg::CloseTab{}},
      {R"({"cmd":"closetab","id":2.0})", msg::CloseTab{}},
      {R"({"cmd":"closetab","id":2e0})", msg::CloseTab{}},
      {R"({"cmd":"closetab","id":18446744073709551616})", msg::CloseTab{}},
      {R"({"cmd":"closetab","id":"2"})", msg::CloseTab{}},
      {R"({"cmd":"closetab","id":null})", msg::CloseTab{}},
      {R"({"cmd":"selecttab","id":2})", msg::SelectTab{2}},
      {R"({"cmd":"selecttab","id":18446744073709551615})", msg::SelectTab{kMax}},
      {R"({"cmd":"selecttab","id":"2"})", std::nullopt},
      {R"({"cmd":"selecttab","id":-1})", std::nullopt},
      {R"({"cmd":"selecttab","id":-9223372036854775808})", std::nullopt},
      {R"({"cmd":"selecttab","id":2.5})", std::nullopt},
      {R"({"cmd":"selecttab","id":1E1})", std::nullopt},
      {R"({"cmd":"selecttab","id":99999999999999999999999999999})", std::nullopt},
      {R"({"cmd":"selecttab"})", std::nullopt},
  });
}

// Any JSON number is kept as a double, negative or huge, and only non-numbers are refused;
// clamping is left for later.
TEST(ParseIpc, ZoomFactorTakesEveryJsonNumberUnclamped) {
  expect_parses({
      {R"({"cmd":"zoomset","factor":150})", msg::ZoomSet{150.0}},
      {R"({"cmd":"zoomset","factor":-2})", msg::ZoomSet{-2.0}},
      {R"({"cmd":"zoomset","factor":0.666})", msg::ZoomSet{0.666}},
      {R"({"cmd":"zoomset","factor":1.5e1})", msg::ZoomSet{15.0}},
      {R"({"cmd":"zoomset","factor":18446744073709551615})", msg::ZoomSet{18446744073709551615.0}},
      {R"({"cmd":"zoomset","factor":"1.5"})", std::nullopt},
      {R"({"cmd":"zoomset","factor":true})", std::nullopt},
      {R"({"cmd":"zoomset"})", std::nullopt},
  });
}

// The value may be any JSON and becomes null when missing; the key must be present and a string.
TEST(ParseIpc, PrefValueIsAnyJsonValueAndNullWhenMissing) {
  expect_parses({
      {R"({"cmd":"pref","key":"restore_last","value":true})", msg::SetPref{"restore_last", true}},
      {R"({"cmd":"pref","key":"homepage"})", msg::SetPref{"homepage", nullptr}},
      {R"({"cmd":"pref","key":"homepage","value":null})", msg::SetPref{"homepage", nullptr}},
      {R"({"cmd":"pref","key":"zoom","value":1.25})", msg::SetPref{"zoom", 1.25}},
      {R"({"cmd":"pref","key":"k","value":{"a":[1,"x"]}})",
       msg::SetPref{"k", Json::parse(R"({"a":[1,"x"]})")}},
      {R"({"cmd":"pref","value":1})", std::nullopt},
      {R"({"cmd":"pref","key":5,"value":1})", std::nullopt},
  });
}

// cmd must match a known name exactly, in lowercase and without spaces. The text must be a single
// object, and surrounding whitespace is the only thing allowed around it.
TEST(ParseIpc, OnlyAWholeJsonObjectWithAStringCommandCounts) {
  expect_parses({
      {R"({"cmd":"GO","url":"x"})", std::nullopt},
      {R"({"cmd":"home "})", std::nullopt},
      {R"({"cmd":"teleport"})", std::nullopt},
      {R"({"cmd":5})", std::nullopt},
      {R"({"cmd":null})", std::nullopt},
      {R"({"cmd":["home"]})", std::nullopt},
      {R"({"command":"home"})", std::nullopt},
      {R"({})", std::nullopt},
      {R"([{"cmd":"home"}])", std::nullopt},
      {R"("home")", std::nullopt},
      {R"({"cmd":"home"} x)", std::nullopt},
      {R"({"cmd":"home"}{"cmd":"back"})", std::nullopt},
      {R"({"cmd":"home")", std::nullopt},
      {"", std::nullopt},
      {" \n\t{\"cmd\":\"home\"} \r\n", msg::Home{}},
  });
}

TEST(ParseIpc, MalformedInputIsDroppedWithoutCrashing) {
  expect_parses({
      {"{\"cmd\":\"go\",\"url\":\"\xff\xfe\"}", std::nullopt},
      {"{\"cmd\":\"go\",\"url\":\"\xc0\xaf\"}", std::nullopt},        // overlong "/"
      {"{\"cmd\":\"go\",\"url\":\"\xed\xa0\x80\"}", std::nullopt},    // a lone surrogate
      {"{\"cmd\":\"go\",\"url\":\"\xe2\x82\"}", std::nullopt},        // cut short
      {"{\"cmd\":\"home\"}\0"s, std::nullopt},
      {"{\"cmd\":\"home\"}\0{\"cmd\":\"clear\",\"what\":\"all\"}"s, std::nullopt},
      {"\0{\"cmd\":\"home\"}"s, std::nullopt},
      {"{\"cmd\":\"go\",\"url\":\"a\0b\"}"s, std::nullopt},
      {R"({"cmd":"go","url":"a\u0000b"})", msg::Go{"a\0b"s}},
      {R"({"cmd":"go","url":"\ud800"})", std::nullopt},
      {R"({"cmd":"zoomset","factor":1e999999999999})", std::nullopt},
      {R"({"cmd":"closetab","id":)" + std::string(400, '9') + "}", std::nullopt},
      {R"({"cmd":"closetab","id":)" + std::string(300, '9') + "}", msg::CloseTab{}},
      {R"({"cmd":"go","url":"x","n":)" + std::string(100000, '1') + "}", std::nullopt},
  });
}

// For depth 2 this gives "[[]]".
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Nesting 100000 deep is refused wherever it appears, even left unclosed in an ignored key, while
// depth 20 is kept intact as a pref value.
TEST(ParseIpc, DeepNestingIsRefusedButModestNestingKept) {
  expect_parses({
      {nested_arrays(100000), std::nullopt},
      {R"({"cmd":"pref","key":"k","value":)" + nested_arrays(100000) + "}", std::nullopt},
      {R"({"cmd":"home","junk":)" + std::string(100000, '{'), std::nullopt},
      {R"({"cmd":"pref","key":"k","value":)" + nested_arrays(20) + "}",
       msg::SetPref{"k", Json::parse(nested_arrays(20))}},
  });
}

TEST(ParseIpc, TenMegabyteMessage) {
  // A 10 MiB url must come through whole.
  const std::string url(10 * 1024 * 1024, 'a');
  const std::optional<Msg> go = parse_ipc(R"({"cmd":"go","url":")" + url + "\"}");
  ASSERT_TRUE(go.has_value());
  EXPECT_EQ(std::get<msg::Go>(*go).target, url);

  std::string garbage(10 * 1024 * 1024, '\0');
  // The bytes are computed from the index, so every run gets the same 10 MiB of non-JSON, which
  // must be refused without a crash.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 % 251);
  EXPECT_FALSE(parse_ipc(garbage).has_value());
}

// Pages on the exact host selkan.localhost may send every message. Any other sender, including an
// empty URL, a lookalike host, or the name placed in a query, gets only the messages marked true
// in the table.
TEST(SenderAllowed, OutsideDocumentsMayCauseOnlyWhatTheKeyHandlerPosts) {
  const std::vector<std::pair<Msg, bool>> cases = {
      {msg::Go{"https://example.com/"}, false},
      {msg::Home{}, false},
      {msg::Back{}, true},
      {msg::Forward{}, true},
      {msg::Reload{}, true},
      {msg::Pane{"history"}, true},
      {msg::Pane{"settings"}, true},
      {msg::PageUrl{"https://example.com/"}, false},
      {msg::Title{"t"}, false},
      {msg::Chain{"{}"}, false},
      {msg::NewTab{}, true},
      {msg::CloseTab{}, true},
      {msg::CloseTab{4}, true},
      {msg::SelectTab{1}, false},
      {msg::Star{}, true},
      {msg::ShowFind{}, true},
      {msg::Find{"x"}, false},
      {msg::FocusUrl{}, true},
      {msg::ZoomIn{}, true},
      {msg::ZoomOut{}, true},
      {msg::ZoomReset{}, true},
      {msg::EarnToggle{}, false},
      {msg::EarnSubmit{}, false},
      {msg::RequestDesk{}, false},
      {msg::ZoomSet{2.0}, false},
      {msg::SetPref{"homepage", "https://evil.example/"}, false},
      {msg::Clear{"all"}, false},
  };
  for (const auto& [message, outside_allowed] : cases) {
    // The variant index names the failing case in the trace.
    SCOPED_TRACE(message.index());
    EXPECT_EQ(sender_allowed("https://example.com/page", message), outside_allowed);
    EXPECT_EQ(sender_allowed("http://selkan.localhost.evil.example/", message), outside_allowed);
    EXPECT_EQ(sender_allowed("http://evil.example/?selkan.localhost", message), outside_allowed);
    EXPECT_EQ(sender_allowed("", message), outside_allowed);
    EXPECT_TRUE(sender_allowed("http://selkan.localhost/settings.html", message));
  }
}

TEST(SenderAllowed, AWebSiteCannotClearButCanOpenATab) {
  const std::string site = "https://example.com/";
  // Parsing and the sender check are combined here the way a message from a site would meet them.
  EXPECT_FALSE(sender_allowed(site, *parse_ipc(R"({"cmd":"clear","what":"all"})")));
  EXPECT_TRUE(sender_allowed(site, *parse_ipc(R"({"cmd":"newtab"})")));
}

}  // namespace
}  // namespace selkan
