// The message window.
#pragma once

#include "engine/uurect.h"

class frmmes01 {
 public:
  int Load();
  void Release();
  // Game thread: types everything still queued at once.
  void ShowAll();
  // 1 when everything queued has been typed.
  int IsAllShown();
  // The click cursor on (1) or off (0).
  void SetWaitCursor(int on);
  // Types the next piece of queued text.
  void Step();
  // 0 closed, 3 closing.
  int GetState();
  uurect GetDirtyRect();
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();
};

extern frmmes01 g_frmmes01;
