#include "json.h"
#include "url.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

// The web-platform-tests URL cases, checked for what this parser answers: whether the input is
// a URL at all, its scheme and its host.

namespace selkan {
namespace {

Json load(const std::string& name) {
  std::ifstream file(std::string(SELKAN_TESTDATA) + "/" + name);
  EXPECT_TRUE(file.is_open()) << name;
  return Json::parse(file);
}

// Inputs answered differently from the expectations, each with the reason.
using KnownFailures = std::map<std::string, std::string>;

// ICU 72, the version Debian 12 ships, maps domains by the Unicode 15.0 tables; the expected
// answers below follow the Unicode 15.1 tables, which changed how these code points map.
const KnownFailures toascii_known_failures = {
    {"look\xE1\xA0\x8Eout.net", "U+180E: disallowed by Unicode 15.0, ignored since 15.1"},
    {"look\xE2\x81\xABout.net", "U+206B: disallowed by Unicode 15.0, ignored since 15.1"},
    {"\xD3\x80.com", "U+04C0: disallowed by Unicode 15.0, mapped to U+04CF since 15.1"},
    {"\xF0\xAF\xA1\xA8.com", "U+2F868: disallowed by Unicode 15.0, mapped to U+36FC since 15.1"},
    {"\xE2\x86\x83.com", "U+2183: disallowed by Unicode 15.0, mapped to U+2184 since 15.1"},
    {"\xE1\xBA\x9E.com", "U+1E9E: mapped to \"ss\" by Unicode 15.0, to U+00DF since 15.1"},
    {"\xE1\xBA\x9E.foo.com", "U+1E9E: mapped to \"ss\" by Unicode 15.0, to U+00DF since 15.1"},
};

struct Tally {
  explicit Tally(const KnownFailures& known) : known_failures(known) {}

  const KnownFailures& known_failures;
  int applicable = 0;
  int passed = 0;
  std::vector<std::string> unexpected;

  void record(const std::string& input, const std::string& mismatch) {
    ++applicable;
    const bool known = known_failures.contains(input);
    if (mismatch.empty()) {
      ++passed;
      if (known) {
        unexpected.push_back(input + ": passes but is listed as a known failure");
      }
    } else if (!known) {
      unexpected.push_back(input + ": " + mismatch);
    }
  }

  void report(const char* what) const {
    std::cout << what << ": " << passed << " / " << applicable << " passed\n";
    for (const auto& [input, reason] : known_failures) {
      std::cout << "  known failure " << input << ": " << reason << "\n";
    }
    for (const std::string& line : unexpected) {
      ADD_FAILURE() << line;
    }
  }
};

std::string mismatch(const std::optional<UrlParts>& url, const Json& expected) {
  const bool failure = expected.value("failure", false);
  if (url.has_value() == failure) {
    return failure ? "parsed, but should fail" : "failed, but should parse";
  }
  if (failure) {
    return "";
  }
  const std::string protocol = expected.at("protocol");
  const std::string scheme = protocol.substr(0, protocol.size() - 1);
  const std::string hostname = expected.at("hostname");
  if (url->scheme != scheme || url->host.value_or("") != hostname) {
    return "got " + url->scheme + " / " + url->host.value_or("(none)") + ", want " + scheme +
           " / " + hostname;
  }
  return "";
}

// With "about:blank" as the base only a bare fragment resolves against it; any other input
// gives the same answer as parsing it alone.
bool parses_on_its_own(const Json& test) {
  const Json& base = test.at("base");
  if (base.is_null()) {
    return true;
  }
  const std::string input = test.at("input");
  const std::size_t first = input.find_first_not_of(std::string("\0 \t\n\r\f", 6));
  return base == "about:blank" && first != std::string::npos && input[first] != '#';
}

TEST(UrlConformance, UrlTestData) {
  const KnownFailures none;
  Tally tally(none);
  for (const Json& test : load("urltestdata.json")) {
    if (!test.is_object() || !parses_on_its_own(test)) {
      continue;
    }
    const std::string input = test.at("input");
    tally.record(input, mismatch(parse_url(input), test));
  }
  EXPECT_GT(tally.applicable, 500);
  tally.report("urltestdata.json");
}

// Each domain is checked the way the web-platform-tests do it: as the host of an https URL.
TEST(UrlConformance, ToAscii) {
  Tally tally(toascii_known_failures);
  for (const Json& test : load("toascii.json")) {
    if (!test.is_object()) {
      continue;
    }
    const std::string input = test.at("input");
    const std::optional<UrlParts> url = parse_url("https://" + input + "/x");
    std::string problem;
    if (test.at("output").is_null()) {
      problem = url ? "parsed as " + url->host.value_or("") + ", but should fail" : "";
    } else if (!url) {
      problem = "failed, but should give " + test.at("output").get<std::string>();
    } else if (url->host != test.at("output").get<std::string>()) {
      problem = "got " + url->host.value_or("(none)");
    }
    tally.record(input, problem);
  }
  EXPECT_GT(tally.applicable, 80);
  tally.report("toascii.json");
}

}  // namespace
}  // namespace selkan
