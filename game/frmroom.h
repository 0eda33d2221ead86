// The room: the home scenes' background, composed from the base picture and the furniture that
// eight "room." variables choose. The screen manager restores dirty rectangles from it.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"

class frmroom {
 public:
  // The 800x600 picture with its surface: 0, or 1.
  int Load();
  void Release();
  // Reads the variables and paints the room; 0, or the error number of the first picture that
  // failed (the items drawn before it stay). A failed base picture leaves the room black.
  int Make();
  // Paints picture base + (value + add), digits wide, with its mask, at (x, y) when value lies
  // in min..max; 0 also when nothing is drawn, 1 when the pictures did not load.
  int DrawItem(int32_t value, int32_t min, int32_t max, const char* base, int32_t digits, int32_t x,
               int32_t y, int32_t add);
  uusprite* GetPicture() { return &picture_; }

  // The furniture last read by Make.
  int32_t Bed = 1;
  int32_t TurushiShokubutu = 1;
  int32_t HachiueHana = 1;
  int32_t Kabe = 1;
  int32_t Kuma = 1;
  int32_t Carpet = 1;
  int32_t Curtain = 1;
  int32_t Kaiga = 1;

 private:
  uusprite picture_;
};

extern frmroom g_frmroom;
