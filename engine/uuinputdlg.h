// The debug text-input dialog (dialog 136) that the window's debug keys open.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "platform/pf_dialog.h"
#include "platform/pf_window.h"

inline constexpr int kIdInputEdit = 1001;

// Window thread.
class uuinputdlg {
 public:
  // Runs the dialog modally, then copies at most n bytes of the last text entered into target,
  // zero-filled after the text (none when the text fills n); returns n.
  int ShowModal(pf::Hwnd owner, char* target, int n);
  // Opens the dialog and returns; its answer comes later through the window's messages.
  void ShowModeless(pf::Hwnd owner);
  // Puts the dialog at the main window's top-left corner plus the placement, inside the frame in
  // window mode.
  void Place(pf::Hdlg dlg);

 private:
  friend intptr_t InputDlgProc(pf::Hdlg dlg, uint32_t msg, pf::WParam wparam, pf::LParam lparam);

  pf::Hdlg window_ = nullptr;  // the modeless dialog's
  uurect placement_ = {0, 0, 260, 120};
  char text_[256] = {};  // kept from one entry to the next
};

intptr_t InputDlgProc(pf::Hdlg dlg, uint32_t msg, pf::WParam wparam, pf::LParam lparam);

extern uuinputdlg g_uuinputdlg;
