/*
 * Parses desk.json in one streaming pass: nlohmann's SAX parser calls DeskReader for each token.
 * DeskReader keeps a stack of frames saying where the next value goes. Object frames map keys to
 * typed Slots through the fields() tables, array frames append a record per element, and skip
 * frames count nesting under unknown keys. Any callback returning false ends the parse with
 * nullopt, so a rejected file never yields a partly filled desk.
 */
#include <array>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "desk_json.h"

namespace selkan {
namespace {

// Merges lambdas into one visitor; a type with its own lambda takes that one over the generic
// `auto` fallback.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};

// Where the value after a key goes; monostate for a key the desk does not know (its value is
// skipped whatever its shape).
using Slot = std::variant<std::monostate, bool*, std::uint64_t*, std::uint32_t*, u128*, double*,
                          std::string*, Prefs*, std::vector<Bookmark>*, std::vector<HistoryRow>*,
                          std::vector<Visit>*, std::vector<Receipt>*>;

struct Field {
  std::string_view key;
  Slot slot;
};

// Index i in each table is bit i of ObjectFrame::seen; the table's size is the count end() checks.
std::array<Field, 10> fields(Desk& d) {
  return {{{"opt_in", &d.opt_in},
           {"bookmarks", &d.bookmarks},
           {"history", &d.history},
           {"visits", &d.visits},
           {"receipts", &d.receipts},
           {"pending_usdg_minor", &d.pending_usdg_minor},
           {"paid_usdg_minor", &d.paid_usdg_minor},
           {"next_receipt", &d.next_receipt},
           {"prefs", &d.prefs},
           {"last_url", &d.last_url}}};
}

std::array<Field, 5> fields(Prefs& p) {
  return {{{"zoom", &p.zoom},
           {"homepage", &p.homepage},
           {"ctrl_scroll_zoom", &p.ctrl_scroll_zoom},
           {"show_zoom_chip", &p.show_zoom_chip},
           {"restore_last", &p.restore_last}}};
}

std::array<Field, 3> fields(Bookmark& b) {
  return {{{"url", &b.url}, {"title", &b.title}, {"ts", &b.ts}}};
}

std::array<Field, 4> fields(HistoryRow& r) {
  return {{{"url", &r.url}, {"title", &r.title}, {"host", &r.host}, {"ts", &r.ts}}};
}

std::array<Field, 3> fields(Visit& v) {
  return {{{"host", &v.host}, {"https", &v.https}, {"ts", &v.ts}}};
}

std::array<Field, 6> fields(Receipt& r) {
  return {{{"id", &r.id},
           {"ts", &r.ts},
           {"visits", &r.visits},
           {"hosts", &r.hosts},
           {"usdg_minor", &r.usdg_minor},
           {"status", &r.status}}};
}

// The desk and prefs objects fill in defaults; list records must carry every key.
template <typename T>
constexpr bool every_key_required = !std::is_same_v<T, Desk> && !std::is_same_v<T, Prefs>;

using Record = std::variant<Desk*, Prefs*, Bookmark*, HistoryRow*, Visit*, Receipt*>;
using List = std::variant<std::vector<Bookmark>*, std::vector<HistoryRow>*, std::vector<Visit>*,
                          std::vector<Receipt>*>;

struct ObjectFrame {
  Record record;
  // The slot for the value after the latest key; monostate after an unknown key.
  Slot pending;
  // Bit i is set once key i has been read; a repeated key, known or in unknown_keys, rejects the
  // file.
  std::uint32_t seen = 0;
  std::vector<std::string> unknown_keys;
};

struct ArrayFrame {
  List list;
};

// Inside the value of an unknown key: only the nesting depth matters.
struct SkipFrame {
  // Starts at 1 for the skipped value itself; the frame pops when it returns to 0.
  std::size_t depth = 1;
};

// A JSON number as the desk's fields can take it: `integer` only for a plain non-negative integer.
struct Number {
  // Empty for negative integers, so integer fields reject them; a double field takes `real` in
  // every case.
  std::optional<u128> integer;
  double real = 0;
};

template <typename T, typename V>
bool assign(T* field, V&& value) {
  *field = std::forward<V>(value);
  return true;
}

template <typename T>
bool store_integer(T* field, const Number& n) {
  // Not numeric_limits: it knows nothing of 128-bit integers in standard mode.
  constexpr T largest = static_cast<T>(~T{0});
  // Rejects no integer or one above the field's all-ones maximum: for a uint32_t field 4294967295
  // fits and 4294967296 fails.
  if (!n.integer || *n.integer > largest) return false;
  return assign(field, static_cast<T>(*n.integer));
}

class DeskReader {
 public:
  using string_t = Json::string_t;

  explicit DeskReader(Desk& desk) : desk_(desk) {}

  // Null is accepted only under an unknown key or inside a skipped value; every known field
  // rejects it.
  bool null() { return scalar([](auto&) { return false; }); }
  bool boolean(bool value) {
    return scalar(Overloaded{[&](bool* field) { return assign(field, value); }, [](auto&) { return false; }});
  }
  // Negative integers come here, since non-negative ones go to number_unsigned; only a double
  // field accepts them.
  bool number_integer(std::int64_t value) {
    return number(Number{std::nullopt, static_cast<double>(value)});
  }
  bool number_unsigned(std::uint64_t value) {
    return number(Number{value, static_cast<double>(value)});
  }
  bool number_float(double value, const string_t& raw) {
    // Integers beyond 64 bits arrive here; their raw text keeps every digit.
    return number(Number{parse_decimal(raw), value});
  }
  bool string(string_t& value) {
    return scalar(Overloaded{[&](std::string* field) { return assign(field, std::move(value)); },
                             [](auto&) { return false; }});
  }
  bool binary(Json::binary_t&) { return false; }

