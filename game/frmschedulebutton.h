// One command button of the schedule screen: the shared button base with the command's icon
// and label over it, normal, highlighted or in the blink's phase.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"

class frmschedulebutton {
 public:
  enum : int32_t { kNormal = 0, kHighlighted = 1, kBlink = 2 };

  // The shared base picture as the only frame (an alias, with its mask): 0, or 1 when it is not
  // there.
  int Load();
  void Release() { sprite.Release(); }
  // Cuts where the base will be opaque after its next motion step out of the dirty table.
  void CutOpaqueArea();
  void MoveCircle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t period) {
    sprite.MoveCircle(cx, cy, rx, ry, period);
  }
  // The base, then the icon and the label of the command in the variant's sheets.
  void Draw(uusprite* target);

  uusprite sprite;
  int32_t layout_x = 0, layout_y = 0;
  int32_t command = 0;  // index 0..17: the command number - 1
  int32_t variant = kNormal;
};
