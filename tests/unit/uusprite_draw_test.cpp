// Sprite draws: which bitmap operation each makes and with what, what a draw records, and what
// a draw that meets a missing part leaves alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/uusprite.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/sprite_fixture.h"

namespace {

using namespace spritetest;
using pixtest::Image;

// Column 3 of the source picture is the one place where the key occurs: the other pixels are
// 0x102030 times 1 to 11, whose red byte is at least 0x10, while the key has red 0. A draw that
// honours the key leaves the target's pixels under that column.
constexpr uint32_t kKey = 0x00FF00;

// Holds a source sprite and two equal targets. Compare sends the sprite's own draw to target_ and
// a plain bitmap call to want_, so a test states the blit it expects instead of pixel values.
class SpriteDrawTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // A 7 x 5 picture with keyed pixels down one column, a grey ramp mask, and a picture
    // of another sprite to serve as a mask.
    ASSERT_EQ(
        src_.AddFrameAndMask(
            Picture("s", 7, 5,
                    [](int32_t x, int32_t y) { return x == 3 ? kKey : 0x102030u * (x + y + 1); })
                .c_str(),
            Picture("sm", 7, 5,
                    [](int32_t x, int32_t y) { return 0x1F1F1Fu * static_cast<uint32_t>(x + y); })
                .c_str()),
        0);
    src_.SetColorKey(kKey);
    ASSERT_EQ(
        by_.AddFrame(
            Picture("by", 6, 6, [](int32_t x, int32_t) { return x < 3 ? 0u : kWhite; }).c_str()),
        0);
    for (uusprite* t : {&target_, &want_}) {
      ASSERT_EQ(t->AddBlankFrameAndMask(40, 30), 0);
      ASSERT_NE(t->CurrentFrame()->GetSurface(), nullptr);
    }
    // Position and offset are both non-zero and differ per axis, so a draw that drops one of them
    // or swaps x and y lands away from (9, 6).
    src_.SetPosition(6, 4);
    src_.SetOffset(3, 2);
    src_.blend_mode = 8;
    src_.blend_param = 40;
    src_.tint = 0x123456;
  }
  // Noise in both targets' frames and masks, then the sprite's draw into target_ and the
  // bitmap operation it should make into want_: "" when the pictures agree, padding included.
  std::string Compare(const std::function<void()>& draw,
                      const std::function<void(uubmp02* frame, uubmp02* mask)>& blit) {
    // i = 0 is the frame with seed 7, i = 1 the mask with seed 8. Refilling on each call wipes
    // what an earlier case drew, so the cases do not depend on their order.
    for (int i = 0; i < 2; ++i) {
      uubmp02* a = i ? target_.CurrentMask() : target_.CurrentFrame();
      uubmp02* b = i ? want_.CurrentMask() : want_.CurrentFrame();
      pixtest::Write(*b->GetSurface(), pixtest::Noise(*a->GetSurface(), 7 + i));
    }
    draw();
    blit(want_.CurrentFrame(), want_.CurrentMask());
    for (int i = 0; i < 2; ++i) {
      uubmp02* a = i ? target_.CurrentMask() : target_.CurrentFrame();
      uubmp02* b = i ? want_.CurrentMask() : want_.CurrentFrame();
      const Image got = pixtest::Read(*a->GetSurface()), want = pixtest::Read(*b->GetSurface());
      if (got.mem != want.mem) return i ? "masks differ" : "frames differ";
    }
    return "";
  }

  uusprite src_, by_, target_, want_;
};

}  // namespace

