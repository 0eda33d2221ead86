/*
 * Exercises the sprite class from construction to release, largely with pictures of one colour, so
 * that a pixel read back tells which bitmap was loaded, drawn or filled. The sprite keeps lists of
 * frames, masks and animation steps, each with a cursor: loaders fill the lists, while SelectFrame
 * and Animate move the cursors. Motion is kept apart from them: the Move calls start one,
 * GetMotionPoint peeks at the next offset and UpdateMotion applies it to dx and dy. The step-table
 * and motion tests therefore need no bitmaps and call Animate or UpdateMotion directly in place of
 * a draw.
 */
#include "engine/uusprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/myrandom.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "platform/pf_ddraw.h"
#include "platform/pf_surface.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "tests/unit/sprite_fixture.h"
#include "tests/unit/temp_folder.h"

namespace {

using namespace spritetest;

// Frame, duration, ticks, type, target, loop count, passes of every step.
std::vector<std::vector<int32_t>> Steps(const uusprite& s) {
  std::vector<std::vector<int32_t>> out;
  for (int32_t i = 0; i < s.steps.Count(); ++i) {
    const uuanimstep* t = s.steps.ElementAt(i);
    out.push_back({t->frame, t->duration, t->ticks, t->type, t->target, t->loops, t->passes});
  }
  return out;
}

// Runs fn with stderr captured, so the messages of loads that are meant to fail can be checked or
// dropped. GoogleTest allows one stderr capture at a time, so fn must not call this again.
std::string Stderr(const std::function<void()>& fn) {
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

// --- construction and release

TEST_F(SpriteTest, ConstructionAndReleaseKeepTheBlendClipAndRing) {
  uusprite s;
  EXPECT_EQ(s.blend_mode, 3);
  EXPECT_EQ(s.blend_param, 100);
  EXPECT_EQ(s.blend_param2, 0);
  EXPECT_EQ(s.ring.Count(), 3);
  EXPECT_EQ(s.ring.Current(), s.ring.ElementAt(2)) << "the cursor marks the latest of three";
  EXPECT_EQ(s.CurrentFrame(), nullptr);

  ASSERT_EQ(s.AddFrameAndMask(Solid("a", kRed).c_str(), Solid("am", kWhite).c_str()), 0);
  const uurect clip{1, 2, 30, 40};
  s.SetClip(&clip);
  s.blend = 1;
  s.blend_mode = 7;
  s.ignore_mask = 1;
  s.center = 1;
  s.animating = 1;
  s.drawn = uurect{1, 1, 5, 5};
  s.screen = uurect{2, 2, 6, 6};
  s.SetPosition(10, 20);
  s.MoveLinear(0, 0, 9, 9, 3);
  s.SelectFrame(4);
  // Release splits the state in two. The lists, drawn, position, offset, motion, frame index,
  // animating and center go back to empty or 0, while screen, the blend settings, ignore_mask and
  // the clip survive for whatever is loaded next.
  s.Release();
  EXPECT_EQ(s.frames.Count(), 0);
  EXPECT_EQ(s.masks.Count(), 0);
  EXPECT_EQ(s.steps.Count(), 0);
  EXPECT_EQ(s.drawn, uurect{});
  EXPECT_EQ(s.screen, (uurect{2, 2, 6, 6}));
  EXPECT_EQ(
      (std::vector<int32_t>{s.x, s.y, s.dx, s.dy, s.motion, s.frame_index, s.animating, s.center}),
      std::vector<int32_t>(8, 0));
  EXPECT_EQ((std::vector<int32_t>{s.blend, s.blend_mode, s.ignore_mask, s.clip_flag}),
            (std::vector<int32_t>{1, 7, 1, 1}));
  EXPECT_EQ(s.clip, clip);
  // Loads again.
  EXPECT_EQ(s.AddFrame(Solid("b", kBlue).c_str()), 0);
  EXPECT_EQ(Pixel(s.CurrentFrame(), 0, 0), kBlue);
}

TEST_F(SpriteTest, ReleaseLeavesANotOwningListAlone) {
  uusprite owner;
  ASSERT_EQ(owner.AddFrame(Solid("a", kRed).c_str()), 0);
  {
    uusprite s;
    // The list now borrows what is added to it, so Release must neither delete nor remove the
    // entry. The owner has to outlive s, which the inner scope makes sure of.
    s.frames.SetNotOwner(1);
    s.frames.AddTail(owner.frames.ElementAt(0));
    ASSERT_EQ(s.AddMask(Solid("am", kWhite).c_str()), 0);
    ASSERT_EQ(s.SetAnimation(nullptr, 0), 0);
    s.steps.AddNewSteps(2);
    s.Release();
    EXPECT_EQ(s.frames.Count(), 1) << "frames kept";
    EXPECT_EQ(s.masks.Count(), 0);
    EXPECT_EQ(s.steps.Count(), 0);
  }
  // Neither the release nor the destructor deleted the borrowed frame.
  EXPECT_EQ(Pixel(owner.frames.ElementAt(0), 0, 0), kRed);
}

// --- loaders

TEST_F(SpriteTest, AddedFramesGetDefaultStepsAndSurfaces) {
  uusprite s;
  ASSERT_EQ(s.AddFrame(Solid("r", kRed).c_str()), 0);
  ASSERT_EQ(s.AddFrame(Solid("g", kGreen).c_str()), 0);
  std::string boxes = Stderr([&] { EXPECT_EQ(s.AddFrame(Missing().c_str()), 1); });
  EXPECT_NE(boxes.find(kNotFound), std::string::npos);
  ASSERT_EQ(s.AddFrame(Solid("b", kBlue, 5, 4).c_str()), 0);
  EXPECT_EQ(uubmp01::IsPending(), 0);

  // The failed load stays as a bitmap without a picture or a step; later steps still name
  // their own frame.
  ASSERT_EQ(s.frames.Count(), 4);
  EXPECT_EQ(s.frames.ElementAt(2)->GetSurface(), nullptr);
  EXPECT_EQ(s.frames.ElementAt(2)->Size(), (uupoint{0, 0}));
  // The first number is the frame a step shows. A default step lasts one tick and has type 1,
  // which goes on to the next step. Step 2 names frame 3, so a step's index stops matching its
  // frame's index once an added frame has failed.
  EXPECT_EQ(Steps(s), (std::vector<std::vector<int32_t>>{
                          {0, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}, {3, 1, 0, 1, 0, 0, 0}}));
  EXPECT_EQ(s.CurrentStep(), s.steps.ElementAt(0));
  EXPECT_EQ(Shown(s), 0) << "the frame cursor is left on the first frame";
  EXPECT_EQ(Pixel(s.frames.ElementAt(0), 2, 1), kRed);
  EXPECT_EQ(Pixel(s.frames.ElementAt(1), 2, 1), kGreen);
  EXPECT_EQ(s.frames.ElementAt(3)->Size(), (uupoint{5, 4}));
  EXPECT_EQ(Pixel(s.frames.ElementAt(3), 4, 3), kBlue);
}

TEST_F(SpriteTest, LoadFrameFillsUpToItsIndexAndReloadsInPlace) {
  uusprite s;
  EXPECT_EQ(s.LoadFrame(Solid("r", kRed).c_str(), -1), 1);
  EXPECT_EQ(s.frames.Count(), 0);
  EXPECT_EQ(s.steps.Count(), 0);

  // Index 2 on an empty list makes bitmaps 0 to 2. The first two have no surface, yet they get
  // default steps as well, so step and frame indexes stay in line.
  ASSERT_EQ(s.LoadFrame(Solid("r", kRed).c_str(), 2), 0);
  ASSERT_EQ(s.frames.Count(), 3);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(s.frames.ElementAt(i)->Size(), (uupoint{0, 0}));
    EXPECT_EQ(s.frames.ElementAt(i)->GetSurface(), nullptr);
  }
  EXPECT_EQ(Pixel(s.frames.ElementAt(2), 0, 0), kRed);
  EXPECT_EQ(Steps(s), (std::vector<std::vector<int32_t>>{
                          {0, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}, {2, 1, 0, 1, 0, 0, 0}}));

  ASSERT_EQ(s.LoadFrame(Solid("g", kGreen, 6, 6).c_str(), 2), 0);
  EXPECT_EQ(s.frames.Count(), 3);
  EXPECT_EQ(s.steps.Count(), 3);
  EXPECT_EQ(s.frames.ElementAt(2)->Size(), (uupoint{6, 6}));
  EXPECT_EQ(Pixel(s.frames.ElementAt(2), 5, 5), kGreen);

  // A failed reload keeps the picture it would have replaced.
  Stderr([&] { EXPECT_EQ(s.LoadFrame(Missing().c_str(), 2), 1); });
  EXPECT_EQ(s.frames.ElementAt(2)->Size(), (uupoint{6, 6}));
  EXPECT_EQ(Pixel(s.frames.ElementAt(2), 5, 5), kGreen);

  // The list grows from 3 to 5 even though the load fails, and both new entries get a step. A
  // failed AddFrame differs: it leaves its bitmap in the list without a step.
  Stderr([&] { EXPECT_EQ(s.LoadFrame(Missing().c_str(), 4), 1); });
  EXPECT_EQ(s.frames.Count(), 5) << "the fillers stay";
  EXPECT_EQ(s.steps.Count(), 5);

  // Masks fill up the same way, without steps.
  ASSERT_EQ(s.LoadMask(Solid("m", kWhite).c_str(), 1), 0);
  EXPECT_EQ(s.masks.Count(), 2);
  EXPECT_EQ(s.masks.ElementAt(0)->GetSurface(), nullptr);
  EXPECT_EQ(Pixel(s.masks.ElementAt(1), 0, 0), kWhite);
  EXPECT_EQ(s.steps.Count(), 5);
  EXPECT_EQ(s.LoadMask(Solid("m", kWhite).c_str(), -2), 1);
}

TEST_F(SpriteTest, FramesWithMasks) {
  struct Case {
    const char* name;
    bool frame_ok, mask_ok;
    // 1 means the frame failed and 2 the mask. A mask failure undoes nothing: the frame, its step
    // and a mask without a picture stay. After a frame failure the list holds a frame that has no
    // mask beside it.
    int result;
    int32_t frames, masks;
  } cases[] = {
      {"both", true, true, 0, 1, 1},
      {"mask missing", true, false, 2, 1, 1},
      {"frame missing: mask not tried", false, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uusprite s;
    const std::string frame = c.frame_ok ? Solid("f", kRed) : Missing();
    const std::string mask = c.mask_ok ? Solid("fm", kWhite) : Missing();
    Stderr([&] { EXPECT_EQ(s.AddFrameAndMask(frame.c_str(), mask.c_str()), c.result); });
    EXPECT_EQ(s.frames.Count(), c.frames);
    EXPECT_EQ(s.masks.Count(), c.masks);
    EXPECT_EQ(s.steps.Count(), c.frame_ok ? 1 : 0);
    EXPECT_EQ(Pixel(s.frames.ElementAt(0), 0, 0), c.frame_ok ? kRed : 0xDEAD);
    if (c.masks) {
      EXPECT_EQ(Pixel(s.masks.ElementAt(0), 0, 0), c.mask_ok ? kWhite : 0xDEAD);
    }
    EXPECT_EQ(uubmp01::IsPending(), 0);
  }
}

TEST_F(SpriteTest, BlankFramesAreBlackAndBlankMasksCarryThePattern) {
  uusprite s;
  // The work buffer still holds a white picture where the blank goes.
  ASSERT_EQ(s.AddFrame(Solid("w", kWhite, 4, 3).c_str()), 0);
  ASSERT_EQ(s.AddBlankFrameAndMask(4, 3), 0);
  ASSERT_EQ(s.frames.Count(), 2);
  ASSERT_EQ(s.masks.Count(), 1);
  EXPECT_EQ(s.steps.Count(), 2);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(Pixel(s.frames.ElementAt(1), x, y), 0u) << x << "," << y;
      // Stored row r (from the bottom), column c: red 3r, green 17 + 4r + c, blue 34 + 4r.
      const uint32_t r = 2 - y;
      // For x = 1, y = 0 the stored row is 2, so red is 6, green is 17 + 8 + 1 = 26 and blue is 34
      // + 8 = 42: 0x061A2A.
      EXPECT_EQ(Pixel(s.masks.ElementAt(0), x, y),
                (3 * r) << 16 | (17 + 4 * r + x) << 8 | (34 + 4 * r))
          << x << "," << y;
    }
  }
  Stderr([&] {
    // A size of 0 or below fails like a missing file: the bitmap stays in its list and no step is
    // added. The mask count goes from 1 to 2 through AddBlankMask alone.
    EXPECT_EQ(s.AddBlankFrameAndMask(0, 3), 1);
    EXPECT_EQ(s.AddBlankMask(3, -1), 1);
  });
  EXPECT_EQ(s.frames.Count(), 3);
  EXPECT_EQ(s.masks.Count(), 2) << "the failed frame's mask is not tried";
  EXPECT_EQ(s.steps.Count(), 2);
  EXPECT_EQ(uubmp01::IsPending(), 0);
}

