/*
 * Installs a recording hook, panics, restores the previous hook, then checks that the hook saw the
 * message and this file's "file:line".
 */
#include "panic.h"

#include <gtest/gtest.h>

namespace selkan {
namespace {

std::string seen_location;
std::string seen_payload;

void record(const std::string& location, const std::string& payload) {
  seen_location = location;
  seen_payload = payload;
}

TEST(Panic, ReportsLocationAndMessageThenThrows) {
  const PanicHook previous = set_panic_hook(record);
  // The next line holds the `panic` call. Its default `source_location` argument is taken at the
  // call site, so the expected location points here, not into panic.cpp.
  const int line = __LINE__ + 1;
  EXPECT_THROW(panic("dad rpc client: no handle"), Panic);
  set_panic_hook(previous);
  EXPECT_EQ(seen_payload, "dad rpc client: no handle");
  EXPECT_EQ(seen_location, std::string(__FILE__) + ":" + std::to_string(line));
}

}  // namespace
}  // namespace selkan
