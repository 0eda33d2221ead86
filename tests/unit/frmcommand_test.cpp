#include "game/frmcommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mypath.h"
#include "engine/uuwaitscale.h"
#include "script/myparameter.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

constexpr uint32_t kPanel = 0x304858, kScreen = 0x777777;
const char* const kTags[frmcommand::kButtons] = {"st", "ta", "sy", "to", "go", "dr", "sc"};
const uupoint kPlaces[frmcommand::kButtons] = {{653, 43},  {718, 108}, {653, 173}, {718, 252},
                                               {653, 317}, {718, 396}, {639, 472}};

std::string ButtonName(int32_t k, int frame) {
  return std::string("cmd1") + kTags[k] + std::to_string(frame);
}
// Button k's frame f (1 to 3) tells both.
uint32_t ButtonColour(int32_t k, int frame) {
  return 0x200000u * static_cast<uint32_t>(k + 1) + 0x40u * static_cast<uint32_t>(frame);
}

class CommandTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    Write("cmd01", 170, 540, [](int32_t, int32_t) { return kPanel; });
    Write("cmd01m", 170, 540, [](int32_t, int32_t) { return 0u; });
    for (int32_t k = 0; k < frmcommand::kButtons; ++k) {
      for (int f = 1; f <= 3; ++f) {
        const uint32_t c = ButtonColour(k, f);
        // The first column is the key.
        Write(ButtonName(k, f), k == 6 ? 150 : 80, 60,
              [c](int32_t x, int32_t) { return x == 0 ? 0x00FF00u : c; });
      }
    }
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Fill(kScreen);
  }
  void TearDown() override {
    g_uuwaitscale.SetMode(2);
    g_myparameter.LoadBuiltins();
    UiImageTest::TearDown();
  }

  void Frame(frmcommand& menu) { menu.Update(&target_); }
  // Opened and slid to rest.
  void OpenAtRest(frmcommand& menu) {
    menu.Open();
    for (int i = 0; i < 20 && menu.GetState() != frmcommand::kShown; ++i) Frame(menu);
    ASSERT_EQ(menu.GetState(), frmcommand::kShown);
  }
  static std::vector<int32_t> States(frmcommand& menu) {
    std::vector<int32_t> s;
    for (int32_t k = 0; k < frmcommand::kButtons; ++k) s.push_back(menu.Button(k)->state);
    return s;
  }
  static uupoint Inside(int32_t k) { return {kPlaces[k].x + 10, kPlaces[k].y + 10}; }
  uint32_t At(const uupoint& p) { return spritetest::Pixel(target_.CurrentFrame(), p.x, p.y); }

  uusprite target_;
};

}  // namespace

TEST_F(CommandTest, LoadNamesTheMissingPicture) {
  struct Case {
    std::string missing;
    int result;
  };
  const std::vector<Case> cases = {
      {"cmd01", 1},   {"cmd01m", 1},  {"cmd1st1", 3}, {"cmd1ta2", 4}, {"cmd1sy3", 5},
      {"cmd1to1", 6}, {"cmd1go2", 7}, {"cmd1dr3", 8}, {"cmd1sc1", 9}, {"cmd1sc3", 9},
  };
  const std::filesystem::path imgfrm = folder_.root() / "imgfrm";
  for (const Case& c : cases) {
    const std::filesystem::path file = imgfrm / (c.missing + ".bmp");
    std::filesystem::rename(file, imgfrm / "aside");
    frmcommand menu;
    testing::internal::CaptureStderr();
    EXPECT_EQ(menu.Load(), c.result) << c.missing;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.missing), std::string::npos);
    menu.Release();
    std::filesystem::rename(imgfrm / "aside", file);
  }
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  EXPECT_EQ(menu.IsOpen() + menu.IsVisible() + menu.IsSelecting(), 0);
  for (int32_t k = 0; k < frmcommand::kButtons; ++k) {
    uusprite& s = menu.Button(k)->sprite;
    EXPECT_EQ(s.frames.Count(), 3) << k;
    EXPECT_EQ(s.GetDrawPoint(), kPlaces[k]) << k;
  }
  EXPECT_EQ(menu.Button(7), nullptr);
}

TEST_F(CommandTest, LoadButtonFramesGivesTheFirstThatFails) {
  for (int missing = 0; missing <= 3; ++missing) {
    std::vector<std::string> files;
    for (int f = 1; f <= 3; ++f) {
      files.push_back(f == missing
                          ? "nothing"
                          : (folder_.root() / "imgfrm" / (ButtonName(0, f) + ".bmp")).string());
    }
    uusprite s;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadButtonFrames(&s, files[0].c_str(), files[1].c_str(), files[2].c_str()), missing);
    testing::internal::GetCapturedStderr();
  }
}