  // Picks what the new object fills: the desk on an empty stack, a new list element, the prefs, or
  // a skip frame under an unknown key; any other known key rejects it.
  bool start_object(std::size_t) {
    if (auto* skip = top<SkipFrame>()) return nest(*skip);
    if (stack_.empty()) return push_object(&desk_);
    // Copies: pushing a frame moves the stack.
    if (auto* array = top<ArrayFrame>()) {
      const List list = array->list;
      // The element is appended before its keys are read; a later rejection discards the whole
      // Desk.
      return std::visit([&](auto* l) { return push_object(&l->emplace_back()); }, list);
    }
    const Slot pending = top<ObjectFrame>()->pending;
    return std::visit(Overloaded{[&](Prefs* prefs) { return push_object(prefs); },
                                 [&](std::monostate) { return push_skip(); },
                                 [](auto) { return false; }},
                      pending);
  }

  // Arrays are accepted only under the four list keys or an unknown key; elsewhere, including as
  // list elements, they reject the file.
  bool start_array(std::size_t) {
    if (auto* skip = top<SkipFrame>()) return nest(*skip);
    if (stack_.empty() || top<ArrayFrame>()) return false;
    const Slot pending = top<ObjectFrame>()->pending;
    return std::visit(Overloaded{[&](std::monostate) { return push_skip(); },
                                 [&](std::vector<Bookmark>* l) { return push_array(l); },
                                 [&](std::vector<HistoryRow>* l) { return push_array(l); },
                                 [&](std::vector<Visit>* l) { return push_array(l); },
                                 [&](std::vector<Receipt>* l) { return push_array(l); },
                                 [](auto) { return false; }},
                      pending);
  }

  bool end_object() { return end(); }
  bool end_array() { return end(); }

  // A known key sets its seen bit and slot, a repeat rejecting the file; an unknown key is
  // recorded to catch its own repeat, and its value goes to monostate.
  bool key(string_t& name) {
    auto* object = top<ObjectFrame>();
    if (object == nullptr) return true;  // a key inside a skipped value
    return std::visit(
        [&](auto* record) {
          const auto all = fields(*record);
          for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].key != name) continue;
            if (object->seen & (1u << i)) return false;
            object->seen |= 1u << i;
            object->pending = all[i].slot;
            return true;
          }
          for (const auto& seen : object->unknown_keys) {
            if (seen == name) return false;
          }
          object->unknown_keys.push_back(name);
          object->pending = std::monostate{};
          return true;
        },
        object->record);
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  template <typename Frame>
  Frame* top() {
    return stack_.empty() ? nullptr : std::get_if<Frame>(&stack_.back());
  }

  // A value that is not an object or array: ignored inside skipped values, never a list element.
  template <typename Store>
  bool scalar(Store store) {
    if (top<SkipFrame>()) return true;
    auto* object = top<ObjectFrame>();
    if (object == nullptr) return false;
    // An unknown key accepts and drops any scalar; a known key's type is checked by `store`, whose
    // generic branch rejects, for example, a string for "ts".
    return std::visit(Overloaded{[](std::monostate) { return true; }, store}, object->pending);
  }

  bool number(const Number& n) {
    // Integer fields go through the range check; a double field takes the real value even from an
    // integer, so "zoom": 2 loads as 2.0.
    return scalar(Overloaded{[&](std::uint64_t* field) { return store_integer(field, n); },
                             [&](std::uint32_t* field) { return store_integer(field, n); },
                             [&](u128* field) { return store_integer(field, n); },
                             [&](double* field) { return assign(field, n.real); },
                             [](auto&) { return false; }});
  }

  template <typename T>
  bool push_object(T* record) {
    ObjectFrame frame;
    frame.record = record;
    stack_.emplace_back(std::move(frame));
    return true;
  }
  template <typename T>
  bool push_array(std::vector<T>* list) {
    stack_.emplace_back(ArrayFrame{list});
    return true;
  }
  static bool nest(SkipFrame& skip) {
    ++skip.depth;
    return true;
  }
  bool push_skip() {
    stack_.emplace_back(SkipFrame{});
    return true;
  }

  // A skip frame pops only at its outermost bracket; an object frame for a list record must have
  // seen every key of its table first.
  bool end() {
    if (auto* skip = top<SkipFrame>(); skip && --skip->depth > 0) return true;
    if (auto* object = top<ObjectFrame>()) {
      const bool complete = std::visit(
          [&](auto* record) {
            using T = std::remove_pointer_t<decltype(record)>;
            constexpr auto count = std::tuple_size_v<decltype(fields(*record))>;
            // Example: a bookmark table has 3 keys, so seen must equal 0b111; the desk and prefs
            // pass whatever they saw.
            return !every_key_required<T> || object->seen == (1u << count) - 1;
          },
          object->record);
      if (!complete) return false;
    }
    stack_.pop_back();
    return true;
  }

  Desk& desk_;
  std::vector<std::variant<ObjectFrame, ArrayFrame, SkipFrame>> stack_;
};

}  // namespace

std::optional<Desk> desk_from_json(std::string_view text) {
  Desk desk;
  desk.next_receipt = 0;  // a file without the key numbers its receipts from 0
  DeskReader reader(desk);
  if (!Json::sax_parse(text, &reader)) return std::nullopt;
  return desk;
}

}  // namespace selkan
