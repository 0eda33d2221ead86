// The status window.
#pragma once

#include "engine/uurect.h"

class frmstatus {
 public:
  int Load();
  void Release();
  int IsOpen();
  uurect GetRect();
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmstatus g_frmstatus;
