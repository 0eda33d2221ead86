// A sprite whose state picks the frame of every draw: 0 normal, 1 highlighted, 2 pressed, by
// the order the screens load the frames in.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"

class uubutton {
 public:
  // Selects the state's frame (and mask) again, since each draw's animation tick moves the
  // sprite's frame on, then draws by the sprite's flags.
  void Draw(uusprite* target);

  uusprite sprite;
  int32_t state = 0;
};
