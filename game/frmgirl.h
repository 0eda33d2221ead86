// The girl's picture.
#pragma once

#include "engine/uurect.h"

class uusprite;

class frmgirl {
 public:
  int Load();
  // Releases the picture sprite.
  void Release();
  // Repaints the idle picture's part inside rect into target, whose clip is rect.
  void RestoreIdle(const uurect& rect, uusprite* target);
};

extern frmgirl g_frmgirl;
