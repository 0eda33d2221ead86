// Still frames: a frame whose draws into the back buffer repeat the last frame's draws draws
// nothing and presents nothing; any change, under a still picture as well, shows exactly as it
// would have without the journal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/uuddraw.h"
#include "game/frmroom.h"
#include "platform/pf_ddraw.h"
#include "screens/frmmenubar.h"
#include "screens/frmtitle.h"
#include "tests/unit/room_fixture.h"

namespace {

using roomtest::RoomTest;

std::vector<uint32_t> Shown() {
  std::vector<uint32_t> rgb;
  pf::GetShownPicture(&rgb);
  return rgb;
}

// Sprites over the room, drawn in this order each frame: an opaque block, a keyed one with a
// hole, a masked one, an alpha-blended one over all three, a keyed panel whose inner area
// is cut from the restore (it paints it whole) with a keyed cursor on it. Another area is cut
// from the restore with nothing drawn over it: it keeps what it held, as a screen's last image
// does while the screen waits a frame undrawn.
struct Scene {
  static constexpr uurect kPanelInner{490, 90, 670, 190};
  static constexpr uurect kKept{500, 300, 660, 400};
  uusprite block, keyed, masked, blended, panel, cursor;
  std::vector<uusprite*> all{&block, &keyed, &masked, &blended, &panel, &cursor};
  uusprite glow;              // queues nothing
  uusprite spark;             // in the kept area, queues nothing
  std::vector<uurect> queue;  // queued by the next frame, once

  // A white picture that blends by param percent.
  static void WhiteBlend(uusprite& s, int32_t w, int32_t h, int32_t param, int32_t x, int32_t y) {
    s.AddBlankFrame(w, h);
    s.Fill(0xFFFFFF);
    s.blend_mode = 8;
    s.blend_param = param;
    s.SetPosition(x, y);
  }

  Scene() {
    block.AddBlankFrame(120, 80);
    block.Fill(0x3366CC);
    block.SetPosition(100, 100);
    keyed.AddBlankFrame(90, 90);
    keyed.Fill(0xCC3300);
    keyed.FillRect(30, 30, 30, 30, 0x00FF00);
    keyed.SetColorKey(0x00FF00);
    keyed.SetPosition(170, 140);
    masked.AddBlankFrameAndMask(60, 60);
    masked.Fill(0xEEEE22);
    masked.FillMaskRect(0, 0, 60, 60, 0x808080);
    masked.FillMaskRect(0, 0, 30, 60, 0);
    masked.SetPosition(400, 300);
    WhiteBlend(blended, 300, 100, 40, 150, 160);
    WhiteBlend(glow, 50, 50, 20, 700, 500);
    panel.AddBlankFrame(200, 120);
    panel.Fill(0x226622);
    for (const int32_t x : {0, 190}) {
      for (const int32_t y : {0, 110}) panel.FillRect(x, y, 10, 10, 0x00FF00);
    }
    panel.SetColorKey(0x00FF00);
    panel.SetPosition(480, 80);
    cursor.AddBlankFrame(16, 16);
    cursor.Fill(0xFFCC00);
    cursor.FillRect(4, 4, 8, 8, 0x00FF00);
    cursor.SetColorKey(0x00FF00);
    cursor.SetPosition(640, 160);
    WhiteBlend(spark, 20, 20, 30, 560, 340);
  }
};

// In a window (0) and on a flipping full screen (1), whose back surface holds the frame before
// last: there a still frame copies nothing once the image has stood for two frames.
class StillFrameTest : public RoomTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (GetParam()) {
      ASSERT_EQ(g_uuddraw.SwitchMode(1), 0);
    }
    ASSERT_EQ(g_uuddraw.IsFullScreen(), GetParam());
    ASSERT_EQ(g_frmroom.Load(), 0);
    m_ = std::make_unique<frmmenubar>();
    ASSERT_EQ(m_->Load(), 0);
  }
  void Reload() {
    m_->Release();
    g_frmroom.Release();
    ASSERT_EQ(g_frmroom.Load(), 0);
    m_ = std::make_unique<frmmenubar>();
    ASSERT_EQ(m_->Load(), 0);
  }
  void TearDown() override {
    m_->Release();
    m_.reset();
    g_frmroom.Release();
    RoomTest::TearDown();
  }
  pf::Surface* Back() { return m_->GetBackBuffer()->CurrentFrame()->GetSurface(); }
  // The back buffer's pixels, read without counting as a change of it.
  std::vector<uint32_t> BackPixels() {
    pf::SurfaceDesc d;
    std::vector<uint32_t> out;
    if (Back()->LockToRead(&d) != pf::kDdOk) return out;
    for (int32_t y = 0; y < d.height; ++y) {
      const uint8_t* row = d.bits + static_cast<size_t>(y) * d.pitch;
      out.insert(out.end(), reinterpret_cast<const uint32_t*>(row),
                 reinterpret_cast<const uint32_t*>(row) + d.width);
    }
    Back()->Unlock();
    return out;
  }

  // One frame of the protocol: the old rectangles, the restore, the draws with their new
  // rectangles, the presentation; mid runs between the restore and the draws.
  void Frame(
      Scene& s, const std::function<void()>& mid = [] {}) {
    m_->BeginFrame();
    for (const uurect& r : s.queue) m_->InsertRectToTable(r);
    s.queue.clear();
    for (uusprite* p : s.all) m_->InsertRectToTable(p->GetDirtyRect());
    m_->CutRectFromTable(Scene::kPanelInner, frmmenubar::kPainted);
    m_->CutRectFromTable(Scene::kKept);
    m_->RestoreBackground();
    mid();
    uusprite* back = m_->GetBackBuffer();
    s.block.Draw(back);
    s.keyed.Draw(back);
    s.masked.DrawMasked(back);
    s.blended.DrawBlend(back);
    s.panel.Draw(back);
    s.cursor.Draw(back);
    for (uusprite* p : s.all) m_->InsertRectToTable(p->drawn);
    m_->Present();
    g_uuddraw.Present();
  }

  std::unique_ptr<frmmenubar> m_;
};

