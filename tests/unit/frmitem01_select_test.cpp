// The item board's cursor, choice, cancel and states, on the demo game's pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/uuini.h"
#include "engine/uuwaitscale.h"
#include "game/frmitem01.h"
#include "game/itemtable.h"
#include "screens/frmuiimage.h"
#include "script/myparameter.h"
#include "tests/unit/sprite_fixture.h"

namespace {

using Values = std::array<int32_t, itementry::kValues>;

Values Item(int32_t n) {
  return Values{n, 1 + n % 19, 100 * n, 1, n, 2, -n, 0, 0, 3, 4};
}

class ItemSelect : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    PATHLIBREAD_SET = 0;
    cwd_ = std::make_unique<CurrentDirectoryGuard>(std::filesystem::path(VELL02_DEMO_GAME_DIR) /
                                                   "bin");
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(board_.Load(), 0);
    ASSERT_EQ(board_.LoadBoard(6), 0);
    itemboardlist.Clear();
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
  }
  void TearDown() override {
    board_.Release();
    g_frmuiimage.Release();
    itemboardlist.Clear();
    g_uuwaitscale.SetMode(2);
    cwd_.reset();
    SpriteTest::TearDown();
  }
  void Goods(int32_t n) {
    itemboardlist.Clear();
    for (int32_t i = 1; i <= n; ++i) itemboardlist.Append(Item(i));
  }
  void Frame() { board_.Update(&target_); }
  // Opened on n goods, slid in and settled: active and selecting.
  void Active(int32_t n) {
    Goods(n);
    board_.Open();
    board_.Board()->FinishMotion();
    for (int i = 0; i < 10 && board_.GetState() != frmitem01::kSettling; ++i) Frame();
    board_.Select();
    for (int i = 0; i < 10 && board_.GetState() != frmitem01::kActive; ++i) Frame();
    ASSERT_EQ(board_.GetState(), frmitem01::kActive);
  }
  static int32_t Var(const char* name, int32_t i = 0) {
    return g_myparameter.GetIntIfExists(name, i);
  }
  // The item variables as eleven values.
  static Values Published() {
    return Values{Var("item.number"),  Var("item.icon"),    Var("item.gold"),
                  Var("item.num1", 0), Var("item.add1", 0), Var("item.num1", 1),
                  Var("item.add1", 1), Var("item.num1", 2), Var("item.add1", 2),
                  Var("item.num1", 3), Var("item.add1", 3)};
  }
  static void Publish(const Values& v) { SetItemVariables(v); }
  uupoint SlotCentre(int32_t i) {
    const uupoint o = frmitem01::SlotOrigin(i), d = board_.Board()->GetDrawPoint();
    return {d.x + o.x + 68, d.y + o.y + 20};
  }

  frmitem01 board_;
  uusprite target_;
  std::unique_ptr<CurrentDirectoryGuard> cwd_;
};

}  // namespace

