// The schedule screen.
#pragma once

#include <cstdint>

#include "engine/uurect.h"

class frmschedule {
 public:
  int Load();
  void Release();
  // The erase step of "schedule.erase.oneday", run before its frames.
  void EraseStep();
  int IsOpen();
  int IsVisible();
  void MoveCursor(const uupoint& mouse, int32_t vertical);
  // The cancel part of the selection step: 1 when it ends the frames, else 0.
  int CancelStep();
  // The decide part: 0 the dispatch goes on, 1 nothing more this frame, 2 it ends the frames.
  int DecideStep(int confirm);
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();
};

extern frmschedule g_frmschedule;
