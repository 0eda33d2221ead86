#include "game/frmcalendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/myparameter.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

using uiimagetest::Where;

constexpr uint32_t kCard = 0x204060, kScreen = 0x777777;
constexpr int32_t kHeight = 200;
constexpr int32_t kNotDrawn = -9999;

// The shared pictures with digit strips and weekday cells that tell where each pixel came from,
// the calendar's own picture, the built-in variables and an 800 x 600 target.
class CalendarTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    std::map<std::string, std::function<void()>> own;
    own["clnd1sj1"] = [this] { Write("clnd1sj1", 280, 44, Where); };
    own["clnd1sj2"] = [this] { Write("clnd1sj2", 200, 30, Where); };
    own["clnd1wek"] = [this] { Write("clnd1wek", 217, 37, Where); };
    WriteSet({}, own);
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    Write("clnd01", 140, kHeight, [](int32_t, int32_t) { return kCard; });
    Write("clnd01m", 140, kHeight,
          [](int32_t x, int32_t y) { return x + y == 0 ? 0xFFFFFFu : 0u; });
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Fill(kScreen);
  }
  void TearDown() override {
    g_myparameter.LoadBuiltins();
    UiImageTest::TearDown();
  }

  static void SetDate(int32_t month, int32_t day, int32_t week) {
    WriteDateVariables(month, day, week);
  }
  static std::vector<int32_t> Variables() {
    int32_t m = 0, d = 0, w = 0;
    ReadDateVariables(m, d, w);
    return {m, d, w};
  }
  // One frame; the top of the drawn weekday cell's picture, kNotDrawn when nothing was drawn.
  int32_t Frame(frmcalendar& cal) {
    uusprite& week = g_frmuiimage.clnd1wek.sprite;
    week.SetOffset(0, kNotDrawn + 145);
    cal.Update(&target_);
    return week.GetDrawPoint().y - 145;
  }
  uint32_t At(int32_t x, int32_t y) { return spritetest::Pixel(target_.CurrentFrame(), x, y); }

  uusprite target_;
};

}  // namespace

TEST_F(CalendarTest, LoadNeedsThePictureAndItsMask) {
  const std::filesystem::path imgfrm = folder_.root() / "imgfrm";
  for (const char* missing : {"clnd01", "clnd01m"}) {
    const std::filesystem::path file = imgfrm / (std::string(missing) + ".bmp");
    const std::filesystem::path aside = imgfrm / "aside";
    std::filesystem::rename(file, aside);
    frmcalendar cal;
    testing::internal::CaptureStderr();
    EXPECT_EQ(cal.Load(), 2) << missing;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(missing), std::string::npos);
    cal.Release();
    std::filesystem::rename(aside, file);
  }
  frmcalendar cal;
  EXPECT_EQ(cal.Load(), 0);
  EXPECT_EQ(cal.GetState(), frmcalendar::kHidden);
  EXPECT_EQ(cal.IsOpen(), 0);
}

// Opening slides in from above to rest; closing slides away, then three frames undrawn and
// hidden on the fourth.
TEST_F(CalendarTest, OpensAndClosesBySliding) {
  frmcalendar cal;
  ASSERT_EQ(cal.Load(), 0);
  EXPECT_EQ(Frame(cal), kNotDrawn);
  cal.Open();
  EXPECT_EQ(cal.GetState(), frmcalendar::kOpening);
  EXPECT_EQ(cal.IsOpen() + cal.IsVisible() + cal.IsShownOrOpening(), 3);
  std::vector<int32_t> ys;
  while (cal.GetState() == frmcalendar::kOpening && ys.size() < 40) ys.push_back(Frame(cal));
  ASSERT_GE(ys.size(), 16u);
  EXPECT_EQ(ys.front(), -kHeight);
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i], ys[i - 1]);
  EXPECT_EQ(ys.back(), 0);
  target_.Fill(kScreen);
  EXPECT_EQ(Frame(cal), 0);
  EXPECT_EQ(cal.GetState(), frmcalendar::kShown);
  EXPECT_EQ(At(70, 100), kCard);
  EXPECT_EQ(At(0, 0), kScreen);  // outside the mask

  cal.Close();
  EXPECT_EQ(cal.GetState(), frmcalendar::kClosing);
  EXPECT_EQ(cal.IsOpen(), 1);
  EXPECT_EQ(cal.IsVisible() + cal.IsShownOrOpening(), 0);
  ys.clear();
  int32_t y = 0;
  while ((y = Frame(cal)) != kNotDrawn && ys.size() < 40) ys.push_back(y);
  ASSERT_GE(ys.size(), 15u);
  EXPECT_EQ(ys.front(), 0);
  EXPECT_EQ(ys.back(), -(kHeight + 10));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cal.GetState(), frmcalendar::kClosing);
    EXPECT_EQ(Frame(cal), kNotDrawn);
  }
  EXPECT_EQ(cal.GetState(), frmcalendar::kClosing);
  EXPECT_EQ(Frame(cal), kNotDrawn);
  EXPECT_EQ(cal.GetState(), frmcalendar::kHidden);
  EXPECT_EQ(Frame(cal), kNotDrawn);
}