// The cursor by keys, step by step: {vertical, horizontal} and then the hovered slot, the
// hovered button, the column and the row.
TEST_F(ItemSelect, CursorByKeys) {
  struct Step {
    uulogicalkey v, h;
    int32_t slot, button, column, row;
  };
  struct Case {
    const char* what;
    int32_t goods;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"four items: to the page-forward button and back up",
       4,
       {{kKeyDown, kKeyNone, 0, -1, 0, 0},
        {kKeyDown, kKeyNone, 3, -1, 0, 1},
        {kKeyNone, kKeyRight, -1, 2, 2, 5},
        {kKeyUp, kKeyNone, 2, -1, 2, 0},
        {kKeyDown, kKeyNone, -1, 2, 2, 5},
        {kKeyNone, kKeyLeft, -1, 1, 0, 5},
        {kKeyNone, kKeyRight, -1, 2, 2, 5},
        {kKeyNone, kKeyLeft, -1, 1, 0, 5},
        {kKeyUp, kKeyNone, 3, -1, 0, 1}}},
      {"four items: up from the page-back button in column 1",
       4,
       {{kKeyNone, kKeyRight, 0, -1, 0, 0},
        {kKeyNone, kKeyRight, 1, -1, 1, 0},
        {kKeyDown, kKeyNone, -1, 1, 1, 5},
        {kKeyUp, kKeyNone, 1, -1, 1, 0}}},
      {"one item: up from the page-forward button goes to slot 0",
       1,
       {{kKeyNone, kKeyRight, 0, -1, 0, 0},
        {kKeyDown, kKeyNone, -1, 1, 0, 5},
        {kKeyNone, kKeyRight, -1, 2, 2, 5},
        {kKeyUp, kKeyNone, 0, -1, 0, 0}}},
      {"empty page: the first key takes the page-back button",
       0,
       {{kKeyDown, kKeyNone, 0, 1, 0, 5}}},
      {"empty page: the first right takes the page-forward button",
       0,
       {{kKeyNone, kKeyRight, 0, 2, 2, 5}}},
      {"up from row 0 to the close button and down again",
       17,
       {{kKeyUp, kKeyNone, 0, -1, 0, 0},
        {kKeyNone, kKeyRight, 1, -1, 1, 0},
        {kKeyUp, kKeyNone, -1, 0, 1, -1},
        {kKeyUp, kKeyNone, -1, 0, 1, -1},
        {kKeyNone, kKeyRight, -1, 0, 1, -1},
        {kKeyDown, kKeyNone, 1, -1, 1, 0}}},
      {"full page: down to the last row, then the page buttons",
       17,
       {{kKeyDown, kKeyNone, 0, -1, 0, 0},
        {kKeyDown, kKeyNone, 3, -1, 0, 1},
        {kKeyDown, kKeyNone, 6, -1, 0, 2},
        {kKeyDown, kKeyNone, 9, -1, 0, 3},
        {kKeyDown, kKeyNone, 12, -1, 0, 4},
        {kKeyDown, kKeyNone, -1, 1, 0, 5},
        {kKeyNone, kKeyRight, -1, 2, 2, 5},
        {kKeyUp, kKeyNone, 14, -1, 2, 4},
        {kKeyNone, kKeyLeft, 13, -1, 1, 4},
        {kKeyNone, kKeyLeft, 12, -1, 0, 4},
        {kKeyNone, kKeyLeft, 12, -1, 0, 4}}},
  };
  for (const Case& c : cases) {
    Active(c.goods);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      board_.MoveCursor({0, 0}, s.v, s.h);
      EXPECT_EQ(board_.GetHoveredSlot(), s.slot) << c.what << " " << i;
      EXPECT_EQ(board_.GetHoveredButton(), s.button) << c.what << " " << i;
      EXPECT_EQ(board_.GetKeyColumn(), s.column) << c.what << " " << i;
      EXPECT_EQ(board_.GetKeyRow(), s.row) << c.what << " " << i;
    }
    board_.Close();
  }
}

// The mouse over filled slots (edges inclusive) and the buttons; in key mode a miss keeps the
// key's choice.
TEST_F(ItemSelect, CursorByMouse) {
  Active(4);
  board_.Select();
  const uupoint o = frmitem01::SlotOrigin(3), d = board_.Board()->GetDrawPoint();
  EXPECT_EQ(board_.HitTestSlots({d.x + o.x, d.y + o.y}), 3);
  EXPECT_EQ(board_.HitTestSlots({d.x + o.x + 136, d.y + o.y + 40}), 3);
  EXPECT_EQ(board_.HitTestSlots({d.x + o.x + 137, d.y + o.y}), -1);
  EXPECT_EQ(board_.HitTestSlots(SlotCentre(4)), -1);  // empty
  board_.MoveCursor(SlotCentre(2), kKeyNone, kKeyNone);
  EXPECT_EQ(board_.GetHoveredSlot(), 2);
  board_.MoveCursor(SlotCentre(4), kKeyNone, kKeyNone);
  EXPECT_EQ(board_.GetHoveredSlot(), -1);
  const uurect close = board_.Button(frmitem01::kCloseButton)->sprite.GetRect();
  board_.MoveCursor({close.left, close.top}, kKeyNone, kKeyNone);
  EXPECT_EQ(board_.GetHoveredButton(), frmitem01::kCloseButton);
  board_.MoveCursor({0, 0}, kKeyDown, kKeyNone);
  board_.MoveCursor({0, 0}, kKeyNone, kKeyNone);
  EXPECT_EQ(board_.GetKeyMode(), 1);
  EXPECT_EQ(board_.GetHoveredSlot(), 0);
  board_.MoveCursor(SlotCentre(1), kKeyNone, kKeyNone);
  EXPECT_EQ(board_.GetKeyMode(), 0);
  EXPECT_EQ(board_.GetHoveredSlot(), 1);
}

