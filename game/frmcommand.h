// The command menu.
#pragma once

class frmcommand {
 public:
  int Load();
  void Release();
  void Open();
  void Close();
  int IsOpen();
  // The menu waits for a choice.
  void Select();
};

extern frmcommand g_frmcommand;
