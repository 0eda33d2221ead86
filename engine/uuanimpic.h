// A sprite shown with a fixed frame on every draw, for a number of draws, or until switched off.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"

class uuanimpic {
 public:
  // Nothing when done; with repeat -1 on every call; with repeat n > 0 on the next n calls;
  // with any other repeat never.
  void Draw(uusprite* target);

  uusprite sprite;
  int32_t frame = 0;
  int32_t repeat = -1;
  int32_t done = 0;
};
