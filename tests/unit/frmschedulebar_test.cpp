#include "game/frmschedulebar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"
#include "tests/unit/sprite_fixture.h"

namespace {

constexpr uint32_t kScreen = 0x123456;
constexpr int32_t kX = 100, kY = 50;
constexpr int32_t kNoMark = -1;

// The demo game's shared pictures, loaded from its game folder, and an 800 x 600 target.
class StripTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    PATHLIBREAD_SET = 0;
    cwd_ = std::make_unique<CurrentDirectoryGuard>(std::filesystem::path(VELL02_DEMO_GAME_DIR) /
                                                   "bin");
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Fill(kScreen);
  }
  void TearDown() override {
    g_frmuiimage.Release();
    cwd_.reset();
    SpriteTest::TearDown();
  }

  uint32_t At(int32_t x, int32_t y) { return spritetest::Pixel(target_.CurrentFrame(), x, y); }
  static uint32_t Cell(frmuicellset& set, int32_t n, int32_t x, int32_t y) {
    return spritetest::Pixel(set.sprite.frames.ElementAt(n), x, y);
  }
  static uint32_t Cell(uusprite& s, int32_t x, int32_t y) {
    return spritetest::Pixel(s.frames.ElementAt(0), x, y);
  }
  // Cell i's top-left on a strip drawn at (kX, kY).
  static uupoint CellAt(int32_t i) { return {kX + 26 + 70 * i, kY + 46}; }

  // Which mark, added at 71 to 100 percent over the day sheet's pixel base, gives got; kNoMark
  // when got is base, -2 when no mark gives it.
  static int32_t MarkOf(uint32_t got, uint32_t base, int32_t x, int32_t y) {
    if (got == base) return kNoMark;
    for (int32_t m = 0; m < 3; ++m) {
      const uint32_t s = Cell(g_frmuiimage.scikoy1, m, x, y);
      for (uint32_t p = 71; p <= 100; ++p) {
        uint32_t want = 0;
        for (int shift : {0, 8, 16}) {
          const uint32_t c = std::min<uint32_t>(
              255, (p * (s >> shift & 0xFF) + 100 * (base >> shift & 0xFF)) / 100);
          want |= c << shift;
        }
        if (want == got) return m;
      }
    }
    return -2;
  }

  std::unique_ptr<CurrentDirectoryGuard> cwd_;
  uusprite target_;
};

struct Shown {
  int32_t month, day;
  int32_t variant;  // 0 the ordinary sheets, 1 Sundays and holidays
  int32_t mark;
};

}  // namespace

TEST_F(StripTest, LoadNeedsTheSharedPicture) {
  g_frmuiimage.Release();
  frmschedulebar bar;
  EXPECT_EQ(bar.Load(), 1);
  EXPECT_EQ(bar.GetCell(0), nullptr);
  ASSERT_EQ(g_frmuiimage.Load(), 0);
  ASSERT_EQ(bar.Load(), 0);
  EXPECT_EQ(bar.GetSize(), g_frmuiimage.scbase01.GetSize());
  // Before the first draw cell i is January i + 1, empty.
  for (int32_t i = 0; i < 6; ++i) {
    ASSERT_NE(bar.GetCell(i), nullptr);
    EXPECT_EQ(bar.GetCell(i)->date.month, 1);
    EXPECT_EQ(bar.GetCell(i)->date.day, i + 1);
    EXPECT_EQ(bar.GetCell(i)->icon, -1);
  }
  EXPECT_EQ(bar.GetCell(6), nullptr);
  bar.Release();
  EXPECT_EQ(bar.GetCell(0), nullptr);
  EXPECT_EQ(bar.GetSize(), uupoint({0, 0}));
}