TEST_F(SpriteTest, ColourKeysKeyFramesOnly) {
  // A picture whose bottom-left pixel is green.
  const std::string corner =
      Picture("c", 3, 2, [](int32_t x, int32_t y) { return x == 0 && y == 1 ? kGreen : kRed; });
  // Draws onto blue and returns the bottom-left pixel and the one to its right. Blue in the result
  // means the source pixel was keyed out, since none of the pictures here holds blue.
  auto drawn = [](uubmp02* what) {
    uusprite target;
    EXPECT_EQ(target.AddBlankFrame(3, 2), 0);
    target.Fill(kBlue);
    target.CurrentFrame()->BltFastFrom(what, 0, 0, 0, 0, 3, 2);
    return std::vector<uint32_t>{Pixel(target.CurrentFrame(), 0, 1),
                                 Pixel(target.CurrentFrame(), 1, 1)};
  };
  {
    uusprite s;
    ASSERT_EQ(s.AddFrameKeyed(Solid("g", kGreen).c_str(), kGreen), 0);
    EXPECT_EQ(drawn(s.CurrentFrame()), (std::vector<uint32_t>{kBlue, kBlue}));
  }
  {
    uusprite s;
    s.SetColorKeyFromCorner();  // no frame: nothing
    ASSERT_EQ(s.AddFrameAndMask(corner.c_str(), Solid("cm", kGreen).c_str()), 0);
    ASSERT_EQ(s.AddFrame(corner.c_str()), 0);
    s.SetColorKeyFromCorner();
    EXPECT_EQ(drawn(s.frames.ElementAt(0)), (std::vector<uint32_t>{kBlue, kRed}));
    EXPECT_EQ(drawn(s.frames.ElementAt(1)), (std::vector<uint32_t>{kBlue, kRed}));
    EXPECT_EQ(drawn(s.masks.ElementAt(0)), (std::vector<uint32_t>{kGreen, kGreen}))
        << "masks are not keyed";
  }
}

