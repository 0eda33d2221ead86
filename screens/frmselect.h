// The choice window.
#pragma once

class frmselect {
 public:
  int Load();
  void Release();
  void Open();
};

extern frmselect g_frmselect;
