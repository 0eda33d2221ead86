/*
 * Plays bitmaps as one moving, animated picture. The loaders fill the frame and mask lists; a draw
 * then selects the frame, steps the motion, blits and ticks the animation, which picks the frame
 * for the following draw. The list cursors are shared state: current frame, mask, step and latest
 * drawn rectangle are all cursor positions, so moving a cursor changes what later calls touch.
 * Whole-picture draws also store their rectangle in a ring, from which the area to repair is
 * worked out.
 */
#include "engine/uusprite.h"

#include <algorithm>

#include "engine/uuddraw.h"
#include "engine/wrap32.h"

uusprite::uusprite() {
  // The ring gets its three slots once and Release leaves them, so Record only overwrites slots
  // and never has to append.
  for (int i = 0; i < 3; ++i) ring.AppendNewRect();
}

// The motion records keep their old values, but kStill means none of them is read until a Move
// call sets one again. The ring stays, so GetDirtyRect still reports where the last draws landed
// after the pictures are gone.
void uusprite::Release() {
  steps.DeleteAll();
  frames.DeleteAll();
  masks.DeleteAll();
  drawn = uurect{};
  x = y = 0;
  dx = dy = 0;
  motion = kStill;
  frame_index = 0;
  animating = 0;
  center = 0;
}

// --- loaders

void uusprite::ApplyClip(uubmp02* bmp) const {
  // The sprite keeps its own copy of the clip so that bitmaps added after SetClip get it too.
  // Without a clip the bitmap's own clip state is left untouched.
  if (clip_flag) bmp->SetClip(clip);
}

// Must run after the new frame is in the list, since the step takes the last index. Type 1 with
// duration 1 shows the frame for one tick and moves on, so three loaded frames play 0, 1, 2, 0
// with one draw each. The step cursor ends on the first step.
void uusprite::AddDefaultStep() {
  uuanimstep* step = steps.AddNew();
  step->frame = frames.Count() - 1;
  step->duration = 1;
  step->type = 1;
  steps.Top();
}

void uusprite::MakeSurfaces(uulist<uubmp02>& list) {
  // Only one picture may wait for its surface, so the new one is taken over before any
  // further load. Bitmaps that never got a picture stay without a surface.
  for (uubmp02* bmp = list.Top(); bmp; bmp = list.Next()) {
    // A width above 0 is the sign that a picture was loaded. Skipping bitmaps that have a surface
    // lets this run over the whole list after each load.
    if (!bmp->HasSurface() && bmp->Size().x > 0) bmp->CreateDirectXsurface();
  }
  // After a successful load the current element is therefore the first one, not the one just
  // added; a fill meant for a new frame needs SelectFrame before it.
  list.Top();
}

// A null file means a blank bitmap of w x h. A failed bitmap stays in the list but gets no step:
// if frame 1 of 0, 1, 2 fails, the steps show frames 0 and 2, and the indices of the later frames
// still hold.
int uusprite::AddLoaded(uulist<uubmp02>& list, const char* file, int32_t w, int32_t h, int32_t type,
                        const uint32_t* key) {
  uubmp02* bmp = list.AddNew();
  const int failed = file ? bmp->Open(file) : bmp->CreateBlank(w, h, type);
  if (failed != 0) return 1;
  // The key comes by pointer so that colour 0 can be a key and null means none.
  if (key) bmp->SetColorKey(*key);
  ApplyClip(bmp);
  if (&list == &frames) AddDefaultStep();
  MakeSurfaces(list);
  return 0;
}

int uusprite::AddFrame(const char* file) {
  if (!file) return 1;
  return AddLoaded(frames, file, 0, 0, 0, nullptr);
}

int uusprite::AddFrameKeyed(const char* file, uint32_t colour) {
  if (!file) return 1;
  return AddLoaded(frames, file, 0, 0, 0, &colour);
}

int uusprite::AddFrameAndMask(const char* file, const char* mask_file) {
  if (AddFrame(file) != 0) return 1;
  // With 2 the frame and its animation step are already in the list and stay there.
  return AddMask(mask_file) != 0 ? 2 : 0;
}