// A close while hidden shows the picture at rest and slides it away; an open while closing
// starts again from above.
TEST_F(CalendarTest, CloseWhileHiddenAndOpenWhileClosing) {
  frmcalendar cal;
  ASSERT_EQ(cal.Load(), 0);
  cal.Close();
  EXPECT_EQ(Frame(cal), 0);
  EXPECT_LT(Frame(cal), 0);
  EXPECT_LT(Frame(cal), 0);
  cal.Open();
  EXPECT_EQ(cal.GetState(), frmcalendar::kOpening);
  EXPECT_EQ(Frame(cal), -kHeight);
}

// The numbers at (24, 32) and (71, 82) and the weekday cell at (26, 145), all moving with the
// picture; the date read from "month" and "day", normalised, and never from "week".
TEST_F(CalendarTest, ShowsTheVariablesDate) {
  frmcalendar cal;
  ASSERT_EQ(cal.Load(), 0);
  SetDate(4, 31, 3);
  cal.Open();
  EXPECT_EQ(Frame(cal), -kHeight);
  while (cal.GetState() != frmcalendar::kShown) Frame(cal);
  EXPECT_EQ(std::vector<int32_t>({cal.GetMonth(), cal.GetDay(), cal.GetWeekday()}),
            std::vector<int32_t>({5, 1, 1}));
  EXPECT_EQ(Variables(), std::vector<int32_t>({4, 31, 3}));
  target_.Fill(kScreen);
  Frame(cal);
  // Month 5 centred in two cells of 20: one digit at 34. Day 1 likewise at 71 + 14.
  EXPECT_EQ(At(33, 32), kCard);
  EXPECT_EQ(At(34, 32), Where(100, 0));
  EXPECT_EQ(At(53, 61), Where(119, 29));
  EXPECT_EQ(At(85, 82), Where(28, 0));
  EXPECT_EQ(At(112, 125), Where(55, 43));
  EXPECT_EQ(At(26, 145), Where(31, 0));
  EXPECT_EQ(At(56, 181), Where(61, 36));
  EXPECT_EQ(At(57, 181), kCard);

  struct Case {
    int32_t month, day, week;
    int32_t shown_month, shown_day, shown_weekday;
  } cases[] = {
      {12, 24, 5, 12, 24, 0}, {3, 32, 0, 4, 1, 6},
      {2, 30, 2, 3, 1, 5},    {13, 5, 2, 13, 5, 5},  // no weekday of its own: the last one stays
      {0, 0, 0, 0, 0, 5},
  };
  for (const Case& c : cases) {
    SetDate(c.month, c.day, c.week);
    cal.Refresh();
    EXPECT_EQ(std::vector<int32_t>({cal.GetMonth(), cal.GetDay(), cal.GetWeekday()}),
              std::vector<int32_t>({c.shown_month, c.shown_day, c.shown_weekday}))
        << c.month << "/" << c.day;
    EXPECT_EQ(Variables(), std::vector<int32_t>({c.month, c.day, c.week}));
  }
}

