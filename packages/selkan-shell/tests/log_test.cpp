#include "log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace selkan {
namespace {

std::uint64_t now_secs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(
          std::chrono::system_clock::now().time_since_epoch())
          .count());
}

std::string read_from(const std::filesystem::path& file, std::uintmax_t offset) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::stringstream rest;
  rest << in.rdbuf();
  return rest.str();
}

std::uintmax_t size_of(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

TEST(Log, LivesAtTheSourceRoot) {
  EXPECT_TRUE(std::filesystem::exists(root() / "packages" / "selkan-shell" / "src" / "log.cpp"));
  EXPECT_EQ(log_path(), root() / "selkan.log");
  EXPECT_NE(root().string().find("/../.."), std::string::npos) << "root is left unnormalised";
}

TEST(Log, AppendsOneStampedLinePerCall) {
  const auto before = size_of(log_path());
  const auto t0 = now_secs();
  log("selkan starting");
  log("dad rpc: transport");
  const auto t1 = now_secs();

  const std::string added = read_from(log_path(), before);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      added, m, std::regex(R"(\[([1-9][0-9]*)\] selkan starting\n\[([1-9][0-9]*)\] dad rpc: transport\n)")))
      << added;
  for (int i : {1, 2}) {
    const auto secs = std::stoull(m[i].str());
    EXPECT_GE(secs, t0);
    EXPECT_LE(secs, t1);
  }
}

TEST(Log, LinesFromManyThreadsStayWhole) {
  const auto before = size_of(log_path());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) log("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  std::istringstream lines(read_from(log_path(), before));
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\[[0-9]+\] thread [0-3] line [0-9]+)"))) << line;
    ++count;
  }
  EXPECT_EQ(count, 200);
}

}  // namespace
}  // namespace selkan
