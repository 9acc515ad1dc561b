/*
 * Turns the desk's collected visits into a receipt. submit prices the visits at MINOR_PER_VISIT
 * each and counts their distinct hosts. It adds the amount to the pending total without wrapping,
 * clears the visits, keeps receipts newest first and saves. set_opt_in also saves at once.
 */
#include "earn.h"

#include <algorithm>
#include <unordered_set>

#include "wall_clock.h"

namespace selkan {
namespace {

constexpr std::size_t kReceiptLimit = 50;

// Caps at U128_MAX instead of wrapping: with a at U128_MAX - 5 and b at 10, the result is
// U128_MAX.
u128 saturating_add(u128 a, u128 b) { return b > U128_MAX - a ? U128_MAX : a + b; }

}  // namespace

std::vector<std::string_view> distinct_hosts(const std::vector<Visit>& visits) {
  // Thousands of visits name a few dozen hosts: only the distinct ones get sorted.
  std::unordered_set<std::string_view> seen;
  for (const Visit& visit : visits) seen.insert(visit.host);
  std::vector<std::string_view> hosts(seen.begin(), seen.end());
  std::sort(hosts.begin(), hosts.end());
  return hosts;
}

void Desk::set_opt_in(bool on) {
  opt_in = on;
  save();
}

std::optional<Receipt> Desk::submit() {
  // Nothing is numbered or saved for an empty batch, so receipt numbers have no gaps.
  if (visits.empty()) return std::nullopt;
  const auto count = static_cast<std::uint32_t>(visits.size());
  Receipt receipt{next_receipt,
                  unix_seconds(),
                  count,
                  static_cast<std::uint32_t>(distinct_hosts(visits).size()),
                  count * MINOR_PER_VISIT,
                  "queued"};
  ++next_receipt;
  pending_usdg_minor = saturating_add(pending_usdg_minor, receipt.usdg_minor);
  visits.clear();
  receipts.insert(receipts.begin(), receipt);
  // Receipts are newest first, so the 51st drops the oldest.
  if (receipts.size() > kReceiptLimit) receipts.resize(kReceiptLimit);
  save();
  return receipt;
}

}  // namespace selkan