// What a decide does by where the cursor is, and what the item variables then hold.
TEST_F(ItemSelect, ConfirmCancelAndPages) {
  const Values zeros{};
  // A slot: its entry published, the choice complete in the next frame.
  Active(17);
  board_.MoveCursor(SlotCentre(4), kKeyNone, kKeyNone);
  Publish(Item(99));
  EXPECT_EQ(board_.Confirm(0), 0);
  EXPECT_EQ(Published(), Item(99));
  EXPECT_EQ(board_.Confirm(1), 0);
  EXPECT_EQ(Published(), Item(5));
  EXPECT_EQ(itemboardlist.GetCurrent(), 4);
  EXPECT_EQ(board_.GetState(), frmitem01::kSettling);
  EXPECT_EQ(board_.IsSelecting(), 1);
  Frame();
  EXPECT_EQ(board_.Confirm(0), 1);
  EXPECT_EQ(board_.IsSelecting(), 0);

  // The page buttons change the page and nothing else; the board refills it in its update.
  board_.Select();
  for (int i = 0; i < 5; ++i) Frame();
  board_.MoveCursor({0, 0}, kKeyDown, kKeyNone);
  for (int i = 0; i < 5; ++i) board_.MoveCursor({0, 0}, kKeyDown, kKeyNone);
  ASSERT_EQ(board_.GetHoveredButton(), frmitem01::kPageBack);
  EXPECT_EQ(board_.Confirm(1), 0);
  EXPECT_EQ(board_.GetPage(), 0);
  board_.MoveCursor({0, 0}, kKeyNone, kKeyRight);
  EXPECT_EQ(board_.Confirm(1), 0);
  EXPECT_EQ(board_.GetPage(), 1);
  EXPECT_EQ(board_.Confirm(1), 0);
  EXPECT_EQ(board_.GetPage(), 1) << "the last page";
  EXPECT_EQ(board_.IsConfirming(), 0);
  EXPECT_EQ(Published(), Item(5));
  Frame();
  EXPECT_EQ(board_.GetFilledSlots(), 2);
  EXPECT_EQ(board_.GetState(), frmitem01::kActive);
  // The first hover ends key mode, the second leaves the page button.
  board_.MoveCursor(SlotCentre(1), kKeyNone, kKeyNone);
  EXPECT_EQ(board_.GetHoveredButton(), frmitem01::kPageForward);
  board_.MoveCursor(SlotCentre(1), kKeyNone, kKeyNone);
  board_.Confirm(1);
  EXPECT_EQ(Published(), Item(17));
  Frame();
  ASSERT_EQ(board_.Confirm(0), 1);

  // The close button: zeros, and a four-frame blink before the choice completes.
  board_.Select();
  for (int i = 0; i < 5; ++i) Frame();
  const uurect close = board_.Button(frmitem01::kCloseButton)->sprite.GetRect();
  board_.MoveCursor({close.left + 2, close.top + 2}, kKeyNone, kKeyNone);
  Frame();
  board_.Confirm(1);
  EXPECT_EQ(Published(), zeros);
  std::vector<int32_t> blink;
  std::vector<int> done;
  for (int i = 0; i < 5; ++i) {
    Frame();
    blink.push_back(board_.Button(frmitem01::kCloseButton)->frame);
    done.push_back(board_.Confirm(0));
  }
  EXPECT_EQ(blink, (std::vector<int32_t>{2, 0, 2, 0, 2}));
  EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 0, 1}));

  // A cancel: zeros at once, no blink, and the board settles before it is active again.
  board_.Select();
  for (int i = 0; i < 5; ++i) Frame();
  board_.MoveCursor(SlotCentre(0), kKeyNone, kKeyNone);
  Publish(Item(99));
  board_.Cancel();
  EXPECT_EQ(Published(), zeros);
  EXPECT_EQ(board_.IsSelecting(), 0);
  EXPECT_EQ(board_.IsConfirming(), 0);
  std::vector<int32_t> states;
  for (int i = 0; i < 5; ++i) {
    Frame();
    states.push_back(board_.GetState());
  }
  EXPECT_EQ(states, (std::vector<int32_t>{1, 1, 1, 4, 4}));
}