// Each cell shows top date + i days, rolled over month and year ends, with the day and month
// numbers of its sheet pair and its mark; a day below 1 and a month outside the year show no
// number.
TEST_F(StripTest, CellsShowTheirDatesSheetsAndMarks) {
  struct Case {
    int32_t month, day;
    std::vector<Shown> cells;
  } cases[] = {
      {3,
       30,
       {{3, 30, 0, 1}, {3, 31, 1, 1}, {4, 1, 0, 1}, {4, 2, 1, 1}, {4, 3, 0, 1}, {4, 4, 0, 1}}},
      {12,
       29,
       {{12, 29, 0, 1}, {12, 30, 0, 1}, {12, 31, 1, 1}, {1, 1, 1, 0}, {1, 2, 0, 1}, {1, 3, 0, 1}}},
      // February 11 is a Sunday and a holiday; 12 a holiday; 14 a love-event day.
      {2,
       9,
       {{2, 9, 0, kNoMark},
        {2, 10, 0, kNoMark},
        {2, 11, 1, 0},
        {2, 12, 1, 0},
        {2, 13, 0, kNoMark},
        {2, 14, 0, 2}}},
      // December 24 is a Sunday, a vacation day and a love-event day.
      {12,
       22,
       {{12, 22, 0, kNoMark},
        {12, 23, 0, kNoMark},
        {12, 24, 1, 2},
        {12, 25, 0, 1},
        {12, 26, 0, 1},
        {12, 27, 0, 1}}},
      {5,
       -2,
       {{5, -2, 0, kNoMark},
        {5, -1, 0, kNoMark},
        {5, 0, 1, kNoMark},
        {5, 1, 0, kNoMark},
        {5, 2, 0, kNoMark},
        {5, 3, 1, 0}}},
      {13,
       30,
       {{13, 30, 0, kNoMark},
        {13, 31, 0, kNoMark},
        {1, 1, 1, 0},
        {1, 2, 0, 1},
        {1, 3, 0, 1},
        {1, 4, 0, 1}}},
  };
  frmschedulebar bar;
  ASSERT_EQ(bar.Load(), 0);
  bar.Place(uupoint{kX, kY});
  frmuiimage& ui = g_frmuiimage;
  for (const Case& c : cases) {
    target_.Fill(kScreen);
    bar.SetTopDate(c.month, c.day);
    bar.Draw(&target_);
    // The strip itself, through its mask.
    EXPECT_EQ(At(kX + 10, kY + 20), Cell(ui.scbase01, 10, 20));
    EXPECT_EQ(At(kX, kY), kScreen);
    for (int32_t i = 0; i < 6; ++i) {
      const Shown& s = c.cells[i];
      const std::string what =
          std::to_string(c.month) + "/" + std::to_string(c.day) + " cell " + std::to_string(i);
      const frmscheduleday* cell = bar.GetCell(i);
      EXPECT_EQ(cell->date.month, s.month) << what;
      EXPECT_EQ(cell->date.day, s.day) << what;
      const uupoint p = CellAt(i);
      frmuicellset& days = *ui.scday.ElementAt(s.variant);
      frmuicellset& months = *ui.scmon.ElementAt(s.variant);
      if (s.day >= 1) {
        EXPECT_EQ(At(p.x + 40, p.y + 14), Cell(days, s.day - 1, 40, 14)) << what;
        EXPECT_EQ(MarkOf(At(p.x + 51, p.y + 14), Cell(days, s.day - 1, 51, 14), 51, 14), s.mark)
            << what;
      } else {
        EXPECT_EQ(At(p.x + 40, p.y + 14), Cell(ui.scbase01, p.x + 40 - kX, p.y + 14 - kY)) << what;
      }
      if (s.month >= 1 && s.month <= 12) {
        EXPECT_EQ(At(p.x + 9, p.y + 11), Cell(months, s.month - 1, 9, 11)) << what;
        EXPECT_EQ(At(p.x + 2, p.y + 20), Cell(months, s.month - 1, 2, 20)) << what;
      } else {
        EXPECT_EQ(At(p.x + 9, p.y + 11), Cell(days, s.day - 1, 9, 11)) << what;
      }
    }
  }
}

