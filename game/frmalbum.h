// The album.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmalbum {
 public:
  int Load();
  void Release();
  // Marks album picture n as seen (on 1) or not (0).
  void SetFlag(int32_t n, int on);
  // The album takes part in the frames while active, and waits for a choice while selecting.
  int IsActive();
  int IsSelecting();
  void MoveCursor(const uupoint& mouse, int32_t vertical, int32_t horizontal);
  // 1 when the choice is made.
  int Confirm(int32_t lclick, int32_t rclick, int32_t decide, int32_t cancel);
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();
};

extern frmalbum g_frmalbum;
