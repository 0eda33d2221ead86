// The battle screen controller.
#pragma once

class frmbattle {
 public:
  int Load();
  void Release();
  // Closes the battle screen at once, without its closing steps.
  void ForceQuickClose();
  int IsActive();
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();
};

extern frmbattle g_frmbattle;
