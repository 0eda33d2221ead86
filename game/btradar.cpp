/*
 * Draws one of the fans around a common centre: SetFrame picks the fan, GetDrawPoint adds its
 * offset from the table, and Draw puts it there unless the radar is hidden or in an off frame of
 * its blink.
 */
#include "game/btradar.h"

#include <cstdio>

#include "engine/mypath.h"
#include "game/frmcalendar.h"
#include "screens/frmmenubar.h"

namespace {

// Where each fan's picture starts, measured from the marker's centre.
constexpr uupoint kOffsets[btradar::kFrames] = {
    {0, -9},     {-1, 0},     {-3, 0},     {-55, -1},    {-101, -1},   {-135, -1},
    {-155, 0},   {-157, -29}, {-157, -79}, {-158, -120}, {-151, -147}, {-126, -158},
    {-86, -157}, {-36, -159}, {-1, -157},  {0, -141},    {0, -108},    {-1, -62},
};

}  // namespace

int btradar::Create() {
  for (int32_t n = 1; n <= kFrames; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "btrad%02d", n);
    if (sprite.AddFrame(g_mypath.ImgFrm(name)) != 0) return 1;
  }
  sprite.blend = 1;
  sprite.blend_mode = 3;
  sprite.blend_param = 20;
  sprite.blend_param2 = 50;
  visible = 1;
  blink = 0;
  return 0;
}

void btradar::Release() {
  sprite.Release();
}

void btradar::SetFrame(int32_t n) {
  frame = n >= kFrames ? n % kFrames : n;
}

uupoint btradar::FrameOffset(int32_t f) {
  // Clamped, so that no frame number reads outside the table.
  return kOffsets[f < 0 ? 0 : f >= kFrames ? kFrames - 1 : f];
}

uupoint btradar::GetDrawPoint() const {
  // Frame 3 around a centre of (100, 100) is drawn at (45, 99).
  const uupoint o = FrameOffset(frame);
  return uupoint{x, y}.Offset(o.x, o.y);
}

void btradar::AddOldRects(frmmenubar* table) {
  if (table) table->InsertRectToTable(sprite.GetDirtyRect());
}

void btradar::AddNewRects(frmmenubar* table) {
  if (table) table->InsertRectToTable(sprite.drawn);
}

void btradar::Draw(uusprite* target) {
  if (!visible) return;
  // From a count of 16 the fan shows at 16, 14 and so on down to 2, and not at the odd counts; at
  // 0 it shows on every call. While hidden the count stands still.
  if (blink % 2 == 0) DrawFrameAt(&sprite, frame, target, GetDrawPoint());
  if (blink >= 1) --blink;
}
