// The screen manager's modes and transitions on a display: backgrounds of each mode, the fades,
// the dissolve, the tile wipe, the "bg." pictures, the menu bar's slides and the album mark.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/uuinput.h"
#include "game/frmroom.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"
#include "tests/unit/room_fixture.h"

namespace {

using roomtest::kBase;

constexpr uint32_t kBg01 = 0x2040A0, kTit01 = 0xA02040, kAlbm01 = 0x20A040;
constexpr uint32_t kEvent = 0xFF00FF, kTile = 0xE0E0F0;

class ModesTest : public roomtest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    for (auto [name, colour] : {std::pair{"bg01", kBg01}, {"tit01", kTit01}, {"albm01", kAlbm01}})
      Write("imgfrm", name, 800, 600, colour);
    Write("event", "ev001", 800, 600, kEvent);
    Write("imgfrm", "btem01", 121, 104, kTile);
    ASSERT_EQ(g_frmroom.Load(), 0);
    ASSERT_EQ(m_.Load(), 0);
    // Two frames present the whole room; the display then holds it.
    Frame();
    Frame();
  }
  void TearDown() override {
    m_.Release();
    g_frmroom.Release();
    g_frmuiimage.btem01.Release();
    RoomTest::TearDown();
  }
  void Write(const char* folder, const char* name, int32_t w, int32_t h, uint32_t c) const {
    const auto path = folder_.root() / folder / (std::string(name) + ".bmp");
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, testbmp::BmpFile(w, h, [c](int32_t, int32_t) { return c; }));
  }
  void Frame() {
    m_.BeginFrame();
    m_.RestoreBackground();
    m_.Present();
  }
  uint32_t Back(int32_t x, int32_t y) {
    return Pixels(m_.GetBackBuffer()->CurrentFrame()->GetSurface())[y * 800 + x];
  }
  uint32_t Background(int32_t x, int32_t y) {
    return Pixels(m_.GetBackground()->CurrentFrame()->GetSurface())[y * 800 + x];
  }

  frmmenubar m_;
};

uint32_t Scale(uint32_t c, int32_t level) {
  uint32_t out = 0;
  for (int s : {0, 8, 16}) out |= (((c >> s) & 0xFF) * level / 100) << s;
  return out;
}

}  // namespace

