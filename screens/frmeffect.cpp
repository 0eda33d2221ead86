/*
 * Fills a list of sprites for one of four screen effects and runs that effect through off, on and
 * closing. A Load method builds the sprites from frames borrowed from g_frmuiimage, so those
 * pictures must be there first; it appends to sprites_, so Release has to come before another
 * Load. Open and Close only change the state and start the countdown. Update draws while the
 * effect is on, with AddOldRects and AddNewRects handing the sprites' rectangles to g_frmmenubar
 * around that draw.
 */
#include "screens/frmeffect.h"

#include "engine/myrandom.h"
#include "engine/uurepairframes.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

frmeffect g_frmeffect_snow, g_frmeffect_fireball, g_frmeffect_nebula, g_frmeffect_matsuri;

namespace {

void SetBlend(uusprite& s, int32_t mode, int32_t param, int32_t param2) {
  s.blend = 1;
  s.blend_mode = mode;
  s.blend_param = param;
  s.blend_param2 = param2;
  s.tint = 0;
}

// Borrows frames first to last of src: 0, or 1 when one is missing.
int Borrow(uusprite& s, uusprite& src, int32_t first, int32_t last) {
  // Both ends are included, so 0, 0 borrows one frame. On a failure the frames already added stay
  // in s, and s stays in the caller's list until Release.
  for (int32_t n = first; n <= last; ++n) {
    if (s.AddFrameFrom(&src, n) != 0) return 1;
  }
  // The mask cursor follows the frames' from the first draw on.
  s.SelectFrame(0);
  return 0;
}

// The size of frame n of src; 0 x 0 without it.
uupoint FrameSize(uusprite& src, int32_t n) {
  uubmp02* bmp = src.frames.ElementAt(n);
  return bmp ? bmp->Size() : uupoint{0, 0};
}

}  // namespace

int frmeffect::LoadSnow() {
  for (int32_t i = 0; i < 8; ++i) {
    uusprite* s = sprites_.AddNew();
    if (Borrow(*s, g_frmuiimage.star12, 0, 1) != 0) return 1;
    s->MoveRandom(30, -200, 770, -30, 400, 800, 300, 100);
  }
  return 0;
}

int frmeffect::LoadFireball() {
  int32_t phase = 0;
  for (int32_t i = 0; i < 7; ++i) {
    uusprite* s = sprites_.AddNew();
    if (Borrow(*s, g_frmuiimage.star3, 0, 1) != 0) return 1;
    SetBlend(*s, 3, 45, 50);
    const int32_t cx = 300 + Random() % 100;
    const int32_t cy = 200 + Random() % 100;
    const int32_t rx = 500 + Random() % 200;
    const int32_t ry = 100 + Random() % 200;
    s->MoveCircle(cx, cy, rx, ry, 140 + 20 * i);
    // Steps run from 2925 to 8775 and average 5850, about a seventh of a turn of roughly 40960, so
    // the seven sprites spread unevenly round the orbit.
    if (i > 0) phase += 2925 + Random() % 5851;
    s->orbit.angle = phase;
    s->orbit.reverse = 1;
  }
  return 0;
}

int frmeffect::LoadNebula() {
  int32_t phase = 0;
  for (int32_t i = 0; i < 8; ++i) {
    uusprite& src = i % 2 == 0 ? g_frmuiimage.star5 : g_frmuiimage.star4;
    uusprite* s = sprites_.AddNew();
    if (Borrow(*s, src, 0, 0) != 0) return 1;
    SetBlend(*s, 2, 40, 100);
    const uupoint size = FrameSize(src, 0);
    // Taking off half the size centres the picture: one 100 wide starts from 350, and the random
    // part then shifts it right by up to 119.
    const int32_t cx = 400 - size.x / 2 + Random() % 120;
    const int32_t cy = 300 - size.y / 2 + Random() % 80;
    const int32_t rx = 200 + Random() % 300;
    const int32_t ry = 100 + Random() % 200;
    s->MoveCircle(cx, cy, rx, ry, 120);
    // The same spacing for eight sprites: 2560 to 7679, about an eighth of a turn on average.
    if (i > 0) phase += 2560 + Random() % 5120;
    s->orbit.angle = phase;
  }
  return 0;
}

int frmeffect::LoadMatsuri() {
  // "star6a" lights the even sprites, the other three pictures one odd sprite each.
  static constexpr int32_t kFrame[6] = {0, 1, 0, 2, 0, 3};
  for (int32_t i = 0; i < 6; ++i) {
    uusprite* s = sprites_.AddNew();
    if (Borrow(*s, g_frmuiimage.star6, kFrame[i], kFrame[i]) != 0) return 1;
    SetBlend(*s, 2, 80, 100);
    const uupoint size = FrameSize(g_frmuiimage.star6, kFrame[i]);
    s->MoveCircle(400 - size.x / 2, 280 - size.y / 2, 500, 160, 300);
    // A sixth of a turn apart; the odd ones run the other way.
    s->orbit.angle = 6826 * i;
    s->orbit.reverse = i % 2;
  }
  return 0;
}

void frmeffect::Release() {
  sprites_.DeleteAll();
  state_ = kOff;
  countdown_ = 0;
}

void frmeffect::Open() {
  state_ = kOn;
  StartRepairFrames(countdown_);
}

void frmeffect::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

int frmeffect::IsOpen() {
  // Closing still counts as open, until the countdown has run out.
  return state_ != kOff ? 1 : 0;
}

void frmeffect::AddOldRects() {
  sprites_.ForEach([](uusprite* s) { g_frmmenubar.InsertRectToTable(s->GetDirtyRect()); });
}

void frmeffect::Update(uusprite* target) {
  if (state_ == kClosing) {
    // The countdown advances only here, so Update must still be called after Close, though it no
    // longer draws.
    if (CountDownFrame(countdown_)) state_ = kOff;
    return;
  }
  if (state_ != kOn) return;
  sprites_.ForEach([target](uusprite* s) { s->DrawAuto(target); });
}

void frmeffect::AddNewRects() {
  // No state is checked, so the rectangles are also handed over while closing.
  sprites_.ForEach([](uusprite* s) { g_frmmenubar.InsertRectToTable(s->drawn); });
}
