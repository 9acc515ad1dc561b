/*
 * Checks that init_script() returns exactly the bytes of src/init_script.js, read in binary so
 * line endings compare as stored, and that the text sets the ready flag.
 */
#include "init_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace selkan {
namespace {

TEST(InitScript, LibraryCarriesTheSourceFileByteForByte) {
  std::ifstream file(SELKAN_SHELL_DIR "/src/init_script.js", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(init_script(), text.str());
  EXPECT_NE(init_script().find("window.__selkanReady = true;"), std::string_view::npos);
}

}  // namespace
}  // namespace selkan
