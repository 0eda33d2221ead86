// The title menu.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmtitle {
 public:
  int Load();
  void Release();
  void Open();
  void Close();
  // The menu waits for a choice.
  void Select();
  int IsOpen();
  int IsSelecting();
  void Input(const uupoint& mouse, int32_t horizontal);
  // 1 when the choice is made.
  int Confirm(int confirm);
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmtitle g_frmtitle;
