// The visual picture.
#pragma once

#include "engine/uurect.h"

class uusprite;

class frmvisual {
 public:
  // Releases its sprite.
  void Release();
  // 0 closed, 1 shown, 2 opening, 3 closing.
  int GetState();
  // One frame of the picture in the draw order: counts its opening or closing down and draws
  // it by its own mode; 1 when its drawn rectangle is to be queued (shown).
  int Step(uusprite* target);
  uurect GetDirtyRect();
  uurect GetMotionRect();
  uurect GetDrawnRect();
};

extern frmvisual g_frmvisual;
