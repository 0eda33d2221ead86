// A number of a set count of digits from any ten-cell digit strip, leading zeros as blank (black)
// cells, optionally centred on its digits.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"

class uunumber {
 public:
  // The strip (owned elsewhere) and the digit count; cells are a tenth of the strip wide;
  // spacing 0 means the cell width. 0.
  int Set(uusprite* strip, int32_t digits, int32_t spacing);
  // Nothing without a strip. A value of 0 or below draws only blank cells.
  void Draw(uusprite* target, const uupoint& p);

  uusprite* strip = nullptr;
  int32_t digits = 0;
  int32_t value = 0;
  int32_t cell_w = 0, cell_h = 0;
  int32_t spacing = 0;
  int32_t center = 0;
};