TEST_F(SpriteTest, FillsReachTheCurrentFrameAndMask) {
  uusprite none;
  none.Clear();
  none.Fill(kRed);
  none.FillRect(0, 0, 1, 1, kRed);
  none.ClearWithMask();
  none.FillMaskRect(0, 0, 1, 1, kRed);

  uusprite s;
  ASSERT_EQ(s.AddBlankFrameAndMask(4, 4), 0);
  ASSERT_EQ(s.AddBlankFrameAndMask(4, 4), 0);
  s.SelectFrame(1);
  s.ClearWithMask();
  // The last two numbers are width and height: (2, 2) turns red, which an exclusive right and
  // bottom edge of 2 would have left black.
  s.FillRect(1, 1, 2, 2, kRed);
  s.FillMaskRect(0, 0, 1, 4, kBlue);
  uubmp02* f1 = s.frames.ElementAt(1);
  uubmp02* m1 = s.masks.ElementAt(1);
  EXPECT_EQ(
      (std::vector<uint32_t>{Pixel(f1, 0, 0), Pixel(f1, 1, 1), Pixel(f1, 2, 2), Pixel(f1, 3, 3)}),
      (std::vector<uint32_t>{0, kRed, kRed, 0}));
  EXPECT_EQ((std::vector<uint32_t>{Pixel(m1, 0, 3), Pixel(m1, 1, 3)}),
            (std::vector<uint32_t>{kBlue, kWhite}));
  EXPECT_NE(Pixel(s.masks.ElementAt(0), 1, 3), kWhite) << "mask 0 untouched";
  s.Fill(kGreen);
  EXPECT_EQ(Pixel(f1, 3, 3), kGreen);
  s.Clear();
  EXPECT_EQ(Pixel(f1, 1, 1), 0u);
  EXPECT_EQ(Pixel(s.frames.ElementAt(0), 0, 0), 0u) << "frame 0 untouched";
}