// Each row pairs a sprite draw with the bitmap call it stands for. The whole flag marks draws that
// place the full picture at the draw point: they must update drawn and advance the ring, while the
// part, masked-by and mask-copy draws must leave both alone.
TEST_F(SpriteDrawTest, EachDrawMakesItsBlitAndWholeDrawsRecordWhereThePictureLanded) {
  // Edges are left, top, right, bottom, with right and bottom exclusive: 6 - 2 = 4 wide and 4 - 1
  // = 3 high, the 4, 3 in the part rows below.
  const uurect r{2, 1, 6, 4};
  const uupoint p{20, 3};
  const uurect picture{9, 6, 16, 11};  // the draw point (6 + 3, 4 + 2), 7 x 5
  const uurect clip{10, 7, 14, 30};
  uusprite* s = &src_;
  uusprite* t = &target_;
  uubmp02* sf = src_.CurrentFrame();
  uubmp02* sm = src_.CurrentMask();
  // DrawMaskedBy reads the other sprite's frame as the mask, which is why by_ needs no mask of its
  // own.
  uubmp02* byf = by_.CurrentFrame();
  struct Case {
    const char* name;
    bool whole;
    std::function<void()> draw;
    std::function<void(uubmp02*, uubmp02*)> blit;
  } cases[] = {
      {"Draw", true, [&] { s->Draw(t); },
       [&](uubmp02* f, uubmp02*) { f->BltFastFrom(sf, 0, 0, 9, 6, 7, 5); }},
      {"DrawMasked", true, [&] { s->DrawMasked(t); },
       [&](uubmp02* f, uubmp02*) { f->MaskBlend(sf, sm, 9, 6, 0, 0, 0, 0, 7, 5); }},
      {"DrawMaskedClipped", true,
       [&] {
         t->SetClip(&clip);
         s->DrawMaskedClipped(t);
         t->ClearClip();
       },
       [&](uubmp02* f, uubmp02*) {
         f->SetClip(clip);
         f->MaskBlendClip(sf, sm, 9, 6, 0, 0, 7, 5);
         f->ClearClip();
       }},
      {"DrawBlend", true, [&] { s->DrawBlend(t); },
       [&](uubmp02* f, uubmp02*) { f->EffectBlt(sf, 9, 6, 0, 0, 7, 5, 8, 40, 0, 0x123456); }},
      {"DrawTint", true, [&] { s->DrawTint(t, 0x0000FF, 30); },
       [&](uubmp02* f, uubmp02*) { f->TintBlt(sf, 0x0000FF, 30, 9, 6, 0, 0, 7, 5); }},
      {"DrawMaskedBright", true, [&] { s->DrawMaskedBright(t, 55); },
       [&](uubmp02* f, uubmp02*) { f->MaskBlendBright(sf, sm, 55, 9, 6, 0, 0, 0, 0, 7, 5); }},
      {"DrawPartAt", false, [&] { s->DrawPartAt(t, r); },
       [&](uubmp02* f, uubmp02*) { f->BltFastFrom(sf, 2, 1, 11, 7, 4, 3); }},
      {"DrawPartOffset", false,
       [&] {
         // The point is added to the draw point, and the part's own left and top are not: (9 - 1,
         // 6 + 5) = (8, 11). DrawPartAt does add them, (9 + 2, 6 + 1) = (11, 7), so there the part
         // keeps its place within the picture.
         s->DrawPartOffset(t, r, uupoint{-1, 5});
       },
       [&](uubmp02* f, uubmp02*) { f->BltFastFrom(sf, 2, 1, 8, 11, 4, 3); }},
      {"DrawPart", false, [&] { s->DrawPart(t, r, p); },
       [&](uubmp02* f, uubmp02*) { f->BltFastFrom(sf, 2, 1, 20, 3, 4, 3); }},
      {"DrawMaskedPart", false, [&] { s->DrawMaskedPart(t, r, p); },
       [&](uubmp02* f, uubmp02*) { f->MaskBlend(sf, sm, 20, 3, 2, 1, 2, 1, 4, 3); }},
      {"DrawBlendPart", false, [&] { s->DrawBlendPart(t, r, p); },
       [&](uubmp02* f, uubmp02*) { f->EffectBlt(sf, 20, 3, 2, 1, 4, 3, 8, 40, 100, 0); }},
      {"DrawMaskedBy", false, [&] { s->DrawMaskedBy(&by_, t, 1, 2, 3, 1, 0, 2, 5, 4); },
       [&](uubmp02* f, uubmp02*) { f->MaskBlend(sf, byf, 1, 2, 3, 1, 0, 2, 5, 4); }},
      {"CopyMaskPart", false, [&] { s->CopyMaskPart(t, r, p); },
       [&](uubmp02*, uubmp02* m) { m->BltFastFrom(sm, 2, 1, 20, 3, 4, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uurect before{1, 2, 3, 4};
    src_.drawn = before;
    uurect* latest = src_.ring.Current();
    EXPECT_EQ(Compare(c.draw, c.blit), "");
    // The clipped draw is held to the same rectangle as the other whole draws: drawn and the ring
    // get the full 7 x 5 picture, not what the clip leaves of it.
    EXPECT_EQ(src_.drawn, c.whole ? picture : before);
    EXPECT_EQ(src_.ring.Current() != latest, c.whole) << "the ring moves on whole draws only";
    if (c.whole) {
      EXPECT_EQ(*src_.ring.Current(), picture);
    }
  }
}

// A whole draw picks blend first, then masks unless ignore_mask is set, then the keyed copy. A
// part draw follows the same order but takes no notice of ignore_mask, as its masks row shows. The
// part blend also ends in 100 and 0, where the whole one passes 0 and the tint.
TEST_F(SpriteDrawTest, AutoDrawsChooseByTheBlendAndMaskFlags) {
  uusprite plain;
  ASSERT_EQ(plain.AddFrame(Solid("p", kRed, 4, 4).c_str()), 0);
  uubmp02* sf = src_.CurrentFrame();
  uubmp02* sm = src_.CurrentMask();
  const uurect r{1, 1, 5, 4};
  const uupoint p{2, 2};
  struct Case {
    const char* name;
    uusprite* s;
    int32_t blend, ignore_mask;
    bool part;
    std::function<void(uubmp02*)> blit;
  } cases[] = {
      {"blend wins over masks", &src_, 1, 0, false,
       [&](uubmp02* f) { f->EffectBlt(sf, 9, 6, 0, 0, 7, 5, 8, 40, 0, 0x123456); }},
      {"masks", &src_, 0, 0, false,
       [&](uubmp02* f) { f->MaskBlend(sf, sm, 9, 6, 0, 0, 0, 0, 7, 5); }},
      {"masks ignored: keyed", &src_, 0, 1, false,
       [&](uubmp02* f) { f->BltFastFrom(sf, 0, 0, 9, 6, 7, 5); }},
      {"no masks", &plain, 0, 0, false,
       [&](uubmp02* f) { f->BltFastFrom(plain.CurrentFrame(), 0, 0, 0, 0, 4, 4); }},
      {"part, blend", &src_, 1, 1, true,
       [&](uubmp02* f) { f->EffectBlt(sf, 2, 2, 1, 1, 4, 3, 8, 40, 100, 0); }},
      {"part, masks even when ignored", &src_, 0, 1, true,
       [&](uubmp02* f) { f->MaskBlend(sf, sm, 2, 2, 1, 1, 1, 1, 4, 3); }},
      {"part, no masks", &plain, 0, 0, true,
       [&](uubmp02* f) { f->BltFastFrom(plain.CurrentFrame(), 1, 1, 2, 2, 4, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.s->blend = c.blend;
    c.s->ignore_mask = c.ignore_mask;
    EXPECT_EQ(Compare(
                  [&] {
                    if (c.part) {
                      c.s->DrawPartAuto(&target_, r, p);
                    } else {
                      c.s->DrawAuto(&target_);
                    }
                  },
                  [&](uubmp02* f, uubmp02*) { c.blit(f); }),
              "");
  }
}

// A draw that cannot happen leaves the sprite's motion, animation and records, and the target,
// as they were.
TEST_F(SpriteDrawTest, ADrawMissingAPartDoesNothingAtAll) {
  // Three ways to lack a part: plain gets frames without masks, empty stays without frames, and
  // mask_only gets a frame but no mask, so CopyMaskPart finds nothing in it to write to.
  uusprite plain, empty, mask_only;
  ASSERT_EQ(plain.AddFrame(Solid("p", kRed, 4, 4).c_str()), 0);
  // With a second step a stray tick shows: the first tick would move the step cursor from step 0
  // to step 1, while a single step would wrap to itself.
  ASSERT_EQ(plain.AddFrame(Solid("q", kBlue, 4, 4).c_str()), 0);
  ASSERT_EQ(mask_only.AddBlankFrame(4, 4), 0);
  const uurect r{0, 0, 2, 2};
  const uupoint p{0, 0};
  struct Case {
    const char* name;
    uusprite* s;
    std::function<void(uusprite*)> draw;
  } cases[] = {
      {"target without frames", &src_, [&](uusprite* s) { s->DrawAuto(&empty); }},
      {"no frames of its own", &empty, [&](uusprite* s) { s->Draw(&target_); }},
      {"masked without masks", &plain, [&](uusprite* s) { s->DrawMasked(&target_); }},
      {"clipped without masks", &plain, [&](uusprite* s) { s->DrawMaskedClipped(&target_); }},
      {"bright without masks", &plain, [&](uusprite* s) { s->DrawMaskedBright(&target_, 50); }},
      {"masked part without masks", &plain,
       [&](uusprite* s) { s->DrawMaskedPart(&target_, r, p); }},
      {"part into a target without frames", &plain,
       [&](uusprite* s) { s->DrawPart(&empty, r, p); }},
      {"mask sprite without frames", &src_,
       [&](uusprite* s) { s->DrawMaskedBy(&empty, &target_, 0, 0, 0, 0, 0, 0, 2, 2); }},
      {"other without a mask", &src_, [&](uusprite* s) { s->CopyMaskPart(&mask_only, r, p); }},
      {"copying a mask it does not have", &plain,
       [&](uusprite* s) { s->CopyMaskPart(&target_, r, p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uusprite* s = c.s;
    s->MoveLinear(0, 0, 40, 20, 4);
    s->drawn = uurect{1, 2, 3, 4};
    // Animate raises this flag even on a sprite with no steps, so a stray tick is noticed on empty
    // too.
    s->animating = 0;
    uurect* latest = s->ring.Current();
    const uupoint next = s->GetMotionPoint();
    const uupoint offset{s->dx, s->dy};
    const uuanimstep* step = s->CurrentStep();
    const int32_t ticks = step ? step->ticks : -1;
    EXPECT_EQ(Compare([&] { c.draw(s); }, [](uubmp02*, uubmp02*) {}), "");
    EXPECT_EQ(s->GetMotionPoint(), next);
    EXPECT_EQ((uupoint{s->dx, s->dy}), offset);
    EXPECT_EQ(s->CurrentStep(), step);
    EXPECT_EQ(step ? step->ticks : -1, ticks);
    EXPECT_EQ(s->animating, 0);
    EXPECT_EQ(s->drawn, (uurect{1, 2, 3, 4}));
    EXPECT_EQ(s->ring.Current(), latest);
  }
}

TEST_F(SpriteDrawTest, APartDrawIgnoresThePositionButStepsTheMotionAndAnimation) {
  uusprite s;
  ASSERT_EQ(s.AddFrame(Solid("a", kRed, 4, 4).c_str()), 0);
  ASSERT_EQ(s.AddFrame(Solid("b", kBlue, 4, 4).c_str()), 0);
  s.SetPosition(30, 20);
  s.MoveLinear(0, 0, 8, 4, 4);
  // Asked twice: if a peek stepped the motion, next would be ahead of the offset that the first
  // draw applies.
  s.GetMotionPoint();
  const uupoint next = s.GetMotionPoint();
  s.DrawPart(&target_, uurect{0, 0, 2, 2}, uupoint{1, 1});
  EXPECT_EQ(Pixel(target_.CurrentFrame(), 1, 1), kRed);
  EXPECT_EQ(Pixel(target_.CurrentFrame(), 2, 2), kRed);
  EXPECT_NE(Pixel(target_.CurrentFrame(), 31, 21), kRed);
  EXPECT_EQ((uupoint{s.dx, s.dy}), next);
  EXPECT_EQ(s.CurrentStep(), s.steps.ElementAt(1)) << "one animation tick";
  s.DrawPart(&target_, uurect{0, 0, 2, 2}, uupoint{1, 1});
  EXPECT_NE((uupoint{s.dx, s.dy}), next);
}

TEST_F(SpriteDrawTest, TheMotionRectIsWhereTheNextDrawLands) {
  // From x 100 on, the picture lies outside the 40 x 30 target, yet drawn still records where it
  // would land, unclipped.
  src_.SetPosition(100, 50);
  src_.MoveEaseInOut(0, 0, 60, -30, 5);
  // A count of 5 takes six draws, the start on the first and the end on the sixth, so the loop
  // covers the whole motion.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const uurect next = src_.GetMotionRect();
    EXPECT_EQ(src_.GetMotionRect(), next) << "asking does not step the motion";
    src_.Draw(&target_);
    EXPECT_EQ(src_.drawn, next);
  }
  uusprite empty;
  EXPECT_EQ(empty.GetMotionRect(), uurect{});
}

TEST_F(SpriteDrawTest, GeometryCentresByTruncatingHalfTheSize) {
  uusprite empty;
  EXPECT_EQ(empty.GetRect(), uurect{});
  EXPECT_EQ(empty.GetSize(), (uupoint{0, 0}));
  uusprite big;
  ASSERT_EQ(big.AddFrame(Solid("w100", kRed, 100, 50).c_str()), 0);
  ASSERT_EQ(big.AddFrame(Solid("w101", kRed, 101, 51).c_str()), 0);
  uusprite screen;
  ASSERT_EQ(screen.AddBlankFrame(800, 600), 0);
  big.SetPosition(400, 300);
  big.center = 1;
  big.SelectFrame(0);
  // The draw point stays at the position even when centred; GetRect and Draw take off half the
  // size themselves: 400 - 50 = 350 and 300 - 25 = 275.
  EXPECT_EQ(big.GetDrawPoint(), (uupoint{400, 300}));
  EXPECT_EQ(big.GetSize(), (uupoint{100, 50}));
  EXPECT_EQ(big.GetRect(), (uurect{350, 275, 450, 325}));
  big.Draw(&screen);
  EXPECT_EQ(big.drawn, (uurect{350, 275, 450, 325}));
  EXPECT_EQ(Pixel(screen.CurrentFrame(), 350, 275), kRed);
  EXPECT_EQ(Pixel(screen.CurrentFrame(), 349, 275), 0u);
  // Odd sizes lose the half pixel: 101 / 2 = 50 and 51 / 2 = 25, so left and top stay put and the
  // extra pixel goes to the right and bottom edges, 451 and 326.
  big.SelectFrame(1);
  EXPECT_EQ(big.GetRect(), (uurect{350, 275, 451, 326}));
  big.SetOffset(-7, 3);
  big.center = 0;
  EXPECT_EQ(big.GetRect(), (uurect{393, 303, 494, 354}));
}

// The ring keeps the last three drawn rectangles, screen draws included; the dirty rectangle
// is the latest in a window and its union with the one before in full screen.
TEST_F(SpriteDrawTest, DirtyRectInEachDisplayMode) {
  for (int full : {0, 1}) {
    SCOPED_TRACE(full);
    ASSERT_EQ(g_uuddraw.SwitchMode(full), 0);
    uusprite s;
    ASSERT_EQ(s.AddBlankFrame(6, 4), 0);
    s.SetPosition(10, 5);
    s.Draw(&target_);
    // An empty record still counts in the full-screen union, as a point at the origin, which
    // stretches {10, 5, 16, 9} back to {0, 0, 16, 9}.
    EXPECT_EQ(s.GetDirtyRect(), (full ? uurect{0, 0, 16, 9} : uurect{10, 5, 16, 9}))
        << "the ring starts out empty";
    s.SetPosition(20, 5);
    s.Draw(&target_);
    EXPECT_EQ(s.GetDirtyRect(), (full ? uurect{10, 5, 26, 9} : uurect{20, 5, 26, 9}));
    s.SetPosition(30, 7);
    // This goes into screen and the ring but not into drawn, so in full screen the union pairs its
    // rectangle with that of the Draw before it.
    s.DrawToScreen();
    EXPECT_EQ(s.screen, (uurect{30, 7, 36, 11}));
    EXPECT_EQ(s.drawn, (uurect{20, 5, 26, 9}));
    EXPECT_EQ(s.GetDirtyRect(), (full ? uurect{20, 5, 36, 11} : uurect{30, 7, 36, 11}));
    EXPECT_EQ(s.ring.Current(), s.ring.ElementAt(2));
    // The fourth record overwrites the oldest entry. Its partner in the union is then entry 2, the
    // screen draw: {2, 1, 8, 5} with {30, 7, 36, 11} gives {2, 1, 36, 11}.
    s.SetPosition(2, 1);
    s.Draw(&target_);
    EXPECT_EQ(s.ring.Current(), s.ring.ElementAt(0)) << "from the last entry back to the first";
    EXPECT_EQ(s.GetDirtyRect(), (full ? uurect{2, 1, 36, 11} : uurect{2, 1, 8, 5}));
    EXPECT_EQ(s.ring.Current(), s.ring.ElementAt(0)) << "reading leaves the cursor";
  }
}

// Rect edges anywhere in the integer range: lengths wrap as the edges do, and nothing is drawn
// outside the picture.
TEST_F(SpriteDrawTest, PartRectsAtTheIntegerEdgesDrawNothingOutsideThePicture) {
  // The first rectangle's width wraps to INT32_MIN and the second's height to -1. The third is a
  // plain 8 x 8 that starts outside the picture and reaches into it.
  const uurect rects[] = {{INT32_MIN, 0, 0, 2}, {0, INT32_MIN, 2, INT32_MAX}, {-5, -5, 3, 3}};
  for (const uurect& r : rects) {
    EXPECT_EQ(Compare(
                  [&] {
                    src_.DrawPartOffset(&target_, r, uupoint{1, 1});
                    src_.DrawMaskedPart(&target_, r, uupoint{INT32_MIN, 1});
                    src_.CopyMaskPart(&target_, r, uupoint{2, INT32_MAX});
                  },
                  [&](uubmp02* f, uubmp02* m) {
                    // Subtracting as unsigned wraps modulo 2^32; the same subtraction in int32_t
                    // would overflow, which is undefined behaviour.
                    const int32_t w = static_cast<int32_t>(static_cast<uint32_t>(r.right) -
                                                           static_cast<uint32_t>(r.left));
                    const int32_t h = static_cast<int32_t>(static_cast<uint32_t>(r.bottom) -
                                                           static_cast<uint32_t>(r.top));
                    f->BltFastFrom(src_.CurrentFrame(), r.left, r.top, 9 + 1, 6 + 1, w, h);
                    f->MaskBlend(src_.CurrentFrame(), src_.CurrentMask(), INT32_MIN, 1, r.left,
                                 r.top, r.left, r.top, w, h);
                    m->BltFastFrom(src_.CurrentMask(), r.left, r.top, 2, INT32_MAX, w, h);
                  }),
              "")
        << r.left << "," << r.top;
  }
}
