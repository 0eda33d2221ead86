// The staff roll's stack and paths, its states, and what its passes leave in the dirty table:
// the area of the next draw cut, the strip below kept, and the area of deleted pictures queued
// until both display surfaces are repaired.
#include "screens/frmstaffroll.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/frmmenubar.h"
#include "screens/frmvisual.h"
#include "tests/unit/sprite_fixture.h"

namespace {

class StaffRollTest : public spritetest::SpriteTest {
 protected:
  void TearDown() override {
    roll_.Release();
    g_frmmenubar.BeginFrame();
    SpriteTest::TearDown();
  }
  std::string Tall(const char* name, int32_t h) { return Solid(name, spritetest::kRed, 20, h); }
  static std::vector<uurect> Live() {
    std::vector<uurect> live;
    for (int32_t i = 0; i < g_frmmenubar.LiveCount(); ++i) {
      live.push_back(*g_frmmenubar.Table().ElementAt(i));
    }
    return live;
  }
  // One frame's passes as the frame loop runs them while the roll is open.
  void Frame() {
    g_frmmenubar.BeginFrame();
    roll_.AddOldRects();
    roll_.CutOpaqueArea();
    roll_.Update();
    roll_.AddNewRects();
  }

  frmstaffroll roll_;
};

}  // namespace

TEST_F(StaffRollTest, PicturesStackOnPathsOfOneLength) {
  ASSERT_EQ(roll_.Load(), 0);
  ASSERT_EQ(roll_.Append(Tall("a", 280).c_str()), 0);
  roll_.AppendGap(200);
  roll_.SetOffsetX(5);
  ASSERT_EQ(roll_.Append(Tall("b", 100).c_str()), 0);
  EXPECT_EQ(roll_.Append(Missing().c_str()), 1);
  EXPECT_EQ(roll_.GetStacked(), 580);
  EXPECT_EQ(roll_.GetRemaining(), 3844 - 580);
  ASSERT_EQ(roll_.Pictures().Count(), 3);
  const struct { int32_t x, y0, y1; } paths[] = {{100, 600, -3844}, {105, 1080, -3364}};
  for (int32_t i = 0; i < 2; ++i) {
    const uuline& line = roll_.Pictures().ElementAt(i)->line;
    EXPECT_EQ(line.x0, paths[i].x);
    EXPECT_EQ(line.x1, paths[i].x);
    EXPECT_EQ(line.y0, paths[i].y0);
    EXPECT_EQ(line.y1, paths[i].y1);
    EXPECT_EQ(line.n, 2500);
    EXPECT_EQ(roll_.Pictures().ElementAt(i)->clip, (uurect{0, 0, 800, 600}));
  }
  // The failed picture stays as an empty sprite.
  EXPECT_EQ(roll_.Pictures().ElementAt(2)->GetSize(), (uupoint{0, 0}));

  roll_.Clear();
  EXPECT_EQ(roll_.Pictures().Count(), 0);
  EXPECT_EQ(roll_.GetStacked(), 0);
  roll_.Adjust(1250, 40, 7, 1000);
  roll_.Viewport(10, 20, 300, 400);
  EXPECT_EQ(roll_.GetRemaining(), 3844) << "the new total counts from the next clear";
  roll_.Clear();
  ASSERT_EQ(roll_.Append(Tall("c", 50).c_str()), 0);
  const uusprite* s = roll_.Pictures().ElementAt(0);
  EXPECT_EQ(s->line.x0, 40);
  EXPECT_EQ(s->line.y1, -1000);
  EXPECT_EQ(s->line.n, 1250);
  EXPECT_EQ(s->clip, (uurect{10, 20, 300, 400}));
}

TEST_F(StaffRollTest, APicturePastTheTotalLengthStopsOnTheScreen) {
  roll_.Adjust(10, 100, 0, 100);
  roll_.Clear();
  ASSERT_EQ(roll_.Append(Tall("a", 150).c_str()), 0);
  roll_.Open();
  for (int i = 0; i < 20; ++i) Frame();
  uusprite* s = roll_.Pictures().ElementAt(0);
  EXPECT_EQ(s->screen, (uurect{100, -100, 120, 50}));
  EXPECT_EQ(s->GetMotionRect(), (uurect{100, -100, 120, 50}));
}

TEST_F(StaffRollTest, Test01OpensAtOnceAndStopsAtTheFirstMissingPicture) {
  roll_.Test01();  // no event folder here: the first picture fails
  EXPECT_EQ(roll_.Pictures().Count(), 1);
  EXPECT_EQ(roll_.GetStacked(), 0);
  EXPECT_EQ(roll_.GetState(), frmstaffroll::kOpening);
  roll_.Update();
  EXPECT_EQ(roll_.GetState(), frmstaffroll::kShown);
}

