/*
 * Checks the two-way mapping between http URLs on selkan.localhost and selkan-scheme URLs on the
 * same host, and the test for selkan short forms.
 */
#include "platform/gtk/view_url.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace selkan {
namespace {

TEST(ViewUrl, TranslatesOnlyTheInternalHostBothWays) {
  // The host may end the URL or be followed by a path, query or fragment; whatever follows it is
  // carried over unchanged in both directions.
  const std::pair<std::string, std::string> pairs[] = {
      {"http://selkan.localhost/home.html", "selkan://selkan.localhost/home.html"},
      {"http://selkan.localhost/pane.html?id=x", "selkan://selkan.localhost/pane.html?id=x"},
      {"http://selkan.localhost", "selkan://selkan.localhost"},
      {"http://selkan.localhost?q", "selkan://selkan.localhost?q"},
      {"http://selkan.localhost#top", "selkan://selkan.localhost#top"},
  };
  for (const auto& [core, view] : pairs) {
    EXPECT_EQ(to_view_url(core), view);
    EXPECT_EQ(to_core_url(view), core);
  }
}

TEST(ViewUrl, LeavesEveryOtherUrlAlone) {
  // Only the exact http host on its own matches. https, a longer or look-alike host, the host
  // inside a query, other selkan URLs, about:blank and the empty string all come back unchanged.
  for (const std::string url :
       {"https://selkan.localhost/home.html", "http://selkan.localhost.evil.test/",
        "http://selkan.localhostx/", "http://evil.test/?u=http://selkan.localhost/",
        "https://example.com/", "selkan://wallet", "about:blank", ""}) {
    EXPECT_EQ(to_view_url(url), url);
    EXPECT_EQ(to_core_url(url), url);
  }
  EXPECT_EQ(to_core_url("selkan://selkan.localhost.evil/"), "selkan://selkan.localhost.evil/");
}

TEST(ViewUrl, ShortFormsAreSelkanUrlsOffTheInternalHost) {
  // A selkan URL counts as a short form when its host is not the internal host, even when the host
  // is empty.
  EXPECT_TRUE(is_short_form("selkan://wallet"));
  EXPECT_TRUE(is_short_form("selkan://"));
  EXPECT_FALSE(is_short_form("selkan://selkan.localhost/wallet.html"));
  EXPECT_FALSE(is_short_form("http://selkan.localhost/wallet.html"));
  EXPECT_FALSE(is_short_form("https://wallet.test/"));
}

}  // namespace
}  // namespace selkan
