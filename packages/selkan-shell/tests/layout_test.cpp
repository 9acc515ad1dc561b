#include "layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "script_url.h"

namespace selkan {
namespace {

TEST(Layout, TilesTheWindowAndKeepsContentAtLeast200) {
  struct Case {
    double width, height;
    Rect sidebar, toolbar, page;
  };
  const Case cases[] = {
      {1280, 800, {0, 0, 64, 800}, {64, 0, 1216, 56}, {64, 56, 1216, 744}},
      {800, 600, {0, 0, 64, 600}, {64, 0, 736, 56}, {64, 56, 736, 544}},
      {200, 100, {0, 0, 64, 100}, {64, 0, 200, 56}, {64, 56, 200, 200}},
      {0, 0, {0, 0, 64, 0}, {64, 0, 200, 56}, {64, 56, 200, 200}},
      {1000.5, 700.25, {0, 0, 64, 700.25}, {64, 0, 936.5, 56}, {64, 56, 936.5, 644.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const auto [sidebar, toolbar, page] = layout(c.width, c.height);
    EXPECT_EQ(sidebar, c.sidebar);
    EXPECT_EQ(toolbar, c.toolbar);
    EXPECT_EQ(page, c.page);
  }
}

std::vector<double> walk(double from, double (*step)(double), int steps) {
  std::vector<double> visited;
  for (int i = 0; i < steps; ++i) visited.push_back(from = step(from));
  return visited;
}

TEST(Zoom, StepsAlongTheLadderAndStaysAtItsEnds) {
  EXPECT_EQ(walk(1.0, zoom_in, 11),
            (std::vector<double>{1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0, 5.0, 5.0}));
  EXPECT_EQ(walk(1.0, zoom_out, 9),
            (std::vector<double>{0.9, 0.8, 0.75, 0.67, 0.5, 0.33, 0.25, 0.25, 0.25}));
}

TEST(Zoom, FactorsOffTheLadderStepToTheNeighbouringLevel) {
  struct Case {
    double from, in, out;
  };
  const Case cases[] = {
      {1.2, 1.25, 1.1},   {0.999, 1.1, 0.9},  {0.33, 0.5, 0.25}, {1.0005, 1.1, 0.9},
      {0.1, 0.25, 0.25},  {7.0, 5.0, 5.0},    {0.26, 0.33, 0.25}, {4.99, 5.0, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(zoom_in(c.from), c.in);
    EXPECT_EQ(zoom_out(c.from), c.out);
  }
}

TEST(Zoom, ClampRoundsToHundredthsOnTheFloatProductThenBounds) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {1.234, 1.23}, {0.666, 0.67}, {0.1, 0.25}, {7, 5.0},    {0, 0.25},  {-3, 0.25},
      {1.005, 1.0},  {1.125, 1.13}, {1.5, 1.5},  {5.004, 5.0}, {0.245, 0.25}, {1e308, 5.0},
      {inf, 1.0},    {-inf, 1.0},   {std::nan(""), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(clamp_zoom(c.in), c.out);
  }
}

TEST(ScriptUrl, RecognisesTheSchemeAsAUrlParserReadsIt) {
  struct Case {
    const char* url;
    bool script;
  };
  const Case cases[] = {
      {"javascript:alert(1)", true},
      {"JavaScript:alert(1)", true},
      {"  \x01\x1f javascript:x", true},
      {"java\tscr\nipt:x", true},
      {"\r\njavas\rcript:", true},
      {"javascript:", true},
      {"javascript", false},
      {"javascript//:x", false},
      {"https://example.org/javascript:x", false},
      {"xjavascript:x", false},
      {"java script:x", false},
      {"", false},
      {"vbscript:x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(is_script_url(c.url), c.script);
  }
}

}  // namespace
}  // namespace selkan
