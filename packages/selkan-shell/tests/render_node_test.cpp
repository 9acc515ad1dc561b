/*
 * Checks has_render_node against a temporary folder of empty files. It is true for a folder
 * holding renderD128 beside card0, and false for card0 alone, for a missing folder and for a
 * regular file at that path.
 */
#include "platform/gtk/render_node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace selkan {
namespace {

namespace fs = std::filesystem;

class RenderNode : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after it, removed before and after so earlier runs leave
    // nothing behind.
    dri_ = fs::temp_directory_path() /
           ("selkan-dri-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dri_);
  }
  void TearDown() override { fs::remove_all(dri_); }

  void make(std::initializer_list<const char*> names) {
    fs::create_directories(dri_);
    for (const char* name : names) std::ofstream(dri_ / name) << "";
  }

  fs::path dri_;
};

TEST_F(RenderNode, FoundOnlyWhenTheFolderHoldsARenderDevice) {
  make({"card0", "renderD128"});
  EXPECT_TRUE(has_render_node(dri_));
}

TEST_F(RenderNode, ACardWithoutARenderNodeIsNotEnough) {
  make({"card0"});
  EXPECT_FALSE(has_render_node(dri_));
}

TEST_F(RenderNode, NoDeviceFolderMeansNoRenderNode) {
  EXPECT_FALSE(has_render_node(dri_));
  std::ofstream(dri_) << "not a folder";
  EXPECT_FALSE(has_render_node(dri_));
}

}  // namespace
}  // namespace selkan
