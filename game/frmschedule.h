// The schedule screen.
#pragma once

class frmschedule {
 public:
  int Load();
  void Release();
};

extern frmschedule g_frmschedule;
