// The girl's picture.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class uusprite;

class frmgirl {
 public:
  int Load();
  // Releases the picture sprite.
  void Release();
  // Repaints the idle picture's part inside rect into target, whose clip is rect.
  void RestoreIdle(const uurect& rect, uusprite* target);
  // The state: 0 hidden; the frames run the picture's passes in every other state.
  int GetState();
  // Shown or held.
  int IsShown();
  // After a background change: held pictures are drawn again.
  void Redraw();
  void Update(uusprite* target);
  // The picture at the given brightness, for the fades.
  void DrawOnto(uusprite* target, int32_t percent);
  void ScrollDown();
  void ScrollUp();
  void ResetScroll();
  void AddOldRects();
  void AddNewRects();
};

extern frmgirl g_frmgirl;
