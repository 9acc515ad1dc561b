/*
 * Parses text in the "start-end perms offset dev inode path" mapping format, one line at a time.
 * next_mapping takes one line from the caller's view. A malformed line gives Mapping{} and the
 * walk goes on. list_modules joins consecutive mappings of one file into a module and keeps only
 * modules with executable code. The other two functions return the first readable mapping that
 * holds an address or lies above it. Paths are views into the input, so the text must outlive the
 * results.
 */
#include "process_maps.h"

namespace selkan {
namespace {

// With no newline left, the whole rest is the line and the text becomes empty.
std::string_view take_line(std::string_view& text) {
  const auto newline = text.find('\n');
  const auto line = text.substr(0, newline);
  text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  return line;
}

// Leading spaces are skipped. A line with only spaces yields an empty field and is emptied.
std::string_view take_field(std::string_view& line) {
  const auto begin = line.find_first_not_of(' ');
  if (begin == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(begin);
  const auto field = line.substr(0, line.find(' '));
  line.remove_prefix(field.size());
  return field;
}

// At most 16 lower-case hex digits, so the value fits 64 bits. For example, "7f3a" gives 7·4096 +
// 15·256 + 3·16 + 10 = 32570.
std::optional<std::uint64_t> parse_hex(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

// "start-end perms offset dev inode path"; the path may hold spaces and runs to the line's end.
Mapping parse_line(std::string_view line) {
  const auto range = take_field(line);
  const auto perms = take_field(line);
  const auto offset = parse_hex(take_field(line));
  // The dev and inode fields are read past but not kept.
  take_field(line);
  take_field(line);
  const auto dash = range.find('-');
  const auto start = parse_hex(range.substr(0, dash));
  const auto end = dash == std::string_view::npos ? std::nullopt : parse_hex(range.substr(dash + 1));
  // Any bad field gives Mapping{}; the caller's walk does not stop on it.
  if (!start || !end || *end < *start || perms.size() != 4 || !offset) return {};
  // Whatever follows the skipped spaces is the path, inner spaces included.
  const auto path_begin = line.find_first_not_of(' ');
  return Mapping{.start = *start,
                 .end = *end,
                 .offset = *offset,
                 .readable = perms[0] == 'r',
                 .executable = perms[2] == 'x',
                 .path = path_begin == std::string_view::npos ? std::string_view{}
                                                              : line.substr(path_begin)};
}

}  // namespace

// Iteration ends only once the text is used up. A final newline is consumed with its line, so it
// adds no empty entry.
std::optional<Mapping> next_mapping(std::string_view& maps) {
  if (maps.empty()) return std::nullopt;
  return parse_line(take_line(maps));
}

std::size_t list_modules(std::string_view maps, std::span<Module> out) {
  std::size_t count = 0;
  bool open_has_code = false;  // whether the module at out[count - 1] has an executable mapping
  while (const auto mapping = next_mapping(maps)) {
    // Empty ranges and mappings whose path does not start with "/" (anonymous or pseudo-file
    // mappings) never start or extend a module.
    if (mapping->start == mapping->end || !mapping->path.starts_with('/')) continue;
    // A mapping extends the open module only if it names the same file and does not start below
    // the module's base.
    if (count > 0 && out[count - 1].path == mapping->path && mapping->start >= out[count - 1].base) {
      out[count - 1].end = mapping->end;
      open_has_code = open_has_code || mapping->executable;
      continue;
    }
    // A file mapped without code (a font, a locale archive) gives its slot to the next file.
    if (count > 0 && !open_has_code) --count;
    // When `out` is full and the open module has code, the walk stops and the remaining mappings
    // are not read.
    if (count == out.size()) return count;
    out[count++] = Module{.base = mapping->start, .end = mapping->end, .path = mapping->path};
    open_has_code = mapping->executable;
  }
  // The last open module is dropped too if none of its mappings was executable.
  if (count > 0 && !open_has_code) --count;
  return count;
}

// Returns the first match in text order, even when ranges overlap.
std::optional<Mapping> readable_mapping_at(std::string_view maps, std::uint64_t address) {
  while (const auto mapping = next_mapping(maps)) {
    if (mapping->readable && mapping->start <= address && address < mapping->end) return mapping;
  }
  return std::nullopt;
}

std::optional<Mapping> readable_mapping_above(std::string_view maps, std::uint64_t address) {
  while (const auto mapping = next_mapping(maps)) {
    if (mapping->readable && mapping->start > address) return mapping;
  }
  return std::nullopt;
}

}  // namespace selkan
