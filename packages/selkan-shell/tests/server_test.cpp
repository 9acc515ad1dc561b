/*
 * Checks serve_from, which answers a request path with a Response (status, headers and body) read
 * from a root folder, and also frontend_root. Each test builds a small frontend tree plus a secret
 * file beside it, outside the root, to probe escapes. Served files get a type from their suffix
 * and two fixed headers. Paths that could leave the root, including through symbolic links, get
 * 400, and anything that is not an existing file gets 404.
 */
#include "server.h"

#include "log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace selkan {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A small frontend folder with a sibling "secret" folder outside it.
class ServerTest : public testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() /
            ("selkan-server-" + std::to_string(::getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    root_ = base_ / "frontend";
    write(root_ / "home.html", "<h1>home</h1>");
    write(root_ / "toolbar.html", "toolbar");
    // The explicit length keeps the zero byte, so the body check covers binary content.
    write(root_ / "img/logo.png", std::string("\x89PNG\0\x01", 6));
    // The same name in upper case is served as text/html, so suffix matching is case-sensitive.
    write(root_ / "img/LOGO.PNG", "upper");
    write(root_ / "data.json", "{}");
    // A file literally named with %20: the request /a%20b.css reaches it, so the path is not
    // percent-decoded.
    write(root_ / "a%20b.css", "css");
    write(root_ / ".well-known/x", "well");
    write(root_ / "empty.js", "");
    write(base_ / "secret/key.txt", "secret");
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path base_;
  fs::path root_;
};

TEST_F(ServerTest, ServesFilesWithTheirTypeAndFixedHeaders) {
  struct Case {
    std::string path;
    std::string body;
    std::string type;
  };
  // An empty path and / both give home.html, and a doubled leading slash and a query string are
  // ignored. Suffixes outside the table, such as .json or none, fall back to text/html.
  const Case cases[] = {
      {"", "<h1>home</h1>", "text/html; charset=utf-8"},
      {"/", "<h1>home</h1>", "text/html; charset=utf-8"},
      {"//toolbar.html", "toolbar", "text/html; charset=utf-8"},
      {"/toolbar.html?x=1", "toolbar", "text/html; charset=utf-8"},
      {"/img/logo.png", std::string("\x89PNG\0\x01", 6), "image/png"},
      {"/img/LOGO.PNG", "upper", "text/html; charset=utf-8"},
      {"/data.json", "{}", "text/html; charset=utf-8"},
      {"/a%20b.css", "css", "text/css; charset=utf-8"},
      {"/.well-known/x", "well", "text/html; charset=utf-8"},
      {"/empty.js", "", "application/javascript; charset=utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Response r = serve_from(root_, c.path);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, c.body);
    // The headers are compared as a whole, in this order.
    const decltype(r.headers) expected{{"Content-Type", c.type},
                                       {"Access-Control-Allow-Origin", "*"},
                                       {"Cache-Control", "no-cache"}};
    EXPECT_EQ(r.headers, expected);
  }
}

TEST_F(ServerTest, ContentTypesFollowTheSuffixTable) {
  const std::pair<std::string, std::string> cases[] = {
      {"s.css", "text/css; charset=utf-8"},
      {"m.js", "application/javascript; charset=utf-8"},
      {"i.svg", "image/svg+xml"},
      {"f.ttf", "font/ttf"},
      {"f.woff2", "font/woff2"},
      {"p.png", "image/png"},
      {"favicon.ico", "text/html; charset=utf-8"},
  };
  for (const auto& [name, type] : cases) {
    write(root_ / name, "x");
    EXPECT_EQ(serve_from(root_, "/" + name).headers.at(0).second, type) << name;
  }
}

TEST_F(ServerTest, RefusesPathsThatCouldLeaveTheFolder) {
  const Response bad{400, {{"Content-Type", "text/plain"}}, "bad path"};
  // Any .. is refused even inside a file name, as are a drive-letter form and a backslash.
  for (const std::string path :
       {"/a..b.html", "/../x", "/../secret/key.txt", "/C:/x.html", "/img\\logo.png"}) {
    EXPECT_EQ(serve_from(root_, path), bad) << path;
  }
}

TEST_F(ServerTest, RefusesSymbolicLinksLeadingOutOfTheFolder) {
  fs::create_directory_symlink(base_ / "secret", root_ / "out");
  fs::create_symlink(base_ / "secret/key.txt", root_ / "key.html");
  // Links out of the root are refused; a link to a file inside it is followed.
  fs::create_symlink(root_ / "toolbar.html", root_ / "inside.html");
  EXPECT_EQ(serve_from(root_, "/out/key.txt").body, "bad path");
  EXPECT_EQ(serve_from(root_, "/key.html").status, 400);
  EXPECT_EQ(serve_from(root_, "/inside.html").body, "toolbar");
}

TEST_F(ServerTest, MissingFilesAndFoldersAreNotFound) {
  const Response missing{404, {{"Content-Type", "text/plain"}}, "not found"};
  EXPECT_EQ(serve_from(root_, "/nope.html"), missing);
  EXPECT_EQ(serve_from(root_, "/img"), missing);
  EXPECT_EQ(serve_from(root_, "/img/"), missing);
  EXPECT_EQ(serve_from(base_ / "absent", "/home.html"), missing);
}

TEST(FrontendRoot, FallsBackToTheSourceRootWithoutAFolderBesideTheProgram) {
  // Guards the precondition: the test binary must have no frontend folder beside it, found through
  // /proc/self/exe.
  ASSERT_FALSE(fs::is_directory(fs::read_symlink("/proc/self/exe").parent_path() / "frontend"));
  EXPECT_EQ(frontend_root(), root() / "frontend");
}

}  // namespace
}  // namespace selkan
