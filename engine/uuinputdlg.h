// The debug text-input dialog (dialog 136) that the window's debug keys open.
#pragma once

#include "platform/pf_window.h"

class uuinputdlg {
 public:
  // Runs the dialog modally, then copies at most n bytes of the entered text into target;
  // returns n.
  int ShowModal(pf::Hwnd owner, char* target, int n);
  void ShowModeless(pf::Hwnd owner);
};

extern uuinputdlg g_uuinputdlg;
