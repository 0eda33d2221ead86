// The face windows.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmface {
 public:
  int Load();
  void Release();
  int IsAnyOpen();
  // Window n (0 to 4).
  uurect GetRect(int32_t n);
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmface g_frmface;