int uusprite::AddBlankFrame(int32_t w, int32_t h) {
  return AddLoaded(frames, nullptr, w, h, 3, nullptr);
}

int uusprite::AddMask(const char* file) {
  if (!file) return 1;
  return AddLoaded(masks, file, 0, 0, 0, nullptr);
}

int uusprite::AddBlankMask(int32_t w, int32_t h) {
  return AddLoaded(masks, nullptr, w, h, 0, nullptr);
}

int uusprite::AddBlankFrameAndMask(int32_t w, int32_t h) {
  if (AddBlankFrame(w, h) != 0) return 1;
  return AddBlankMask(w, h) != 0 ? 2 : 0;
}

// For n = 2 on an empty list, elements 0, 1 and 2 are appended and frames get one step each. The
// growth comes before the load, so it stays even when the file is null or fails. Loading into an
// existing element adds no step and leaves its animation as it was.
int uusprite::LoadInto(uulist<uubmp02>& list, const char* file, int32_t n) {
  if (n < 0) return 1;
  const bool with_steps = &list == &frames;
  while (list.Count() <= n) {
    list.AddNew();
    if (with_steps) AddDefaultStep();
  }
  uubmp02* bmp = list.ElementAt(n);
  if (!file || !bmp || bmp->Open(file) != 0) return 1;
  ApplyClip(bmp);
  MakeSurfaces(list);
  return 0;
}

int uusprite::LoadFrame(const char* file, int32_t n) {
  return LoadInto(frames, file, n);
}

int uusprite::LoadMask(const char* file, int32_t n) {
  return LoadInto(masks, file, n);
}

int uusprite::AddFrameFrom(uusprite* src, int32_t n) {
  // The source's cursors stay where they are: its draws go on showing its own frame and mask.
  uubmp02* from = src ? src->frames.ElementAt(n) : nullptr;
  if (!from) return 1;
  uubmp02* bmp = frames.AddNew();
  if (bmp->Share(from) != 0) return 1;
  ApplyClip(bmp);
  // Added only once the sharing worked, so a failed alias leaves a frame that no default step
  // shows.
  AddDefaultStep();
  if (uubmp02* mask_from = src->masks.ElementAt(n)) {
    // The mask goes to the end of the list, so it pairs with the new frame only when each earlier
    // frame has a mask as well.
    uubmp02* mask = masks.AddNew();
    if (mask->Share(mask_from) != 0) return 1;
    ApplyClip(mask);
  }
  return 0;
}

int uusprite::AddMaskFrom(uusprite* src, int32_t n) {
  uubmp02* from = src ? src->masks.ElementAt(n) : nullptr;
  if (!from) return 1;
  uubmp02* mask = masks.AddNew();
  if (mask->Share(from) != 0) return 1;
  ApplyClip(mask);
  return 0;
}

// The list and the steps keep their length; only the current elements change. The frame is
// replaced before the mask is tried, so 1 can also mean that the frame is new and the mask is
// still the old one.
int uusprite::SetCurrentFrom(uusprite* src, int32_t n) {
  uubmp02* from = src ? src->frames.ElementAt(n) : nullptr;
  uubmp02* bmp = CurrentFrame();
  if (!from || !bmp || bmp->Share(from) != 0) return 1;
  ApplyClip(bmp);
  if (uubmp02* mask_from = src->masks.ElementAt(n)) {
    uubmp02* mask = CurrentMask();
    if (!mask || mask->Share(mask_from) != 0) return 1;
    ApplyClip(mask);
  }
  return 0;
}

// --- fills, keys and clips

void uusprite::Clear() {
  Fill(0);
}

void uusprite::Fill(uint32_t colour) {
  if (uubmp02* bmp = CurrentFrame()) bmp->Fill(colour);
}

void uusprite::FillRect(int32_t fx, int32_t fy, int32_t w, int32_t h, uint32_t colour) {
  if (uubmp02* bmp = CurrentFrame()) bmp->FillRect(fx, fy, w, h, colour);
}

void uusprite::ClearWithMask() {
  Fill(0);
  if (uubmp02* mask = CurrentMask()) mask->Fill(0xFFFFFF);
}

