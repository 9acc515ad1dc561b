#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace selkan {

// One line of the kernel's memory map of a process (/proc/<pid>/maps).
struct Mapping {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t offset = 0;
  bool readable = false;
  bool executable = false;
  std::string_view path;  // empty for anonymous memory; "[stack]" and the like for the kernel's own
};

// A loaded file with code in it, from the start of its first mapping to the end of its last.
struct Module {
  std::uint64_t base = 0;
  std::uint64_t end = 0;
  std::string_view path;
};

// None of these allocate: they run inside a fatal-signal handler. Views point into `maps`.

// Takes the next line off `maps`; nullopt once `maps` is used up. A line that cannot be read
// comes back as an empty mapping (start == end).
std::optional<Mapping> next_mapping(std::string_view& maps);

// Fills `out` with the files that have an executable mapping, in address order; returns how many.
// Files beyond the capacity of `out` are left out.
std::size_t list_modules(std::string_view maps, std::span<Module> out);

// The readable mapping that holds `address`.
std::optional<Mapping> readable_mapping_at(std::string_view maps, std::uint64_t address);

// The lowest readable mapping that starts above `address`.
std::optional<Mapping> readable_mapping_above(std::string_view maps, std::uint64_t address);

}  // namespace selkan
