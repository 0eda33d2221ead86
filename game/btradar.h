// The enemy marker's radar sweep: one of 18 fan pictures, each drawn at an offset of its own from
// the marker's centre, blinking for a while when switched.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmmenubar;

class btradar {
 public:
  static constexpr int32_t kFrames = 18;

  // "btrad01".."btrad18" as frames 0..17: 0, or 1 on the first picture that fails.
  int Create();
  void Release();

  void SetPosition(const uupoint& p) { x = p.x, y = p.y; }
  // Frames of 18 or more wrap round.
  void SetFrame(int32_t n);
  // The position moved by the offset of the frame.
  uupoint GetDrawPoint() const;
  static uupoint FrameOffset(int32_t frame);

  void AddOldRects(frmmenubar* table);
  void AddNewRects(frmmenubar* table);
  // Drawn on even blink counts only, while the blink runs down.
  void Draw(uusprite* target);

  // Visible and blinking 16 frames, or hidden.
  void SetVisible(int b) {
    visible = b != 0 ? 1 : 0;
    blink = 16;
  }

  uusprite sprite;
  int32_t x = 0, y = 0;
  int32_t frame = 0;
  int32_t visible = 1;
  int32_t blink = 0;
};