void uusprite::FillMaskRect(int32_t fx, int32_t fy, int32_t w, int32_t h, uint32_t colour) {
  if (uubmp02* mask = CurrentMask()) mask->FillRect(fx, fy, w, h, colour);
}

// The walks over every frame leave the cursors alone: they pick what the next fill or draw
// touches.
void uusprite::SetColorKey(uint32_t colour) {
  frames.ForEach([colour](uubmp02* bmp) { bmp->SetColorKey(colour); });
}

void uusprite::SetColorKeyFromCorner() {
  if (uubmp02* first = frames.ElementAt(0)) SetColorKey(first->GetPoint(0, 0));
}

// The rectangle is copied, so the caller's may go away. Setting it before or after loading gives
// the same result, because the loaders apply the stored clip.
void uusprite::SetClip(const uurect* rect) {
  if (!rect) {
    ClearClip();
    return;
  }
  clip = *rect;
  clip_flag = 1;
  const auto set = [this](uubmp02* bmp) { bmp->SetClip(clip); };
  frames.ForEach(set);
  masks.ForEach(set);
}

void uusprite::ClearClip() {
  clip = uurect{};
  clip_flag = 0;
  const auto clear = [](uubmp02* bmp) { bmp->ClearClip(); };
  frames.ForEach(clear);
  masks.ForEach(clear);
}

// --- frame selection and animation

void uusprite::SelectFrame(int32_t n) {
  frame_index = n;
  if (n < 0) return;
  // Past the end the cursor parks on the last element.
  frames.GetAtOrNull(n);
  if (!masks.IsEmpty()) masks.GetAtOrNull(n);
}

// Existing steps are overwritten and missing ones appended, but surplus ones stay: a table of 3
// rows over 5 steps leaves steps 3 and 4 in play. A last row of type 0, or of type 2 with target
// 0, returns to the start before reaching them. A null table only rewinds to the first step.
int uusprite::SetAnimation(const int32_t (*table)[5], int32_t n) {
  if (!table) n = 0;
  if (steps.Count() < n) steps.AddNewSteps(n - steps.Count());
  uuanimstep* step = steps.Top();
  for (int32_t i = 0; i < n && step; ++i, step = steps.Next()) {
    step->frame = table[i][0];
    step->duration = table[i][1];
    step->ticks = 0;
    step->type = table[i][2];
    step->target = table[i][3];
    step->loops = table[i][4];
    step->passes = 0;
  }
  steps.Top();
  return 0;
}

// Ticks already counted are kept: a step left at 4 ticks whose duration becomes 3 ends at its next
// tick. The step cursor goes back to the first step.
void uusprite::SetStepDurations(int32_t d1, int32_t d2, int32_t d3, int32_t d4, int32_t d5) {
  const int32_t d[] = {d1, d2, d3, d4, d5};
  uuanimstep* step = steps.Top();
  for (int32_t i = 0; i < 5 && step; ++i, step = steps.Next()) {
    if (d[i] != 0) step->duration = d[i];
  }
  steps.Top();
}

// A tick selects the current step's frame and only then may move on, so the frame appears in the
// draw after the tick. With duration 3, ticks 1 and 2 select and return; the third selects, clears
// the count and runs the step's ending, which gives three draws.
void uusprite::Animate() {
  animating = 1;
  uuanimstep* step = CurrentStep();
  if (!step) return;
  if (++step->ticks < step->duration) {
    SelectFrame(step->frame);
    return;
  }
  step->ticks = 0;
  // What the ending step does: a step number >= 0, or one of these.
  constexpr int32_t kNext = -1, kHold = -3, kFirst = 0;
  // Types without a case keep this value and go back to step 0.
  int32_t go = kFirst;
  switch (step->type) {
    case 1:
      go = kNext;
      break;
    case 2:
      // Targets use the same codes as go, so -1 and -3 work here without translation.
      go = step->target;
      break;
    case 3:
      // With loops = 3 the first two endings jump to the target and the third moves on, so the
      // section plays three times. Loops of 0 or 1 move on at once.
      if (++step->passes < step->loops) {
        go = step->target;
      } else {
        // Cleared so that the loop runs its full number of passes when the animation comes round
        // again.
        step->passes = 0;
        go = kNext;
      }
      break;
    case 4:
      go = kHold;
      break;
    default:
      break;
  }
  SelectFrame(step->frame);
  if (go == kNext) {
    // After the last step the animation starts over from the first.
    if (!steps.Next()) steps.Top();
  } else if (go == kHold) {
    // The cursor stays, and the held step goes on counting: the next tick raises the flag again
    // until the step ends once more. With duration 1 it reads 0 after every tick.
    animating = 0;
  } else if (go >= 0) {
    // Past the last step the cursor parks on it.
    steps.GetAtOrNull(go);
  }
  // -2 (stay) and any other negative target leave the cursor on this step.
}

