// The save/load screen.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmsaveload {
 public:
  int Load();
  void Release();
  int IsOpen();
  void MoveCursor(const uupoint& mouse, int32_t vertical, int32_t horizontal);
  // The slot list waits for a choice, or its confirm blink runs.
  int IsListSelecting();
  int IsBlinkRunning();
  // The cancel input while the list is selecting: "cancel" := 1 and the list stops selecting.
  void CancelSelect();
  // The confirm handling of one frame, with the confirm blink; 1 when the choice is over.
  int ConfirmStep(int confirm);
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();
};

extern frmsaveload g_frmsaveload;
