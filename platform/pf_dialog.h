// Message boxes and small modal dialogs. Until the program draws its own, they use SDL's box;
// their text also goes to standard error as UTF-8. Headless runs show nothing and answer from
// VELL02_ERRORBOX=abort|retry|ignore (default ignore).
#pragma once

#include <cstdint>

#include "platform/pf_codepage.h"
#include "platform/pf_window.h"

namespace pf {

// Button identifiers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;

// Message box types.
inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbAbortRetryIgnore = 0x2;
inline constexpr uint32_t kMbIconWarning = 0x30;
inline constexpr uint32_t kMbSystemModal = 0x1000;

enum class BoxAnswer { kAbort, kRetry, kIgnore };
// The answer VELL02_ERRORBOX asks for.
BoxAnswer HeadlessAnswer();

// Shows text under caption, both in the code page cp; returns the id of the button pressed.
// Headless, an Abort/Retry/Ignore box gives the VELL02_ERRORBOX answer, an OK box kIdOk.
int MessageBox(const char* text, const char* caption, CodePage cp, uint32_t type);

struct DialogImpl;
using Hdlg = DialogImpl*;
using DlgProc = intptr_t (*)(Hdlg dlg, uint32_t msg, WParam wparam, LParam lparam);

struct DialogButton {
  int id;
  const char* label;  // in the template's code page
  bool is_default;
};

// A dialog resource: a caption, one static text and push buttons.
struct DialogTemplate {
  const char* caption;
  const char* text;
  CodePage cp;
  const DialogButton* buttons;
  int button_count;
  int close_id;  // what closing the box without a button presses (kIdCancel)
  // The button that each headless answer presses, by BoxAnswer.
  int headless_ids[3];
};

// Runs the dialog modally: the procedure gets kWmInitDialog, then kWmCommand with each button
// pressed until it calls EndDialog, whose value is returned (-1 when it never does).
intptr_t DialogBox(Hwnd owner, const DialogTemplate& dialog, DlgProc proc);
void EndDialog(Hdlg dlg, intptr_t result);
// Sets the text of the dialog's control id; false when the dialog has no such control.
bool SetDlgItemText(Hdlg dlg, int id, const char* text);

}  // namespace pf
