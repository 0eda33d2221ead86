// The item board.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmitem01 {
 public:
  int Load();
  void Release();
  int IsOpen();
  int IsSelecting();
  void MoveCursor(const uupoint& mouse, int32_t vertical, int32_t horizontal);
  void Cancel();
  // 1 when the choice is made.
  int Confirm(int confirm);
  // Windows drawn over the board hand their rectangles here; the board repaints under them.
  void AddRepaintRect(const uurect& r);
  void RepaintRects();
  void ResetRepaintList();
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmitem01 g_frmitem01;
