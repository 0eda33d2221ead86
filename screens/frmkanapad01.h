// The kana pad of name entry.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmkanapad01 {
 public:
  // Loads only when the settings ask for the pad; 0 otherwise.
  int LoadIfEnabled();
  void Release();
  int IsOpen();
  int IsSelecting();
  void HitTest(const uupoint& mouse, int32_t vertical, int32_t horizontal);
  // 1 when the entry is over.
  int Click(int32_t lclick, int32_t rclick, int32_t decide, int32_t cancel);
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmkanapad01 g_frmkanapad01;
