// The name plate of one of the eleven parameters: a sprite of its own into which the shared
// label picture is drawn.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"

class frmparamlabel {
 public:
  // 1 the shared images are not loaded; 2 no label n; 3 no plate surface; else 0, the plate
  // made the size of label 0 and showing it.
  int Create(int32_t n);
  // Stores n (also when failing); 2 no label n; else draws label n into the plate, 0.
  int Select(int32_t n);
  // The plate at (x, y) of the target.
  void Draw(uusprite* target);

  uusprite sprite;
  int32_t x = 1, y = 1;
  int32_t index = 0;
};
