// The screen manager on a display: its start-up steps, and the restore and presentation of the
// dirty rectangles over the room.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/frmroom.h"
#include "platform/pf_ddraw.h"
#include "screens/frmmenubar.h"
#include "tests/unit/room_fixture.h"

namespace {

using roomtest::kBase;
using roomtest::RoomTest;

std::vector<uint32_t> Shown() {
  std::vector<uint32_t> rgb;
  pf::GetShownPicture(&rgb);
  return rgb;
}

// Pixels of img inside r equal to a, all others equal to b.
bool Split(const std::vector<uint32_t>& img, const uurect& r, uint32_t a, uint32_t b) {
  if (img.size() != 800u * 600u) return false;
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) {
      const bool in = r.left <= x && x < r.right && r.top <= y && y < r.bottom;
      if (img[y * 800 + x] != (in ? a : b)) return false;
    }
  }
  return true;
}

}  // namespace

TEST_F(RoomTest, ScreenManagerLoadNamesTheFailingStep) {
  struct Case {
    const char* missing;
    int result;
  } cases[] = {{nullptr, 0},  {"frmbar1", 3}, {"frmbar2", 4},
               {"mainbg", 5}, {"rm1kg3", 5},  {"rm1bd00", 5}};
  for (const Case& c : cases) {
    WritePictures();
    if (c.missing) Remove(c.missing);
    ASSERT_EQ(g_frmroom.Load(), 0);
    frmmenubar m;
    testing::internal::CaptureStderr();
    EXPECT_EQ(m.Load(), c.result) << (c.missing ? c.missing : "all there");
    const std::string boxes = testing::internal::GetCapturedStderr();
    if (c.missing) {
      EXPECT_NE(boxes.find(std::string(c.missing) + ".bmp"), std::string::npos);
    }
    if (c.result == 0) {
      EXPECT_EQ(m.GetMode(), 0);
      EXPECT_EQ(m.GetFullRedrawCountdown(), 2);
      EXPECT_EQ(m.GetBackground(), g_frmroom.GetPicture());
    }
    m.Release();
    g_frmroom.Release();
  }
}

// Two whole frames after the switch to the room; then only what is queued is restored and
// presented, wherever the screens drew.
TEST_F(RoomTest, ScreenManagerPresentsOnlyTheLiveRectangles) {
  ASSERT_EQ(g_frmroom.Load(), 0);
  frmmenubar m;
  ASSERT_EQ(m.Load(), 0);
  const uint32_t bed = roomtest::Pictures().at("rm1bd00").colour;
  const uurect everywhere{0, 0, 800, 600};
  const std::function<void()> none = [] {};
  // The old rectangles, the restore, then the drawing with its new rectangles.
  auto frame = [&](const std::function<void()>& old_rects, const std::function<void()>& draw) {
    m.BeginFrame();
    old_rects();
    m.RestoreBackground();
    draw();
    m.Present();
    g_uuddraw.Present();
  };
  frame(none, none);
  EXPECT_EQ(Shown()[340 * 800 + 100], bed) << "the room, as composed";
  EXPECT_EQ(Shown()[5 * 800 + 5], kBase);
  frame(none, [&] { m.GetBackBuffer()->Fill(0xFF0000); });
  EXPECT_TRUE(Split(Shown(), everywhere, 0xFF0000, 0)) << "the second whole frame";
  EXPECT_EQ(m.GetFullRedrawCountdown(), 0);

  // A screen queues where it drew: only that reaches the display.
  const uurect drawn{10, 20, 30, 50};
  frame(none, [&] {
    m.GetBackBuffer()->Fill(0x00FF00);
    m.InsertRectToTable(drawn);
  });
  EXPECT_TRUE(Split(Shown(), drawn, 0x00FF00, 0xFF0000));
  // Next frame it queues the old place: the background comes back there and only there.
  frame([&] { m.InsertRectToTable(drawn); }, none);
  EXPECT_TRUE(Split(Shown(), drawn, kBase, 0xFF0000));

  // A background change asks the next frame for the whole screen.
  m.SetBackgroundChanged();
  frame(none, none);
  EXPECT_EQ(Shown()[340 * 800 + 100], bed);
  EXPECT_EQ(Shown()[599 * 800 + 799], kBase);
  m.Release();
  g_frmroom.Release();
}

// A room that fails part-way is still the background as far as it was composed, drawn and
// presented whole; the mode change reports the failure.
TEST_F(RoomTest, AFailedRoomIsShownAsFarAsComposed) {
  ASSERT_EQ(g_frmroom.Load(), 0);
  frmmenubar m;
  ASSERT_EQ(m.Load(), 0);
  m.BeginFrame();
  m.Present();
  m.Present();
  ASSERT_EQ(m.GetFullRedrawCountdown(), 0);
  SetRoom("room.Carpet", 1);
  SetRoom("room.Curtain", 1);
  Remove("rm1kt01");
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.SetScreenMode(0), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.GetFullRedrawCountdown(), 2);
  const uint32_t carpet = roomtest::Pictures().at("rm1kp1").colour;
  const std::vector<uint32_t> back = Pixels(m.GetBackBuffer()->CurrentFrame()->GetSurface());
  EXPECT_EQ(back[400 * 800 + 5], carpet);
  EXPECT_EQ(back[300 * 800 + 100], kBase) << "nothing after the curtain";
  m.Release();
  g_frmroom.Release();
}