// Keying and clipping walk every frame and mask but leave the cursors where they were, so a
// fill after them still reaches the selected frame.
TEST_F(SpriteTest, WalksOverEveryFrameKeepTheCurrentFrame) {
  const uurect clip{0, 0, 2, 2};
  const std::function<void(uusprite&)> walks[] = {
      [](uusprite& s) { s.SetColorKey(kGreen); },
      [&clip](uusprite& s) { s.SetClip(&clip); },
      [](uusprite& s) { s.ClearClip(); },
      [](uusprite& s) { s.SetColorKeyFromCorner(); },
  };
  for (size_t w = 0; w < std::size(walks); ++w) {
    uusprite s;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(s.AddBlankFrameAndMask(4, 4), 0);
    s.SelectFrame(0);
    walks[w](s);
    // A walk that left the cursors at the end of the lists would send these fills to frame and
    // mask 2 instead of 0, which is why both ends are checked.
    s.Fill(kRed);
    s.FillMaskRect(0, 0, 4, 4, kBlue);
    EXPECT_EQ(Shown(s), 0) << "walk " << w;
    EXPECT_EQ(Pixel(s.frames.ElementAt(0), 1, 1), kRed) << "walk " << w;
    EXPECT_NE(Pixel(s.frames.ElementAt(2), 1, 1), kRed) << "walk " << w;
    EXPECT_EQ(Pixel(s.masks.ElementAt(0), 1, 1), kBlue) << "walk " << w;
    EXPECT_NE(Pixel(s.masks.ElementAt(2), 1, 1), kBlue) << "walk " << w;
  }
}

