// The message window.
#pragma once

class frmmes01 {
 public:
  int Load();
  void Release();
};

extern frmmes01 g_frmmes01;