// --- motion

void uusprite::SetPosition(int32_t px, int32_t py) {
  x = px;
  y = py;
}

void uusprite::SetOffset(int32_t ox, int32_t oy) {
  // Without this the next UpdateMotion would overwrite the offset from the running motion's
  // record.
  motion = kStill;
  dx = ox;
  dy = oy;
}

void uusprite::MoveCircle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t period) {
  motion = kOrbit;
  orbit.Set(cx, cy, rx, ry, period);
  // A zero period puts the offset in place now, so GetRect is right before the next draw.
  // Otherwise the old offset stands until the next UpdateMotion.
  if (period == 0) UpdateMotion();
}

void uusprite::MoveLinear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
  motion = kLine;
  line.Set(x0, y0, x1, y1, n);
  if (n == 0) UpdateMotion();
}

void uusprite::MoveEaseOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
  motion = kEaseOut;
  ease_out.Set(x0, y0, x1, y1, n);
  if (n == 0) UpdateMotion();
}

void uusprite::MoveEaseIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
  motion = kEaseIn;
  ease_in.Set(x0, y0, x1, y1, n);
  if (n == 0) UpdateMotion();
}

void uusprite::MoveEaseInOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
  motion = kEaseInOut;
  ease_in_out.Set(x0, y0, x1, y1, n);
  if (n == 0) UpdateMotion();
}

void uusprite::MoveRandom(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t drift_x,
                          int32_t drift_y, int32_t min_duration, int32_t duration_range) {
  motion = kSway;
  sway.Set(left, top, right, bottom, drift_x, drift_y, min_duration, duration_range);
}

void uusprite::UpdateMotion() {
  auto take = [this](const auto& record) {
    dx = record.x;
    dy = record.y;
  };
  switch (motion) {
    // The offset is kept, which is what makes SetOffset last over later draws.
    case kStill:
      break;
    case kOrbit:
      orbit.Step();
      take(orbit);
      break;
    case kLine:
      line.Step();
      take(line);
      break;
    case kEaseOut:
      ease_out.StepOut();
      take(ease_out);
      break;
    case kEaseIn:
      ease_in.StepIn();
      take(ease_in);
      break;
    case kEaseInOut:
      ease_in_out.Step();
      take(ease_in_out);
      break;
    case kShake:
      shake.Step();
      take(shake);
      break;
    case kBounce:
      bounce.Step();
      take(bounce);
      break;
    case kSway:
      sway.Step();
      take(sway);
      break;
    default:
      dx = dy = 0;
      break;
  }
}

// The result is read from the record's own x and y after Peek, while dx and dy keep the offset of
// the last step.
uupoint uusprite::GetMotionPoint() {
  auto peeked = [](auto& record) {
    record.Peek();
    return uupoint{record.x, record.y};
  };
  switch (motion) {
    case kStill:
      return uupoint{dx, dy};
    case kOrbit:
      return peeked(orbit);
    case kLine:
      return peeked(line);
    case kEaseOut:
      return peeked(ease_out);
    case kEaseIn:
      return peeked(ease_in);
    case kEaseInOut:
      return peeked(ease_in_out);
    case kShake:
      return peeked(shake);
    case kBounce:
      return peeked(bounce);
    case kSway:
      return peeked(sway);
    default:
      return uupoint{0, 0};
  }
}

int uusprite::IsMotionDone() const {
  switch (motion) {
    case kLine:
      return line.finished;
    case kEaseOut:
      return ease_out.finished;
    case kEaseIn:
      return ease_in.finished;
    case kEaseInOut:
      return ease_in_out.finished;
    case kShake:
      return shake.finished;
    case kBounce:
      return bounce.finished;
    // Still, orbit and sway have no end to wait for, so they count as done.
    default:
      return 1;
  }
}