TEST_F(SpriteTest, ClipsHoldForFramesLoadedBeforeAndAfter) {
  // Leaves two pixels: the 10 x 10 white picture put at (95, 95) covers 95 to 104 both ways, and
  // the clip keeps columns 100 and 101 of row 100.
  const uurect clip{100, 100, 102, 101};
  uusprite s;
  ASSERT_EQ(s.AddFrameAndMask(Solid("a", kWhite, 10, 10).c_str(), Solid("am", kRed).c_str()), 0);
  s.SetClip(&clip);
  // Loaded after SetClip, so this frame can get its clip only from the one the sprite remembers.
  ASSERT_EQ(s.AddFrame(Solid("b", kWhite, 10, 10).c_str()), 0);
  auto white = [&](uubmp02* bmp) {
    g_uuddraw.FillBack(uuddraw::WindowVramRect, 0);
    bmp->Put(95, 95);
    g_uuddraw.Present();
    std::vector<uint32_t> rgb;
    pf::GetShownPicture(&rgb);
    int32_t n = 0;
    for (uint32_t c : rgb) n += c == kWhite ? 1 : 0;
    return n;
  };
  EXPECT_EQ(white(s.frames.ElementAt(0)), 2);
  EXPECT_EQ(white(s.frames.ElementAt(1)), 2);
  s.SetClip(nullptr);
  EXPECT_EQ(s.clip_flag, 0);
  EXPECT_EQ(s.clip, uurect{});
  EXPECT_EQ(white(s.frames.ElementAt(0)), 100);
  ASSERT_EQ(s.AddFrame(Solid("c", kWhite, 10, 10).c_str()), 0);
  EXPECT_EQ(white(s.frames.ElementAt(2)), 100);
}

TEST_F(SpriteTest, AliasesShareTheSourcesSurfaces) {
  uusprite src;
  ASSERT_EQ(src.AddFrameAndMask(Solid("a", kRed).c_str(), Solid("am", kWhite).c_str()), 0);
  ASSERT_EQ(src.AddFrame(Solid("b", kGreen).c_str()), 0);
  src.SelectFrame(1);
  uubmp02* src_mask = src.CurrentMask();
  uusprite s;
  EXPECT_EQ(s.AddFrameFrom(nullptr, 0), 1);
  EXPECT_EQ(s.AddFrameFrom(&src, -1), 1);
  EXPECT_EQ(s.AddFrameFrom(&src, 2), 1);
  EXPECT_EQ(s.AddMaskFrom(&src, 1), 1);
  EXPECT_EQ(s.SetCurrentFrom(&src, 0), 1) << "no current frame";
  EXPECT_EQ(s.frames.Count() + s.masks.Count() + s.steps.Count(), 0);

  ASSERT_EQ(s.AddFrameFrom(&src, 1), 0);
  EXPECT_EQ(s.masks.Count(), 0) << "the source has no mask 1";
  // Source index 0 has a mask, so AddFrameFrom brings it along. The AddMaskFrom below then adds a
  // second alias of that same mask, which makes the two masks counted further down.
  ASSERT_EQ(s.AddFrameFrom(&src, 0), 0);
  ASSERT_EQ(s.AddMaskFrom(&src, 0), 0);
  EXPECT_EQ(s.frames.ElementAt(0)->GetSurface(), src.frames.ElementAt(1)->GetSurface());
  EXPECT_EQ(s.frames.ElementAt(1)->GetSurface(), src.frames.ElementAt(0)->GetSurface());
  EXPECT_EQ(s.masks.Count(), 2);
  EXPECT_EQ(s.masks.ElementAt(1)->GetSurface(), src.masks.ElementAt(0)->GetSurface());
  EXPECT_EQ(Steps(s),
            (std::vector<std::vector<int32_t>>{{0, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}}));
  EXPECT_EQ(src.CurrentFrame(), src.frames.ElementAt(1)) << "the source's cursors stay";
  EXPECT_EQ(src.CurrentMask(), src_mask);

  // The current frame and mask become aliases; no list grows.
  s.SelectFrame(1);
  ASSERT_EQ(s.SetCurrentFrom(&src, 1), 0);
  EXPECT_EQ(s.CurrentFrame()->GetSurface(), src.frames.ElementAt(1)->GetSurface());
  EXPECT_EQ(s.CurrentMask()->GetSurface(), src.masks.ElementAt(0)->GetSurface());
  EXPECT_EQ(s.frames.Count(), 2);
  s.Release();
  EXPECT_EQ(Pixel(src.frames.ElementAt(1), 0, 0), kGreen) << "aliases own nothing";
  EXPECT_EQ(Pixel(src.masks.ElementAt(0), 0, 0), kWhite);
}

// --- frame selection and animation

