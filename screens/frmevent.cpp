/*
 * Shows event pictures in windows and runs their scroll, shake, fade and blend effects one step
 * per frame. A framed window keeps the loaded picture in inner_ and paints the part at offset_
 * into frame 0 of window_; the frameless one normally loads straight into frames 0 and 1 of
 * window_. Calls such as Scroll, FadeIn and Shake only set up counters and flags, which Update
 * then advances before it draws the window. Update draws only while the state is open; after Close
 * it just counts down until the state becomes closed.
 */
#include "screens/frmevent.h"

#include <algorithm>

#include "engine/mypath.h"
#include "engine/uurepairframes.h"

frmevent g_frmevent1, g_frmevent2, g_frmevent1e, g_frmevent3;

namespace {

// Blend kernels of the bitmaps: alpha mix, add at a percentage.
constexpr int32_t kAlphaMode = 8, kAddMode = 2;

uurect Bounds(const uubmp02* b) {
  const uupoint s = b->Size();
  return uurect{0, 0, s.x, s.y};
}

}  // namespace

// --- creation

int frmevent::CreateWithFrame(const char* picture, const char* mask, int32_t w, int32_t h,
                              int32_t x, int32_t y) {
  if (window_.AddFrameAndMask(g_mypath.ImgFrm(picture), g_mypath.ImgFrm(mask)) != 0) return 1;
  // The blank picture fills slot 0 of inner_, the slot that the later loads name and Picture()
  // reads.
  inner_.AddBlankFrame(w, h);
  inner_offset_ = {x, y};
  inner_.SetOffset(x, y);
  area_ = uurect{0, 0, w, h};
  hidden_ = 1;
  state_ = kClosed;
  anim_on_ = 0;
  return 0;
}

int frmevent::CreateFrameless(int32_t w, int32_t h, int32_t x, int32_t y) {
  frameless_ = 1;
  // Two frames of the same size: the two-picture loads fill both, and cross-fades blend frame 1
  // into frame 0.
  window_.AddBlankFrame(w, h);
  window_.AddBlankFrame(w, h);
  window_.SetPosition(x, y);
  base_ = {x, y};
  area_ = uurect{0, 0, w, h};
  state_ = kClosed;
  hidden_ = 1;
  anim_on_ = 1;
  anim_mode_ = kShowFirst;
  anim_counter_ = 0;
  return 0;
}

int frmevent::LoadEvent1() {
  return CreateWithFrame("frmeve1", "frmeve1m", 270, 200, 7, 10) != 0 ? 14 : 0;
}

int frmevent::LoadEvent2() {
  return CreateWithFrame("frmeve2", "frmeve2m", 400, 300, 7, 10) != 0 ? 15 : 0;
}

int frmevent::LoadEvent1e() {
  return CreateWithFrame("frmevf1", "frmevf1m", 270, 200, 7, 10) != 0 ? 16 : 0;
}

int frmevent::LoadEvent3() {
  // Here 7, 10 is the place of the window itself; for the framed windows the same pair is the
  // place of the picture inside the frame.
  return CreateFrameless(408, 325, 7, 10) != 0 ? 162 : 0;
}

void frmevent::Release() {
  window_.Release();
  inner_.Release();
  state_ = kClosed;
}

// --- operations

void frmevent::Open() {
  hidden_ = 0;
  state_ = kOpen;
}