// The day sheets' numbers lie right of the month glyph drawn over each cell's top-left, and the
// three icon sheets differ where the icons are probed.
TEST_F(StripTest, DemoSheetsKeepNumbersApart) {
  frmuiimage& ui = g_frmuiimage;
  for (int32_t v = 0; v < 2; ++v) {
    frmuicellset& days = *ui.scday.ElementAt(v);
    for (int32_t n = 0; n < 31; ++n) {
      const uint32_t ground = Cell(days, n, 25, 1);
      int32_t inked = 0;
      for (int32_t y = 1; y < 28; ++y) {
        for (int32_t x = 1; x < 51; ++x) {
          if (Cell(days, n, x, y) == ground) continue;
          EXPECT_GE(x, 18) << "day " << n + 1 << " at " << x << "," << y;
          ++inked;
        }
      }
      EXPECT_GT(inked, 20) << "day " << n + 1;
    }
  }
  for (int32_t k = 0; k < 18; ++k) {
    const uint32_t a = Cell(*ui.scicoa.ElementAt(0), k, 10, 23);
    const uint32_t b = Cell(*ui.scicoa.ElementAt(1), k, 10, 23);
    const uint32_t c = Cell(*ui.scicoa.ElementAt(2), k, 10, 23);
    EXPECT_TRUE(a != b && b != c && a != c) << k;
  }
}

