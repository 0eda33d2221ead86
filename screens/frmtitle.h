// The title menu.
#pragma once

class frmtitle {
 public:
  int Load();
  void Release();
  void Open();
  void Close();
  // The menu waits for a choice.
  void Select();
};

extern frmtitle g_frmtitle;