// Each mode's background, its full redraw and what it leaves for the presentation.
TEST_F(ModesTest, EachModeMakesItsBackground) {
  struct Case {
    int mode;
    uint32_t background;
    int32_t countdown;
  } cases[] = {{1, 0x000000, 2}, {6, 0x000000, 2}, {7, 0xFFFFFF, 2}, {2, kBg01, 0},
               {3, kTit01, 0},   {4, kAlbm01, 0},  {0, kBase, 2},    {5, kBase, 0},
               {17, kBase, 0},   {99, kBase, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(m_.SetScreenMode(c.mode), 0) << c.mode;
    EXPECT_EQ(Background(5, 5), c.background) << c.mode;
    EXPECT_EQ(Back(5, 5), c.background) << c.mode;
    EXPECT_EQ(m_.GetFullRedrawCountdown(), c.countdown) << c.mode;
    // Modes 2 to 4 queue nothing: the display keeps the old picture where no screen draws.
    m_.BeginFrame();
    EXPECT_EQ(m_.LiveCount(), 0) << c.mode;
    Frame();
    Frame();
    SetRoom("room.Carpet", 0);
    m_.SetScreenMode(0);
    Frame();
    Frame();
  }
}

// A picture that does not load leaves the background black, not the picture before it.
TEST_F(ModesTest, AMissingPictureLeavesTheBackgroundBlack) {
  std::filesystem::remove(folder_.root() / "imgfrm" / "tit01.bmp");
  testing::internal::CaptureStderr();
  EXPECT_EQ(m_.SetScreenMode(3), 1);
  EXPECT_EQ(m_.BgOpen("nothing"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("tit01.bmp"), std::string::npos);
  EXPECT_EQ(Background(400, 300), 0u);
  EXPECT_EQ(Back(400, 300), 0u);
  EXPECT_EQ(m_.GetMode(), 5);
}

// A room that fails part way is still shown as far as it was composed, and redrawn whole.
TEST_F(ModesTest, AFailedRoomShowsWhatWasComposed) {
  SetRoom("room.Carpet", 1);
  SetRoom("room.Curtain", 1);
  Remove("rm1kt01");
  testing::internal::CaptureStderr();
  EXPECT_EQ(m_.SetScreenMode(0), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("rm1kt01"), std::string::npos);
  EXPECT_EQ(m_.GetFullRedrawCountdown(), 2);
  EXPECT_EQ(Background(5, 5), kBase);
  EXPECT_EQ(Background(30, 394 + 20), roomtest::Pictures().at("rm1kp1").colour);
  Frame();
  EXPECT_EQ(Back(30, 394 + 20), roomtest::Pictures().at("rm1kp1").colour);
}

TEST_F(ModesTest, BgOpenAndCloseGoBackToTheModeBefore) {
  m_.SetScreenMode(7);
  EXPECT_EQ(m_.BgOpen("ev001"), 0);
  EXPECT_EQ(m_.GetMode(), 5);
  EXPECT_EQ(Back(400, 300), kEvent);
  m_.BeginFrame();
  EXPECT_EQ(m_.LiveCount(), 1) << "the whole screen, once";
  EXPECT_EQ(m_.BgClose(), 0);
  EXPECT_EQ(m_.GetMode(), 7);
  EXPECT_EQ(Back(400, 300), 0xFFFFFFu);
  // "bg.load" keeps the mode.
  EXPECT_EQ(m_.BgLoad("ev001"), 0);
  EXPECT_EQ(m_.GetMode(), 7);
  EXPECT_EQ(Background(1, 1), kEvent);
}

// Ten frames a fade; the fade out ends black in mode 6 with the room still the background, so
// a fade in brings it back.
TEST_F(ModesTest, FadesStepTenPercentAFrame) {
  m_.SetScreenMode(9);
  std::vector<int32_t> levels;
  while (m_.IsFading()) {
    Frame();
    levels.push_back(m_.GetFadeLevel());
    if (levels.back() == 50) {
      EXPECT_EQ(Back(5, 5), Scale(kBase, 50));
    }
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
  EXPECT_EQ(m_.GetMode(), 6);
  EXPECT_EQ(Back(5, 5), 0u);
  EXPECT_EQ(Background(5, 5), kBase);
  EXPECT_EQ(m_.GetFullRedrawCountdown(), 2);

  m_.SetScreenMode(15);
  levels.clear();
  while (m_.IsFading()) {
    Frame();
    levels.push_back(m_.GetFadeLevel());
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(Back(5, 5), kBase);

  // The colour fades: out to white, in from white, in from black.
  struct Case {
    int mode;
    uint32_t first, last;
  } cases[] = {{13, 0, 0xFFFFFF}, {12, 0, kBase}, {10, 0, kBase}, {11, 0, 0}};
  for (const Case& c : cases) {
    m_.SetScreenMode(c.mode);
    int frames = 0;
    while (m_.IsColourFading()) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, 10) << c.mode;
    EXPECT_EQ(Back(5, 5), c.last) << c.mode;
    EXPECT_EQ(m_.GetMode(), c.mode % 2 == 1 ? 6 : c.mode) << c.mode;
  }
}

// Blends at weight max(7, progress / 4) until progress reaches 100, then the picture itself.
TEST_F(ModesTest, DissolvesEndByTheirSpeed) {
  struct Case {
    int32_t speed;
    int blends;
  } cases[] = {{3, 34}, {100, 1}, {0, 34}, {-5, 34}, {50, 2}};
  for (const Case& c : cases) {
    m_.SetScreenMode(0);
    Frame();
    ASSERT_EQ(m_.BgOverlap2("ev001", c.speed), 0);
    EXPECT_EQ(Back(5, 5), kBase) << "the old image stays until the first blend";
    int frames = 0;
    while (m_.IsDissolving() && frames < 1000) {
      Frame();
      ++frames;
      if (frames == 1) {
        EXPECT_NE(Back(5, 5), kBase) << c.speed;
        EXPECT_NE(Back(5, 5), kEvent) << c.speed;
      }
    }
    EXPECT_EQ(frames, c.blends + 1) << c.speed;
    EXPECT_EQ(Back(5, 5), kEvent) << c.speed;
  }
}

// Seventy places in 141 frames, row by row with every other tile raised half a tile; the tiles
// stay painted on the background.
TEST_F(ModesTest, TheWipeWalksItsTiles) {
  ASSERT_EQ(g_frmuiimage.btem01.AddFrame(Path("btem01").c_str()), 0);
  g_frmuiimage.btem01.blend = 1;
  g_frmuiimage.btem01.blend_mode = 1;
  g_frmuiimage.btem01.blend_param = 10;
  m_.SetScreenMode(14);
  std::vector<uurect> places;
  int frames = 0;
  while (m_.IsWiping() && frames < 1000) {
    const uurect tile = m_.GetWipeTile();
    if (places.empty() || !(places.back() == tile)) places.push_back(tile);
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 141);
  ASSERT_EQ(places.size(), 70u);
  const struct {
    size_t i;
    int32_t x, y;
  } expected[] = {{0, -32, -52}, {1, 58, -104}, {2, 148, -52}, {9, 778, -104},
                  {10, -32, 52}, {11, 58, 0},   {69, 778, 520}};
  for (const auto& e : expected) {
    EXPECT_EQ(places[e.i].left, e.x) << e.i;
    EXPECT_EQ(places[e.i].top, e.y) << e.i;
  }
  for (auto [x, y] : {std::pair{5, 5}, {400, 300}, {799, 599}}) {
    EXPECT_EQ(Background(x, y), kTile) << x << "," << y;
    EXPECT_EQ(Back(x, y), kTile) << x << "," << y;
  }
}

// Every mode change stops a transition and keeps the background ("flash2" is mode 17).
TEST_F(ModesTest, AModeChangeStopsTheTransitions) {
  for (int start : {9, 11, 14}) {
    m_.SetScreenMode(start);
    Frame();
    m_.SetScreenMode(17);
    EXPECT_FALSE(m_.IsFading() || m_.IsColourFading() || m_.IsWiping()) << start;
  }
  m_.BgOverlap("ev001");
  Frame();
  m_.SetScreenMode(17);
  EXPECT_FALSE(m_.IsDissolving());
  EXPECT_EQ(Background(5, 5), kEvent);
}

// The bar eases in over five frames while the pointer is in the top band, lights the box under
// the pointer, and eases out over five frames when it leaves.
TEST_F(ModesTest, TheMenuBarSlidesWithThePointer) {
  auto point = [](int x, int y) {
    g_uuinput.SetMousePos(x, y);
    g_uuinput.Tick();
    g_uuinput.Poll();
  };
  point(400, 300);
  m_.UpdateBar();
  EXPECT_FALSE(m_.IsBarShown() || m_.IsBarSlidingIn());
  point(400, 10);
  m_.UpdateBar();
  EXPECT_TRUE(m_.IsBarSlidingIn());
  // In: the motion's start point, just above the screen, then its five steps.
  std::vector<int32_t> ys;
  while (m_.IsBarSlidingIn() && ys.size() < 100) {
    m_.UpdateBar();
    ys.push_back(m_.GetBarPoint().y);
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{-20, -14, -9, -4, -1, 0}));
  EXPECT_TRUE(m_.IsBarShown());
  EXPECT_FALSE(m_.IsBarSlidingIn());
  point(790, 5);
  m_.UpdateBar();
  EXPECT_TRUE(m_.IsQuitLit());
  point(90, 5);
  m_.UpdateBar();
  EXPECT_FALSE(m_.IsQuitLit());
  EXPECT_TRUE(m_.IsModeLit());
  // Out: five steps from the frame after the pointer leaves.
  point(400, 300);
  m_.UpdateBar();
  EXPECT_TRUE(m_.IsBarSlidingOut());
  EXPECT_FALSE(m_.IsModeLit());
  ys.clear();
  while (m_.IsBarSlidingOut() && ys.size() < 100) {
    m_.UpdateBar();
    ys.push_back(m_.GetBarPoint().y);
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{-6, -11, -16, -19, -20}));
  EXPECT_EQ(m_.GetBarPoint().y, -20);
}

TEST(AlbumMark, TakesTheDigitsAfterALeadingD) {
  const struct {
    const char* name;
    int32_t mark;
  } cases[] = {
      {"d12", 12},   {"D7", 7}, {"d0012x", 12}, {"d", -1},     {"dx1", -1},
      {"ev001", -1}, {"", -1},  {nullptr, -1},  {"d12a3", 12}, {"d99999999999", INT32_MAX}};
  for (const auto& c : cases) {
    EXPECT_EQ(frmmenubar::AlbumMark(c.name), c.mark) << (c.name ? c.name : "null");
  }
}

// Tint colours are COLORREF (red in the low byte) both through DrawTint and through the
// sprite's own tint with effect mode 9.
TEST_F(ModesTest, TintColoursHaveRedInTheLowByte) {
  for (int way = 0; way < 2; ++way) {
    uusprite picture;
    ASSERT_EQ(picture.AddBlankFrame(10, 10), 0);
    picture.Fill(0x00FF00);
    if (way == 0) {
      picture.DrawTint(m_.GetBackBuffer(), 0x0000FF, 0);
    } else {
      picture.blend = 1;
      picture.blend_mode = 9;
      picture.blend_param = 0;
      picture.tint = 0x0000FF;
      picture.DrawBlend(m_.GetBackBuffer());
    }
    EXPECT_EQ(Back(5, 5), 0xFF0000u) << way;
    picture.Release();
  }
}
