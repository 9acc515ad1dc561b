/*
 * Tests where the desk file lives and how it is written and read: the path chosen from the
 * environment, golden files for saved output, and a reader that rejects the whole file for any
 * duplicate key, missing key, wrong JSON type or integer out of its field's range. Loading an
 * unreadable file gives the default desk and records the file, and the first save keeps a copy of
 * it aside before writing, or does not write at all. Further cases cover failed saves, temporary
 * files, and values JSON cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desk_fixture.h"
#include "desk_json.h"
#include "log.h"
#include "wall_clock.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

// File names only, sorted so comparisons do not depend on directory order.
std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DeskPath, UserFolderFromTheEnvironment) {
  struct Case {
    std::optional<std::string> local, xdg, home;
    std::optional<fs::path> expected;
  };
  // LOCALAPPDATA wins, then XDG_DATA_HOME, then HOME/.local/share; an empty value, a value holding
  // the byte 0xff, or a relative path is skipped, and with nothing usable there is no path.
  const Case cases[] = {
      {"/l", "/x", "/h", "/l/selkan/desk.json"},
      {std::nullopt, "/x", "/h", "/x/selkan/desk.json"},
      {"", "/x", "/h", "/x/selkan/desk.json"},
      {"/l\xff", "/x", "/h", "/x/selkan/desk.json"},
      {std::nullopt, "relative/data", "/h", "/h/.local/share/selkan/desk.json"},
      {std::nullopt, std::nullopt, "/h", "/h/.local/share/selkan/desk.json"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    ScopedEnv local("LOCALAPPDATA", c.local), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(user_desk_path(), c.expected) << c.local.value_or("(unset)");
  }
}

// Neither file exists gives the user path; no user path gives dev; only dev existing gives dev;
// any entry at the user path, even a folder, gives the user path again.
TEST_F(DeskTest, PathPrefersAnExistingUserFileThenAnExistingDevelopmentFile) {
  const fs::path user = folder() / "user" / "desk.json";
  const fs::path dev = folder() / "dev" / "desk.json";
  EXPECT_EQ(choose_desk_path(user, dev), user);
  EXPECT_EQ(choose_desk_path(std::nullopt, dev), dev);
  write(dev, "{}");
  EXPECT_EQ(choose_desk_path(user, dev), dev);
  // Anything at the user path counts, even a folder.
  fs::create_directories(user);
  EXPECT_EQ(choose_desk_path(user, dev), user);

  EXPECT_EQ(Desk::path(), desk_file());
  EXPECT_EQ(dev_desk_path(), root() / "data" / "desk.json");
}

// Loading without a file creates none; the first save writes the default desk's golden text.
TEST_F(DeskTest, NoFileGivesTheDefaultDeskAndTheFirstChangeCreatesTheFile) {
  const Desk desk = Desk::load();
  EXPECT_EQ(desk_to_json(desk), desk_to_json(Desk{}));
  EXPECT_EQ(desk.next_receipt, 1u);
  EXPECT_FALSE(desk.damaged_file);
  EXPECT_FALSE(fs::exists(desk_file()));

  Desk changed = desk;
  changed.save();
  EXPECT_EQ(read(desk_file()), testdata("desk_default.json"));
}

TEST_F(DeskTest, SavedFullDeskMatchesTheGoldenFileAndLoadsBack) {
  Desk desk = sample_desk();
  desk.save();
  const std::string golden = testdata("desk_full.json");
  EXPECT_EQ(read(desk_file()), golden);
  EXPECT_EQ(desk_to_json(Desk::load()), golden);
}

// Unknown keys are dropped on the next save, and a file with only a zoom is saved as its own
// golden file.
TEST_F(DeskTest, LoadThenSaveRewritesHandWrittenFiles) {
  struct Case {
    const char* input;  // a file in data/
    const char* saved;  // what the next save writes
  } const cases[] = {
      {"desk_full.json", "desk_full.json"},
      {"desk_extra_keys.json", "desk_full.json"},
      {"desk_zoom_only.json", "desk_zoom_only_saved.json"},
  };
  for (const auto& c : cases) {
    write(desk_file(), testdata(c.input));
    Desk desk = Desk::load();
    EXPECT_FALSE(desk.damaged_file) << c.input;
    desk.save();
    EXPECT_EQ(read(desk_file()), testdata(c.saved)) << c.input;
  }
}

TEST(DeskJson, ReadsWhatTheWriterCannotProduce) {
  const auto zoom_only = desk_from_json(R"({"prefs":{"zoom":2}})");
  ASSERT_TRUE(zoom_only);
  // Absent keys take their defaults, except next_receipt, which reads as 0 rather than the 1 a
  // fresh Desk holds.
  EXPECT_EQ(zoom_only->prefs, (Prefs{2.0, "selkan://home", true, true, false}));
  EXPECT_EQ(zoom_only->next_receipt, 0u);
  EXPECT_TRUE(zoom_only->history.empty() && zoom_only->bookmarks.empty());

  const auto no_next_receipt = desk_from_json("{}");
  ASSERT_TRUE(no_next_receipt);
  EXPECT_EQ(no_next_receipt->next_receipt, 0u);

  // Lists beyond their limits load unchanged: the limits apply at the next recording.
  std::string long_history = R"({"history":[)";
  for (int i = 0; i < 450; ++i) {
    long_history += (i ? "," : "") + std::string(R"({"url":"u","title":"t","host":"h","ts":)") +
                    std::to_string(i) + "}";
  }
  long_history += "]}";
  const auto long_desk = desk_from_json(long_history);
  ASSERT_TRUE(long_desk);
  EXPECT_EQ(long_desk->history.size(), 450u);
  EXPECT_EQ(long_desk->history.back().ts, 449u);
}

// next_receipt spans the full 64-bit range and visits the 32-bit one; the usdg amounts accept up
// to 2^128 - 1; negatives including -0 and any fraction or exponent are refused even when
// integral, while zoom, a double, takes any integer but not 1e400, which no double holds.
TEST(DeskJson, IntegersTakeTheirTypesFullRangeAndNoMore) {
  struct Case {
    std::string text;
    bool accepted;
  } const cases[] = {
      {R"({"next_receipt":18446744073709551615})", true},
      {R"({"next_receipt":18446744073709551616})", false},
      {R"({"next_receipt":-1})", false},
      {R"({"next_receipt":-0})", false},
      {R"({"next_receipt":1.0})", false},
      {R"({"next_receipt":1e2})", false},
      {R"({"receipts":[{"id":1,"ts":1,"visits":4294967295,"hosts":0,"usdg_minor":0,"status":""}]})", true},
      {R"({"receipts":[{"id":1,"ts":1,"visits":4294967296,"hosts":0,"usdg_minor":0,"status":""}]})", false},
      {R"({"pending_usdg_minor":340282366920938463463374607431768211455})", true},
      {R"({"pending_usdg_minor":340282366920938463463374607431768211456})", false},
      {R"({"paid_usdg_minor":1000000000000000000000000000000000000000000000000})", false},
      {R"({"paid_usdg_minor":1.5})", false},
      {R"({"prefs":{"zoom":-3}})", true},
      {R"({"prefs":{"zoom":18446744073709551616}})", true},
      {R"({"prefs":{"zoom":1e400}})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(desk_from_json(c.text).has_value(), c.accepted) << c.text;
}

// Each text makes the whole file unreadable; duplicate keys count even where the desk ignores the
// key.
TEST(DeskJson, RejectsTheWholeFile) {
  const char* const cases[] = {
      "",
      "not json",
      "[]",
      "null",
      R"({"opt_in":true} x)",
      R"({"opt_in":true)",
      "{\"last_url\":\"\xff\"}",
      // a key given twice, at every level and also for keys the desk does not know
      R"({"opt_in":true,"opt_in":false})",
      R"({"theme":1,"theme":2})",
      R"({"prefs":{"zoom":1,"zoom":2}})",
      R"({"bookmarks":[{"url":"a","title":"t","ts":1,"url":"b"}]})",
      // a record lacking one of its keys
      R"({"history":[{"url":"u","title":"t","host":"h"}]})",
      R"({"visits":[{"host":"h","ts":1}]})",
      R"({"receipts":[{"id":1,"ts":1,"visits":1,"hosts":1,"usdg_minor":1}]})",
      R"({"bookmarks":[{}]})",
      // a value of the wrong JSON type
      R"({"opt_in":1})",
      R"({"opt_in":null})",
      R"({"bookmarks":{}})",
      R"({"bookmarks":[1]})",
      R"({"bookmarks":[[]]})",
      R"({"bookmarks":null})",
      R"({"prefs":[]})",
      R"({"prefs":{"zoom":"1"}})",
      R"({"prefs":{"zoom":null}})",
      R"({"prefs":{"homepage":7}})",
      R"({"prefs":{"restore_last":"yes"}})",
      R"({"last_url":5})",
      R"({"visits":[{"host":"h","https":"true","ts":1}]})",
      R"({"receipts":[{"id":1,"ts":1,"visits":1,"hosts":1,"usdg_minor":"1","status":"q"}]})",
  };
  for (const char* text : cases) EXPECT_FALSE(desk_from_json(text)) << text;
}

// The damaged text stays at desk.json until a save; the first save keeps it as desk.json.bad-...,
// and the second save adds no further copy, so two files remain.
TEST_F(DeskTest, AnUnreadableFileGivesTheDefaultDeskAndIsKeptAsideBeforeTheFirstSave) {
  const std::string damaged = R"({"history":[{"url":"u","title":"t","host":"h"}],"opt_in":true})";
  write(desk_file(), damaged);
  Desk desk = Desk::load();
  EXPECT_EQ(desk_to_json(desk), desk_to_json(Desk{}));
  EXPECT_EQ(desk.damaged_file, desk_file());
  EXPECT_EQ(read(desk_file()), damaged) << "loading never touches the file";

  desk.set_homepage("https://first.example/");
  desk.set_homepage("https://second.example/");
  const auto files = files_in(desk_file().parent_path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "desk.json");
  EXPECT_TRUE(files[1].string().starts_with("desk.json.bad-")) << files[1];
  EXPECT_EQ(read(desk_file().parent_path() / files[1]), damaged);
  EXPECT_EQ(Desk::load().prefs.homepage, "https://second.example/");
}

// Folders block every .bad- name for the next 30 seconds, so the copy cannot be made and the save
// leaves "{" in place; once they are gone the next save copies and writes, leaving two files.
TEST_F(DeskTest, ADamagedFileThatCannotBeKeptIsNotOverwritten) {
  write(desk_file(), "{");
  Desk desk = Desk::load();
  // Folders in the way of every name the damaged file could be kept under in the next seconds.
  const auto now = unix_seconds();
  for (auto secs = now; secs < now + 30; ++secs) {
    write(desk_file().string() + ".bad-" + std::to_string(secs) + "/occupied", "");
  }
  desk.set_opt_in(true);
  EXPECT_EQ(read(desk_file()), "{");

  for (auto secs = now; secs < now + 30; ++secs) {
    fs::remove_all(desk_file().string() + ".bad-" + std::to_string(secs));
  }
  desk.set_opt_in(true);
  EXPECT_TRUE(Desk::load().opt_in);
  EXPECT_EQ(files_in(desk_file().parent_path()).size(), 2u);
}

// Repeated saves leave no temporary files beside desk.json.
TEST_F(DeskTest, SavingLeavesOnlyTheDeskFile) {
  Desk desk = sample_desk();
  for (int i = 0; i < 3; ++i) desk.save();
  EXPECT_EQ(files_in(desk_file().parent_path()), std::vector<fs::path>{"desk.json"});
}

// LOCALAPPDATA points at a regular file, so the desk folder cannot be made; the change still holds
// in memory, and the next save after the folder is fixed writes both changes.
TEST_F(DeskTest, AFailedSaveIsIgnoredAndTheNextSaveWritesAgain) {
  const fs::path blocker = folder() / "not-a-folder";
  write(blocker, "x");
  ScopedEnv local("LOCALAPPDATA", blocker.string());
  Desk desk;
  desk.set_opt_in(true);
  EXPECT_TRUE(desk.opt_in);
  EXPECT_TRUE(fs::is_regular_file(blocker));

  local.set(folder().string());
  desk.set_homepage("https://a.example/");
  const Desk loaded = Desk::load();
  EXPECT_TRUE(loaded.opt_in);
  EXPECT_EQ(loaded.prefs.homepage, "https://a.example/");
}

// NaN and both infinities are saved as 1.0, invalid or cut-off UTF-8 is replaced by the same
// three-byte sequence, and -0.0 keeps its sign, so the file always loads back.
TEST_F(DeskTest, WhatJsonCannotHoldIsSavedSoTheFileStillLoads) {
  struct Case {
    double zoom;
    std::string title;
    double loaded_zoom;
    std::string loaded_title;
  } const cases[] = {
      {std::nan(""), "ok", 1.0, "ok"},
      {std::numeric_limits<double>::infinity(), "ok", 1.0, "ok"},
      {-std::numeric_limits<double>::infinity(), "ok", 1.0, "ok"},
      {1e300, "bad \xff byte", 1e300, "bad \xEF\xBF\xBD byte"},
      {-0.0, "cut \xE2\x82", -0.0, "cut \xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    Desk desk;
    desk.prefs.zoom = c.zoom;
    desk.bookmarks.push_back({"https://a.example/", c.title, 1});
    desk.save();
    const Desk loaded = Desk::load();
    EXPECT_FALSE(loaded.damaged_file) << read(desk_file());
    EXPECT_EQ(loaded.prefs.zoom, c.loaded_zoom);
    EXPECT_EQ(std::signbit(loaded.prefs.zoom), std::signbit(c.loaded_zoom));
    ASSERT_EQ(loaded.bookmarks.size(), 1u);
    EXPECT_EQ(loaded.bookmarks[0].title, c.loaded_title);
  }
}

TEST(DeskJson, TextsEscapeOnlyWhatJsonRequires) {
  std::string every_ascii_byte;
  for (int c = 0; c < 0x80; ++c) every_ascii_byte += static_cast<char>(c);
  // Every ASCII byte, controls included, plus non-ASCII text must round-trip, with the expected
  // text built by the same library's dump.
  for (const std::string& title : {every_ascii_byte, std::string("caf\u00e9 \u20ac \U0001F600 \\\"")}) {
    Desk desk;
    desk.bookmarks.push_back({"u", title, 1});
    // nlohmann's writer escapes exactly the quotation mark, the backslash and control characters.
    const std::string expected = "\"title\": " + Json(title).dump() + ",";
    const std::string text = desk_to_json(desk);
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const auto back = desk_from_json(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bookmarks[0].title, title);
  }
}

TEST(DeskJson, ZoomIsAlwaysWrittenWithAFraction) {
  struct Case {
    double zoom;
    const char* text;
  } const cases[] = {
      {1.0, "\"zoom\": 1.0,"},       {2.0, "\"zoom\": 2.0,"},     {1.1, "\"zoom\": 1.1,"},
      {0.3, "\"zoom\": 0.3,"},       {-0.0, "\"zoom\": -0.0,"},   {1e300, "\"zoom\": 1.0e+300,"},
      {1e-7, "\"zoom\": 1.0e-07,"},  {1.5e20, "\"zoom\": 1.5e+20,"}, {std::nan(""), "\"zoom\": 1.0,"},
  };
  for (const auto& c : cases) {
    Desk desk;
    desk.prefs.zoom = c.zoom;
    const std::string text = desk_to_json(desk);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    const auto back = desk_from_json(text);
    ASSERT_TRUE(back) << c.text;
    // Non-finite values are not compared, since NaN reads back as 1.0.
    if (std::isfinite(c.zoom)) {
      EXPECT_EQ(back->prefs.zoom, c.zoom);
    }
  }
}

}  // namespace
}  // namespace selkan
