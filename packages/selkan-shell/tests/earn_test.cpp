/*
 * Tests submit, which turns the counted visits into one receipt, and the opt-in flag that decides
 * whether record_nav counts visits at all. submit returns the new receipt, or nothing when there
 * are no visits. On success it numbers the receipt from next_receipt, adds its amount to
 * pending_usdg_minor, empties visits and saves. Every test runs in the fixture's empty folder, so
 * Desk::load reads only what these calls wrote.
 */
#include <gtest/gtest.h>

#include "desk_fixture.h"
#include "desk_json.h"
#include "wall_clock.h"

namespace selkan {
namespace {

TEST_F(DeskTest, SubmitTurnsTheVisitsIntoOneReceipt) {
  Desk desk;
  desk.set_opt_in(true);
  EXPECT_TRUE(Desk::load().opt_in);
  desk.record_nav("https://a.test/", "");
  desk.record_nav("http://b.test/", "");
  desk.record_nav("https://www.a.test/x", "");

  const auto before = unix_seconds();
  const auto receipt = desk.submit();
  ASSERT_TRUE(receipt);
  EXPECT_GE(receipt->ts, before);
  EXPECT_LE(receipt->ts, unix_seconds());
  EXPECT_EQ(*receipt, (Receipt{1, receipt->ts, 3, 2, 3000, "queued"}));
  EXPECT_EQ(desk.receipts, std::vector<Receipt>{*receipt});
  EXPECT_EQ(desk.next_receipt, 2u);
  EXPECT_TRUE(desk.pending_usdg_minor == 3000);
  EXPECT_TRUE(desk.visits.empty());
  // History is untouched; only visits are used up.
  EXPECT_EQ(desk.history.size(), 3u);
  EXPECT_EQ(read(desk_file()), desk_to_json(desk));

  const Json shown = snapshot(desk);
  // 3000 minor units show as "0.003", so the display scale is six decimal places.
  EXPECT_EQ(shown["pending_usdg"], "0.003");
  EXPECT_EQ(shown["pending_usdg_minor"], 3000);
  EXPECT_EQ(shown["pending_visits"], 0);
}

TEST_F(DeskTest, SubmitWithoutVisitsChangesNothing) {
  Desk desk = sample_desk();
  desk.visits.clear();
  const std::string before = desk_to_json(desk);
  // No visits means no receipt, no change and no file.
  EXPECT_FALSE(desk.submit());
  EXPECT_EQ(desk_to_json(desk), before);
  EXPECT_FALSE(std::filesystem::exists(desk_file())) << "nothing to save";
}

TEST_F(DeskTest, ReceiptsKeepTheNewest50WhileThePendingTotalKeepsEveryAmount) {
  Desk desk;
  // Receipts are held newest first, so ids 50 down to 1 run from front to back.
  for (std::uint64_t id = 50; id >= 1; --id) desk.receipts.push_back({id, 1, 1, 1, 1000, "queued"});
  desk.pending_usdg_minor = 50 * 1000;
  desk.next_receipt = 51;
  desk.visits = {{"a.test", true, 1}, {"a.test", false, 2}};
  const auto receipt = desk.submit();
  ASSERT_TRUE(receipt);
  ASSERT_EQ(desk.receipts.size(), 50u);
  EXPECT_EQ(desk.receipts.front().id, 51u);
  EXPECT_EQ(desk.receipts.front().hosts, 1u);
  // The new receipt goes to the front and the list is cut back to 50 from the back. Its hosts is 1
  // because both visits share a.test.
  EXPECT_EQ(desk.receipts.back().id, 2u) << "receipt 1, the oldest, is dropped";
  // The pending total still grows by the new 2000, from 50000 to 52000, even though a receipt was
  // dropped.
  EXPECT_TRUE(desk.pending_usdg_minor == 52 * 1000);
}

TEST_F(DeskTest, OptingOutKeepsTheVisitsForALaterSubmit) {
  Desk desk;
  desk.set_opt_in(true);
  desk.record_nav("https://a.test/", "");
  desk.set_opt_in(false);
  desk.record_nav("https://b.test/", "");
  EXPECT_EQ(desk.visits.size(), 1u);
  EXPECT_EQ(desk.history.size(), 2u);
  // Visits counted before opting out stay, and are saved.
  EXPECT_EQ(Desk::load().visits.size(), 1u);
  const auto receipt = desk.submit();
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipt->visits, 1u);
}

TEST_F(DeskTest, AFileWithoutNextReceiptNumbersFromZero) {
  write(desk_file(), R"({"visits":[{"host":"a.test","https":true,"ts":5}]})");
  Desk desk = Desk::load();
  const auto receipt = desk.submit();
  ASSERT_TRUE(receipt);
  // A loaded file without next_receipt starts numbering at 0, unlike a fresh Desk, which starts at
  // 1.
  EXPECT_EQ(receipt->id, 0u);
  EXPECT_EQ(Desk::load().next_receipt, 1u);
}

TEST_F(DeskTest, ThePendingTotalSaturatesInsteadOfWrapping) {
  // One visit adds 1000: U128_MAX - 999 would pass the maximum by one, and U128_MAX - 1000 lands
  // on it exactly; all three must end at U128_MAX.
  for (const u128 start : {U128_MAX, U128_MAX - 999, U128_MAX - 1000}) {
    Desk desk;
    desk.pending_usdg_minor = start;
    desk.visits = {{"a.test", true, 1}};
    ASSERT_TRUE(desk.submit());
    EXPECT_TRUE(desk.pending_usdg_minor == U128_MAX) << to_decimal(start);
    EXPECT_TRUE(Desk::load().pending_usdg_minor == U128_MAX);
  }
}

}  // namespace
}  // namespace selkan
