// The face windows.
#pragma once

class frmface {
 public:
  int Load();
  void Release();
};

extern frmface g_frmface;
