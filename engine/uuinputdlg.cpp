/*
 * Opens a small text box, either modally or as a window that stays open beside the game. Both ways
 * run the same procedure, which works on the global g_uuinputdlg: it places the dialog at start,
 * stores the edit field in text_ on OK, then sets evInputDlgClosed and ends the dialog.
 */
#include "engine/uuinputdlg.h"

#include <cstring>

#include "engine/shell.h"

uuinputdlg g_uuinputdlg;

namespace {

// 日本語ＦＥＰ入力（???）
constexpr char kInputPrompt[] =
    "\x93\xfa\x96{\x8c\xea\x82"
    "e\x82"
    "d\x82o\x93\xfc\x97\xcd\x81i???\x81j";
constexpr pf::DialogButton kInputButtons[] = {{pf::kIdOk, "Button2", true}};
// Dialog 136: no caption; Enter presses the button, Esc is kIdCancel.
constexpr pf::DialogTemplate kInputDialog = {"",
                                             kInputPrompt,
                                             pf::CodePage::kShiftJis,
                                             kInputButtons,
                                             1,
                                             pf::kIdCancel,
                                             {pf::kIdCancel, pf::kIdCancel, pf::kIdCancel},
                                             kIdInputEdit};

}  // namespace

int uuinputdlg::ShowModal(pf::Hwnd owner, char* target, int n) {
  pf::DialogBox(owner, kInputDialog, InputDlgProc);
  // DialogBox comes back only after the dialog has ended, so an OK has already filled text_. After
  // a cancel it still holds the previous entry.
  if (target && n > 0) std::strncpy(target, text_, static_cast<size_t>(n));
  return n;
}

void uuinputdlg::ShowModeless(pf::Hwnd owner) {
  window_ = pf::CreateDialog(owner, kInputDialog, InputDlgProc);
}

void uuinputdlg::Place(pf::Hdlg dlg) {
  pf::WindowRect r = pf::GetWindowRect(MainWindow());
  int x = r.left + placement_.left;
  int y = r.top + placement_.top;
  // In window mode the window rectangle includes border and caption, so their sizes are added.
  if (!IsFullScreenMode()) {
    x += pf::GetSystemMetrics(pf::kSmCxDlgFrame);
    y += pf::GetSystemMetrics(pf::kSmCyCaption) + pf::GetSystemMetrics(pf::kSmCyDlgFrame);
  }
  pf::MoveDialog(dlg, x, y);
}

intptr_t InputDlgProc(pf::Hdlg dlg, uint32_t msg, pf::WParam wparam, pf::LParam) {
  if (msg == pf::kWmInitDialog) {
    g_uuinputdlg.Place(dlg);
    return 1;
  }
  if (msg != pf::kWmCommand) return 0;
  switch (wparam) {
    case pf::kIdOk:
      pf::GetDlgItemText(dlg, kIdInputEdit, g_uuinputdlg.text_, sizeof g_uuinputdlg.text_);
      // Set only after the text is stored, so a waiter that wakes finds it complete; cancel sets
      // it too.
      evInputDlgClosed.Set();
      pf::EndDialog(dlg, 1);
      return 1;
    case pf::kIdCancel:
      evInputDlgClosed.Set();
      pf::EndDialog(dlg, 1);
      return 1;
    case kIdInputDialog:
    case kIdInputEdit:
      return 0;
    default:
      return 1;
  }
}