void uusprite::FinishMotion() {
  switch (motion) {
    case kLine:
      line.Finish();
      break;
    case kEaseOut:
      ease_out.Finish();
      break;
    case kEaseIn:
      ease_in.Finish();
      break;
    case kEaseInOut:
      ease_in_out.Finish();
      break;
    case kShake:
      shake.Finish();
      break;
    case kBounce:
      bounce.Finish();
      break;
    default:
      break;
  }
}

// --- drawing

namespace {

// The sum is taken in 64 bits and then wrapped, because signed 32-bit overflow is undefined:
// 2147483647 + 1 gives -2147483648.
int32_t AddW(int32_t a, int32_t b) {
  return Wrap32(int64_t{a} + b);
}

// from .. to as a length, wrapping like the edges themselves.
int32_t Span(int32_t from, int32_t to) {
  return Wrap32(int64_t{to} - from);
}

}  // namespace

uurect uusprite::PictureRect(const uupoint& size) const {
  uupoint at = GetDrawPoint();
  // The halves are rounded down: a picture 5 wide centred on x = 100 covers 98 up to, but not
  // including, 103.
  if (center) at = at.Offset(-(size.x / 2), -(size.y / 2));
  return uurect{at.x, at.y, AddW(at.x, size.x), AddW(at.y, size.y)};
}

// The checks come before UpdateMotion, so a draw that cannot take place does not use up a motion
// step. Only the frame cursor is set from frame_index here; the mask cursor stays where
// SelectFrame or a loader left it.
uubmp02* uusprite::BeginDraw(uusprite* target, bool masked) {
  if (frame_index >= 0) frames.GetAtOrNull(frame_index);
  uubmp02* src = CurrentFrame();
  if (!src || (target && !target->CurrentFrame()) || (masked && !CurrentMask())) return nullptr;
  UpdateMotion();
  return src;
}

// Has to run after BeginDraw and before Animate: the first moves the offset, the second may select
// a frame of another size, and the rectangle must match what was just blitted.
void uusprite::Record(uurect& where) {
  where = PictureRect(CurrentFrame()->Size());
  // Advancing first overwrites the oldest of the three, wrapping from the last slot to the first.
  uurect* latest = ring.Next();
  if (!latest) latest = ring.Top();
  if (latest) *latest = where;
}

void uusprite::Draw(uusprite* target) {
  uubmp02* src = BeginDraw(target, false);
  if (!src) return;
  const uupoint at = PictureRect(src->Size()).GetCorner(1);
  target->CurrentFrame()->BltFastFrom(src, 0, 0, at.x, at.y, src->Size().x, src->Size().y);
  Record(drawn);
  Animate();
}

void uusprite::DrawMasked(uusprite* target) {
  uubmp02* src = BeginDraw(target, true);
  if (!src) return;
  const uurect r = PictureRect(src->Size());
  // The two 0, 0 pairs are the starting points in the picture and in the mask, so both are read
  // from the same corner.
  target->CurrentFrame()->MaskBlend(src, CurrentMask(), r.left, r.top, 0, 0, 0, 0, src->Size().x,
                                    src->Size().y);
  Record(drawn);
  Animate();
}

void uusprite::DrawMaskedWith(uubmp02* picture, uusprite* target) {
  uubmp02* src = BeginDraw(target, true);
  if (!src) return;
  const uupoint size = src->Size();
  // The sizes must match because the blit and Record both use the current frame's size.
  if (picture && picture->Size() == size) src = picture;
  const uurect r = PictureRect(size);
  target->CurrentFrame()->MaskBlend(src, CurrentMask(), r.left, r.top, 0, 0, 0, 0, size.x, size.y);
  Record(drawn);
  Animate();
}

void uusprite::DrawMaskedClipped(uusprite* target) {
  uubmp02* src = BeginDraw(target, true);
  if (!src) return;
  const uurect r = PictureRect(src->Size());
  target->CurrentFrame()->MaskBlendClip(src, CurrentMask(), r.left, r.top, 0, 0, src->Size().x,
                                        src->Size().y);
  // The stored rectangle is the whole picture's, not cut down to the clip.
  Record(drawn);
  Animate();
}

