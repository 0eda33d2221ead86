// The command menu.
#pragma once

class frmcommand {
 public:
  int Load();
  void Release();
};

extern frmcommand g_frmcommand;
