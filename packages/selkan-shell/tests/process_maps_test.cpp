/*
 * Checks the parsing of memory-map text in the /proc maps line format, using the shared sample
 * kMaps. list_modules merges the lines of each file that has an executable mapping into one module
 * spanning all of them, and writes only as many modules as the output span holds.
 * readable_mapping_at and readable_mapping_above search the readable mappings by address.
 * next_mapping reads one line from a view that it advances.
 */
#include "process_maps.h"

#include <gtest/gtest.h>

#include <vector>

namespace selkan {
namespace {

// Only two files here become modules. The heap, stack and vdso have bracketed names, and the
// locale archive and font cache have no executable mapping. The guard area has no permissions and
// no path, one path holds a space, and one line is not a mapping.
constexpr std::string_view kMaps =
    "55d0a000-55d0b000 r--p 00000000 fe:00 11 /opt/selkan/bin/selkan\n"
    "55d0b000-55d0f000 r-xp 00001000 fe:00 11 /opt/selkan/bin/selkan\n"
    "55d0f000-55d10000 rw-p 00005000 fe:00 11 /opt/selkan/bin/selkan\n"
    "55d10000-55d30000 rw-p 00000000 00:00 0                          [heap]\n"
    "7f0000000000-7f0000100000 r--p 00000000 fe:00 21 /usr/lib/locale/locale-archive\n"
    "7f0000100000-7f0000200000 ---p 00000000 00:00 0 \n"
    "7f0000200000-7f0000201000 r--p 00000000 fe:00 31 /usr/lib/my lib.so\n"
    "7f0000201000-7f0000205000 r-xp 00001000 fe:00 31 /usr/lib/my lib.so\n"
    "not a mapping at all\n"
    "7f0000300000-7f0000301000 r--s 00000000 fe:00 41 /usr/share/fonts/cache\n"
    "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
    "7ffd00030000-7ffd00032000 r-xp 00000000 00:00 0                          [vdso]";

struct Expected {
  std::uint64_t base;
  std::uint64_t end;
  std::string_view path;
};

TEST(ProcessMaps, ModulesAreFilesWithCodeSpanningAllTheirMappings) {
  std::vector<Module> out(8);
  // Resizing to the returned count drops the unused default entries.
  out.resize(list_modules(kMaps, out));
  // The program's three lines merge into 55d0a000 to 55d10000, and the two lines of my lib.so
  // merge with the space kept in the path.
  const std::vector<Expected> expected = {
      {0x55d0a000, 0x55d10000, "/opt/selkan/bin/selkan"},
      {0x7f0000200000, 0x7f0000205000, "/usr/lib/my lib.so"},
  };
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].base, expected[i].base) << i;
    EXPECT_EQ(out[i].end, expected[i].end) << i;
    EXPECT_EQ(out[i].path, expected[i].path) << i;
  }
}

TEST(ProcessMaps, ModulesBeyondTheCapacityAreLeftOut) {
  std::vector<Module> out(1);
  ASSERT_EQ(list_modules(kMaps, out), 1u);
  EXPECT_EQ(out[0].path, "/opt/selkan/bin/selkan");
  EXPECT_EQ(list_modules(kMaps, std::span<Module>{}), 0u);
}

// at matches a readable mapping that contains the address, with its end excluded; above returns
// the first readable mapping that starts strictly after the address.
TEST(ProcessMaps, ReadableMappingAtOrAboveAnAddress) {
  using Finder = std::optional<Mapping> (*)(std::string_view, std::uint64_t);
  const Finder at = readable_mapping_at, above = readable_mapping_above;
  const struct {
    Finder find;
    std::uint64_t address;
    std::optional<std::uint64_t> start;
  } cases[] = {
      {at, 0x7ffd00020ff8, 0x7ffd00000000},     // inside the stack
      {at, 0x7ffd00000000, 0x7ffd00000000},     // its first byte
      {at, 0x7ffd00021000, std::nullopt},       // one past its end
      {at, 0x7f0000150000, std::nullopt},       // a guard area: mapped, not readable
      {at, 0x10, std::nullopt},
      {above, 0x7ffcfffff000, 0x7ffd00000000},  // just below the stack
      {above, 0x7f0000150000, 0x7f0000200000},  // skips the guard area
      {above, 0x7ffd00000000, 0x7ffd00030000},  // a mapping's own start is not above it
      {above, 0x7ffd00030000, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto mapping = c.find(kMaps, c.address);
    const char* name = c.find == at ? "at " : "above ";
    ASSERT_EQ(mapping.has_value(), c.start.has_value()) << name << std::hex << c.address;
    if (mapping) {
      EXPECT_EQ(mapping->start, *c.start) << name << std::hex << c.address;
    }
  }
}

// Unparseable lines, including a reversed range and cut-off permissions, still come back as a
// mapping whose start equals its end; only empty input gives none.
TEST(ProcessMaps, UnreadableLinesComeBackEmpty) {
  for (std::string_view line : {"not a mapping at all", "", "7f00-6f00 r--p 0 fe:00 1 /x", "1000-2000 r-"}) {
    std::string_view rest = line;
    const auto mapping = next_mapping(rest);
    if (line.empty()) {
      EXPECT_FALSE(mapping);
      continue;
    }
    ASSERT_TRUE(mapping) << line;
    EXPECT_EQ(mapping->start, mapping->end) << line;
  }
}

}  // namespace
}  // namespace selkan
