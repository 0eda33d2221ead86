// Message boxes and small dialogs. Where the window is up they are drawn in it (pf_errorbox.h),
// without one SDL's box stands in; their text also goes to standard error as UTF-8. Headless runs
// show nothing and answer from VELL02_ERRORBOX=abort|retry|ignore (default ignore), a dialog with
// an edit control from VELL02_INPUTDLG.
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

// Any thread: shows text under caption and returns the id of the button pressed; off the window
// thread it waits while the window thread shows the box; a box the window's end closes or drops
// answers kIdAbort (kIdOk for an OK box). Both may mix the code pages, cp deciding where a
// character reads in either. Headless, an Abort/Retry/Ignore box gives the VELL02_ERRORBOX answer,
// an OK box kIdOk.
int MessageBox(const char* text, const char* caption, CodePage cp, uint32_t type);

struct DialogImpl;
using Hdlg = DialogImpl*;
using DlgProc = intptr_t (*)(Hdlg dlg, uint32_t msg, WParam wparam, LParam lparam);

struct DialogButton {
  int id;
  const char* label;  // in the template's code page
  bool is_default;
};

// A dialog resource: a caption, one static text, push buttons and at most one edit control.
struct DialogTemplate {
  const char* caption;
  const char* text;
  CodePage cp;
  const DialogButton* buttons;
  int button_count;
  int close_id;  // what closing the box without a button presses (kIdCancel)
  // The button that each headless answer presses, by BoxAnswer.
  int headless_ids[3];
  // The edit control's id, 0 for none; its text is Big5, as the window's characters are. Nobody
  // types into it: it gets VELL02_INPUTDLG, shown under the text, and a headless run then
  // presses the default button, or close_id when that is unset.
  int edit_id = 0;
};

// Any thread: runs the dialog modally. The procedure gets kWmInitDialog, then kWmCommand with
// each button pressed until it calls EndDialog, whose value is returned (-1 when it never does),
// on the calling thread while the window thread shows the dialog. The window's end presses the
// Abort answer of headless_ids once.
intptr_t DialogBox(Hwnd owner, const DialogTemplate& dialog, DlgProc proc);
// Window thread: creates the dialog modeless and shows it. The procedure gets kWmInitDialog now
// and kWmCommand for the button pressed later, from the owner's message loop; the dialog is gone
// once it has ended. Null when owner is not the window.
Hdlg CreateDialog(Hwnd owner, const DialogTemplate& dialog, DlgProc proc);
void EndDialog(Hdlg dlg, intptr_t result);
// Sets the text of the dialog's control id; false when the dialog has no such control.
bool SetDlgItemText(Hdlg dlg, int id, const char* text);
// At most n - 1 bytes of the control's text, cut before a character that would not fit, and a
// terminating zero (n > 0); the number of bytes copied, 0 when there is no such control.
int GetDlgItemText(Hdlg dlg, int id, char* out, int n);
// Moves the dialog's top-left corner to (x, y) in screen coordinates; the size stays.
void MoveDialog(Hdlg dlg, int x, int y);

// Any thread: text and a line feed on standard error as UTF-8, never between the lines of a box's
// text; cp decides where a character reads in either code page.
void StderrLine(const char* text, CodePage cp);

}  // namespace pf
