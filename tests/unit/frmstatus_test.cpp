// The status window: its start-up, the "status." words on its rows, frame and
// side bar, the slides (not scaled by the speed setting), the wrap past the
// screen's bottom and the drawing.
#include "game/frmstatus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/uuwaitscale.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"
#include "tests/unit/report_recorder.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

constexpr uint32_t kFrame = 0x806040, kTop = 0xC00000, kMiddle = 0x00C000, kBottom = 0x0000C0;

class StatusTest : public uiimagetest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Write("frmstats", 348, 52, [](int32_t, int32_t) { return kFrame; });
    Write("frmstatm", 348, 52, [](int32_t, int32_t) { return 0u; });
    WriteBar(44);
    Write("frmstabm", 13, 44, [](int32_t, int32_t) { return 0u; });
    ASSERT_EQ(g_mytext01.Init(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    ASSERT_EQ(g_frmstatus.Load(), 0);
    ASSERT_EQ(screen_.AddBlankFrame(800, 600), 0);
  }
  void TearDown() override {
    g_frmstatus.Release();
    g_mytext01.Release();
    g_myparameter.LoadBuiltins();
    g_uuwaitscale.SetMode(2);
    WidgetTest::TearDown();
  }
  void WriteBar(int32_t h) {
    Write("frmstabr", 13, h, [](int32_t, int32_t y) {
      return y < 8 ? kTop : y < 34 ? kMiddle : kBottom;
    });
  }
  // Runs each line as the script's current line.
  static void Run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      WriteBytes(std::filesystem::current_path() / "s.txt", line + "\r\n");
      ASSERT_EQ(g_mytext01.Load("s.txt"), 0);
      EXPECT_EQ(g_myscript.ExecLine(), 0) << line;
    }
  }
  static std::vector<int32_t> Parameters(int32_t n) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < n; ++i) out.push_back(g_frmstatus.Row(i)->parameter);
    return out;
  }
  // Updates until the window is hidden; how many frames that took (at most
  // 100).
  int32_t FramesUntilHidden() {
    int32_t n = 0;
    while (g_frmstatus.IsOpen() && n < 100) {
      g_frmstatus.Update(&screen_);
      ++n;
    }
    return n;
  }

  uusprite screen_;
};

TEST_F(StatusTest, LoadCutsTheSideBarAndShowsEveryParameter) {
  frmstatus& s = g_frmstatus;
  EXPECT_EQ(Parameters(11), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(s.GetVisibleRows(), 11);
  // Sized only by the words: one tile row and no middle strip.
  EXPECT_EQ(s.Frame().rows, 1);
  EXPECT_EQ(s.GetSideBarRepeat(), 0);
  EXPECT_EQ(s.GetTarget(), (uupoint{440, 20}));
  EXPECT_EQ(s.IsOpen(), 0);
  EXPECT_EQ(s.Frame().hide_centre, 1);
  EXPECT_EQ(s.Strip(0)->GetSize(), (uupoint{13, 8}));
  EXPECT_EQ(s.Strip(1)->GetSize(), (uupoint{13, 26}));
  EXPECT_EQ(s.Strip(2)->GetSize(), (uupoint{13, 10}));
  // A later run loads it again: nothing of the last run's words is kept.
  s.SetMax(9);
  s.Release();
  ASSERT_EQ(s.Load(), 0);
  EXPECT_EQ(s.Frame().rows, 1);
  EXPECT_EQ(s.GetSideBarRepeat(), 0);
  EXPECT_EQ(s.GetVisibleRows(), 11);
}

TEST_F(StatusTest, LoadFailsWithoutItsPictures) {
  g_frmstatus.Release();
  const auto dir = folder_.root() / "imgfrm";
  const struct {
    const char* missing;
    int code;
  } cases[] = {{"frmstats", 1}, {"frmstatm", 1}, {"frmstabr", 2}, {"frmstabm", 2}};
  for (const auto& c : cases) {
    std::filesystem::rename(dir / (std::string(c.missing) + ".bmp"), dir / "aside");
    frmstatus s;
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Load(), c.code) << c.missing;
    testing::internal::GetCapturedStderr();
    s.Release();
    std::filesystem::rename(dir / "aside", dir / (std::string(c.missing) + ".bmp"));
  }
  // A side bar too short for its bottom strip.
  WriteBar(34);
  Write("frmstabm", 13, 34, [](int32_t, int32_t) { return 0u; });
  frmstatus s;
  EXPECT_EQ(s.Load(), 2);
  s.Release();
}