TEST_P(StillFrameTest, AStillFrameDrawsAndPresentsNothing) {
  Scene s;
  // The two whole frames after the mode, then one more; a flip's back surface also needs the
  // frame before last to hold the still image.
  std::vector<uint64_t> display;  // the display's back surface before each frame
  for (int i = 0; i < (GetParam() ? 4 : 3); ++i) {
    display.push_back(g_uuddraw.BackStamp());
    Frame(s);
  }
  const std::vector<uint32_t> image = Shown();
  for (int i = 0; i < 4; ++i) {
    const uint64_t back = Back()->LastChange();
    display.push_back(g_uuddraw.BackStamp());
    Frame(s);
    EXPECT_EQ(m_->Journal().WasStill(), 1) << "frame " << i;
    EXPECT_EQ(Back()->LastChange(), back) << "no draw into the back buffer, frame " << i;
    EXPECT_EQ(m_->WasPresentSkipped(), 1) << "frame " << i;
    // A flip leaves the buffer that was the back surface a frame earlier.
    EXPECT_EQ(g_uuddraw.BackStamp(), display[display.size() - (GetParam() ? 2 : 1)])
        << "no copy onto the display, frame " << i;
    EXPECT_EQ(Shown(), image) << "frame " << i;
  }
  EXPECT_EQ(Shown(), image);
  // The table is still what the screens queued: only the work is gone.
  EXPECT_GT(m_->LiveCount(), 0);
}

