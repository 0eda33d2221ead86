// The choice window.
#pragma once

class frmselect {
 public:
  int Load();
  void Release();
};

extern frmselect g_frmselect;