// Fifteen goods a page: a full last page has no empty page after it.
TEST_F(ItemSelect, PagesHoldFifteenGoods) {
  for (const auto& [goods, pages] : {std::pair{1, 1}, {15, 1}, {16, 2}, {30, 2}}) {
    Goods(goods);
    board_.Open();
    EXPECT_EQ(board_.GetPageCount(), pages) << goods;
    board_.Close();
  }
}

// "item.SelectShow": the entry's page and slot, the entry published; outside the entries
// nothing is published and nothing moves.
TEST_F(ItemSelect, SelectShow) {
  struct Case {
    int32_t n;
    bool shown;
    int32_t page, slot;
  };
  const std::vector<Case> cases = {
      {15, true, 1, 0},  {14, true, 0, 14}, {16, true, 1, 1},   {0, true, 0, 0},
      {17, false, 0, 0}, {-1, false, 0, 0}, {-16, false, 0, 0}, {1003, false, 0, 0},
  };
  for (const Case& c : cases) {
    Active(17);
    board_.SetPage(0);
    board_.SetHoveredSlot(0);
    Publish(Item(99));
    itemboardlist.SetCurrent(3);
    board_.SelectShow(c.n);
    EXPECT_EQ(board_.GetPage(), c.page) << c.n;
    EXPECT_EQ(board_.GetHoveredSlot(), c.slot) << c.n;
    EXPECT_EQ(Published(), c.shown ? Item(c.n + 1) : Item(99)) << c.n;
    EXPECT_EQ(itemboardlist.GetCurrent(), c.shown ? c.n : 3) << c.n;
    EXPECT_EQ(board_.GetState(), c.shown ? frmitem01::kSettling : frmitem01::kActive) << c.n;
    board_.Close();
  }
}

