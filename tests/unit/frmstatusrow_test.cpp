/*
 * Tests a status row and the label plate it carries, with the shared images that the fixture
 * loads. Creation is refused without those images; after that the label, the gauge and the digits
 * are followed as a parameter and a value are set. Results are read as pixels, from the row's own
 * sprite or from target_ after a draw, so they rest on the colours of the fixture's pictures.
 */
#include "screens/frmstatusrow.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/frmparamlabel.h"
#include "screens/frmuiimage.h"
#include "tests/unit/report_recorder.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

class StatusRowTest : public uiimagetest::WidgetTest {
 protected:
  uint32_t RowPixel(frmstatusrow& row, int32_t x, int32_t y) {
    return spritetest::Pixel(row.sprite.CurrentFrame(), x, y);
  }
};

}  // namespace

TEST_F(StatusRowTest, NothingIsMadeBeforeTheImagesLoad) {
  ReportRecorder reports;
  g_frmuiimage.Release();
  frmstatusrow row;
  EXPECT_EQ(row.Create(), 1);
  frmparamlabel plate;
  EXPECT_EQ(plate.Create(0), 1);
  EXPECT_EQ(row.sprite.frames.Count(), 0);
}

TEST_F(StatusRowTest, PlatesShowTheirLabel) {
  frmparamlabel plate;
  EXPECT_EQ((std::vector<int32_t>{plate.x, plate.y, plate.index}), (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(plate.Create(11), 2);
  EXPECT_EQ(plate.Create(-1), 2);
  ASSERT_EQ(plate.Create(4), 0);
  EXPECT_EQ(plate.sprite.GetSize(), (uupoint{80, 22}));
  // The 4 given to Create passes the range check but does not choose the label: the plate shows
  // label 0 until Select changes it.
  EXPECT_EQ(spritetest::Pixel(plate.sprite.CurrentFrame(), 40, 10), LabelColour(0));
  EXPECT_EQ(plate.Select(10), 0);
  EXPECT_EQ(spritetest::Pixel(plate.sprite.CurrentFrame(), 40, 10), LabelColour(10));
  EXPECT_EQ(plate.Select(11), 2);
  EXPECT_EQ(plate.index, 11) << "kept also when failing";
  plate.x = 30;
  plate.y = 5;
  plate.Draw(&target_);
  EXPECT_EQ(spritetest::Pixel(target_.CurrentFrame(), 30, 5), LabelColour(10));
  EXPECT_EQ(spritetest::Pixel(target_.CurrentFrame(), 29, 5), kUntouched);
}

TEST_F(StatusRowTest, ParametersValuesAndTheRowDraw) {
  frmstatusrow row;
  ASSERT_EQ(row.Create(), 0);
  EXPECT_EQ(row.GetSize(), (uupoint{320, 24}));
  EXPECT_EQ(row.sprite.GetMotionRect(), (uurect{100, 100, 420, 124}));

  struct Case {
    int32_t n, result, maximum;
  };
  // Order matters here: the refused 11 follows 3, so the maximum of 500 and parameter 3 must
  // survive the failure.
  for (const Case& c : std::vector<Case>{{9, 0, 100}, {10, 0, 100}, {3, 0, 500}, {11, 2, 500}}) {
    EXPECT_EQ(row.SetParameter(c.n), c.result) << c.n;
    EXPECT_EQ(row.gauge.maximum, c.maximum) << c.n;
  }
  EXPECT_EQ(row.parameter, 3);
  EXPECT_EQ(RowPixel(row, 40, 12), LabelColour(3)) << "the plate at (0, 1)";
  EXPECT_EQ(RowPixel(row, 83 + 3, 10), kMarker) << "an empty gauge with its marker at 0";
  EXPECT_EQ(RowPixel(row, 83 + 100, 10), kEmpty);

  // The row at (0, 10) of the target; digits at (278, 6) in the row, the ones at 302.
  row.SetPosition(0, 10);
  struct Value {
    int32_t set, shown;
    uint32_t bar_at_50;
  };
  // Values are held to 0 to 999, not to the gauge's maximum, which is 500 here: 1500 is kept as
  // 999, and 250 of 500 still reaches past x 50.
  for (const Value& v : std::vector<Value>{{1500, 999, kBar}, {-3, 0, kEmpty}, {250, 250, kBar}}) {
    row.SetValue(v.set);
    EXPECT_EQ(row.gauge.value, v.shown);
    EXPECT_EQ(row.digits.value, v.shown);
    target_.Fill(kUntouched);
    row.Draw(&target_);
    const int32_t ones = v.shown % 10;
    // Digit d is expected 13 x d pixels into its sheet: 250 gives 0 for the ones and 26 for the
    // hundreds.
    EXPECT_EQ(Sources(10 + 6 + 5, 302 + 1, 302 + 2), std::vector<int32_t>{13 * ones}) << v.set;
    EXPECT_EQ(Sources(10 + 6 + 5, 278 + 1, 278 + 2), std::vector<int32_t>{13 * (v.shown / 100)})
        << v.set;
    EXPECT_EQ(spritetest::Pixel(target_.CurrentFrame(), 83 + 50, 10 + 10), v.bar_at_50) << v.set;
  }
}
