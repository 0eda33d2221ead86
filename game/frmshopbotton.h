// The shop buttons.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmshopbotton {
 public:
  int Load();
  void Release();
  int IsOpen();
  int IsVisible();
  int IsSelecting();
  void MoveCursor(const uupoint& mouse, int32_t vertical);
  // "shop.number" := 0.
  void Cancel();
  // 1 when the choice is made.
  int Confirm(int confirm);
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();
};

extern frmshopbotton g_frmshopbotton;
