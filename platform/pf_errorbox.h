// The message boxes the program draws itself over the window's picture (SDL's own box draws CJK
// text garbled and cannot be used off the main thread): a caption bar, the text wrapped to the
// box, and the Abort, Retry and Ignore buttons (or OK). Keys and the mouse work it: the focus
// starts on Retry, Return presses the focused button, Escape is Ignore (OK in an OK box), Tab
// and the arrows move the focus. No input reaches the window meanwhile.
#pragma once

#include <string>

#include "platform/pf_surface.h"
#include "platform/pf_window.h"

namespace pf {

struct BoxLayout {
  Rect box;
  Rect buttons[3];
  int count = 0;  // 3, or 1 for an OK box
};

// The box over an 800 x 600 picture (any format), in UTF-8, the focused button ringed.
BoxLayout DrawBox(Surface& picture, const std::string& caption, const std::string& text, bool ari,
                  int focus);

// Shows the box over the window's picture until a button is pressed and returns its id (kIdAbort,
// kIdRetry, kIdIgnore or kIdOk); the picture comes back afterwards. A box that the window's
// closing interrupts answers kIdAbort, and the close goes on after it. On the window thread the
// box runs at once; from another thread the window thread runs it among its messages while the
// caller waits. -2 when the window takes no calls (it is gone or going).
int DrawnBox(Hwnd hwnd, const std::string& caption, const std::string& text, bool ari);

}  // namespace pf
