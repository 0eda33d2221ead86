/*
 * Draws the enemy's marker in layers and records where each draw landed, so that those places can
 * be queued in the menu bar's table. Update asks marks_ for the frame's look: a full draw puts
 * down radar, arrow, ring and tag in that order, a blinking one the arrow alone. Draws pass
 * through Noted, which adds their rectangles to now_. AddOldRects has to run before BeginFrame,
 * which moves now_ to last_ and empties it; AddNewRects comes after the draws. Places are kept
 * relative to the origin, which is added only when drawing.
 */
#include "game/btmorvomarker.h"

#include <algorithm>
#include <cmath>

#include "engine/mypath.h"
#include "engine/uuddraw.h"
#include "game/frmcalendar.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

void SetBlend(uusprite& s, int32_t param, int32_t param2) {
  s.blend = 1;
  s.blend_mode = 3;
  s.blend_param = param;
  s.blend_param2 = param2;
}

}  // namespace

void btmorvomarker::Rects::Add(const uurect& rect) {
  if (n < kMaxDraws) {
    r[n++] = rect;
    return;
  }
  // More draws than a frame makes: the last slot grows to cover them, so nothing is lost.
  uurect& last = r[kMaxDraws - 1];
  last.Union(last, rect);
}

void btmorvomarker::Rects::Queue(frmmenubar* table) const {
  for (int32_t i = 0; i < n; ++i) table->InsertRectToTable(r[i]);
}

int btmorvomarker::Create() {
  // The order of loading fixes the frame numbers that DrawFull uses: 0 for number 3, 1 for a
  // number drawn in at run time, 2 for number 13.
  if (tag_.AddFrame(g_mypath.ImgFrm("btmrv3rd")) != 0) return 1;
  if (tag_.AddFrame(g_mypath.ImgFrm("btmrv4th")) != 0) return 2;
  if (tag_.AddFrame(g_mypath.ImgFrm("btmrv13")) != 0) return 2;
  const char* const rings[] = {"btring1", "btring2", "btring3"};
  for (int i = 0; i < 3; ++i) {
    if (ring_.AddFrame(g_mypath.ImgFrm(rings[i])) != 0) return 3 + i;
  }
  if (ring_.AddBlankFrame(1, 1) != 0) return 6;
  if (number_.Set(&g_frmuiimage.btmrvnm, 2, 0) != 0) return 7;
  if (radar_.Create() != 0) return 8;
  SetBlend(tag_, 20, 100);
  SetBlend(ring_, 20, 80);
  // The arrow belongs to g_frmuiimage, so this changes it for any other user too, and Release
  // leaves it loaded.
  SetBlend(g_frmuiimage.btmrvmk.sprite, 20, 100);
  ring_.SetStepDurations(4, 4, 4, 3, 0);
  marks_.tag_visible = 1;
  marks_.tag_blink = 0;
  return 0;
}

void btmorvomarker::Release() {
  tag_.Release();
  ring_.Release();
  radar_.Release();
}

void btmorvomarker::SetNumber(int32_t n) {
  number_value_ = n;
  counter13_ = 0;
}

int32_t btmorvomarker::HeadingCell(double degrees) {
  // One remainder, whatever the size of the angle: a script's degrees set no loop's length.
  double a = std::fmod(degrees, 360.0);
  // fmod leaves less than a full turn either way, so one shift is enough. 190 becomes -170, which
  // meets no threshold and ends in cell 0; 0 first passes at 175 - 180 = -5, cell 9.
  if (a > 180.0) a -= 360.0;
  if (a < -180.0) a += 360.0;
  for (int32_t i = 0; i < 18; ++i) {
    if (a >= 175.0 - 20.0 * i) return i;
  }
  // Below -165 degrees: the same sector as 175 to 180.
  return 0;
}

void btmorvomarker::SetHeading(double angle) {
  cell_ = HeadingCell(angle * kDegreesPerRadian);
}

