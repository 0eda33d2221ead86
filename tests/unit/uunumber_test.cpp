#include "screens/uunumber.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/uudigit3.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

class NumberTest : public uiimagetest::WidgetTest {
 protected:
  // The columns that a cell of width w at x showing digit d of a strip of w-wide cells gives,
  // from source column first (columns left of the strip stay untouched).
  static void Cell(std::vector<int32_t>& row, int32_t x, int32_t w, int32_t first) {
    for (int32_t k = 0; k < w; ++k) {
      row[x + k] = first + k < 0 ? kShowsUntouched : first + k;
    }
  }
};

}  // namespace

// Places at 10 (hundreds), 22 and 34 (ones); only the places whose digit changed are drawn,
// each 13 columns from 13 d - 1, so a 0 starts one column left of the strip and shows 12.
TEST_F(NumberTest, Digit3RedrawsOnlyChangedPlaces) {
  constexpr int32_t kNone = -1;
  struct Step {
    int32_t value;
    int32_t hundreds, tens, ones;  // the digit drawn at each place, or kNone
  };
  auto run = [this](const std::vector<Step>& steps) {
    uudigit3 digits;
    for (const Step& s : steps) {
      target_.Fill(kUntouched);
      digits.value = s.value;
      digits.Draw(&target_, uupoint{10, 2});
      std::vector<int32_t> want(50, kShowsUntouched);
      const int32_t drawn[3] = {s.hundreds, s.tens, s.ones};
      // Places are 12 apart and 13 wide: the ones are drawn first, and the tens over their first
      // column.
      for (int32_t i = 2; i >= 0; --i) {
        if (drawn[i] != kNone) Cell(want, 10 + 12 * i, 13, 13 * drawn[i] - 1);
      }
      EXPECT_EQ(Sources(2 + 5, 0, 50), want) << s.value;
    }
  };
  run({{15, 0, 1, 5},
       {5, kNone, 0, kNone},
       {7, kNone, kNone, 7},
       // Negative values show 000 rather than digits left of the strip.
       {-3, kNone, kNone, 0},
       {1234, 2, 3, 4}});
  run({{-7, 0, 0, 0}});
}

// A 100 x 14 strip: cells 10 wide. Leading zeros are black cells; centred, only the value's own
// digits are drawn, shifted by half the places left out.
TEST_F(NumberTest, NumberBlanksAndCentring) {
  constexpr int32_t kBlack = -2;
  struct Cellx {
    int32_t x, digit;  // digit kBlack: a blank cell
  };
  struct Case {
    int32_t value, spacing, center;
    std::vector<Cellx> cells;
  };
  const std::vector<Case> cases = {
      {7, 0, 0, {{20, kBlack}, {30, kBlack}, {40, 7}}},
      {7, 0, 1, {{30, 7}}},
      {0, 0, 0, {{20, kBlack}, {30, kBlack}, {40, kBlack}}},
      {0, 0, 1, {{30, kBlack}}},
      {45, 0, 1, {{25, 4}, {35, 5}}},
      {1234, 0, 1, {{20, 2}, {30, 3}, {40, 4}}},
      {305, 12, 0, {{20, 3}, {32, 0}, {44, 5}}},
      {-5, 0, 0, {{20, kBlack}, {30, kBlack}, {40, kBlack}}},
      {-5, 0, 1, {{30, kBlack}}},
  };
  uusprite strip;
  ASSERT_EQ(strip.AddFrame(Picture("strip", 100, 14, uiimagetest::Where).c_str()), 0);
  for (const Case& c : cases) {
    target_.Fill(kUntouched);
    uunumber n;
    ASSERT_EQ(n.Set(&strip, 3, c.spacing), 0);
    EXPECT_EQ((std::vector<int32_t>{n.cell_w, n.cell_h, n.spacing}),
              (std::vector<int32_t>{10, 14, c.spacing ? c.spacing : 10}));
    n.value = c.value;
    n.center = c.center;
    n.Draw(&target_, uupoint{20, 3});
    std::vector<int32_t> want(80, kShowsUntouched);
    for (const Cellx& cell : c.cells) {
      if (cell.digit == kBlack) {
        for (int32_t k = 0; k < 10; ++k) want[cell.x + k] = kShowsBlack;
      } else {
        Cell(want, cell.x, 10, 10 * cell.digit);
      }
    }
    EXPECT_EQ(Sources(3 + 13, 0, 80), want) << c.value << " centre " << c.center;
  }

  target_.Fill(kUntouched);
  uunumber none;
  none.value = 5;
  none.Draw(&target_, uupoint{20, 3});
  EXPECT_EQ(Sources(3 + 5, 0, 80), std::vector<int32_t>(80, kShowsUntouched)) << "no strip";
}
