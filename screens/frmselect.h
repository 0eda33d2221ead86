// The choice window.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmselect {
 public:
  int Load();
  void Release();
  void Open();
  void Close();
  // 0 closed, 3 closing.
  int GetState();
  // The selected item from 0, or -1.
  int32_t GetIndex();
  void Input(const uupoint& mouse, int32_t vertical);
  // The frame's drawn bounds in this frame and its repair rectangle.
  uurect GetDrawnBounds();
  uurect GetDirtyBounds();
  void CutOpaqueArea();
  void Update();
};

extern frmselect g_frmselect;