void btmorvomarker::SetPosition(const uupoint& p) {
  x_ = p.x;
  y_ = p.y;
  // The sum is taken in 64 bits so that an x near the 32-bit limit cannot overflow before the
  // clamp; x = 700 gives 610.
  tag_x_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x_} + 5, 10, 610));
  tag_y_ = p.Offset(0, -24).y;
  const uupoint ring = p.Offset(-58, -58);
  ring_x_ = ring.x;
  ring_y_ = ring.y;
}

void btmorvomarker::AddOldRects(frmmenubar* table) {
  // Queued in every state: a marker that has just hidden still has pixels to take away.
  if (!table) return;
  now_.Queue(table);
  if (g_uuddraw.IsFullScreen()) last_.Queue(table);
}

void btmorvomarker::AddNewRects(frmmenubar* table) {
  if (table) now_.Queue(table);
}

void btmorvomarker::BeginFrame() {
  last_ = now_;
  now_.n = 0;
}

template <typename F>
void btmorvomarker::Noted(uusprite& sprite, F draw) {
  // A draw that does not happen leaves the sprite's record as it was.
  const uurect before = sprite.drawn;
  // Cleared so that a rectangle found afterwards can only come from this draw. A sprite drawn
  // twice in a frame, like the tag and its raised copy, thus adds both places.
  sprite.drawn = uurect{};
  draw();
  if (uurect::IsEmpty(sprite.drawn)) {
    sprite.drawn = before;
  } else {
    now_.Add(sprite.drawn);
  }
}

void btmorvomarker::DrawAt(uusprite* sprite, int32_t n, uusprite* target, const uupoint& p) {
  Noted(*sprite, [&] {
    if (n >= 0) {
      DrawFrameAt(sprite, n, target, p);
    } else {
      sprite->SetOffset(p.x, p.y);
      sprite->DrawAuto(target);
    }
  });
}

void btmorvomarker::NumberTag() {
  tag_.SelectFrame(1);
  number_.value = number_value_;
  number_.Draw(&tag_, uupoint{3, 3});
}

void btmorvomarker::DrawArrow(uusprite* target) {
  DrawAt(&g_frmuiimage.btmrvmk.sprite, cell_, target, Origin().Offset(x_, y_));
}

void btmorvomarker::DrawFull(uusprite* target) {
  const uupoint at = Origin().Offset(x_, y_);
  radar_.SetPosition(at.Offset(17, 17));
  // The radar's pictures start at another heading than the arrow's cells: cell 9, straight down,
  // gives (9 + 12) % 18 = 3.
  radar_.SetFrame((cell_ + 12) % 18);
  Noted(radar_.sprite, [&] { radar_.Draw(target); });
  DrawArrow(target);
  DrawAt(&ring_, -1, target, Origin().Offset(ring_x_, ring_y_));

  const uupoint tag_at = Origin().Offset(tag_x_, tag_y_);
  int32_t frame = 1;
  if (number_value_ == 3) {
    frame = 0;
  } else if (number_value_ == 13) {
    ++counter13_;
    frame = 2;
    // The raised tag shows at counts 10 to 24. Count 28 goes back to 11 and the next draw makes it
    // 12, so later rounds take 17 draws, 13 with the raised tag and 4 without.
    if (counter13_ >= 10 && counter13_ <= 24) {
      number_.value = 13;
      tag_.SelectFrame(1);
      number_.Draw(&tag_, uupoint{3, 3});
      // The raised tag shows whether the tag itself is visible or not.
      DrawAt(&tag_, 1, target, tag_at.Offset(0, -30));
    } else if (counter13_ >= 28) {
      counter13_ = 11;
    }
  } else {
    NumberTag();
  }
  if (marks_.TagStep()) DrawAt(&tag_, frame, target, tag_at);
}

void btmorvomarker::Update(uusprite* target) {
  switch (marks_.Step()) {
    case btmarkerstate::kFull:
      DrawFull(target);
      break;
    case btmarkerstate::kBlinkingIn:
      DrawArrow(target);
      break;
    default:
      break;
  }
}