void uusprite::DrawBlend(uusprite* target) {
  uubmp02* src = BeginDraw(target, false);
  if (!src) return;
  const uurect r = PictureRect(src->Size());
  target->CurrentFrame()->EffectBlt(src, r.left, r.top, 0, 0, src->Size().x, src->Size().y,
                                    blend_mode, blend_param, blend_param2,
                                    static_cast<int32_t>(tint));
  Record(drawn);
  Animate();
}

void uusprite::DrawTint(uusprite* target, uint32_t colour, int32_t level) {
  uubmp02* src = BeginDraw(target, false);
  if (!src) return;
  const uurect r = PictureRect(src->Size());
  target->CurrentFrame()->TintBlt(src, colour, level, r.left, r.top, 0, 0, src->Size().x,
                                  src->Size().y);
  Record(drawn);
  Animate();
}

void uusprite::DrawMaskedBright(uusprite* target, int32_t percent) {
  uubmp02* src = BeginDraw(target, true);
  if (!src) return;
  const uurect r = PictureRect(src->Size());
  target->CurrentFrame()->MaskBlendBright(src, CurrentMask(), percent, r.left, r.top, 0, 0, 0, 0,
                                          src->Size().x, src->Size().y);
  Record(drawn);
  Animate();
}

void uusprite::DrawToScreen() {
  uubmp02* src = BeginDraw(nullptr, false);
  if (!src) return;
  const uurect r = PictureRect(src->Size());
  src->Put(r.left, r.top);
  // Leaves drawn as it was but still advances the ring, so GetDirtyRect covers screen draws as
  // well.
  Record(screen);
  Animate();
}

// Using the part's own corner as the offset keeps it in place: for a picture at (100, 50), the
// part (10, 20, 30, 40) lands at (110, 70), 20 x 20.
void uusprite::DrawPartAt(uusprite* target, const uurect& r) {
  DrawPartOffset(target, r, uupoint{r.left, r.top});
}

void uusprite::DrawPartOffset(uusprite* target, const uurect& r, const uupoint& p) {
  uubmp02* src = BeginDraw(target, false);
  if (!src) return;
  const uurect at = PictureRect(src->Size());
  target->CurrentFrame()->BltFastFrom(src, r.left, r.top, AddW(at.left, p.x), AddW(at.top, p.y),
                                      Span(r.left, r.right), Span(r.top, r.bottom));
  Animate();
}

// The sprite's position and offset do not affect where this lands. Even so, each part draw steps
// the motion and ticks the animation, so drawing two parts per frame runs both twice as fast.
void uusprite::DrawPart(uusprite* target, const uurect& r, const uupoint& p) {
  uubmp02* src = BeginDraw(target, false);
  if (!src) return;
  target->CurrentFrame()->BltFastFrom(src, r.left, r.top, p.x, p.y, Span(r.left, r.right),
                                      Span(r.top, r.bottom));
  Animate();
}

// r serves for the picture and the mask alike, so they stay aligned; DrawMaskedBy takes separate
// starting points.
void uusprite::DrawMaskedPart(uusprite* target, const uurect& r, const uupoint& p) {
  uubmp02* src = BeginDraw(target, true);
  if (!src) return;
  target->CurrentFrame()->MaskBlend(src, CurrentMask(), p.x, p.y, r.left, r.top, r.left, r.top,
                                    Span(r.left, r.right), Span(r.top, r.bottom));
  Animate();
}

void uusprite::DrawBlendPart(uusprite* target, const uurect& r, const uupoint& p) {
  uubmp02* src = BeginDraw(target, false);
  if (!src) return;
  // The last two values are fixed, so blend_param2 and tint affect only DrawBlend.
  target->CurrentFrame()->EffectBlt(src, p.x, p.y, r.left, r.top, Span(r.left, r.right),
                                    Span(r.top, r.bottom), blend_mode, blend_param, 100, 0);
  Animate();
}

