// The girl picture: its tables, its states and frame counts, its scrolling, and how it draws
// into the back buffer, on small pictures of a game folder made here.
#include "game/frmgirl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/uubmp02.h"
#include "engine/uuini.h"
#include "engine/uuwaitscale.h"
#include "platform/pf_system.h"
#include "screens/frmmenubar.h"
#include "tests/bmp_file.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/temp_folder.h"
#include "tests/unit/test_display.h"

namespace {

// The fall-back table; the exact one has 0 where this one is negative.
constexpr int32_t kTable[26][7] = {
    {1, 2, 3, 4, 5, 6, 7},
    {8, 9, 10, 11, 12, 13, 14},
    {15, 16, 17, 18, 19, 20, 21},
    {22, 23, 24, 25, 26, 27, -24},
    {28, 29, 30, 31, 32, 33, -30},
    {34, 35, 36, 37, 38, 39, -36},
    {40, 41, 42, 43, 44, 45, -42},
    {46, 47, 48, 49, 50, 51, -48},
    {52, 53, -53, 54, -53, -53, -53},
    {55, 56, -56, 57, -56, -56, -56},
    {58, 59, -59, 60, -59, -59, -59},
    {-61, 61, -61, 62, -61, -61, -61},
    {-63, 63, -63, -63, -63, -63, -63},
    {-64, 64, -64, -64, -64, -64, -64},
    {-65, 65, -65, -65, -65, -65, -65},
    {66, 67, 68, 69, 70, 71, -68},
    {-72, 72, -72, 73, -72, -72, -72},
    {-74, 74, -74, 75, -74, -74, -74},
    {-76, 76, -76, 77, -76, -76, -76},
    {-78, 78, -78, 79, -78, -78, -78},
    {-80, 80, -80, 81, -80, -80, -80},
    {-82, 82, -82, 83, -82, -82, -82},
    {-84, 84, -84, 85, 86, -84, -84},
    {-87, -87, -87, -87, -87, 87, -87},
    {-88, -88, -88, -88, -88, 88, -88},
    {-89, -89, -89, -89, -89, 89, -89},
};

TEST(GirlTables, PictureNumbers) {
  for (int32_t d = 1; d <= 26; ++d) {
    for (int32_t j = 1; j <= 7; ++j) {
      // Dress and jotai count from 1, the table from 0. One entry checks both lookups: dress 4
      // with jotai 7 holds -24, so the fall-back lookup must give 24 and the exact one 0.
      const int32_t v = kTable[d - 1][j - 1];
      EXPECT_EQ(frmgirl::GetPictureNumber(d, j), v < 0 ? -v : v) << d << " " << j;
      EXPECT_EQ(frmgirl::GetExactPictureNumber(d, j), v < 0 ? 0 : v) << d << " " << j;
    }
  }
  // Either argument out of range gives picture 1 and exact 0, whatever the other one is. INT32_MIN
  // is among the cases because subtracting 1 from it ahead of the range check would overflow.
  const struct {
    int32_t dress, jotai, picture, exact;
  } cases[] = {
      {4, 7, 24, 0}, {9, 1, 52, 52}, {9, 3, 53, 0}, {9, 4, 54, 54}, {9, 0, 1, 0},
      {0, 1, 1, 0},  {27, 1, 1, 0},  {1, 8, 1, 0},  {-1, -1, 1, 0}, {INT32_MIN, 1, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frmgirl::GetPictureNumber(c.dress, c.jotai), c.picture) << c.dress << " " << c.jotai;
    EXPECT_EQ(frmgirl::GetExactPictureNumber(c.dress, c.jotai), c.exact)
        << c.dress << " " << c.jotai;
  }
}

TEST(GirlTables, ItemsAndDresses) {
  // The two directions are not inverses: item 91 gives dress 1, but dress 1 gives item 19, which
  // itself gives no dress. "None" also differs, 0 for a dress and -1 for an item, since item 0 is
  // a valid argument here.
  const struct {
    int32_t item, dress;
  } items[] = {{7, 17},  {8, 18},  {9, 19},  {10, 20}, {11, 21}, {12, 22}, {13, 23}, {14, 12},
               {72, 25}, {73, 24}, {74, 26}, {91, 1},  {19, 0},  {0, 0},   {6, 0},   {-1, 0}};
  for (const auto& c : items) EXPECT_EQ(frmgirl::ItemDress(c.item), c.dress) << c.item;
  const struct {
    int32_t dress, item;
  } dresses[] = {{1, 19},  {12, 14}, {17, 7},  {18, 8},  {19, 9}, {20, 10}, {21, 11}, {22, 12},
                 {23, 13}, {24, 73}, {25, 72}, {26, 74}, {2, -1}, {0, -1},  {27, -1}};
  for (const auto& c : dresses) EXPECT_EQ(frmgirl::DressToItem(c.dress), c.item) << c.dress;

  frmgirl girl;
  // Dress 1 is worn at the start, so reading 0 afterwards shows that an item without a dress is
  // stored as dress 0 and not ignored.
  girl.SetIconDress(19);
  EXPECT_EQ(girl.GetDress(), 0);
  girl.SetIconDress(73);
  EXPECT_EQ(girl.GetDress(), 24);
}

TEST(GirlTables, CheckPutOn) {
  frmgirl girl;
  EXPECT_EQ(girl.CheckPutOn(91), -1);  // dress 1 is worn from the start
  girl.SetJotai(6);
  // Item 73 is dress 24, whose one exact picture is 87 at jotai 6. At jotai 2 the table has just a
  // fall-back, so the answer below is 0 and not 87.
  EXPECT_EQ(girl.CheckPutOn(73), 87);
  girl.SetJotai(2);
  EXPECT_EQ(girl.CheckPutOn(73), 0);
  girl.SetDress(24);
  // Being worn already is tested before the picture lookup: dress 24 has no exact picture at jotai
  // 2, yet the answer is -1 and not 0.
  EXPECT_EQ(girl.CheckPutOn(73), -1);
  // Item 8 is dress 18, which has the exact picture 74 at jotai 2.
  EXPECT_EQ(girl.CheckPutOn(8), 74);
}

// The states step without a picture as with one.
class GirlStates : public ::testing::Test {
 protected:
  // The wait scale is global and one test switches it to mode 0, so the mode is set on both sides
  // of each test; the frame counts below hold for mode 2.
  void SetUp() override { g_uuwaitscale.SetMode(2); }
  void TearDown() override { g_uuwaitscale.SetMode(2); }
  // Frames until the picture leaves state; at most 100.
  int FramesIn(int32_t state) {
    int n = 0;
    // Gives 0 if the picture is not in the state to begin with. A result of 100 means the limit
    // was hit, which the tests read as a state that does not end by itself.
    while (girl_.GetState() == state && n < 100) {
      girl_.Update(nullptr);
      ++n;
    }
    return n;
  }
  void Idle() {
    girl_.Open();
    FramesIn(frmgirl::kDrawing);
    // A fatal assertion in a helper returns from the helper alone, so the calling test would still
    // run on.
    ASSERT_EQ(girl_.GetState(), frmgirl::kIdle);
  }
  frmgirl girl_;
};

TEST_F(GirlStates, FrameCounts) {
  EXPECT_EQ(girl_.GetState(), frmgirl::kHidden);
  EXPECT_EQ(girl_.IsShown(), 0);
  girl_.Redraw();  // only an idle picture is redrawn
  EXPECT_EQ(girl_.GetState(), frmgirl::kHidden);

  girl_.Open();
  // Opening takes effect before any Update: the picture counts as shown while its two drawing
  // frames are still to come.
  EXPECT_EQ(girl_.IsShown(), 1);
  EXPECT_EQ(girl_.IsRedrawing(), 1);
  EXPECT_EQ(FramesIn(frmgirl::kDrawing), 2);
  EXPECT_EQ(girl_.GetState(), frmgirl::kIdle);
  EXPECT_EQ(girl_.IsShown(), 1);
  EXPECT_EQ(girl_.IsRedrawing(), 0);
  // Drawn in the frame before.
  EXPECT_EQ(girl_.IsDrawing(), 1);
  girl_.Update(nullptr);
  EXPECT_EQ(girl_.IsDrawing(), 0);
  EXPECT_EQ(FramesIn(frmgirl::kIdle), 100);  // idle stays idle

  girl_.Redraw();
  // Redraw enters the drawing state at once and keeps it for three frames, one more than Open.
  EXPECT_EQ(FramesIn(frmgirl::kDrawing), 3);
  EXPECT_EQ(girl_.GetState(), frmgirl::kIdle);

  girl_.Close();
  // A closing picture stops counting as shown immediately, although two more frames pass before it
  // is hidden.
  EXPECT_EQ(girl_.IsShown(), 0);
  EXPECT_EQ(FramesIn(frmgirl::kClosing), 2);
  EXPECT_EQ(girl_.GetState(), frmgirl::kHidden);

  girl_.ShowHold(1);
  // Hold does not count as shown either, so IsShown cannot tell whether something is being drawn.
  // Redraw leaves a hold alone; ShowHold(0) ends it through two drawing frames.
  EXPECT_EQ(girl_.IsShown(), 0);
  EXPECT_EQ(FramesIn(frmgirl::kHold), 100);
  girl_.Redraw();
  EXPECT_EQ(girl_.GetState(), frmgirl::kHold);
  girl_.ShowHold(0);
  EXPECT_EQ(FramesIn(frmgirl::kDrawing), 2);
  // A tween ends the hold.
  girl_.ShowHold(1);
  girl_.ScrollHeight(5, 1);
  girl_.Update(nullptr);
  EXPECT_EQ(girl_.GetState(), frmgirl::kDrawing);
}

TEST_F(GirlStates, WheelStepsEaseBy16) {
  Idle();
  for (int step = 1; step <= 3; ++step) {
    girl_.ScrollDown();
    EXPECT_EQ(girl_.GetState(), frmgirl::kDrawing);
    // Eight steps of the ease, the ninth lands on the target; then one frame more.
    EXPECT_EQ(FramesIn(frmgirl::kDrawing), 10) << step;
    EXPECT_EQ(girl_.GetOffset().y, 16 * step);
    EXPECT_EQ(girl_.IsScrolling(), 0);
  }
  // Steps add up: three down left the offset at 48, so one up ends at 32.
  girl_.ScrollUp();
  FramesIn(frmgirl::kDrawing);
  EXPECT_EQ(girl_.GetOffset().y, 32);
}

TEST_F(GirlStates, AStepDuringAnEaseStartsWhereItIs) {
  Idle();
  girl_.ScrollDown();
  // Five updates stop inside the eight eased steps, so the offset must lie strictly between 0 and
  // 16.
  for (int i = 0; i < 5; ++i) girl_.Update(nullptr);
  const int32_t part = girl_.GetOffset().y;
  EXPECT_GT(part, 0);
  EXPECT_LT(part, 16);
  girl_.ScrollDown();
  girl_.Update(nullptr);
  // The new ease begins at the present offset, and its first frame still shows that starting
  // point. The target is counted from there as well: a part of 10 would end at 26, not at 32.
  EXPECT_EQ(girl_.GetOffset().y, part);
  FramesIn(frmgirl::kDrawing);
  EXPECT_EQ(girl_.GetOffset().y, part + 16);
}

TEST_F(GirlStates, MiddleClickReturnsToZero) {
  Idle();
  girl_.ScrollDown();
  FramesIn(frmgirl::kDrawing);
  girl_.ScrollWidth(30, 4);
  girl_.Update(nullptr);  // the idle picture takes the ease up
  FramesIn(frmgirl::kDrawing);
  ASSERT_EQ(girl_.GetOffset().x, 30);
  ASSERT_EQ(girl_.GetOffset().y, 16);
  girl_.ScrollDown();
  girl_.Update(nullptr);
  // The reset comes while a vertical ease is running. It must drop that ease as well as zero both
  // offsets, or the following frames would move the picture away from 0 again.
  girl_.ResetScroll();
  EXPECT_EQ(girl_.GetOffset().x, 0);
  EXPECT_EQ(girl_.GetOffset().y, 0);
  EXPECT_EQ(girl_.IsScrolling(), 0);
  // The reset is drawn for as long as an ease would take.
  EXPECT_EQ(FramesIn(frmgirl::kDrawing), 10);
  EXPECT_EQ(girl_.GetOffset().y, 0);
}

TEST_F(GirlStates, InstantSpeedJumps) {
  Idle();
  // The mode changes after the picture is idle, so the two updates below belong to the scroll
  // alone; in mode 2 the same step takes ten frames.
  g_uuwaitscale.SetMode(0);
  girl_.ScrollDown();
  girl_.Update(nullptr);
  girl_.Update(nullptr);
  EXPECT_EQ(girl_.GetOffset().y, 16);
  EXPECT_EQ(girl_.IsScrolling(), 0);
  girl_.ResetScroll();
  // The length of the reset's redraw follows the wait scale too: 2 frames here against 10 in mode
  // 2.
  EXPECT_EQ(girl_.GetCountdown(), 2);
}

TEST_F(GirlStates, ScriptTweensEndARunningOneFirst) {
  girl_.ScrollHeight(100, 1000000);
  girl_.Update(nullptr);  // hidden: the tween waits
  EXPECT_EQ(girl_.GetOffset().y, 0);
  // Starting a tween first completes the waiting one on that axis, so the offset jumps to 100 even
  // while hidden. The -40 is relative to it and gives 60 once the picture is open.
  girl_.ScrollHeight(-40, 2);
  EXPECT_EQ(girl_.GetOffset().y, 100);
  // Each call completes the one before: the second brings x to INT32_MAX, the third applies the
  // second's 1 and wraps x to INT32_MIN. The last tween adds 0, so x keeps that value after Open.
  girl_.ScrollWidth(INT32_MAX, 1);
  girl_.ScrollWidth(1, 1);
  EXPECT_EQ(girl_.GetOffset().x, INT32_MAX);
  girl_.ScrollWidth(0, 1);
  EXPECT_EQ(girl_.GetOffset().x, INT32_MIN);  // wraps
  girl_.Open();
  FramesIn(frmgirl::kDrawing);
  EXPECT_EQ(girl_.GetOffset().y, 60);
  EXPECT_EQ(girl_.GetOffset().x, INT32_MIN);
}

// A 32-bit display and a game folder whose girl/ holds 20 x 30 pictures, each in a colour of its
// own, with masks that keep the destination in their first column.
class GirlDrawing : public ::testing::Test {
 protected:
  static constexpr uint32_t kRoom = 0x405060;

