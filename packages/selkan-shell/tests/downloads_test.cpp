/*
 * Tests three helpers for saving a download: filename_from_url picks a file name from a URL,
 * downloads_dir picks the target folder from the environment and a fallback passed in, and
 * free_path picks a path in a folder that nothing occupies yet. None of these tests uses a
 * fixture. The environment is set through ScopedEnv blocks, so each block restores it on exit.
 */
#include "downloads.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "scoped_env.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

TEST(FilenameFromUrl, TakesTheLastSegmentBeforeTheQuery) {
  const std::string a80(80, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {"https://x.test/files/report.pdf", "report.pdf"},
      {"https://x.test/files/report.pdf?sig=a/b", "report.pdf"},
      {"https://x.test/dir/", "download"},
      {"https://x.test/get/?id=7", "download"},
      {"report", "report"},
      {"", "download"},
      {"https://x.test/a%20b.zip", "a%20b.zip"},
      {"https://x.test/" + a80, a80},
      {"https://x.test/" + std::string(100, 'b'), std::string(80, 'b')},
      // 79 ASCII letters then a two-byte letter: the cut counts scalar values, not bytes.
      {"https://x.test/" + std::string(79, 'c') + "\xC3\xA9\xC3\xA9", std::string(79, 'c') + "\xC3\xA9"},
      {"https://x.test/.", "download"},
      {"https://x.test/..", "download"},
      {"https://x.test/a:b", "download"},
      {"https://x.test/a*b", "download"},
      {"https://x.test/a\"b", "download"},
      {"https://x.test/a<b", "download"},
      {"https://x.test/a>b", "download"},
      {"https://x.test/a|b", "download"},
      {"https://x.test/a\\b", "download"},
      {"https://x.test/a\tb", "download"},
      {"https://x.test/a\x7f" "b", "download"},
      {"https://x.test/a\xC2\x85" "b", "download"},
      {"https://x.test/bad\xFF", "download"},
      {"https://x.test/...", "..."},
  };
  // The rules shown: take the last path segment after dropping the query, keep percent escapes as
  // typed, and cut at 80 scalar values. An empty segment, "." or "..", any listed reserved or
  // control character, or invalid UTF-8 gives "download", while "..." is kept.
  for (const auto& [url, name] : cases) EXPECT_EQ(filename_from_url(url), name) << url;
}

TEST(DownloadsDir, PrefersUserProfileThenTheDesktopFolderThenHome) {
  {
    ScopedEnv profile("USERPROFILE", "/tmp/prof");
    // A usable USERPROFILE wins even when a fallback folder is passed.
    EXPECT_EQ(downloads_dir("/xdg/dl"), fs::path("/tmp/prof/Downloads"));
  }
  {
    ScopedEnv profile("USERPROFILE", std::string("/tmp/\xFF"));
    ScopedEnv home("HOME", "/home/u");
    // A USERPROFILE that is not valid UTF-8 is passed over; a non-empty argument is then used as
    // given, and an empty one falls through to HOME/Downloads.
    EXPECT_EQ(downloads_dir("/xdg/dl"), fs::path("/xdg/dl"));
    EXPECT_EQ(downloads_dir(""), fs::path("/home/u/Downloads"));
  }
  {
    ScopedEnv profile("USERPROFILE", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    // With neither variable set and no argument, the current directory is the answer.
    EXPECT_EQ(downloads_dir(""), fs::path("."));
  }
}

TEST(FreePath, NeverNamesAnExistingFile) {
  // The process id in the folder name keeps parallel runs apart.
  const fs::path dir = fs::temp_directory_path() / ("selkan-dl-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_EQ(free_path(dir, "a.zip"), dir / "a.zip");
  std::ofstream(dir / "a.zip") << "1";
  EXPECT_EQ(free_path(dir, "a.zip"), dir / "a (1).zip");
  std::ofstream(dir / "a (1).zip") << "2";
  fs::create_directory(dir / "a (2).zip");
  fs::create_symlink(dir / "nowhere", dir / "a (3).zip");
  // A file, a directory and a dangling symlink all count as taken, so numbering runs on to (4),
  // inserted before the extension.
  EXPECT_EQ(free_path(dir, "a.zip"), dir / "a (4).zip");
  std::ofstream(dir / "download") << "3";
  // A name without an extension gets the counter appended at its end.
  EXPECT_EQ(free_path(dir, "download"), dir / "download (1)");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace selkan
