#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace selkan::testing {

// What the crash tests check in a minidump, read by the format's documented byte offsets (not
// through the writer's own declarations, so that a wrong declaration shows up here).
struct DumpedMemory {
  std::uint64_t start = 0;
  std::string bytes;
  bool holds(std::uint64_t address) const { return start <= address && address - start < bytes.size(); }
};

struct DumpedModule {
  std::uint64_t base = 0;
  std::uint32_t size = 0;
  std::string name;
  bool holds(std::uint64_t address) const { return base <= address && address - base < size; }
};

struct DumpedException {
  std::uint32_t thread_id = 0;
  std::uint32_t code = 0;
  std::uint32_t flags = 0;
  std::uint64_t address = 0;
  std::vector<std::uint64_t> parameters;
};

struct Dump {
  std::uint16_t processor_architecture = 0;
  std::uint32_t platform_id = 0;
  std::uint32_t process_id = 0;
  std::uint32_t thread_id = 0;
  std::uint32_t context_flags = 0;
  std::uint64_t rsp = 0;
  std::uint64_t rip = 0;
  DumpedMemory stack;
  std::vector<DumpedMemory> memory;
  std::vector<DumpedModule> modules;
  std::optional<DumpedException> exception;
  // One past the last byte any stream or string of the file refers to.
  std::uint64_t extent = 0;
};

// nullopt with a reason in `error` when the file is not a well-formed minidump of one thread.
std::optional<Dump> read_dump(const std::filesystem::path& file, std::string& error);

}  // namespace selkan::testing
