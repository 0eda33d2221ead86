// A horizontal bar gauge with an end marker, drawn incrementally into a sprite's current frame
// from the shared gauge pictures: only what changed since the last draw is painted.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"

class uugauge {
 public:
  // b: the bar's top-left inside the base picture; c: where the base picture lies in the
  // target. Nothing when the value has not changed or the maximum is not above 0. A value
  // above the maximum shows the whole bar and no marker.
  void Draw(uusprite* target, const uupoint& b, const uupoint& c, int32_t width, uusprite* base,
            uusprite* bar, uusprite* marker, uusprite* mask);
  // Widths 180, 120 and 118, each with its own picture set.
  void Draw180(uusprite* target, const uupoint& b, const uupoint& c);
  void Draw120(uusprite* target, const uupoint& b, const uupoint& c);
  void Draw118(uusprite* target, const uupoint& b, const uupoint& c);
  // The whole empty gauge at p, for owners that draw it before the first Draw.
  static void DrawBase120(uusprite* target, const uupoint& p);
  static void DrawBase118(uusprite* target, const uupoint& p);

  int32_t value = 0;
  int32_t maximum = 500;
  int32_t previous = 1;  // the value last drawn
};
