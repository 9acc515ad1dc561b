#include <cmath>
#include <vector>

#include "desk_json.h"
#include "env.h"

namespace selkan {
namespace {

// Only what JSON requires is escaped: the quotation mark, the backslash and control characters.
void append_escaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t run = 0;  // start of the bytes not yet written
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
  }
  out.append(text, run);
}

// Writes the one layout desk.json has; nlohmann's own pretty printer cannot hold 128-bit integers.
class PrettyWriter {
 public:
  std::string take() { return std::move(out_); }

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // Array elements start on their own line; object members do so in `key`.
  void element() { next_line(); }

  void key(std::string_view name) {
    next_line();
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }

  void flag(std::string_view name, bool value) {
    key(name);
    out_ += value ? "true" : "false";
  }
  void number(std::string_view name, u128 value) {
    key(name);
    out_ += to_decimal(value);
  }
  void text(std::string_view name, std::string_view value) {
    key(name);
    if (!is_utf8(value)) {
      // Invalid UTF-8 becomes U+FFFD: a file holding it would be rejected on the next load.
      out_ += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
    out_ += '"';
    append_escaped(out_, value);
    out_ += '"';
  }
  // Always with a fraction part ("1.0", "1.0e+300"), as the file's readers expect of a factor.
  void factor(std::string_view name, double value) {
    key(name);
    // JSON has no NaN or infinity; the default factor keeps the file loadable.
    std::string digits = Json(std::isfinite(value) ? value : Prefs{}.zoom).dump();
    if (digits.find('.') == std::string::npos) {
      const auto exponent = digits.find('e');
      digits.insert(exponent == std::string::npos ? digits.size() : exponent, ".0");
    }
    out_ += digits;
  }

 private:
  void open(char bracket) {
    out_ += bracket;
    empty_.push_back(true);
  }
  void close(char bracket) {
    const bool empty = empty_.back();
    empty_.pop_back();
    if (!empty) {
      out_ += '\n';
      indent();
    }
    out_ += bracket;
  }
  void next_line() {
    if (!empty_.back()) out_ += ',';
    empty_.back() = false;
    out_ += '\n';
    indent();
  }
  void indent() { out_.append(2 * empty_.size(), ' '); }

  std::string out_;
  std::vector<bool> empty_;
};

void write(PrettyWriter& w, const Bookmark& b) {
  w.begin_object();
  w.text("url", b.url);
  w.text("title", b.title);
  w.number("ts", b.ts);
  w.end_object();
}

void write(PrettyWriter& w, const HistoryRow& row) {
  w.begin_object();
  w.text("url", row.url);
  w.text("title", row.title);
  w.text("host", row.host);
  w.number("ts", row.ts);
  w.end_object();
}

void write(PrettyWriter& w, const Visit& visit) {
  w.begin_object();
  w.text("host", visit.host);
  w.flag("https", visit.https);
  w.number("ts", visit.ts);
  w.end_object();
}

void write(PrettyWriter& w, const Receipt& r) {
  w.begin_object();
  w.number("id", r.id);
  w.number("ts", r.ts);
  w.number("visits", r.visits);
  w.number("hosts", r.hosts);
  w.number("usdg_minor", r.usdg_minor);
  w.text("status", r.status);
  w.end_object();
}

void write(PrettyWriter& w, const Prefs& p) {
  w.begin_object();
  w.factor("zoom", p.zoom);
  w.text("homepage", p.homepage);
  w.flag("ctrl_scroll_zoom", p.ctrl_scroll_zoom);
  w.flag("show_zoom_chip", p.show_zoom_chip);
  w.flag("restore_last", p.restore_last);
  w.end_object();
}

template <typename Record>
void write_list(PrettyWriter& w, std::string_view name, const std::vector<Record>& list) {
  w.key(name);
  w.begin_array();
  for (const Record& record : list) {
    w.element();
    write(w, record);
  }
  w.end_array();
}

}  // namespace

std::string desk_to_json(const Desk& desk) {
  PrettyWriter w;
  w.begin_object();
  w.flag("opt_in", desk.opt_in);
  write_list(w, "bookmarks", desk.bookmarks);
  write_list(w, "history", desk.history);
  write_list(w, "visits", desk.visits);
  write_list(w, "receipts", desk.receipts);
  w.number("pending_usdg_minor", desk.pending_usdg_minor);
  w.number("paid_usdg_minor", desk.paid_usdg_minor);
  w.number("next_receipt", desk.next_receipt);
  w.key("prefs");
  write(w, desk.prefs);
  w.text("last_url", desk.last_url);
  w.end_object();
  return w.take();
}

}  // namespace selkan