TEST_F(CalendarTest, IncrementWritesTheNextDayBack) {
  struct Case {
    int32_t month, day, week;
    int32_t month2, day2, week2;
  } cases[] = {
      {12, 31, 3, 1, 1, 1}, {3, 31, 0, 4, 1, 6}, {2, 29, 0, 3, 1, 5},
      {4, 30, 6, 5, 1, 1},  {1, 8, 4, 1, 9, 2},  {13, 31, 2, 1, 1, 1},
  };
  for (const Case& c : cases) {
    frmcalendar cal;
    ASSERT_EQ(cal.Load(), 0);
    SetDate(c.month, c.day, c.week);
    cal.Increment();
    const std::vector<int32_t> want = {c.month2, c.day2, c.week2};
    EXPECT_EQ(Variables(), want) << c.month << "/" << c.day;
    EXPECT_EQ(std::vector<int32_t>({cal.GetMonth(), cal.GetDay(), cal.GetWeekday()}), want);
  }
}

// Variables that do not exist read as 0 and are not written.
TEST_F(CalendarTest, MissingVariablesReadAsZero) {
  auto store = std::make_unique<myparameter>();
  myparametervars vars(*store);
  int32_t m = 7, d = 7, w = 7;
  ReadDateVariables(m, d, w, vars);
  EXPECT_EQ(std::vector<int32_t>({m, d, w}), std::vector<int32_t>({0, 0, 0}));
  WriteDateVariables(5, 6, 1, vars);
  EXPECT_EQ(store->GetVariableCount(), 0);
  ReadDateVariables(m, d, w, vars);
  EXPECT_EQ(std::vector<int32_t>({m, d, w}), std::vector<int32_t>({0, 0, 0}));
}

// The demo advances the date once every ten drawn frames; frames in which the calendar is not
// drawn do not count, and nothing resets the count.
TEST_F(CalendarTest, DemoAdvancesEveryTenthDrawnFrame) {
  frmcalendar cal;
  ASSERT_EQ(cal.Load(), 0);
  SetDate(3, 31, 0);
  cal.SetDemo(1);
  const int32_t start = frmcalendar::GetDemoCounter();
  for (int i = 0; i < 25; ++i) Frame(cal);
  EXPECT_EQ(frmcalendar::GetDemoCounter(), start);
  EXPECT_EQ(Variables(), std::vector<int32_t>({3, 31, 0}));
  cal.Open();
  const int32_t first = 10 - start;
  for (int32_t i = 1; i < first; ++i) Frame(cal);
  EXPECT_EQ(Variables(), std::vector<int32_t>({3, 31, 0}));
  Frame(cal);
  EXPECT_EQ(Variables(), std::vector<int32_t>({4, 1, 6}));
  EXPECT_EQ(cal.GetDay(), 1);
  for (int i = 0; i < 9; ++i) Frame(cal);
  EXPECT_EQ(Variables(), std::vector<int32_t>({4, 1, 6}));
  Frame(cal);
  EXPECT_EQ(Variables(), std::vector<int32_t>({4, 2, 0}));
  for (int i = 0; i < 3; ++i) Frame(cal);
  cal.SetDemo(0);
  for (int i = 0; i < 20; ++i) Frame(cal);
  EXPECT_EQ(frmcalendar::GetDemoCounter(), 3);
  EXPECT_EQ(Variables(), std::vector<int32_t>({4, 2, 0}));
}

TEST_F(CalendarTest, DrawFrameAtUsesTheSpritesFlags) {
  uusprite& cells = g_frmuiimage.clnd1wek.sprite;
  cells.MoveLinear(0, 0, 100, 100, 10);
  DrawFrameAt(&cells, 4, &target_, uupoint{300, 400});
  EXPECT_EQ(cells.IsMotionDone(), 1);
  EXPECT_EQ(At(300, 400), Where(124, 0));
  EXPECT_EQ(At(330, 436), Where(154, 36));
  EXPECT_EQ(At(331, 436), kScreen);
  DrawFrameAt(nullptr, 0, &target_, uupoint{0, 0});
}