void uusprite::DrawMaskedBy(uusprite* mask_sprite, uusprite* target, int32_t to_x, int32_t to_y,
                            int32_t sx, int32_t sy, int32_t mx, int32_t my, int32_t w, int32_t h) {
  // Selected before the check so that, when mask_sprite is this sprite, the check sees the frame
  // about to be drawn. The mask sprite's frame is taken from its cursor as it stands; it gets no
  // motion step or tick of its own.
  if (frame_index >= 0) frames.GetAtOrNull(frame_index);
  if (!mask_sprite || !mask_sprite->CurrentFrame()) return;
  uubmp02* src = BeginDraw(target, false);
  if (!src) return;
  target->CurrentFrame()->MaskBlend(src, mask_sprite->CurrentFrame(), to_x, to_y, sx, sy, mx, my, w,
                                    h);
  Animate();
}

void uusprite::CopyMaskPart(uusprite* other, const uurect& r, const uupoint& p) {
  if (frame_index >= 0) frames.GetAtOrNull(frame_index);
  if (!other || !other->CurrentMask()) return;
  // Only masks are copied, yet this sprite needs a current frame too, and the copy counts as a
  // draw for its motion and animation.
  if (!BeginDraw(nullptr, true)) return;
  other->CurrentMask()->BltFastFrom(CurrentMask(), r.left, r.top, p.x, p.y, Span(r.left, r.right),
                                    Span(r.top, r.bottom));
  Animate();
}

void uusprite::DrawAuto(uusprite* target) {
  // Blending wins over masks: EffectBlt gets no mask, so a blended sprite is drawn as a full
  // rectangle.
  if (blend) {
    DrawBlend(target);
  } else if (masks.IsEmpty() || ignore_mask) {
    Draw(target);
  } else {
    DrawMasked(target);
  }
}

void uusprite::DrawPartAuto(uusprite* target, const uurect& r, const uupoint& p) {
  if (blend) {
    DrawBlendPart(target, r, p);
  } else if (!masks.IsEmpty()) {
    DrawMaskedPart(target, r, p);
  } else {
    DrawPart(target, r, p);
  }
}

// --- geometry

uupoint uusprite::GetDrawPoint() const {
  return uupoint{x, y}.Offset(dx, dy);
}

uupoint uusprite::GetSize() const {
  const uubmp02* bmp = CurrentFrame();
  return bmp ? bmp->Size() : uupoint{0, 0};
}

uurect uusprite::GetRect() const {
  const uubmp02* bmp = CurrentFrame();
  return bmp ? PictureRect(bmp->Size()) : uurect{};
}

uurect uusprite::GetMotionRect() {
  // The same selection BeginDraw makes, so the size is that of the frame drawn next.
  if (frame_index >= 0) frames.GetAtOrNull(frame_index);
  const uubmp02* bmp = CurrentFrame();
  if (!bmp) return uurect{};
  const int32_t keep_x = dx, keep_y = dy;
  const uupoint next = GetMotionPoint();
  // The next offset is borrowed so that PictureRect can place the picture, then put back; left in
  // place, it would make GetRect report a position not drawn yet.
  dx = next.x;
  dy = next.y;
  const uurect r = PictureRect(bmp->Size());
  dx = keep_x;
  dy = keep_y;
  return r;
}

uurect uusprite::GetDirtyRect() const {
  int32_t latest = -1;
  for (int32_t i = 0; i < ring.Count(); ++i) {
    // The cursor's index is found by comparing element addresses, as the slot before it is needed
    // below. With no current element the result is empty.
    if (ring.ElementAt(i) == ring.Current()) latest = i;
  }
  if (latest < 0) return uurect{};
  const uurect now = *ring.ElementAt(latest);
  if (!g_uuddraw.IsFullScreen()) return now;
  // The ring is circular, so the slot before 0 is 2. A latest rect (10, 10, 50, 50) after (20, 10,
  // 60, 50) gives (10, 10, 60, 50).
  const uurect before = *ring.ElementAt(latest == 0 ? ring.Count() - 1 : latest - 1);
  return uurect{std::min(now.left, before.left), std::min(now.top, before.top),
                std::max(now.right, before.right), std::max(now.bottom, before.bottom)};
}