// Every change, between frames or within one, runs once with the journal and once without;
// the back buffer and the display agree frame for frame, and still frames in between do hold
// their draws back.
TEST_P(StillFrameTest, ChangesShowAsWithoutTheJournal) {
  struct Step {
    const char* what;
    std::function<void(frmmenubar&, Scene&)> between;  // before the frame
    std::function<void(frmmenubar&, Scene&)> mid;      // after the restore, every frame
    bool read_mid = false;  // the back buffer read after mid in the change's frame
  };
  const auto none = [](frmmenubar&, Scene&) {};
  const std::vector<Step> steps = {
      {"nothing changes", none, none},
      {"a picture under the still ones changes",
       [](frmmenubar&, Scene& s) { s.block.Fill(0x112233); }, none},
      {"the background under a still picture is drawn on, its area queued",
       [](frmmenubar& m, Scene& s) {
         m.GetBackground()->FillRect(160, 150, 40, 40, 0x884400);
         s.queue.push_back(uurect{160, 150, 200, 190});
       },
       none},
      {"the background changes under a still picture, nothing queued",
       [](frmmenubar& m, Scene&) { m.GetBackground()->FillRect(420, 310, 20, 20, 0x004488); },
       none},
      {"a picture moves under a still one",
       [](frmmenubar&, Scene& s) { s.block.SetPosition(140, 120); }, none},
      {"a keyed picture moves by a pixel",
       [](frmmenubar&, Scene& s) { s.keyed.SetPosition(171, 141); }, none},
      {"the cursor on the painted panel changes",
       [](frmmenubar&, Scene& s) { s.cursor.Fill(0x0033FF); }, none},
      {"the painted panel moves", [](frmmenubar&, Scene& s) { s.panel.SetPosition(481, 80); },
       none},
      {"the blend changes", [](frmmenubar&, Scene& s) { s.blended.blend_param = 70; }, none},
      {"a mask changes", [](frmmenubar&, Scene& s) { s.masked.FillMaskRect(30, 0, 30, 30, 0); },
       none},
      {"a colour key changes", [](frmmenubar&, Scene& s) { s.keyed.SetColorKey(0xCC3300); }, none},
      {"the back buffer is drawn on between frames",
       [](frmmenubar& m, Scene&) { m.GetBackBuffer()->FillRect(0, 0, 800, 600, 0x202020); }, none},
      {"the display's back surface is drawn on between frames, over queued rectangles",
       [](frmmenubar&, Scene&) {
         g_uuddraw.FillBack(uurect{90, 90, 260, 250}, 0xFF00FF);
       },
       none},
      {"the back buffer is drawn on within a frame", none,
       [](frmmenubar& m, Scene&) { m.GetBackBuffer()->FillRect(500, 500, 50, 50, 0x990099); },
       true},
      {"a held-back picture's source changes within the frame", none,
       [](frmmenubar&, Scene& s) { s.masked.Fill(0x22EEEE); }},
      {"the back buffer is read within a frame", none, none, true},
      {"a picture blended outside every restored rectangle builds up", none,
       [](frmmenubar& m, Scene& s) { s.glow.DrawBlend(m.GetBackBuffer()); }},
      {"a picture blended in a cut area that is not painted builds up", none,
       [](frmmenubar& m, Scene& s) { s.spark.DrawBlend(m.GetBackBuffer()); }},
  };

  // The back buffer and the display at the end of each of three frames, after the back buffer
  // read within the change's frame for some.
  int skipped = 0;
  auto run = [&](int journal, int* still) {
    std::vector<std::vector<uint32_t>> images;
    Scene s;
    m_->Journal().SetEnabled(journal);
    for (const Step& step : steps) {
      for (int repeat = 0; repeat < 3; ++repeat) {
        if (repeat == 0) step.between(*m_, s);
        Frame(s, [&] {
          step.mid(*m_, s);
          // A read within the frame sees every draw so far (and ends the holding back).
          if (repeat == 0 && step.read_mid) images.push_back(BackPixels());
        });
        *still += m_->Journal().WasStill();
        skipped += m_->WasPresentSkipped();
        images.push_back(BackPixels());
        images.push_back(Shown());
      }
    }
    return images;
  };
  int still = 0, never = 0;
  const std::vector<std::vector<uint32_t>> with = run(1, &still);
  // Again from the start, the background and the menu bar as they were.
  ASSERT_NO_FATAL_FAILURE(Reload());
  const std::vector<std::vector<uint32_t>> without = run(0, &never);
  ASSERT_EQ(with.size(), without.size());
  size_t i = 0;
  for (const Step& step : steps) {
    for (int image = 0; image < (step.read_mid ? 7 : 6); ++image, ++i) {
      EXPECT_TRUE(with[i] == without[i]) << step.what << ", image " << image;
    }
  }
  EXPECT_EQ(never, 0);
  EXPECT_GE(still, 8) << "the frames after most changes are still";
  EXPECT_GE(skipped, 8) << "and most of them present nothing";
}