// A blinking icon cell shows the highlight sheet on odd counters and reports done on the draw
// after its n steps, then shows its normal icon; an empty cell shows its slot only on odd
// counters and hides from the done draw on until the blink stops.
TEST_F(StripTest, BlinkCounters) {
  frmuiimage& ui = g_frmuiimage;
  auto icon_sheet = [&](frmscheduleday& cell, int32_t k) {
    target_.Fill(kScreen);
    cell.Draw(&target_, 200, 100);
    const uint32_t got = At(211, 192);
    for (int32_t s = 0; s < 3; ++s) {
      if (got == Cell(*ui.scicoa.ElementAt(s), k, 10, 23)) return s + 1;
    }
    return 0;
  };
  auto slot_shown = [&](frmscheduleday& cell) {
    target_.Fill(kScreen);
    cell.Draw(&target_, 200, 100);
    return At(199 + 8, 166 + 25) != kScreen ? 1 : 0;
  };
  frmscheduleday cell;
  cell.SetDate(6, 5);
  cell.SetIcon(7);
  EXPECT_EQ(icon_sheet(cell, 7), 1);
  cell.StartBlink(6);
  std::vector<int32_t> sheets, done;
  for (int i = 0; i < 9; ++i) {
    sheets.push_back(icon_sheet(cell, 7));
    done.push_back(cell.IsBlinkDone());
  }
  EXPECT_EQ(sheets, std::vector<int32_t>({3, 1, 3, 1, 3, 1, 1, 1, 1}));
  EXPECT_EQ(done, std::vector<int32_t>({0, 0, 0, 0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(cell.IsBlinking(), 1);
  cell.StopBlink();
  EXPECT_EQ(cell.IsBlinking(), 0);
  EXPECT_EQ(cell.IsBlinkDone(), 1);
  cell.StartBlink(3);
  EXPECT_EQ(cell.IsBlinkDone(), 0);
  sheets.clear();
  for (int i = 0; i < 4; ++i) sheets.push_back(icon_sheet(cell, 7));
  EXPECT_EQ(sheets, std::vector<int32_t>({1, 3, 1, 1}));
  EXPECT_EQ(cell.IsBlinkDone(), 1);

  frmscheduleday empty;
  empty.SetDate(6, 5);
  EXPECT_EQ(slot_shown(empty), 1);
  empty.StartBlink(6);
  std::vector<int32_t> shown;
  for (int i = 0; i < 9; ++i) shown.push_back(slot_shown(empty));
  EXPECT_EQ(shown, std::vector<int32_t>({1, 0, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(empty.IsBlinkDone(), 1);
  empty.StopBlink();
  EXPECT_EQ(slot_shown(empty), 1);
  EXPECT_EQ(empty.IsBlinkDone(), 1);
}

TEST_F(StripTest, CurrentCellOperations) {
  frmschedulebar bar;
  ASSERT_EQ(bar.Load(), 0);
  bar.SetTopDate(7, 29);
  bar.Draw(&target_);

  bar.SetDayIcon(2, 5);
  EXPECT_EQ(bar.GetCell(2)->icon, 5);
  EXPECT_EQ(bar.GetMonth(), 7);
  EXPECT_EQ(bar.GetDay(), 31);
  EXPECT_EQ(bar.GetWeekday(), 1);
  bar.PrevCurrent();
  EXPECT_EQ(bar.GetCurrent(), 1);
  bar.ResetCurrent();
  bar.PrevCurrent();
  EXPECT_EQ(bar.GetCurrent(), 0);

  // Outside the cells: the index is kept, no cell changes, the getters read the last cell.
  for (int32_t index : {6, 9, -1}) {
    bar.SetDayIcon(index, 11);
    EXPECT_EQ(bar.GetCurrent(), index);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(bar.GetCell(i)->icon, i == 2 ? 5 : -1);
    EXPECT_EQ(bar.GetMonth(), 8);
    EXPECT_EQ(bar.GetDay(), 3);
    EXPECT_EQ(bar.GetWeekday(), 4);
    bar.BlinkDay(4);
    EXPECT_EQ(bar.IsAnyBlinking(), 0);
    EXPECT_EQ(bar.IsBlinkDone(), 0);
    bar.StopBlink();
  }
  bar.SetDayIcon(6, 11);
  bar.PrevCurrent();
  EXPECT_EQ(bar.GetCurrent(), 5);

  // All cells staggered: cell 0 is done after 6 steps while the others still count.
  bar.BlinkAll(6);
  EXPECT_EQ(bar.IsAnyBlinking(), 1);
  for (int i = 0; i < 7; ++i) bar.Draw(&target_);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(bar.GetCell(i)->IsBlinkDone(), i == 0 ? 1 : 0) << i;
    EXPECT_EQ(bar.GetCell(i)->blink_counter, i == 0 ? 0 : i - 1) << i;
  }
  bar.ResetCurrent();
  EXPECT_EQ(bar.IsBlinkDone(), 1);
  bar.StopBlink();
  EXPECT_EQ(bar.IsBlinkDone(), 1);
  EXPECT_EQ(bar.IsAnyBlinking(), 1);
  bar.StopBlinkAll();
  EXPECT_EQ(bar.IsAnyBlinking(), 0);
  bar.SetDayIcon(3, 2);
  bar.BlinkDay(2);
  EXPECT_EQ(bar.GetCell(3)->blink_counter, 2);
  EXPECT_EQ(bar.IsAnyBlinking(), 1);
}

// Place stops a slide; the cells move with the strip; the opaque cut is the strip's next place
// less 28 at the left, 42 at the right and 24 at the bottom.
TEST_F(StripTest, PlaceMoveAndOpaqueArea) {
  frmschedulebar bar;
  ASSERT_EQ(bar.Load(), 0);
  const uupoint size = bar.GetSize();
  bar.MoveEaseOut(0, -300, 0, 0, 10);
  bar.Place(uupoint{kX, kY});
  EXPECT_EQ(bar.GetHome(), uupoint({kX, kY}));
  EXPECT_EQ(bar.GetSprite()->IsMotionDone(), 1);
  bar.Draw(&target_);
  EXPECT_EQ(bar.GetSprite()->GetDrawPoint(), uupoint({kX, kY}));

  g_frmmenubar.BeginFrame();
  g_frmmenubar.InsertRectToTable(frmmenubar::kScreen);
  bar.MoveEaseInOut(kX, kY, kX + 100, kY, 8);
  const uurect next = bar.GetSprite()->GetMotionRect();
  bar.CutOpaqueArea();
  auto covered = [](int32_t x, int32_t y) {
    const uulimitlist<uurect>& table = g_frmmenubar.Table();
    for (int32_t i = 0; i < g_frmmenubar.LiveCount(); ++i) {
      const uurect* r = table.ElementAt(i);
      if (r && x >= r->left && x < r->right && y >= r->top && y < r->bottom) return true;
    }
    return false;
  };
  EXPECT_EQ(next.right - next.left, size.x);
  EXPECT_FALSE(covered(next.left + 28, next.top));
  EXPECT_FALSE(covered(next.right - 43, next.bottom - 25));
  EXPECT_TRUE(covered(next.left + 27, next.top));
  EXPECT_TRUE(covered(next.right - 42, next.top));
  EXPECT_TRUE(covered(next.left + 28, next.bottom - 24));
  g_frmmenubar.BeginFrame();
}