// The panel slides down from above with the buttons on it, rests, and slides up again; two
// undrawn frames after the slide it is hidden.
TEST_F(CommandTest, SlidesInAndOutWithItsButtons) {
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  menu.Open();
  EXPECT_EQ(menu.GetState(), frmcommand::kOpening);
  EXPECT_EQ(menu.IsOpen() + menu.IsVisible(), 2);
  std::vector<int32_t> ys;
  while (menu.GetState() == frmcommand::kOpening && ys.size() < 20) {
    Frame(menu);
    ys.push_back(menu.Panel()->GetDrawPoint().y);
    for (int32_t k = 0; k < frmcommand::kButtons; ++k) {
      EXPECT_EQ(menu.Button(k)->sprite.GetDrawPoint().y, kPlaces[k].y + ys.back()) << k;
    }
  }
  // From above the screen in eight steps, then the frame that finds the slide finished.
  ASSERT_EQ(ys.size(), 10u);
  EXPECT_EQ(ys.front(), -600);
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i], ys[i - 1]);
  EXPECT_EQ(ys.back(), 0);
  EXPECT_EQ(menu.Panel()->GetDrawPoint().x, 630);
  EXPECT_EQ(At({640, 300}), kPanel);
  EXPECT_EQ(At(Inside(3)), ButtonColour(3, 1));

  menu.Close();
  EXPECT_EQ(menu.IsOpen(), 1);
  EXPECT_EQ(menu.IsVisible(), 0);
  ys.clear();
  for (int i = 0; i < 9; ++i) {
    Frame(menu);
    ys.push_back(menu.Panel()->GetDrawPoint().y);
  }
  EXPECT_EQ(ys.front(), 0);
  EXPECT_EQ(ys.back(), -600);
  const uurect last = menu.Panel()->drawn;
  Frame(menu);
  EXPECT_EQ(menu.GetState(), frmcommand::kClosing);
  Frame(menu);
  EXPECT_EQ(menu.GetState(), frmcommand::kHidden);
  EXPECT_EQ(menu.Panel()->drawn, last);  // nothing drawn after the slide
}

TEST_F(CommandTest, SpeedZeroDrawsInPlaceAtOnce) {
  g_uuwaitscale.SetMode(0);
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  menu.Open();
  Frame(menu);
  EXPECT_EQ(menu.Panel()->GetDrawPoint().y, 0);
  EXPECT_EQ(menu.GetState(), frmcommand::kOpening);
  Frame(menu);
  EXPECT_EQ(menu.GetState(), frmcommand::kShown);
}

// Closing a hidden menu shows it at rest and slides it away.
TEST_F(CommandTest, CloseWhileHiddenPlaysTheSlide) {
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  menu.Close();
  EXPECT_EQ(menu.GetState(), frmcommand::kClosing);
  Frame(menu);
  EXPECT_EQ(menu.Panel()->GetDrawPoint().y, 0);
  int frames = 1;
  while (menu.GetState() != frmcommand::kHidden && frames < 20) {
    Frame(menu);
    ++frames;
  }
  EXPECT_EQ(frames, 11);  // the rest, eight steps and two undrawn frames
  EXPECT_EQ(menu.Panel()->GetDrawPoint().y, -600);
}

