#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace selkan {

enum class CoreError { BadUrl };

std::string_view display(CoreError error);  // "bad url"

// The site a URL belongs to: the key under which history rows and earn visits are grouped.
class SiteKey {
 public:
  static std::variant<SiteKey, CoreError> from_url(std::string_view url);
  static bool is_chrome_surface(const SiteKey& key);

  const std::string& text() const { return text_; }
  bool operator==(const SiteKey&) const = default;

 private:
  explicit SiteKey(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace selkan
