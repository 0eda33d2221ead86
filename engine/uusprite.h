// The display object of every screen: frames, masks, position, motion and drawing.
#pragma once

#include "engine/uubmp02.h"
#include "engine/uurect.h"

class uusprite {
 public:
  // Appends a frame loaded from a ".bmp" file; 0, or 1 when the picture cannot be loaded.
  int AddFrame(const char* file);
  // Non-zero: the picture is centred on its draw point.
  void SetCenter(int on);
  // The motion offset: the draw point is position + offset.
  void SetOffset(int dx, int dy);
  // Draws the current frame straight onto the display's back surface.
  void DrawToScreen();
  // Frees the frames; the sprite can be loaded again.
  void Release();

 private:
  uubmp02 frame_;
  int center_ = 0;
  uupoint offset_;
};
