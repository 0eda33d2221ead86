// The message boxes and dialogs the program draws itself over the window's picture (SDL's own box
// draws CJK text garbled and cannot be used off the main thread): a caption bar, the text wrapped
// to the box, and a row of buttons. Keys and the mouse work it: Return presses the focused
// button, Escape presses the box's escape button, Tab and the arrows move the focus. No input
// reaches the window meanwhile.
#pragma once

#include <string>
#include <vector>

#include "platform/pf_dialog.h"
#include "platform/pf_surface.h"
#include "platform/pf_window.h"

namespace pf {

struct BoxButton {
  int id;
  std::string label;  // UTF-8
};

struct BoxSpec {
  std::string caption;  // UTF-8
  std::string text;     // UTF-8
  std::vector<BoxButton> buttons;
  int focus = 0;      // the button focused first
  int escape_id = 0;  // what Escape presses
  int close_id = 0;   // what a box the window's closing interrupts or drops answers
};

// The message box: Abort, Retry and Ignore with the focus on Retry, Escape giving Ignore and the
// window's closing Abort; or OK alone, which every way gives.
BoxSpec MessageBoxSpec(const std::string& caption, const std::string& text, bool ari);

struct BoxLayout {
  Rect box;
  std::vector<Rect> buttons;
  int count = 0;
};

// The box over an 800 x 600 picture (any format), the focused button ringed.
BoxLayout DrawBox(Surface& picture, const BoxSpec& spec, int focus);
BoxLayout DrawBox(Surface& picture, const std::string& caption, const std::string& text, bool ari,
                  int focus);

// Shows the box over the window's picture until a button is pressed and returns its id; the
// picture comes back afterwards. A box that the window's closing interrupts answers close_id and
// sets *closed, and the close goes on after it. On the window thread the box runs at once; from
// another thread the window thread runs it among its messages while the caller waits. -2 when
// the window takes no calls (it is gone or going).
int DrawnBox(Hwnd hwnd, const BoxSpec& spec, bool* closed = nullptr);
int DrawnBox(Hwnd hwnd, const std::string& caption, const std::string& text, bool ari);

// DialogBox (pf_dialog.h) in its drawn form, as where the window is up, whatever the video driver:
// the box shows the dialog's text with the edit control's under it, the focus on the default
// button, Escape presses close_id and the window's closing the Abort answer of headless_ids, and
// each press goes to the procedure on the calling thread until it ends the dialog.
intptr_t DrawnDialogBox(Hwnd owner, const DialogTemplate& dialog, DlgProc proc);

}  // namespace pf
