// The status window.
#pragma once

class frmstatus {
 public:
  int Load();
  void Release();
};

extern frmstatus g_frmstatus;
