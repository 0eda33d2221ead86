// Raw access to a surface's pixels for the GDI drawing code in platform/; not for code outside it.
#pragma once

#include <cstdint>

#include "platform/pf_surface.h"

namespace pf {

struct SurfacePixels {
  static uint8_t* Row(Surface& s, int32_t y) { return s.Row(y); }
  static int Bytes(const Surface& s) { return s.BytesPerPixel(); }
  static int32_t Width(const Surface& s) { return s.width_; }
  static int32_t Height(const Surface& s) { return s.height_; }
  static void Fill(Surface& s, const Rect& r, uint32_t pixel) { s.FillUnchecked(r, pixel); }
};

}  // namespace pf
