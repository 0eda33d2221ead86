// A piece of the item board to re-blit from the board picture for a few frames: a slot, the
// detail pane, or the area under a window that lay over the board. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"

struct itemrepaint {
  // The board through its mask within the rectangle (moved by the offset) while the countdown
  // runs; -1 draws the whole board every time, 0 nothing.
  void Repaint(uusprite* target, uusprite* board);
  // Where Repaint draws: the rectangle moved by the offset.
  uurect Area() const;

  int32_t countdown = 0;
  uurect rect;
  uupoint offset;
};
