// The title menu.
#pragma once

class frmtitle {
 public:
  int Load();
  void Release();
};

extern frmtitle g_frmtitle;