// Open, settle, activate and close, with the slides forced to their end.
TEST_F(ItemSelect, States) {
  Goods(3);
  EXPECT_EQ(board_.IsOpen(), 0);
  board_.Select();
  EXPECT_EQ(board_.IsSelecting(), 0) << "a closed board's select ends at once";
  board_.Open();
  EXPECT_EQ(board_.GetState(), frmitem01::kOpening);
  EXPECT_EQ(board_.IsSelecting(), 0);
  board_.Board()->FinishMotion();
  std::vector<int32_t> states;
  for (int i = 0; i < 8; ++i) {
    Frame();
    states.push_back(board_.GetState());
  }
  // The arriving draw, the frame that counts out, four of settling (the last turns active).
  EXPECT_EQ(states, (std::vector<int32_t>{2, 1, 1, 1, 4, 4, 4, 4}));
  EXPECT_EQ(board_.IsSelecting(), 1);
  EXPECT_EQ(board_.Board()->GetDrawPoint(), (uupoint{126, 18}));
  const uupoint o = frmitem01::SlotOrigin(4);
  EXPECT_EQ(board_.RecordA(4).rect, (uurect{126 + o.x, 18 + o.y, 126 + o.x + 136, 18 + o.y + 40}));
  EXPECT_EQ(board_.RecordA(frmitem01::kDetailRecord).Area(), (uurect{220, 96, 513, 195}));

  board_.Close();
  EXPECT_EQ(board_.GetState(), frmitem01::kClosing);
  board_.Board()->FinishMotion();
  states.clear();
  for (int i = 0; i < 4; ++i) {
    Frame();
    states.push_back(board_.GetState());
  }
  EXPECT_EQ(states, (std::vector<int32_t>{3, 0, 0, 0}));

  // A select during the slide in finishes it at once, and the slots still get their places, so
  // that a page turned later reaches the screen.
  frmitem01 fresh;
  ASSERT_EQ(fresh.Load(), 0);
  ASSERT_EQ(fresh.LoadBoard(6), 0);
  fresh.Open();
  fresh.Select();
  EXPECT_EQ(fresh.GetState(), frmitem01::kSettling);
  fresh.Update(&target_);
  EXPECT_EQ(fresh.Board()->GetDrawPoint(), (uupoint{126, 18}));
  EXPECT_EQ(fresh.RecordA(4).rect, board_.RecordA(4).rect);
  EXPECT_EQ(fresh.RecordA(frmitem01::kDetailRecord).Area(), (uurect{220, 96, 513, 195}));
  fresh.Release();
}

// List B takes the rectangles of windows over the active board; past its last record it keeps
// overwriting that one, and it repairs only once the choice is made.
TEST_F(ItemSelect, RepairListB) {
  Goods(3);
  board_.Open();
  board_.AddRepaintRect({1, 1, 2, 2});
  EXPECT_EQ(board_.GetRepaintCursor(), 0) << "only while active";
  Active(3);
  for (int32_t k = 0; k < 18; ++k) board_.AddRepaintRect({k, k, k + 10, k + 10});
  EXPECT_EQ(board_.GetRepaintCursor(), frmitem01::kRepairs - 1);
  EXPECT_EQ(board_.RecordB(14).rect, (uurect{14, 14, 24, 24}));
  EXPECT_EQ(board_.RecordB(15).rect, (uurect{17, 17, 27, 27}));
  board_.RepaintRects(&target_);
  EXPECT_EQ(board_.RecordB(0).countdown, 3) << "not while selecting";
  board_.Cancel();
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_EQ(board_.GetState(), frmitem01::kActive);
  board_.ResetRepaintList();
  EXPECT_EQ(board_.GetRepaintCursor(), 0);
  std::vector<int32_t> counts;
  for (int i = 0; i < 4; ++i) {
    board_.RepaintRects(&target_);
    counts.push_back(board_.RecordB(0).countdown);
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 0, 0}));
}

// A record repairs the board within its rectangle for its countdown; -1 draws the whole board.
TEST_F(ItemSelect, RepairRecord) {
  uusprite board;
  ASSERT_EQ(board.AddBlankFrameAndMask(20, 20), 0);
  board.Fill(0x123456);
  board.FillMaskRect(0, 0, 20, 20, 0);  // black: the board shows
  target_.Fill(0);
  itemrepaint r;
  r.rect = {2, 3, 6, 8};
  r.offset = {10, 10};
  r.countdown = 2;
  r.Repaint(&target_, &board);
  EXPECT_EQ(r.countdown, 1);
  EXPECT_EQ(spritetest::Pixel(target_.CurrentFrame(), 12, 13), 0x123456u);
  EXPECT_EQ(spritetest::Pixel(target_.CurrentFrame(), 11, 13), 0u);
  EXPECT_EQ(spritetest::Pixel(target_.CurrentFrame(), 16, 13), 0u);
  r.Repaint(&target_, &board);
  r.Repaint(&target_, &board);
  EXPECT_EQ(r.countdown, 0);
  r.countdown = -1;
  r.Repaint(&target_, &board);
  EXPECT_EQ(r.countdown, -1);
  EXPECT_EQ(spritetest::Pixel(target_.CurrentFrame(), 0, 0), 0x123456u);
}
