#include "screens/uugauge.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/unit/uiimage_fixture.h"

namespace {

using uiimagetest::Runs;

class GaugeTest : public uiimagetest::WidgetTest {};

}  // namespace

// Width 180, maximum 500, the base picture at (0, 0) and the bar at (83, 1) inside it: a bar
// column x lands at target column 83 + x. Each step starts from an untouched target, so a run
// shows exactly what that draw painted.
TEST_F(GaugeTest, DrawsOnlyWhatChanged) {
  const int32_t U = kUntouched, E = kEmpty, F = kBar, M = kMarker;
  struct Step {
    int32_t value;
    Runs row;
  };
  const std::vector<Step> steps = {
      // From the start (previous 1): the bar to 90, the marker, the empty rest.
      {250, {{U, 83}, {F, 90}, {M, 6}, {E, 84}, {U, 137}}},
      {250, {{U, 400}}},
      {300, {{U, 83 + 90}, {F, 18}, {M, 6}, {E, 66}, {U, 137}}},
      // Falling: the empty picture from 36 on, the marker at 36, no bar.
      {100, {{U, 83 + 36}, {M, 6}, {E, 138}, {U, 137}}},
      // Rising again: the bar from 36 to 108.
      {300, {{U, 83 + 36}, {F, 72}, {M, 6}, {E, 66}, {U, 137}}},
      // Near the end the marker is cut to what is left of the bar.
      {495, {{U, 83 + 108}, {F, 70}, {M, 2}, {U, 137}}},
      // Above the maximum: the whole bar, no marker, nothing restored.
      {600, {{U, 83 + 178}, {F, 2}, {U, 137}}},
  };
  uugauge g;
  EXPECT_EQ((std::vector<int32_t>{g.value, g.maximum, g.previous}),
            (std::vector<int32_t>{0, 500, 1}));
  for (const Step& s : steps) {
    target_.Fill(kUntouched);
    g.value = s.value;
    g.Draw180(&target_, uupoint{83, 1}, uupoint{0, 0});
    EXPECT_EQ(RowRuns(10), s.row) << s.value;
    EXPECT_EQ(g.previous, s.value);
  }
  EXPECT_EQ(RowRuns(0), (Runs{{kUntouched, 400}})) << "row 0 of the base is not the bar's";
}

// Each width with its own pictures (the 118 base is the black blank), placed by both origins; a
// maximum of 0 draws nothing.
TEST_F(GaugeTest, TheThreeWidthsAndTheirBases) {
  const int32_t U = kUntouched, E = kEmpty, F = kBar, M = kMarker;
  struct Case {
    void (uugauge::*draw)(uusprite*, const uupoint&, const uupoint&);
    int32_t value;
    Runs row;
  };
  const std::vector<Case> cases = {
      {&uugauge::Draw180, 250, {{U, 12}, {F, 90}, {M, 6}, {E, 84}, {U, 208}}},
      // The bar starts 2 into the base, so the restore stops 2 short at the base's edge.
      {&uugauge::Draw120, 250, {{U, 12}, {F, 60}, {M, 4}, {E, 54}, {U, 270}}},
      {&uugauge::Draw118, 250, {{U, 12}, {F, 59}, {M, 4}, {0, 53}, {U, 272}}},
  };
  for (const Case& c : cases) {
    target_.Fill(kUntouched);
    uugauge g;
    g.value = c.value;
    (g.*c.draw)(&target_, uupoint{2, 1}, uupoint{10, 4});
    EXPECT_EQ(RowRuns(5), c.row) << c.value;
  }

  // The 118 base is black; the 120 one is the picture.
  target_.Fill(kUntouched);
  uugauge::DrawBase120(&target_, uupoint{5, 2});
  uugauge::DrawBase118(&target_, uupoint{200, 2});
  EXPECT_EQ(RowRuns(3), (Runs{{U, 5}, {E, 120}, {U, 75}, {0, 118}, {U, 82}}));
  EXPECT_EQ(g_frmuiimage.btgauge1.GetDrawPoint(), (uupoint{0, 0}));

  target_.Fill(kUntouched);
  uugauge g;
  g.maximum = 0;
  g.value = 50;
  g.Draw180(&target_, uupoint{0, 0}, uupoint{0, 0});
  EXPECT_EQ(RowRuns(5), (Runs{{U, 400}}));
}
