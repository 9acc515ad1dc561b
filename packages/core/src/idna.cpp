#include "idna.h"

#include "ascii.h"
#include "code_points.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <memory>

namespace selkan {
namespace {

struct IdnaCloser {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// Nontransitional processing with the bidi and joiner checks, without the STD3 ASCII rules.
// ICU cannot switch off its hyphen and DNS length checks, so those errors are ignored below.
const UIDNA* uts46() {
  static const std::unique_ptr<UIDNA, IdnaCloser> idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    return std::unique_ptr<UIDNA, IdnaCloser>(U_SUCCESS(status) ? opened : nullptr);
  }();
  return idna.get();
}

constexpr std::uint32_t ignored_errors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// Without ICU's data every non-ASCII domain is refused rather than guessed at.
std::optional<std::string> uts46_to_ascii(std::string_view domain) {
  const UIDNA* idna = uts46();
  if (idna == nullptr) {
    return std::nullopt;
  }
  std::string out(domain.size() * 2 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()),
                               out.data(), static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(length);
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0) {
      return std::nullopt;
    }
    out.resize(length);
    return out;
  }
  return std::nullopt;
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  std::optional<std::string> result;
  // ASCII names are only lower-cased: an "xn--" label among them is taken as already encoded,
  // without checking that its Punycode decodes to a valid label.
  if (is_ascii(domain)) {
    result.emplace(domain);
    std::transform(result->begin(), result->end(), result->begin(), ascii_lower);
  } else {
    result = uts46_to_ascii(domain);
  }
  if (!result || result->empty() ||
      std::any_of(result->begin(), result->end(), is_forbidden_domain_code_point)) {
    return std::nullopt;
  }
  return result;
}

}  // namespace selkan
