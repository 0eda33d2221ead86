// The visual picture: one event picture centred on the screen, opaque, drawn into the back
// buffer. Pictures added while it is open become further frames that it shows in turn.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmvisual {
 public:
  enum : int32_t { kClosed = 0, kShown = 1, kOpening = 2, kClosing = 3 };

  // Releases its sprite.
  void Release();
  // Adds the picture (a path) as a new frame and centres the current frame: 0, or 1 when it
  // cannot be loaded (nothing changes then). A null or empty name adds nothing.
  int Load(const char* file);
  // Load, then opening; a picture that fails changes nothing.
  int Open(const char* file);
  void Close();
  // 0 closed, 1 shown, 2 opening, 3 closing.
  int GetState();
  // One frame of the picture in the draw order: counts its opening or closing down and draws
  // it by its own mode; 1 when its drawn rectangle is to be queued (it was drawn).
  int Step(uusprite* target);
  uurect GetDirtyRect();
  uurect GetMotionRect();
  uurect GetDrawnRect();

  uusprite& Sprite() { return sprite_; }
  uupoint GetPosition() const { return uupoint{x_, y_}; }

 private:
  void Centre();

  uusprite sprite_;
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  int32_t x_ = 0, y_ = 0;
};

extern frmvisual g_frmvisual;