TEST_F(StaffRollTest, StatesOpenAndCloseOverTwoFrames) {
  roll_.Open();
  roll_.Update();
  EXPECT_EQ(roll_.GetState(), frmstaffroll::kOpening);
  roll_.Update();
  EXPECT_EQ(roll_.GetState(), frmstaffroll::kShown);
  roll_.Close();
  EXPECT_EQ(roll_.IsOpen(), 1);
  roll_.Update();
  EXPECT_EQ(roll_.GetState(), frmstaffroll::kClosing);
  roll_.Update();
  EXPECT_EQ(roll_.GetState(), frmstaffroll::kClosed);
  EXPECT_EQ(roll_.IsOpen(), 0);
}

TEST_F(StaffRollTest, TheTableKeepsTheStripBelowAndRepairsDeletedPictures) {
  // From 600 to 500 in 100 frames: one pixel a frame.
  roll_.Adjust(100, 100, 0, -500);
  roll_.Clear();
  roll_.Viewport(0, 0, 800, 580);
  ASSERT_EQ(roll_.Append(Tall("a", 50).c_str()), 0);
  roll_.Open();
  Frame();
  Frame();
  ASSERT_EQ(roll_.GetState(), frmstaffroll::kShown);
  for (int i = 0; i < 30; ++i) Frame();  // drawn at y 600 down to 571
  g_frmmenubar.BeginFrame();
  roll_.AddOldRects();
  // In full screen the surface drawn next still shows the draw before last.
  const int32_t below = g_uuddraw.IsFullScreen() ? 622 : 621;
  EXPECT_EQ(Live(), (std::vector<uurect>{{100, 571, 120, below}}));
  roll_.CutOpaqueArea();
  // The next draw lies at 570, cut to the viewport: the strip below it stays queued.
  std::vector<uurect> live = Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0], (uurect{100, 580, 120, below}));
  roll_.Update();
  roll_.AddNewRects();
  EXPECT_EQ(Live().size(), 1u) << "the pictures were put on the display, not into the table";

  roll_.Close();
  EXPECT_EQ(roll_.Pictures().Count(), 0);
  for (int frame = 0; frame < 3; ++frame) {
    g_frmmenubar.BeginFrame();
    roll_.AddOldRects();
    if (frame < 2) {
      EXPECT_EQ(Live(), (std::vector<uurect>{{100, 570, 120, below - 1}})) << frame;
    } else {
      EXPECT_TRUE(Live().empty());
    }
    roll_.CutOpaqueArea();
    roll_.Update();
  }
  EXPECT_EQ(roll_.GetState(), frmstaffroll::kClosed);
}

namespace {

using VisualTest = spritetest::SpriteTest;

}  // namespace

TEST_F(VisualTest, FramesPositionAndStates) {
  frmvisual v;
  uusprite target;
  ASSERT_EQ(target.AddBlankFrame(800, 600), 0);
  EXPECT_EQ(v.Open(Missing().c_str()), 1);
  EXPECT_EQ(v.GetState(), frmvisual::kClosed) << "a picture that fails changes nothing";
  ASSERT_EQ(v.Open(Solid("a", spritetest::kRed, 40, 20).c_str()), 0);
  EXPECT_EQ(v.GetPosition(), (uupoint{380, 290}));
  EXPECT_EQ(v.Load(Missing().c_str()), 1);
  EXPECT_EQ(v.Sprite().frames.Count(), 1);
  EXPECT_EQ(v.Load(""), 0);
  EXPECT_EQ(v.Sprite().frames.Count(), 1);

  // Opening draws and queues; shown draws the frames in turn.
  EXPECT_EQ(v.Step(&target), 1);
  EXPECT_EQ(v.GetState(), frmvisual::kOpening);
  EXPECT_EQ(v.GetDrawnRect(), (uurect{380, 290, 420, 310}));
  EXPECT_EQ(v.Step(&target), 1);
  EXPECT_EQ(v.GetState(), frmvisual::kShown);
  ASSERT_EQ(v.Load(Solid("b", spritetest::kBlue, 100, 50).c_str()), 0);
  std::vector<int32_t> widths;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(v.Step(&target), 1);
    widths.push_back(v.GetDrawnRect().right - v.GetDrawnRect().left);
  }
  // The animation takes up the new step after one more draw; then one frame per draw.
  EXPECT_EQ(widths, (std::vector<int32_t>{40, 40, 100, 40, 100}));

  // Closing draws nothing and releases the frames after two frames.
  v.Close();
  EXPECT_EQ(v.Step(&target), 0);
  EXPECT_EQ(v.GetState(), frmvisual::kClosing);
  EXPECT_EQ(v.Step(&target), 0);
  EXPECT_EQ(v.GetState(), frmvisual::kClosed);
  EXPECT_EQ(v.Sprite().frames.Count(), 0);
  // Opened again without a name: nothing to show.
  ASSERT_EQ(v.Open(nullptr), 0);
  EXPECT_EQ(v.Step(&target), 1);
  EXPECT_TRUE(uurect::IsEmpty(v.GetDrawnRect()));
  v.Release();
}