TEST_F(SpriteTest, DefaultStepsShowEachFrameInTurnAndSelectFrameHoldsOne) {
  uusprite s;
  for (uint32_t c : {kRed, kGreen, kBlue}) {
    ASSERT_EQ(s.AddFrameAndMask(Solid("f", c).c_str(), Solid("fm", c).c_str()), 0);
  }
  // A draw shows the current frame, then ticks.
  auto draws = [&](int n, int32_t select) {
    std::vector<int32_t> shown;
    for (int i = 0; i < n; ++i) {
      if (select >= 0) s.SelectFrame(select);
      shown.push_back(Shown(s));
      EXPECT_EQ(s.CurrentMask(), s.masks.ElementAt(Shown(s))) << "the mask follows";
      s.Animate();
    }
    return shown;
  };
  // Frame 0 shows twice at the start: it is current before the first tick, and that tick applies
  // step 0, which names frame 0 again. From then on each tick brings the next frame.
  EXPECT_EQ(draws(7, -1), (std::vector<int32_t>{0, 0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(draws(4, 2), (std::vector<int32_t>{2, 2, 2, 2}));
  // Past the end the cursors stop on the last frame and mask; a negative index only stores.
  s.SelectFrame(9);
  EXPECT_EQ(Shown(s), 2);
  EXPECT_EQ(s.CurrentMask(), s.masks.ElementAt(2));
  s.SelectFrame(-4);
  EXPECT_EQ(s.frame_index, -4);
  EXPECT_EQ(Shown(s), 2);
}

// Ticks each table on a fresh sprite. Type 1 goes to the next step and wraps, 2 jumps to the
// target, 3 jumps until its loop count is used up, 4 stays and drops animating, and the unlisted
// type 9 goes to step 0. With type 2, a target of -1 means next, -3 holds and drops animating, and
// -2 and -5 stay with animating set.
TEST(SpriteAnimation, StepTables) {
  struct Case {
    const char* name;
    int32_t n;
    int32_t table[4][5];             // frame, duration, type, target, loop count
    std::vector<int32_t> frames;     // the frame index after each tick
    // A step's last tick already moves the cursor, so the cursor can name the next step while the
    // frame still comes from the old one: after tick 1 of the first table the frame is 5 and the
    // cursor 1. Duration 0 lasts one tick like duration 1, and duration 3 shows frame 7 on ticks 3
    // to 5.
    std::vector<int32_t> cursor;     // the step cursor after each tick
    // In the second table step 1 is played at ticks 2, 4 and 6. The first two times it jumps to
    // step 0; the third reaches the loop count and goes on to step 2, whose type 4 clears the flag
    // at tick 7.
    std::vector<int32_t> animating;  // after each tick
  } cases[] = {
      {"durations 0, 1 and 3; next wraps",
       3,
       {{5, 0, 1, 0, 0}, {6, 1, 1, 0, 0}, {7, 3, 1, 0, 0}},
       {5, 6, 7, 7, 7, 5},
       {1, 2, 2, 2, 0, 1},
       {1, 1, 1, 1, 1, 1}},
      {"loop count 3 goes back twice, then on; hold",
       3,
       {{0, 1, 1, 0, 0}, {1, 1, 3, 0, 3}, {2, 1, 4, 0, 0}},
       {0, 1, 0, 1, 0, 1, 2, 2},
       {1, 0, 1, 0, 1, 2, 2, 2},
       {1, 1, 1, 1, 1, 1, 0, 0}},
      {"targets: past the end parks on the last step, -5 stays",
       4,
       {{0, 1, 2, 7, 0}, {1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}, {3, 2, 2, -5, 0}},
       {0, 3, 3, 3, 3},
       {3, 3, 3, 3, 3},
       {1, 1, 1, 1, 1}},
      {"targets -1 next, -2 stay",
       2,
       {{0, 1, 2, -1, 0}, {1, 2, 2, -2, 0}},
       {0, 1, 1, 1, 1},
       {1, 1, 1, 1, 1},
       {1, 1, 1, 1, 1}},
      {"target -3 holds", 1, {{4, 2, 2, -3, 0}}, {4, 4, 4, 4}, {0, 0, 0, 0}, {1, 0, 1, 0}},
      {"other types go to step 0",
       3,
       {{0, 1, 1, 0, 0}, {1, 1, 9, 1, 0}, {2, 1, 1, 0, 0}},
       {0, 1, 0, 1},
       {1, 0, 1, 0},
       {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uusprite s;
    ASSERT_EQ(s.SetAnimation(c.table, c.n), 0);
    std::vector<int32_t> frames, cursor, animating;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      s.Animate();
      frames.push_back(s.frame_index);
      int32_t at = -1;
      for (int32_t k = 0; k < s.steps.Count(); ++k) {
        if (s.steps.ElementAt(k) == s.CurrentStep()) at = k;
      }
      cursor.push_back(at);
      animating.push_back(s.animating);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(cursor, c.cursor);
    EXPECT_EQ(animating, c.animating);
    // Entry 6 is passes. It has to be 0 again once a loop is through, or the loop would run short
    // the next time it is reached.
    for (const auto& step : Steps(s)) EXPECT_EQ(step[6], 0) << "loop counters back at 0";
  }
}

TEST(SpriteAnimation, TextCursorBlink) {
  // The third step shows frame 0 for one more tick, since duration 0 still takes a tick, and jumps
  // to step 0. A period is 12 + 12 + 1 = 25 ticks: frame 1 on ticks 1 to 12, frame 0 on 13 to 25.
  // The 75 ticks below cover three periods.
  static const int32_t kBlink[][5] = {{1, 12, 1, 0, 0}, {0, 12, 1, 0, 0}, {0, 0, 2, 0, 0}};
  uusprite s;
  ASSERT_EQ(s.SetAnimation(kBlink, 3), 0);
  for (int tick = 1; tick <= 75; ++tick) {
    s.Animate();
    EXPECT_EQ(s.frame_index, (tick - 1) % 25 < 12 ? 1 : 0) << "tick " << tick;
  }
}

TEST(SpriteAnimation, SetAnimationAndDurationsRewriteTheSteps) {
  uusprite s;
  s.Animate();  // no step: only the flag
  EXPECT_EQ(s.animating, 1);
  s.steps.AddNewSteps(4);
  // Leftovers for SetAnimation to meet: steps 0 and 1 are rewritten, counters included, while step
  // 3 lies beyond the two-row table and must keep its frame 9.
  s.steps.ElementAt(0)->ticks = 5;
  s.steps.ElementAt(0)->passes = 2;
  s.steps.ElementAt(3)->frame = 9;
  static const int32_t kTable[][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
  s.steps.Last();
  ASSERT_EQ(s.SetAnimation(kTable, 2), 0);
  EXPECT_EQ(s.CurrentStep(), s.steps.ElementAt(0));
  EXPECT_EQ(Steps(s), (std::vector<std::vector<int32_t>>{{1, 2, 0, 3, 4, 5, 0},
                                                         {6, 7, 0, 8, 9, 10, 0},
                                                         {0, 0, 0, 0, 0, 0, 0},
                                                         {9, 0, 0, 0, 0, 0, 0}}));
  s.steps.Last();
  // A 0 keeps the step's duration, so step 0 stays at 2 while step 1 goes from 7 to 5. The cursor
  // is rewound here as well.
  s.SetStepDurations(0, 5, 0, 0, 0);
  EXPECT_EQ(s.CurrentStep(), s.steps.ElementAt(0));
  EXPECT_EQ((std::vector<int32_t>{s.steps.ElementAt(0)->duration, s.steps.ElementAt(1)->duration,
                                  s.steps.ElementAt(2)->duration}),
            (std::vector<int32_t>{2, 5, 0}));
  s.SetStepDurations(1, 2, 3, 4, 5);
  EXPECT_EQ(s.steps.Count(), 4) << "stops at the end of the list";
  EXPECT_EQ(s.steps.ElementAt(3)->duration, 4);

  // A longer table grows the list with zeroed steps first.
  uusprite t;
  ASSERT_EQ(t.SetAnimation(kTable, 2), 0);
  EXPECT_EQ(t.steps.Count(), 2);
}

// --- motion

TEST(SpriteMotion, EaseOutThroughTheSpriteFinishing) {
  uusprite s;
  // A count of 8 takes nine draws: the first shows the start, the ninth the end, and the motion
  // counts as done from the ninth on.
  s.MoveEaseOut(0, -600, 0, 0, 8);
  std::vector<int32_t> ys, done, peeks;
  for (int draw = 1; draw <= 10; ++draw) {
    peeks.push_back(s.GetMotionPoint().y);
    s.UpdateMotion();
    ys.push_back(s.dy);
    done.push_back(s.IsMotionDone());
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{-600, -483, -371, -267, -176, -102, -46, -12, 0, 0}));
  EXPECT_EQ(peeks, ys);
  EXPECT_EQ(done, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST(SpriteMotion, ImmediateStepsOfTheMoveForms) {
  uusprite s;
  // With count 0 the call itself applies the start, and the first update jumps to the end. The
  // motion is not done until that update has run.
  s.MoveLinear(3, 4, 30, 40, 0);
  EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{3, 4})) << "at the start at once";
  EXPECT_EQ(s.IsMotionDone(), 0);
  s.UpdateMotion();
  EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{30, 40}));
  EXPECT_EQ(s.IsMotionDone(), 1);

  // The arguments are the centre, the x and y radii and the count. The orbit starts at the centre
  // plus the y radius, (100, 50 + 10), and with count 0 it stays there.
  s.MoveCircle(100, 50, 20, 10, 0);
  for (int draw = 0; draw < 4; ++draw) {
    EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{100, 60}));
    s.UpdateMotion();
  }
  for (auto move : {&uusprite::MoveEaseOut, &uusprite::MoveEaseIn, &uusprite::MoveEaseInOut}) {
    s.SetOffset(7, 7);
    (s.*move)(-5, 6, 50, 60, 0);
    EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{-5, 6}));
    s.UpdateMotion();
    EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{50, 60}));
  }
  // A non-zero count waits for the first draw; so does the sway.
  s.SetOffset(7, 7);
  s.MoveLinear(3, 4, 30, 40, 5);
  s.MoveCircle(100, 50, 20, 10, 8);
  s.MoveRandom(0, 0, 100, 100, 10, 0, 5, 5);
  EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{7, 7}));
}

