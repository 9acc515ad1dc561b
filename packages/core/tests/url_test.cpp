#include "url.h"

#include <gtest/gtest.h>

namespace selkan {
namespace {

struct Case {
  std::string_view input;
  std::optional<std::string_view> scheme;  // nullopt: the parser must refuse the input
  std::optional<std::string_view> host = std::nullopt;
  std::optional<std::uint16_t> port = std::nullopt;
};

const Case cases[] = {
    // Surrounding controls and spaces go, tabs and newlines anywhere vanish.
    {"  \x01http://Example.COM/ \x1f", "http", "example.com"},
    {"ht\ttp://exa\nmple.org\r/", "http", "example.org"},
    {"HTTPS://x", "https", "x"},
    {"no scheme here", std::nullopt},
    {"1http://x", std::nullopt},
    {"", std::nullopt},
    // Special schemes accept any run of slashes and backslashes before the authority.
    {"http:example.org", "http", "example.org"},
    {"https:\\\\/example.org\\path", "https", "example.org"},
    {"http://", std::nullopt},
    // Userinfo and ports: only the text after the last "@" is the host.
    {"http://a:b@c@example.org:8080/", "http", "example.org", 8080},
    {"http://user@/", std::nullopt},
    {"http://:80/", std::nullopt},
    {"https://example.org:443/", "https", "example.org"},
    {"ws://example.org:0443", "ws", "example.org", 443},
    {"http://example.org:65536/", std::nullopt},
    {"http://example.org:8o/", std::nullopt},
    {"http://example.org:/", "http", "example.org"},
    // A "?" or "#" ends the authority.
    {"http://example.org?a@b:c", "http", "example.org"},
    {"http://example.org#x:y", "http", "example.org"},
    // IPv4 in every number form.
    {"http://0x7f.1/", "http", "127.0.0.1"},
    {"http://0300.0250.0.01/", "http", "192.168.0.1"},
    {"http://4294967295/", "http", "255.255.255.255"},
    {"http://4294967296/", std::nullopt},
    {"http://1.2.3.4.5/", std::nullopt},
    {"http://1.256.3.4/", std::nullopt},
    {"http://example.09/", std::nullopt},
    {"http://1.2.3.4./", "http", "1.2.3.4"},
    {"http://%30x7f.0.0.%31/", "http", "127.0.0.1"},
    // IPv6: compression, embedded IPv4, serialization.
    {"http://[0:0:0:0:0:0:0:1]:81/", "http", "[::1]", 81},
    {"http://[1:0:0:2:0:0:0:3]/", "http", "[1:0:0:2::3]"},
    {"http://[::ffff:192.168.0.1]/", "http", "[::ffff:c0a8:1]"},
    {"http://[ABCD::]/", "http", "[abcd::]"},
    {"http://[1::2::3]/", std::nullopt},
    {"http://[::1.2.3]/", std::nullopt},
    {"http://[1:2:3:4:5:6:1.2.3.4]/", "http", "[1:2:3:4:5:6:102:304]"},
    {"http://[1:2:3:4:5:6:7:1.2.3.4]/", std::nullopt},
    {"http://[::1]x/", std::nullopt},
    // Domains: percent-decoding, UTS #46, forbidden code points.
    {"http://ex%41mple.org/", "http", "example.org"},
    {"https://B\xC3\xBC\x63her.de/", "https", "xn--bcher-kva.de"},
    {"http://fa\xC3\x9F.de/", "http", "xn--fa-hia.de"},
    {"http://a%25b/", std::nullopt},
    {"http://a<b/", std::nullopt},
    {"http://%ff/", std::nullopt},
    {"http://xn--a.example/", "http", "xn--a.example"},
    {"http://\xE2\x80\x8D.example/", std::nullopt},
    // Other schemes: opaque hosts kept as written, no host without "//".
    {"sc://Ex%41mple.\xC3\xA9:1/", "sc", "Ex%41mple.%C3%A9", 1},
    {"sc://", "sc", ""},
    {"sc://a b/", std::nullopt},
    {"sc://:1/", std::nullopt},
    {"about:blank", "about"},
    {"data:text/plain,hi", "data"},
    {"sc:/only/a/path", "sc"},
    // File URLs: always a host, empty for none or "localhost".
    {"file:///etc/passwd", "file", ""},
    {"file:relative", "file", ""},
    {"file://LocalHost/x", "file", ""},
    {"file://Server/share", "file", "server"},
    {"file://C|/windows", "file", ""},
    {"file://host:80/", std::nullopt},
};

TEST(ParseUrl, SchemeHostAndPort) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input: " << c.input);
    const std::optional<UrlParts> url = parse_url(c.input);
    ASSERT_EQ(url.has_value(), c.scheme.has_value());
    if (!url) {
      continue;
    }
    EXPECT_EQ(url->scheme, *c.scheme);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
  }
}

}  // namespace
}  // namespace selkan