// A small picture moves a pixel a frame beside a large still one, both queuing their areas
// every frame: only where the image changed since the display's back surface got its copy is
// copied again, and the display shows frame for frame what it shows without the journal.
TEST_P(StillFrameTest, AMovingPictureCopiesOnlyWhereTheImageChanged) {
  auto run = [&](int journal, std::vector<int64_t>* copied) {
    std::vector<std::vector<uint32_t>> shown;
    uusprite large, small;
    large.AddBlankFrame(300, 200);
    large.Fill(0x3366CC);
    large.SetPosition(100, 100);
    small.AddBlankFrame(20, 20);
    small.Fill(0xFFCC00);
    m_->Journal().SetEnabled(journal);
    for (int i = 0; i < 12; ++i) {
      small.SetPosition(450 + i, 120 + i % 3);
      m_->BeginFrame();
      for (uusprite* p : {&large, &small}) m_->InsertRectToTable(p->GetDirtyRect());
      m_->RestoreBackground();
      large.Draw(m_->GetBackBuffer());
      small.Draw(m_->GetBackBuffer());
      for (uusprite* p : {&large, &small}) m_->InsertRectToTable(p->drawn);
      m_->Present();
      g_uuddraw.Present();
      copied->push_back(m_->PresentedArea());
      shown.push_back(Shown());
    }
    return shown;
  };
  std::vector<int64_t> with_copied, without_copied;
  const std::vector<std::vector<uint32_t>> with = run(1, &with_copied);
  // Again from the start, the background and the menu bar as they were.
  ASSERT_NO_FATAL_FAILURE(Reload());
  const std::vector<std::vector<uint32_t>> without = run(0, &without_copied);
  ASSERT_EQ(with.size(), without.size());
  for (size_t i = 0; i < with.size(); ++i) {
    EXPECT_TRUE(with[i] == without[i]) << "frame " << i;
    EXPECT_GE(without_copied[i], 300 * 200) << "frame " << i;
  }
  for (size_t i = 6; i < with.size(); ++i) {
    // The small picture's old and new places over the last two frames at most.
    EXPECT_LE(with_copied[i], 4 * 22 * 23) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Display, StillFrameTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param ? "Flip" : "Window");
                         });

// The title waiting for a choice: once its fade-in is over, its frames draw nothing; a change
// of the background under it brings it back over the change at once.
TEST_F(RoomTest, AStillTitleDrawsNothingUntilSomethingChangesUnderIt) {
  WriteBytes(Path("tit02"), testbmp::BmpFile(432, 175, [](int32_t, int32_t) { return 0x802040u; }));
  WriteBytes(Path("tit02b"),
             testbmp::BmpFile(432, 175, [](int32_t, int32_t) { return 0x202020u; }));
  for (int n = 1; n <= 4; ++n) {
    for (const char state : {'a', 'b', 'c'}) {
      WriteBytes(Path("tibt0" + std::to_string(n) + state),
                 testbmp::BmpFile(120, 48, [n](int32_t, int32_t) { return 0x101010u * n; }));
    }
  }
  ASSERT_EQ(g_frmroom.Load(), 0);
  ASSERT_EQ(g_frmmenubar.Load(), 0);
  frmtitle title;
  ASSERT_EQ(title.Load(), 0);
  title.Open();
  title.Select();
  uurect changed;
  auto frame = [&] {
    g_frmmenubar.BeginFrame();
    g_frmmenubar.InsertRectToTable(changed);
    changed = uurect{};
    title.AddOldRects();
    g_frmmenubar.RestoreBackground();
    title.Update();
    title.AddNewRects();
    g_frmmenubar.Present();
    g_uuddraw.Present();
  };
  pf::Surface* back = g_frmmenubar.GetBackBuffer()->CurrentFrame()->GetSurface();
  int frames = 0;
  while (title.GetAlpha() < 100 && frames < 100) frame(), ++frames;
  frame();
  frame();
  for (int i = 0; i < 2; ++i) {
    const uint64_t back_stamp = back->LastChange();
    const uint64_t display = g_uuddraw.BackStamp();
    frame();
    EXPECT_EQ(back->LastChange(), back_stamp) << "no blit into the back buffer, frame " << i;
    EXPECT_EQ(g_uuddraw.BackStamp(), display) << "no copy onto the display, frame " << i;
  }
  // Something under the title's area changes and its rectangle is queued.
  g_frmmenubar.GetBackground()->FillRect(300, 100, 100, 100, 0x00AAFF);
  changed = uurect{300, 100, 400, 200};
  const uint64_t before = back->LastChange();
  frame();
  EXPECT_EQ(g_frmmenubar.Journal().WasStill(), 0);
  EXPECT_NE(back->LastChange(), before);
  const std::vector<uint32_t> shown = Shown();
  EXPECT_EQ(shown[150 * 800 + 320], 0x00AAFFu) << "the change, beside the title";
  EXPECT_EQ(shown[150 * 800 + 380], 0x802040u) << "the title, over the change";
  frame();  // the table without the change's rectangle
  frame();
  EXPECT_EQ(g_frmmenubar.Journal().WasStill(), 1) << "still again once the change is shown";
  EXPECT_EQ(Shown(), shown);
  title.Release();
  g_frmmenubar.Release();
  g_frmroom.Release();
}

}  // namespace
