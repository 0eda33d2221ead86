// Stateless access to the input snapshot that uuinput::Poll takes once per frame. Every value
// but the position is to be tested for non-zero: random input gives decide 5 and cancel 6.
#pragma once

#include <cstdint>

#include "engine/uulogicalkey.h"
#include "engine/uurect.h"

class uuinputreader {
 public:
  // Client coordinates.
  uupoint GetMousePos() const;
  // Not 0 when the button was pressed in this frame.
  int32_t GetLClick() const;
  int32_t GetRClick() const;
  int32_t GetMClick() const;
  // The wheel message's whole wParam: positive turned forward, negative backward; 0 for none.
  int32_t GetWheel() const;
  // kKeyNone, kKeyUp or kKeyDown.
  uulogicalkey GetUpDown() const;
  // kKeyNone, kKeyLeft or kKeyRight.
  uulogicalkey GetLeftRight() const;
  // Not 0 when the decide or cancel key was taken in this frame.
  int32_t GetDecide() const;
  int32_t GetCancel() const;
};
