/*
 * Drives the Shell fixture with zoom messages. Each test checks that the message updates the
 * context zoom, the desk preferences and the saved desk at once, and that it issues the expected
 * calls. Those calls carry a script that passes the zoom as a whole percentage along with two
 * preference flags.
 */
#include <cmath>

#include "shell_fixture.h"

namespace selkan::testing {
namespace {

using ZoomArms = Shell;

TEST_F(ZoomArms, EachArmSetsStoresAndPushesTheFactor) {
  struct Case {
    const char* name;
    double from;
    Msg message;
    double to;
    const char* script;
  };
  // Zoom in and out step to the next level above or below the current factor, so 1.2 goes to 1.25
  // and 0.5 to 0.33. At the 5.0 and 0.25 ends they stay put, and reset returns to 1.0.
  const Case cases[] = {
      {"in", 1.0, msg::ZoomIn{}, 1.1,
       "window.__setZoom && window.__setZoom(110,true); window.__selkanCtrlScroll=true;"},
      {"in from between levels", 1.2, msg::ZoomIn{}, 1.25,
       "window.__setZoom && window.__setZoom(125,true); window.__selkanCtrlScroll=true;"},
      {"in at the top", 5.0, msg::ZoomIn{}, 5.0,
       "window.__setZoom && window.__setZoom(500,true); window.__selkanCtrlScroll=true;"},
      {"out", 1.0, msg::ZoomOut{}, 0.9,
       "window.__setZoom && window.__setZoom(90,true); window.__selkanCtrlScroll=true;"},
      {"out to a third", 0.5, msg::ZoomOut{}, 0.33,
       "window.__setZoom && window.__setZoom(33,true); window.__selkanCtrlScroll=true;"},
      {"out at the bottom", 0.25, msg::ZoomOut{}, 0.25,
       "window.__setZoom && window.__setZoom(25,true); window.__selkanCtrlScroll=true;"},
      {"reset", 2.5, msg::ZoomReset{}, 1.0,
       "window.__setZoom && window.__setZoom(100,true); window.__selkanCtrlScroll=true;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts the shell from the saved desk at its own factor.
    start(Desk::load(), c.from);
    handle(c.message);
    EXPECT_EQ(context().zoom, c.to);
    EXPECT_EQ(desk().prefs.zoom, c.to);
    EXPECT_EQ(Desk::load().prefs.zoom, c.to) << "saved at once";
    expect_calls(zoom_calls(c.to, c.script));
  }
}

TEST_F(ZoomArms, SetClampsTheFactorThenPushesTwice) {
  struct Case {
    double factor, to;
    int percent;
  };
  // ZoomSet rounds the factor to two decimals and clamps it to the range 0.25 to 5.0, while NaN
  // and infinity fall back to 1.0. Unlike the step messages, it also expects the calls from
  // sync_calls(true).
  const Case cases[] = {
      {0.666, 0.67, 67}, {1.234, 1.23, 123}, {1.005, 1.0, 100}, {0, 0.25, 25},
      {150, 5.0, 500},   {-2, 0.25, 25},     {std::nan(""), 1.0, 100},
      {INFINITY, 1.0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    start(Desk::load(), 2.0);
    handle(msg::ZoomSet{c.factor});
    EXPECT_EQ(context().zoom, c.to);
    EXPECT_EQ(Desk::load().prefs.zoom, c.to);
    expect_calls(zoom_calls(c.to, zoom_script(c.percent)) + sync_calls(true));
  }
}

TEST_F(ZoomArms, TheScriptCarriesBothZoomPreferences) {
  Desk desk = Desk::load();
  desk.prefs.show_zoom_chip = false;
  desk.prefs.ctrl_scroll_zoom = false;
  start(std::move(desk), 1.1);
  handle(msg::ZoomIn{});
  // With both preferences turned off, both flags in the script read false.
  expect_calls(zoom_calls(
      1.25, "window.__setZoom && window.__setZoom(125,false); window.__selkanCtrlScroll=false;"));
}

}  // namespace
}  // namespace selkan::testing