TEST(SpriteMotion, EveryKindPeeksItsNextOffsetAndFinishes) {
  struct Case {
    const char* name;
    std::function<void(uusprite&)> start;
    uupoint end;  // after FinishMotion and a draw
    bool finite;
  } cases[] = {
      {"line", [](uusprite& s) { s.MoveLinear(0, 0, 90, -30, 12); }, {90, -30}, true},
      {"ease out", [](uusprite& s) { s.MoveEaseOut(10, 0, 90, 50, 12); }, {90, 50}, true},
      {"ease in", [](uusprite& s) { s.MoveEaseIn(10, 0, 90, 50, 12); }, {90, 50}, true},
      {"ease in-out", [](uusprite& s) { s.MoveEaseInOut(10, 0, 90, 50, 12); }, {90, 50}, true},
      {"shake",
       [](uusprite& s) {
         // Shake and bounce are started here by filling their record and setting the motion kind
         // directly. Both are needed, because the kind selects which record is stepped.
         s.shake.Set(5, 6, 20, 10, 12);
         s.motion = uusprite::kShake;
       },
       {5, 6},
       true},
      {"bounce",
       [](uusprite& s) {
         s.bounce.Set(0, 100, 0, 0, 12);
         s.motion = uusprite::kBounce;
       },
       {0, 0},
       true},
      {"orbit", [](uusprite& s) { s.MoveCircle(0, 0, 40, 40, 10); }, {}, false},
      {"sway", [](uusprite& s) { s.MoveRandom(0, 0, 50, 50, 8, 3, 4, 3); }, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedRandom(7);
    uusprite s;
    c.start(s);
    // Long enough for the finite ones to end and the endless ones to wrap or restart.
    for (int draw = 1; draw <= 30; ++draw) {
      const uupoint next = s.GetMotionPoint();
      s.UpdateMotion();
      ASSERT_EQ((uupoint{s.dx, s.dy}), next) << "draw " << draw;
      // A finite motion of 12 steps is done from draw 13 on: one draw for the start and 12 more.
      // The endless kinds report done from the first draw, so the flag cannot tell whether such a
      // sprite is still moving.
      EXPECT_EQ(s.IsMotionDone(), c.finite ? (draw > 12 ? 1 : 0) : 1) << "draw " << draw;
    }
    if (!c.finite) continue;

    SeedRandom(7);
    uusprite f;
    c.start(f);
    f.UpdateMotion();
    const uupoint first{f.dx, f.dy};
    f.FinishMotion();
    EXPECT_EQ(f.IsMotionDone(), 1);
    EXPECT_EQ((uupoint{f.dx, f.dy}), first) << "the offset waits for the next draw";
    EXPECT_EQ(f.GetMotionPoint(), c.end);
    f.UpdateMotion();
    EXPECT_EQ((uupoint{f.dx, f.dy}), c.end);
  }
}

TEST(SpriteMotion, StillAndUnknownKinds) {
  uusprite s;
  s.SetOffset(12, -3);
  EXPECT_EQ(s.motion, uusprite::kStill);
  s.FinishMotion();
  s.UpdateMotion();
  EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{12, -3}));
  EXPECT_EQ(s.GetMotionPoint(), (uupoint{12, -3}));
  EXPECT_EQ(s.IsMotionDone(), 1);

  // An orbit runs on through FinishMotion; a sway is never done either.
  s.MoveCircle(0, 0, 10, 10, 4);
  s.UpdateMotion();
  // FinishMotion does not end an orbit: the update after it still makes the second of the four
  // steps.
  s.FinishMotion();
  s.UpdateMotion();
  EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{9, 0})) << "a quarter turn, a little short";
  EXPECT_EQ(s.IsMotionDone(), 1);

  // Setting another kind leaves the other records as they were.
  s.MoveLinear(0, 0, 10, 10, 4);
  s.UpdateMotion();
  const uuline before = s.line;
  s.SetOffset(1, 1);
  EXPECT_EQ(s.line.count, before.count);
  EXPECT_EQ(s.line.acc_x, before.acc_x);

  // A kind outside the known ones yields (0, 0), and the update writes that over the offset (1, 1)
  // set above, whereas a still sprite keeps its offset.
  s.motion = 5;
  EXPECT_EQ(s.GetMotionPoint(), (uupoint{0, 0}));
  EXPECT_EQ(s.IsMotionDone(), 1);
  s.UpdateMotion();
  EXPECT_EQ((uupoint{s.dx, s.dy}), (uupoint{0, 0}));
}