TEST_F(StatusTest, WordsSetRowsFrameAndSideBar) {
  frmstatus& s = g_frmstatus;
  const struct {
    std::vector<std::string> lines;
    std::vector<int32_t> parameters;
    int32_t visible, frame_rows, repeat;
  } cases[] = {
      {{"status.set 3 1 11"}, {2, 0, 10}, 3, 3, 2},
      {{"status.set 0 12"}, {0, 0}, 2, 2, 1},
      {{"status.set"}, {}, 0, 0, 0},
      {{"status.default", "status.max 13"}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 13, 13, 8},
      // Sized as asked past the screen's bottom; only a runaway count is held.
      {{"status.max -1"}, {}, 0, 0, 0},
      {{"status.locate 100 10", "status.max 20"}, {}, 20, 20, 13},
      {{"status.max 100000"}, {}, 600, 600, 400},
      {{"status.set 2", "status.default"}, {0, 1, 2}, 11, 11, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    s.ResetLineParameters();
    Run(c.lines);
    EXPECT_EQ(Parameters(static_cast<int32_t>(c.parameters.size())), c.parameters);
    EXPECT_EQ(s.GetVisibleRows(), c.visible);
    EXPECT_EQ(s.Frame().rows, c.frame_rows);
    EXPECT_EQ(s.Frame().cols, 1);
    EXPECT_EQ(s.GetSideBarRepeat(), c.repeat);
  }
}

TEST_F(StatusTest, ValuesAreClampedAndRowsCountFromOne) {
  frmstatus& s = g_frmstatus;
  Run({"status.default", "status.sval 1 1200", "status.sval 2 -3", "status.sval 11 77",
       "status.sval 12 5", "status.sval 0 5", "status.sval -2147483648 5"});
  EXPECT_EQ(s.Row(0)->digits.value, 999);
  EXPECT_EQ(s.Row(1)->digits.value, 0);
  EXPECT_EQ(s.Row(10)->digits.value, 77);
  for (int32_t i = 2; i < 10; ++i) EXPECT_EQ(s.Row(i)->digits.value, 0) << i;
  // Sizing again clears every value.
  Run({"status.max 11"});
  EXPECT_EQ(s.Row(0)->digits.value, 0);
}

TEST_F(StatusTest, LocateUnderUsesTheOuterHeight) {
  Run({"status.max 4", "status.locate.under 440 400"});
  // 10 + 3 x 32 + 10: one centre row less than the frame draws.
  EXPECT_EQ(g_frmstatus.GetTarget(), (uupoint{440, 400 - 116}));
  Run({"status.locate 12 34"});
  EXPECT_EQ(g_frmstatus.GetTarget(), (uupoint{12, 34}));
  Run({"status.default"});
  EXPECT_EQ(g_frmstatus.GetTarget(), (uupoint{440, 20}));
}

TEST_F(StatusTest, SlidesAreNotScaledBySpeed) {
  frmstatus& s = g_frmstatus;
  g_uuwaitscale.SetMode(0);
  Run({"status.default", "status.open"});
  EXPECT_EQ(s.GetState(), frmstatus::kOpening);
  EXPECT_EQ(s.GetSlideMode(), frmstatus::kOpenSlide);
  s.Update(&screen_);
  EXPECT_EQ(s.GetCurrent(), (uupoint{808, 20}));
  s.Update(&screen_);
  EXPECT_EQ(s.GetCurrent(), (uupoint{440, 20}));
  EXPECT_EQ(s.GetState(), frmstatus::kOpening);
  s.Update(&screen_);
  EXPECT_EQ(s.GetState(), frmstatus::kShown);
  EXPECT_EQ(s.Frame().x, 432);
  EXPECT_EQ(s.Frame().y, 10);
  EXPECT_EQ(s.GetSideBarPosition(), (uupoint{767, 15}));

  // Smooth: five steps from 800 and one more frame to notice the end, at any
  // speed.
  Run({"status.open.smooth"});
  std::vector<int32_t> xs;
  while (s.GetState() == frmstatus::kOpening && xs.size() < 20) {
    s.Update(&screen_);
    xs.push_back(s.GetCurrent().x);
  }
  ASSERT_EQ(xs.size(), 7u);
  EXPECT_EQ(xs.front(), 800);
  EXPECT_EQ(xs[5], 440);
  for (size_t i = 1; i < 6; ++i) EXPECT_LT(xs[i], xs[i - 1]) << i;
}

TEST_F(StatusTest, CloseStartsWhereTheWindowIs) {
  frmstatus& s = g_frmstatus;
  Run({"status.default", "status.open.smooth"});
  s.Update(&screen_);
  s.Update(&screen_);
  const int32_t before = s.GetCurrent().x;
  ASSERT_GT(before, 440);
  ASSERT_LT(before, 800);
  // The close brings the point up to date by one more opening step, then slides
  // from there.
  Run({"status.close.smooth"});
  const int32_t from = s.GetCurrent().x;
  EXPECT_LT(from, before);
  EXPECT_GT(from, 440);
  EXPECT_EQ(s.GetState(), frmstatus::kClosing);
  s.Update(&screen_);
  EXPECT_EQ(s.GetCurrent().x, from);
  // Four more steps to 808, then the frame that finds it finished.
  EXPECT_EQ(FramesUntilHidden(), 6);
  EXPECT_EQ(s.GetCurrent().x, 808);
  // "status.close" from hidden runs a single step.
  Run({"status.close"});
  EXPECT_EQ(FramesUntilHidden(), 3);
}

TEST_F(StatusTest, RowsPastTheBottomStartASecondColumn) {
  frmstatus& s = g_frmstatus;
  Run({"status.default", "status.locate 100 400", "status.open"});
  for (int i = 0; i < 3; ++i) s.Update(&screen_);
  // Rows are 24 high here: eight fit above 600, the ninth starts again at 400,
  // one row to the right.
  for (int32_t i = 0; i < 11; ++i) {
    const int32_t column = i < 8 ? 0 : 1;
    EXPECT_EQ(s.Row(i)->x, 100 + 320 * column) << i;
    EXPECT_EQ(s.Row(i)->y, 400 + 24 * (i - 8 * column)) << i;
  }
  // The frame and the side bar stay with the first column.
  EXPECT_EQ(s.Frame().x, 92);
  EXPECT_EQ(s.GetSideBarPosition(), (uupoint{427, 395}));
  // A row ending exactly at the bottom still fits.
  Run({"status.locate 100 408", "status.open"});
  for (int i = 0; i < 3; ++i) s.Update(&screen_);
  EXPECT_EQ(s.Row(7)->x, 100);
  EXPECT_EQ(s.Row(8)->x, 420);
  EXPECT_EQ(s.Row(8)->y, 408);
  // Placed at the integers' end, every row starts a column of its own.
  Run({"status.locate 2147483647 2147483647", "status.locate.under 2147483647 -2147483647",
       "status.open"});
  for (int i = 0; i < 3; ++i) s.Update(&screen_);
  EXPECT_EQ(s.Row(1)->x, s.Row(0)->x + 320);
}

TEST_F(StatusTest, DrawsFrameRowsAndSideBar) {
  frmstatus& s = g_frmstatus;
  screen_.Fill(kUntouched);
  Run({"status.set 10 1", "status.sval 1 999", "status.open"});
  for (int i = 0; i < 3; ++i) s.Update(&screen_);
  auto at = [this](int32_t x, int32_t y) {
    return spritetest::Pixel(screen_.CurrentFrame(), x, y);
  };
  // The frame's ring around the rows, its centre left alone.
  EXPECT_EQ(at(433, 11), kFrame);
  EXPECT_EQ(at(700, 11), kFrame);
  EXPECT_EQ(at(600, 50), kEmpty) << "a row, not the frame's centre";
  // Parameter 9 (counted from 0) has a gauge of 100: 999 fills the whole bar.
  EXPECT_EQ(s.Row(0)->parameter, 9);
  for (int32_t x : {440 + 83, 440 + 83 + 90, 440 + 83 + 179}) EXPECT_EQ(at(x, 30), kBar) << x;
  // Side bar at (767, 15): top 8 rows, the middle twice (2 x 2 / 3 = 1 time),
  // the bottom.
  const struct {
    int32_t y;
    uint32_t colour;
  } side[] = {{15, kTop}, {22, kTop}, {23, kMiddle}, {48, kMiddle}, {49, kBottom}, {58, kBottom}};
  for (const auto& c : side) EXPECT_EQ(at(773, c.y), c.colour) << c.y;
}

}  // namespace