void frmevent::Close() {
  hidden_ = 1;
  // From here Update draws nothing more and only counts down, so GetState stays nonzero until the
  // countdown has run out.
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

void frmevent::Locate(int32_t x, int32_t y) {
  base_ = {x, y};
  ToBase();
}

void frmevent::ToBase() {
  window_.SetPosition(base_.x, base_.y);
  window_.SetOffset(0, 0);
}

void frmevent::StopShake() {
  shake_on_ = 0;
}

int frmevent::Load(const char* name) {
  // The effects are stopped before the file is read, so they are off even when the load then
  // fails. This is also the one load that clears shake_repeat_; StopShake leaves it set for the
  // next Shake.
  scroll_on_ = 0;
  shake_on_ = 0;
  shake_repeat_ = 0;
  fade_on_ = 0;
  overlap_on_ = 0;
  anim_on_ = 0;
  limit_on_ = 0;
  offset_ = {0, 0};
  ToBase();
  if (frameless_) {
    if (window_.LoadFrame(g_mypath.Event(name), 0) != 0) return 1;
    anim_on_ = 1;
    anim_mode_ = kShowFirst;
    return 0;
  }
  if (inner_.LoadFrame(g_mypath.Event(name), 0) != 0) return 1;
  PaintVisible();
  return 0;
}

int frmevent::LoadFrame(const char* name) {
  StopShake();
  if (inner_.LoadFrame(g_mypath.Event(name), 0) != 0) return 1;
  anim_on_ = 1;
  anim_counter_ = 0;
  // The new picture is not painted into the frame picture: Animate draws inner_ itself over the
  // window on every second frame.
  anim_mode_ = kSecondPicture;
  return 0;
}

int frmevent::Overlap(const char* name) {
  StopShake();
  fade_on_ = 0;
  ToBase();
  if (inner_.LoadFrame(g_mypath.Event(name), 0) != 0) return 1;
  // There is no PaintVisible here on purpose: frame 0 must still hold the old picture, since
  // Update blends the new one into it step by step.
  overlap_on_ = 1;
  overlap_level_ = 0;
  overlap_step_ = 10;
  return 0;
}

void frmevent::Offset(int32_t x, int32_t y) {
  offset_ = {x, y};
  PaintVisible();
}

void frmevent::Scroll(int32_t kind, int32_t frames) {
  uubmp02* pic = Picture();
  const uupoint size = pic ? pic->Size() : uupoint{0, 0};
  // The spare size is how far the view can travel. A 400 x 300 picture in a 270 x 200 area leaves
  // 130 x 100, so kind 0 runs from (0, 0) to (130, 0) and kind 5 from (130, 100) to (0, 0).
  const int32_t w = size.x - area_.right, h = size.y - area_.bottom;
  struct Path {
    int32_t x0, y0, x1, y1;
  };
  const Path paths[] = {{0, 0, w, 0}, {w, 0, 0, 0}, {0, 0, 0, h}, {0, h, 0, 0},
                        {0, 0, w, h}, {w, h, 0, 0}, {0, h, w, 0}, {w, 0, 0, h}};
  const Path p = kind >= 0 && kind < 8 ? paths[kind] : Path{kind, kind, kind, kind};
  scroll_.Set(p.x0, p.y0, p.x1, p.y1, frames);
  scroll_on_ = 1;
}

void frmevent::FadeIn(uint32_t colour) {
  fade_on_ = 1;
  fade_level_ = 0;
  fade_step_ = 10;
  fade_colour_ = colour;
}

void frmevent::FadeOut(uint32_t colour) {
  fade_on_ = 1;
  fade_level_ = 100;
  fade_step_ = -10;
  fade_colour_ = colour;
}

int frmevent::Load2(const char* a, const char* b) {
  if (!frameless_) return 3;
  StopShake();
  ToBase();
  if (window_.LoadFrame(g_mypath.Event(a), 0) != 0) return 1;
  if (window_.LoadFrame(g_mypath.Event(b), 1) != 0) return 2;
  // The two frames alternate without a limit after this, so SetAnimeLimit has to be called after
  // the load, not before it.
  limit_on_ = 0;
  anim_mode_ = kAlternate;
  return 0;
}

int frmevent::LoadFadeColor(const char* name, uint32_t colour, int32_t level) {
  if (!frameless_) return 3;
  StopShake();
  ToBase();
  if (window_.LoadFrame(g_mypath.Event(name), 0) != 0) return 1;
  uubmp02* first = Frame(0);
  uubmp02* second = Frame(1);
  if (first && second) {
    const uupoint s = first->Size();
    // Frame 1 becomes a tinted copy of frame 0, and the alternation then switches between the
    // plain and the tinted picture.
    second->TintBlt(first, colour, level, 0, 0, 0, 0, s.x, s.y);
  }
  limit_on_ = 0;
  anim_mode_ = kAlternate;
  return 0;
}

int frmevent::LoadKvField(const char* a, const char* b) {
  if (!frameless_) return 3;
  StopShake();
  ToBase();
  // Frame 0 serves as scratch space for b while its light is added to a in frame 1. Loading a into
  // frame 0 again at the end leaves plain a in frame 0 and a with the light in frame 1.
  if (window_.LoadFrame(g_mypath.Event(a), 1) != 0) return 1;
  if (window_.LoadFrame(g_mypath.Event(b), 0) != 0) return 2;
  uubmp02* first = Frame(0);
  uubmp02* second = Frame(1);
  if (first && second) {
    // Black in b adds nothing: only its light shows over a.
    const uupoint s = first->Size();
    second->EffectBlt(first, 0, 0, 0, 0, s.x, s.y, kAddMode, 80, 100, 0);
  }
  if (window_.LoadFrame(g_mypath.Event(a), 0) != 0) return 3;
  limit_on_ = 0;
  anim_mode_ = kAlternate;
  return 0;
}

int frmevent::LoadOverLap(const char* name) {
  if (!frameless_) return 1;
  StopShake();
  limit_on_ = 0;
  ToBase();
  uubmp02* first = Frame(0);
  uubmp02* second = Frame(1);
  // A cross-fade still running ends at its picture before the next one starts.
  if (anim_mode_ == kCrossFade && first && second) {
    const uupoint s = second->Size();
    // This must come before the load below, which overwrites frame 1 and with it the picture the
    // running fade was heading for.
    first->BltFastFrom(second, 0, 0, 0, 0, s.x, s.y);
  }
  crossfade_level_ = 0;
  if (window_.LoadFrame(g_mypath.Event(name), 1) != 0) return 3;
  anim_mode_ = kCrossFade;
  return 0;
}

void frmevent::Shake(int32_t ax, int32_t ay, int32_t steps) {
  // The shake swings around the base position, so a Locate during a shake does not move its
  // centre.
  shake_.Set(base_.x, base_.y, ax, ay, steps);
  shake_on_ = 1;
}

void frmevent::SetAnimeLimit(int32_t n) {
  limit_on_ = 1;
  limit_count_ = n;
}

// --- painting

bool frmevent::VisiblePart(int32_t& sx, int32_t& sy, int32_t& dx, int32_t& dy, int32_t& w,
                           int32_t& h) const {
  // All six values are passed by reference and cut together. With a 270 x 200 picture, an area of
  // the same size and an offset of (20, 0), the width comes out as at most 250.
  const uubmp02* frame = Frame(0);
  const uubmp02* pic = Picture();
  if (!frame || !pic) return false;
  sx = offset_.x;
  sy = offset_.y;
  dx = inner_offset_.x;
  dy = inner_offset_.y;
  w = area_.right - area_.left;
  h = area_.bottom - area_.top;
  // Blends read their source unclipped: the part is cut to both pictures here.
  return uurect::ClipBlitBoth(Bounds(pic), sx, sy, w, h, dx, dy, Bounds(frame)) == 0;
}

void frmevent::PaintVisible() {
  int32_t sx, sy, dx, dy, w, h;
  if (!VisiblePart(sx, sy, dx, dy, w, h)) return;
  Frame(0)->BltFastFrom(Picture(), sx, sy, dx, dy, w, h);
}

// --- frame passes

int frmevent::GetState() {
  return state_;
}

uurect frmevent::GetDirtyRect() {
  return window_.GetDirtyRect();
}

uurect frmevent::GetDrawnRect() {
  return window_.drawn;
}

void frmevent::Update(uusprite* target) {
  if (state_ == kClosing) {
    // The countdown is not touched until the window's motion is done, because the right side is
    // evaluated only then.
    if (window_.IsMotionDone() && CountDownFrame(countdown_)) state_ = kClosed;
    return;
  }
  if (state_ == kClosed || hidden_) return;
  if (scroll_on_) {
    // Scrolling comes before the fade and the overlap, so both work on this frame's offset.
    scroll_.StepOut();
    offset_ = {scroll_.x, scroll_.y};
    PaintVisible();
    if (scroll_.finished) scroll_on_ = 0;
  }
  if (shake_on_) {
    shake_.Step();
    window_.SetPosition(shake_.x, shake_.y);
    if (shake_.finished) {
      if (shake_repeat_) {
        // The angle runs on: the shaking swells and fades again, without end.
        shake_.count = 0;
        shake_.finished = 0;
      } else {
        shake_on_ = 0;
      }
    }
  }
  int32_t sx, sy, dx, dy, w, h;
  if (fade_on_) {
    // A fade in shows levels 10, 20 up to 100; the next step gives 110, which is clamped to 100
    // and ends the fade. A fade out ends the same way at 0.
    fade_level_ += fade_step_;
    if (fade_level_ > 100 || fade_level_ < 0) {
      fade_level_ = std::clamp(fade_level_, int32_t{0}, int32_t{100});
      fade_on_ = 0;
    }
    if (VisiblePart(sx, sy, dx, dy, w, h)) {
      // Each step tints afresh from the untouched picture, so the levels do not add up. TintBlt
      // and EffectBlt take the destination before the source, BltFastFrom the source first.
      Frame(0)->TintBlt(Picture(), fade_colour_, fade_level_, dx, dy, sx, sy, w, h);
    }
  }
  if (overlap_on_) {
    overlap_level_ += overlap_step_;
    if (overlap_level_ <= 100) {
      if (VisiblePart(sx, sy, dx, dy, w, h)) {
        // The blends accumulate in frame 0, so small weights are enough: levels 10 and 20 give 8,
        // level 30 gives 10 and level 100 gives 33. The eleventh step passes 100 and copies the
        // picture exactly.
        Frame(0)->EffectBlt(Picture(), dx, dy, sx, sy, w, h, kAlphaMode,
                            std::max(int32_t{8}, overlap_level_ / 3), 0, 0);
      }
    } else {
      overlap_level_ = 100;
      overlap_on_ = 0;
      PaintVisible();
    }
  }
  if (anim_on_) {
    Animate(target);
  } else {
    window_.DrawAuto(target);
  }
}

void frmevent::Animate(uusprite* target) {
  switch (anim_mode_) {
    case kShowFirst:
      window_.SelectFrame(0);
      window_.DrawAuto(target);
      break;
    case kAlternate:
      window_.DrawAuto(target);
      // With a limit of 3 the window is drawn three times in this mode, and frame 0 stays from the
      // fourth draw on. A limit of 0 or less still allows one draw.
      if (limit_on_ && --limit_count_ <= 0) {
        limit_on_ = 0;
        anim_mode_ = kShowFirst;
      }
      break;
    case kCrossFade:
      CrossFadeStep(target);
      break;
    case kSecondPicture:
      window_.DrawAuto(target);
      if (++anim_counter_ >= 2) {
        anim_counter_ = 0;
        // The window has to be drawn first, since drawn then holds this frame's place, shaking
        // included.
        inner_.SetPosition(window_.drawn.left, window_.drawn.top);
        inner_.Draw(target);
      }
      break;
    default:
      break;
  }
}

void frmevent::CrossFadeStep(uusprite* target) {
  uubmp02* first = Frame(0);
  uubmp02* second = Frame(1);
  uupoint s{0, 0};
  if (first && second) {
    s = {std::min(first->Size().x, second->Size().x), std::min(first->Size().y, second->Size().y)};
    first->EffectBlt(second, 0, 0, 0, 0, s.x, s.y, kAlphaMode,
                     std::max(int32_t{7}, crossfade_level_ / 4), 0, 0);
  }
  window_.SelectFrame(0);
  window_.DrawAuto(target);
  // Levels 0 to 99 in steps of 3 make 34 blends, with weight 7 up to level 30 and 24 at level 99.
  // The exact copy follows after the last draw, so it first shows in the next frame.
  crossfade_level_ += 3;
  if (crossfade_level_ >= 100) {
    if (first && second) first->BltFastFrom(second, 0, 0, 0, 0, s.x, s.y);
    crossfade_level_ = 100;
    anim_mode_ = kShowFirst;
  }
}