  void SetUp() override {
    EVENTBMP = 0;
    PATHLIBREAD_SET = 0;
    g_uuwaitscale.SetMode(2);
    testdisplay::Open("800x600x32", &hwnd_);
    ASSERT_EQ(uubmp02_global_init(), 0);
    // Adding 100 and dropping the first digit pads to two digits: 1 becomes 101, then "01", and
    // the name is "g001". This holds for numbers below 100.
    for (int32_t n : {1, 24, 53}) Write("g0" + std::to_string(n + 100).substr(1), Colour(n));
    Write("other", 0x00A0F0);
    ASSERT_EQ(back_.AddBlankFrame(800, 600), 0);
    back_.Fill(kRoom);
    // The rectangle table is global; BeginFrame empties it, so that the counts in a test start
    // from 0.
    g_frmmenubar.BeginFrame();
  }
  void TearDown() override {
    // The sprites are released before uubmp02 and the display, the reverse of the order in SetUp.
    girl_.Release();
    back_.Release();
    uubmp02_global_release();
    testdisplay::Close(&hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  // Gives greys from 0x101010 to 0xF0F0F0, never black and never the room's colour. Numbers 15
  // apart would share a grey; 1, 24 and 53 give 0x202020, 0xA0A0A0 and 0x909090.
  static uint32_t Colour(int32_t n) { return 0x101010u * static_cast<uint32_t>(n % 15 + 1); }
  void Write(const std::string& name, uint32_t colour) const {
    WriteBytes(folder_.root() / "girl" / (name + ".bmp"),
               testbmp::BmpFile(20, 30, [colour](int32_t, int32_t) { return colour; }));
    WriteBytes(
        folder_.root() / "girl" / (name + "m.bmp"),
        testbmp::BmpFile(20, 30, [](int32_t x, int32_t) { return x == 0 ? 0xFFFFFFu : 0u; }));
  }
  uint32_t At(int32_t x, int32_t y) {
    return pixtest::ReadPixel(*back_.CurrentFrame()->GetSurface(), x, y) & 0xFFFFFF;
  }
  // The picture's place at offset 0: centred on (400, 480).
  static constexpr uurect kPlace{390, 465, 410, 495};

  TempFolder folder_;
  // Members are built in order of declaration, so this must stay below folder_. The lambda creates
  // bin before the guard receives its path.
  CurrentDirectoryGuard here_{[this] {
    std::filesystem::create_directories(folder_.root() / "bin");
    return folder_.root() / "bin";
  }()};
  pf::Hwnd hwnd_ = nullptr;
  uusprite back_;
  frmgirl girl_;
};

TEST_F(GirlDrawing, DrawnCentredThroughItsMask) {
  ASSERT_EQ(girl_.Load(), 0);
  girl_.Open();
  girl_.Update(&back_);
  EXPECT_EQ(At(400, 480), Colour(1));
  EXPECT_EQ(At(391, 465), Colour(1));
  EXPECT_EQ(At(409, 494), Colour(1));
  EXPECT_EQ(At(390, 480), kRoom);  // the mask's white column
  EXPECT_EQ(At(410, 480), kRoom);
  EXPECT_EQ(At(400, 495), kRoom);
  // The drawn rectangle is the whole 20 x 30 place, including the column at x = 390 that the mask
  // left untouched.
  EXPECT_EQ(girl_.GetPicture()->drawn, kPlace);
}

TEST_F(GirlDrawing, RectanglesQueued) {
  ASSERT_EQ(girl_.Load(), 0);
  girl_.Open();
  girl_.AddOldRects();  // nothing drawn yet: nothing to repair
  EXPECT_EQ(g_frmmenubar.LiveCount(), 0);
  girl_.Update(&back_);
  girl_.AddNewRects();
  ASSERT_EQ(g_frmmenubar.LiveCount(), 1);
  EXPECT_EQ(*g_frmmenubar.Table().ElementAt(0), kPlace);
  // Idle: nothing queued; closing: its place, so the room comes back there.
  girl_.Update(&back_);
  ASSERT_EQ(girl_.GetState(), frmgirl::kIdle);
  g_frmmenubar.BeginFrame();
  girl_.AddOldRects();
  girl_.AddNewRects();
  EXPECT_EQ(g_frmmenubar.LiveCount(), 0);
  girl_.Close();
  for (int frame = 0; frame < 2; ++frame) {
    g_frmmenubar.BeginFrame();
    girl_.AddOldRects();
    // AddOldRects runs before Update, so the second frame still queues the place although its
    // Update then turns the state to hidden.
    ASSERT_EQ(g_frmmenubar.LiveCount(), 1) << frame;
    EXPECT_EQ(*g_frmmenubar.Table().ElementAt(0), kPlace);
    girl_.Update(&back_);
    girl_.AddNewRects();
    EXPECT_EQ(g_frmmenubar.LiveCount(), 1);
  }
  EXPECT_EQ(girl_.GetState(), frmgirl::kHidden);
  // Hold draws every frame and queues nothing.
  girl_.ShowHold(1);
  g_frmmenubar.BeginFrame();
  // Wiping the buffer first means the colour read below can only come from the hold's own Update.
  back_.Fill(kRoom);
  girl_.AddOldRects();
  girl_.Update(&back_);
  girl_.AddNewRects();
  EXPECT_EQ(g_frmmenubar.LiveCount(), 0);
  EXPECT_EQ(At(400, 480), Colour(1));
}

TEST_F(GirlDrawing, IdleRestoresThroughTheClip) {
  ASSERT_EQ(girl_.Load(), 0);
  const uurect part{395, 470, 398, 472};
  back_.SetClip(&part);
  girl_.Open();
  girl_.RestoreIdle(part, &back_);  // only when idle
  EXPECT_EQ(At(396, 471), kRoom);
  girl_.Update(&back_);
  girl_.Update(&back_);
  back_.ClearClip();
  // The two updates made the picture idle; the fill removes what they drew, so any girl pixel
  // found afterwards was put there by RestoreIdle.
  back_.Fill(kRoom);
  back_.SetClip(&part);
  girl_.RestoreIdle(part, &back_);
  EXPECT_EQ(At(396, 471), Colour(1));
  EXPECT_EQ(At(398, 471), kRoom);  // outside the clip
  back_.ClearClip();
}

TEST_F(GirlDrawing, ALoadKeepsTheStateAndAnIdleGirlHerOldImage) {
  ASSERT_EQ(girl_.Load(), 0);
  girl_.Open();
  girl_.Update(&back_);
  girl_.Update(&back_);
  ASSERT_EQ(girl_.GetState(), frmgirl::kIdle);
  girl_.SetDress(4);
  girl_.SetJotai(7);
  ASSERT_EQ(girl_.LoadCurrent(), 0);  // "g024"
  EXPECT_EQ(girl_.GetState(), frmgirl::kIdle);
  // An idle Update draws nothing, so the buffer keeps the pixels of "g001" although "g024" is
  // loaded.
  girl_.Update(&back_);
  EXPECT_EQ(At(400, 480), Colour(1));
  // A patch restored shows the new picture until she is redrawn.
  const uurect part{395, 470, 398, 472};
  back_.SetClip(&part);
  girl_.RestoreIdle(part, &back_);
  back_.ClearClip();
  EXPECT_EQ(At(396, 471), Colour(24));
  EXPECT_EQ(At(400, 480), Colour(1));
  girl_.Redraw();
  girl_.Update(&back_);
  EXPECT_EQ(At(400, 480), Colour(24));
  // Explicit names, with and without a mask of another name.
  EXPECT_EQ(girl_.LoadPicture("other", nullptr), 0);
  EXPECT_EQ(girl_.LoadPicture("g053", "otherm"), 0);
  EXPECT_EQ(girl_.LoadNumber(53), 0);
}

TEST_F(GirlDrawing, AFailedLoadLeavesNoPicture) {
  ASSERT_EQ(girl_.Load(), 0);
  girl_.Open();
  EXPECT_EQ(girl_.LoadNumber(2), 1);
  // A failed load still leaves one frame, but without a surface. Update must cope with that: it
  // draws nothing and the state keeps stepping.
  EXPECT_EQ(girl_.GetPicture()->frames.Count(), 1);
  EXPECT_EQ(girl_.GetPicture()->CurrentFrame()->GetSurface(), nullptr);
  EXPECT_EQ(girl_.LoadPicture("other", "nothing"), 1);  // the mask half
  girl_.Update(&back_);
  EXPECT_EQ(At(400, 480), kRoom);
  EXPECT_EQ(girl_.GetState(), frmgirl::kDrawing);
  EXPECT_EQ(girl_.LoadPicture(nullptr, nullptr), 1);
  // Start-up without "g001".
  frmgirl other;
  std::filesystem::remove(folder_.root() / "girl" / "g001.bmp");
  EXPECT_EQ(other.Load(), 1);
  other.Release();
}

TEST_F(GirlDrawing, FadesDrawHerAtTheirBrightness) {
  ASSERT_EQ(girl_.Load(), 0);
  // DrawOnto works without Open, so it does not depend on the state. Brightness 0 turns the girl
  // black but leaves the masked column showing the room.
  girl_.DrawOnto(&back_, 0);
  EXPECT_EQ(At(400, 480), 0u);
  EXPECT_EQ(At(390, 480), kRoom);
  girl_.DrawOnto(&back_, 100);
  EXPECT_EQ(At(400, 480), Colour(1));
}

TEST_F(GirlDrawing, ScrolledPictureMoves) {
  ASSERT_EQ(girl_.Load(), 0);
  girl_.Open();
  girl_.ScrollWidth(-100, 1);
  girl_.ScrollHeight(50, 1);
  for (int i = 0; i < 4; ++i) girl_.Update(&back_);
  // Both tweens run together: 390 - 100 = 290 and 465 + 50 = 515, so a negative width moves the
  // picture left and a positive height moves it down.
  EXPECT_EQ(girl_.GetPicture()->drawn, (uurect{290, 515, 310, 545}));
  EXPECT_EQ(At(300, 530), Colour(1));
}

}  // namespace
