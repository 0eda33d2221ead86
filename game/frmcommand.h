// The command menu.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmcommand {
 public:
  int Load();
  void Release();
  void Open();
  void Close();
  int IsOpen();
  // The menu waits for a choice.
  void Select();
  int IsSelecting();
  void MoveCursor(const uupoint& mouse, int32_t vertical);
  // 1 when the choice is made.
  int Confirm(int confirm);
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmcommand g_frmcommand;
