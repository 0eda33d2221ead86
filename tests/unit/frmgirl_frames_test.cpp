// The girl picture in the screen manager's frames over the room: a window that moves over the
// idle picture leaves her whole, and a closed picture leaves the room.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/frmgirl.h"
#include "game/frmroom.h"
#include "platform/pf_ddraw.h"
#include "screens/frmmenubar.h"
#include "tests/unit/room_fixture.h"

namespace {

using roomtest::kBase;

constexpr uint32_t kGirl = 0xC08040;
constexpr uint32_t kWindow = 0x2040E0;
// Where the 20 x 30 picture lies, centred on (400, 480); its mask keeps the first column.
constexpr uurect kGirlRect{391, 465, 410, 495};

class GirlFrames : public roomtest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    WriteBytes(folder_.root() / "girl" / "g001.bmp",
               testbmp::BmpFile(20, 30, [](int32_t, int32_t) { return kGirl; }));
    WriteBytes(
        folder_.root() / "girl" / "g001m.bmp",
        testbmp::BmpFile(20, 30, [](int32_t x, int32_t) { return x == 0 ? 0xFFFFFFu : 0u; }));
    ASSERT_EQ(g_frmroom.Load(), 0);
    ASSERT_EQ(g_frmmenubar.Load(), 0);
    ASSERT_EQ(g_frmgirl.Load(), 0);
    ASSERT_EQ(window_.AddBlankFrame(30, 10), 0);
    window_.Fill(kWindow);
  }
  void TearDown() override {
    g_frmgirl.Close();
    Frame(false);
    Frame(false);
    window_.Release();
    g_frmgirl.Release();
    g_frmmenubar.Release();
    g_frmroom.Release();
    RoomTest::TearDown();
  }
  // One frame as the frame loop runs it, the window drawn over the girl when it is open.
  void Frame(bool window_open) {
    frmmenubar& m = g_frmmenubar;
    m.BeginFrame();
    if (window_shown_) m.InsertRectToTable(window_.GetDirtyRect());
    if (g_frmgirl.GetState() != 0) g_frmgirl.AddOldRects();
    m.RestoreBackground();
    if (g_frmgirl.GetState() != 0) {
      g_frmgirl.Update(m.GetBackBuffer());
      g_frmgirl.AddNewRects();
    }
    if (window_open) {
      window_.DrawAuto(m.GetBackBuffer());
      m.InsertRectToTable(window_.drawn);
    }
    window_shown_ = window_open;
    m.Present();
    g_uuddraw.Present();
  }
  static std::vector<uint32_t> Shown() {
    std::vector<uint32_t> rgb;
    pf::GetShownPicture(&rgb);
    return rgb;
  }
  // The girl over the room, nothing else, in and around her place.
  static void ExpectRoomAnd(bool girl) {
    const std::vector<uint32_t> shown = Shown();
    ASSERT_EQ(shown.size(), 800u * 600u);
    for (int32_t y = 440; y < 520; ++y) {
      for (int32_t x = 340; x < 470; ++x) {
        const bool in = girl && kGirlRect.left <= x && x < kGirlRect.right && kGirlRect.top <= y &&
                        y < kGirlRect.bottom;
        ASSERT_EQ(shown[y * 800 + x], in ? kGirl : kBase) << x << ", " << y;
      }
    }
  }

  uusprite window_;
  bool window_shown_ = false;
};

TEST_F(GirlFrames, AWindowMovingOverTheIdleGirlLeavesHerWhole) {
  g_frmgirl.Open();
  for (int i = 0; i < 4; ++i) Frame(false);
  ASSERT_EQ(g_frmgirl.GetState(), frmgirl::kIdle);
  ExpectRoomAnd(true);
  for (int32_t x = 350; x <= 440; x += 7) {
    window_.SetPosition(x, 470 + x % 11);
    Frame(true);
    ASSERT_EQ(g_frmgirl.GetState(), frmgirl::kIdle);
  }
  Frame(false);
  Frame(false);
  ExpectRoomAnd(true);
}

TEST_F(GirlFrames, AClosedGirlLeavesTheRoom) {
  g_frmgirl.Open();
  for (int i = 0; i < 4; ++i) Frame(false);
  g_frmgirl.Close();
  Frame(false);
  Frame(false);
  EXPECT_EQ(g_frmgirl.GetState(), frmgirl::kHidden);
  ExpectRoomAnd(false);
  // A window passing over her old place punches no holes.
  window_.SetPosition(380, 470);
  Frame(true);
  Frame(false);
  ExpectRoomAnd(false);
}

}  // namespace
