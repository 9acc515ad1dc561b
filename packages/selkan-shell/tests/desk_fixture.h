#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desk.h"
#include "desk_path.h"
#include "scoped_env.h"

namespace selkan {

// The desk of data/desk_full.json: every field away from its default, texts that need escaping,
// integers at the top of their range and amounts beyond 64 bits.
inline Desk sample_desk() {
  Desk d;
  d.opt_in = true;
  d.bookmarks = {{"https://example.org/", "Say \"hi\" \\ bye", 1700000000},
                 {"https://b.test/\u00fc", "tab\there\x01", 18446744073709551615ull}};
  d.history = {{"https://news.example.org/a?q=1", "News \u2014 front page", "example.org", 1700000001},
               {"not a url", "unknown", "unknown", 0}};
  d.visits = {{"example.org", true, 1700000001}, {"b.test", false, 1700000002}};
  d.receipts = {{7, 1700000100, 4294967295u, 2, u128{1} << 100, "queued"},
                {6, 1700000050, 1, 1, 1000, "paid"}};
  d.pending_usdg_minor = (u128{1} << 64) + 1;
  d.paid_usdg_minor = U128_MAX;
  d.next_receipt = 8;
  d.prefs = {1.1, "https://start.example/", false, false, true};
  d.last_url = "https://news.example.org/a?q=1";
  return d;
}

inline std::string testdata(const std::string& name) {
  std::ifstream in(std::filesystem::path(SELKAN_TESTDATA) / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every desk test runs against its own empty LOCALAPPDATA folder.
class DeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no user file the desk would go to the development copy beside the sources.
    if (std::filesystem::exists(dev_desk_path())) {
      GTEST_SKIP() << "a development desk exists at " << dev_desk_path() << "; tests would touch it";
    }
    std::string name = (std::filesystem::temp_directory_path() / "selkan-desk-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
    local_app_data_.set(folder_.string());
  }

  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path desk_file() const { return folder_ / "selkan" / "desk.json"; }

  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  static void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path folder_;
  ScopedEnv local_app_data_{"LOCALAPPDATA", std::nullopt};
};

}  // namespace selkan