TEST_F(CommandTest, CursorByKeysAndHover) {
  struct Step {
    uupoint mouse;
    uulogicalkey key;
    int32_t cursor;
    int key_mode;
  };
  const uupoint nowhere{10, 10};
  // Down seven times from none stops at the seventh; up stops at the first; the hover in key
  // mode counts only on a button; out of it, leaving the buttons clears the cursor.
  const std::vector<Step> steps = {
      {nowhere, kKeyDown, 0, 1},   {nowhere, kKeyDown, 1, 1},   {nowhere, kKeyDown, 2, 1},
      {nowhere, kKeyDown, 3, 1},   {nowhere, kKeyDown, 4, 1},   {nowhere, kKeyDown, 5, 1},
      {nowhere, kKeyDown, 6, 1},   {nowhere, kKeyDown, 6, 1},   {nowhere, kKeyNone, 6, 1},
      {Inside(2), kKeyNone, 2, 0}, {nowhere, kKeyNone, -1, 0},  {nowhere, kKeyUp, 0, 1},
      {nowhere, kKeyUp, 0, 1},     {Inside(5), kKeyNone, 5, 0}, {Inside(4), kKeyNone, 4, 0},
      {nowhere, kKeyLeft, 4, 1},
  };
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  OpenAtRest(menu);
  menu.MoveCursor(Inside(1), kKeyDown);
  EXPECT_EQ(menu.GetCursor(), -1);  // not selecting: no input
  menu.Select();
  for (size_t i = 0; i < steps.size(); ++i) {
    menu.MoveCursor(steps[i].mouse, steps[i].key);
    EXPECT_EQ(menu.GetCursor(), steps[i].cursor) << i;
    EXPECT_EQ(menu.GetKeyMode(), steps[i].key_mode) << i;
  }
  Frame(menu);
  EXPECT_EQ(States(menu), (std::vector<int32_t>{0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(At(Inside(4)), ButtonColour(4, 2));
}

// A click in key mode with no cursor: the hover of the frame takes the button and the same
// frame's confirm chooses it; the blink runs 2, 2, 0, 2, 2, 0, 2 and the seventh frame's
// confirm ends the wait.
TEST_F(CommandTest, ClickChoosesAndBlinks) {
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  OpenAtRest(menu);
  menu.Select();
  menu.MoveCursor({10, 10}, kKeyDown);
  menu.MoveCursor({10, 10}, kKeyUp);
  menu.MoveCursor({10, 10}, kKeyUp);
  ASSERT_EQ(menu.GetCursor(), 0);
  EXPECT_EQ(menu.Confirm(0), 0);
  EXPECT_EQ(menu.IsConfirming(), 0);

  frmcommand fresh;
  ASSERT_EQ(fresh.Load(), 0);
  OpenAtRest(fresh);
  fresh.Select();
  fresh.MoveCursor({10, 10}, kKeyNone);
  fresh.MoveCursor({10, 10}, kKeyDown);
  fresh.MoveCursor({10, 10}, kKeyUp);
  fresh.MoveCursor({10, 10}, kKeyNone);
  ASSERT_EQ(fresh.GetKeyMode(), 1);
  fresh.MoveCursor(Inside(3), kKeyNone);
  EXPECT_EQ(fresh.Confirm(1), 0);
  EXPECT_EQ(g_myparameter.GetIntIfExists("command.number", 0), 4);
  EXPECT_EQ(fresh.IsSelecting(), 1);
  std::vector<int32_t> blink;
  std::vector<int> done;
  for (int i = 0; i < 7; ++i) {
    Frame(fresh);
    blink.push_back(fresh.Button(3)->state);
    done.push_back(fresh.Confirm(0));
  }
  EXPECT_EQ(blink, (std::vector<int32_t>{2, 2, 0, 2, 2, 0, 2}));
  EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(fresh.IsSelecting(), 0);
  EXPECT_EQ(At(Inside(3)), ButtonColour(3, 3));
  Frame(fresh);
  EXPECT_EQ(fresh.Button(3)->state, 2);  // until the cursor moves or the menu reopens
}

TEST_F(CommandTest, ClickOnNoButtonConfirmsNothing) {
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  OpenAtRest(menu);
  menu.Select();
  menu.MoveCursor(Inside(2), kKeyNone);
  menu.MoveCursor({100, 100}, kKeyNone);
  EXPECT_EQ(menu.Confirm(1), 0);
  EXPECT_EQ(menu.IsConfirming(), 0);
  EXPECT_EQ(g_myparameter.GetIntIfExists("command.number", 0), 0);
}

// The cursor survives a reopening without a highlight, so a decide takes the last choice; a
// hidden menu only keeps the flag, and a choice can be made during the slide in.
TEST_F(CommandTest, ReopeningKeepsTheCursorUnlit) {
  frmcommand menu;
  ASSERT_EQ(menu.Load(), 0);
  OpenAtRest(menu);
  menu.Select();
  menu.MoveCursor({10, 10}, kKeyDown);
  menu.MoveCursor({10, 10}, kKeyDown);
  menu.Confirm(1);
  for (int i = 0; i < 7; ++i) Frame(menu);
  ASSERT_EQ(menu.Confirm(0), 1);
  menu.Close();
  for (int i = 0; i < 11; ++i) Frame(menu);
  ASSERT_EQ(menu.GetState(), frmcommand::kHidden);

  g_myparameter.Find("command.number");
  g_myparameter.SetInt(0, 0);
  menu.Select();
  EXPECT_EQ(menu.IsSelecting(), 0);
  EXPECT_EQ(menu.Confirm(1), 0);
  menu.Open();
  Frame(menu);
  EXPECT_EQ(menu.GetState(), frmcommand::kOpening);
  EXPECT_EQ(States(menu), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(menu.GetCursor(), 1);
  EXPECT_EQ(menu.IsSelecting(), 1);
  menu.Confirm(1);
  EXPECT_EQ(g_myparameter.GetIntIfExists("command.number", 0), 2);
}
