#include "minidump_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace selkan::testing {
namespace {

constexpr std::uint32_t kThreadList = 3, kModuleList = 4, kMemoryList = 5, kException = 6,
                        kSystemInfo = 7, kMiscInfo = 15;

class Reader {
 public:
  explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}

  // Marks [offset, offset + size) as used; false when it runs past the file's end.
  bool covers(std::uint64_t offset, std::uint64_t size) {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    extent_ = std::max(extent_, offset + size);
    return true;
  }

  template <class T>
  T at(std::uint64_t offset) const {
    T value;
    std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return value;
  }

  std::string slice(std::uint64_t offset, std::uint64_t size) const {
    return bytes_.substr(offset, size);
  }

  std::uint64_t extent() const { return extent_; }

 private:
  std::string bytes_;
  std::uint64_t extent_ = 0;
};

std::optional<std::string> read_string(Reader& in, std::uint32_t rva) {
  if (!in.covers(rva, 4)) return std::nullopt;
  const auto length = in.at<std::uint32_t>(rva);
  if (length % 2 != 0 || !in.covers(rva + 4, length + 2)) return std::nullopt;
  std::string utf8;
  for (std::uint32_t i = 0; i < length; i += 2) {
    std::uint32_t code = in.at<std::uint16_t>(rva + 4 + i);
    if (code >= 0xd800 && code < 0xdc00 && i + 2 < length) {
      code = 0x10000 + ((code - 0xd800) << 10) + (in.at<std::uint16_t>(rva + 6 + i) - 0xdc00);
      i += 2;
    }
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += {static_cast<char>(0xc0 | code >> 6), static_cast<char>(0x80 | (code & 0x3f))};
    } else if (code < 0x10000) {
      utf8 += {static_cast<char>(0xe0 | code >> 12), static_cast<char>(0x80 | ((code >> 6) & 0x3f)),
               static_cast<char>(0x80 | (code & 0x3f))};
    } else {
      utf8 += {static_cast<char>(0xf0 | code >> 18), static_cast<char>(0x80 | ((code >> 12) & 0x3f)),
               static_cast<char>(0x80 | ((code >> 6) & 0x3f)), static_cast<char>(0x80 | (code & 0x3f))};
    }
  }
  if (in.at<std::uint16_t>(rva + 4 + length) != 0) return std::nullopt;
  return utf8;
}

std::optional<DumpedMemory> read_memory(Reader& in, std::uint64_t descriptor) {
  const auto size = in.at<std::uint32_t>(descriptor + 8);
  const auto rva = in.at<std::uint32_t>(descriptor + 12);
  if (!in.covers(rva, size)) return std::nullopt;
  return DumpedMemory{in.at<std::uint64_t>(descriptor), in.slice(rva, size)};
}

}  // namespace

std::optional<Dump> read_dump(const std::filesystem::path& file, std::string& error) {
  std::ifstream stream(file, std::ios::binary);
  Reader in(std::string(std::istreambuf_iterator<char>(stream), {}));
  const auto fail = [&error](std::string why) {
    error = std::move(why);
    return std::nullopt;
  };
  if (!in.covers(0, 32) || in.at<std::uint32_t>(0) != 0x504d444d) return fail("no MDMP signature");
  if ((in.at<std::uint32_t>(4) & 0xffff) != 0xa793) return fail("wrong version");
  const auto stream_count = in.at<std::uint32_t>(8);
  const auto directory = in.at<std::uint32_t>(12);
  if (!in.covers(directory, std::uint64_t{stream_count} * 12)) return fail("directory past the end");

  Dump dump;
  bool has_threads = false;
  for (std::uint32_t i = 0; i < stream_count; ++i) {
    const std::uint64_t entry = directory + i * 12;
    const auto type = in.at<std::uint32_t>(entry);
    const auto size = in.at<std::uint32_t>(entry + 4);
    const std::uint64_t rva = in.at<std::uint32_t>(entry + 8);
    if (!in.covers(rva, size)) return fail("stream " + std::to_string(type) + " past the end");
    switch (type) {
      case kSystemInfo:
        if (size < 56) return fail("short system info");
        dump.processor_architecture = in.at<std::uint16_t>(rva);
        dump.platform_id = in.at<std::uint32_t>(rva + 20);
        if (!read_string(in, in.at<std::uint32_t>(rva + 24))) return fail("bad system text");
        break;
      case kMiscInfo:
        if (size < 24 || !(in.at<std::uint32_t>(rva + 4) & 1)) return fail("no process id");
        dump.process_id = in.at<std::uint32_t>(rva + 8);
        break;
      case kThreadList: {
        if (size != 4 + 48 || in.at<std::uint32_t>(rva) != 1) return fail("not one thread");
        const std::uint64_t thread = rva + 4;
        dump.thread_id = in.at<std::uint32_t>(thread);
        auto stack = read_memory(in, thread + 24);
        if (!stack) return fail("stack past the end");
        dump.stack = std::move(*stack);
        const auto context_size = in.at<std::uint32_t>(thread + 40);
        const auto context = in.at<std::uint32_t>(thread + 44);
        if (context_size != 1232 || !in.covers(context, context_size)) return fail("bad context");
        dump.context_flags = in.at<std::uint32_t>(context + 0x30);
        dump.rsp = in.at<std::uint64_t>(context + 0x98);
        dump.rip = in.at<std::uint64_t>(context + 0xf8);
        has_threads = true;
        break;
      }
      case kModuleList: {
        const auto count = in.at<std::uint32_t>(rva);
        if (size != 4 + std::uint64_t{count} * 108) return fail("module list size");
        for (std::uint32_t m = 0; m < count; ++m) {
          const std::uint64_t module = rva + 4 + m * 108;
          auto name = read_string(in, in.at<std::uint32_t>(module + 20));
          if (!name) return fail("bad module name");
          dump.modules.push_back(
              {in.at<std::uint64_t>(module), in.at<std::uint32_t>(module + 8), std::move(*name)});
        }
        break;
      }
      case kMemoryList: {
        const auto count = in.at<std::uint32_t>(rva);
        if (size != 4 + std::uint64_t{count} * 16) return fail("memory list size");
        for (std::uint32_t m = 0; m < count; ++m) {
          auto range = read_memory(in, rva + 4 + m * 16);
          if (!range) return fail("memory past the end");
          dump.memory.push_back(std::move(*range));
        }
        break;
      }
      case kException: {
        if (size != 168) return fail("exception stream size");
        DumpedException exception{.thread_id = in.at<std::uint32_t>(rva),
                                  .code = in.at<std::uint32_t>(rva + 8),
                                  .flags = in.at<std::uint32_t>(rva + 12),
                                  .address = in.at<std::uint64_t>(rva + 24),
                                  .parameters = {}};
        const auto parameters = in.at<std::uint32_t>(rva + 32);
        if (parameters > 15) return fail("too many exception parameters");
        for (std::uint32_t p = 0; p < parameters; ++p) {
          exception.parameters.push_back(in.at<std::uint64_t>(rva + 40 + p * 8));
        }
        if (in.at<std::uint32_t>(rva + 160) != 1232 || !in.covers(in.at<std::uint32_t>(rva + 164), 1232)) {
          return fail("bad exception context");
        }
        dump.exception = exception;
        break;
      }
      default:
        break;
    }
  }
  if (!has_threads) return fail("no thread list");
  dump.extent = in.extent();
  return dump;
}

}  // namespace selkan::testing
