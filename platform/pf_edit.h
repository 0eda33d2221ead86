// The text-entry EDIT control: a child of the window that takes the keyboard while it has the
// focus. Typed text (SDL text input, IME included) arrives as UTF-8 and is kept in Big5; Enter
// ends the entry with the kEnMaxText notification, sent to the parent as kWmCommand with the
// control's id in the low word of wParam.
//
// Window thread only. The window draws the shown control over the picture whenever it is
// invalid (Paint).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/pf_surface.h"
#include "platform/pf_window.h"

namespace pf {

class Edit {
 public:
  // The text buffer: the text and its terminating zero.
  static constexpr int kBufferBytes = 80;

  Edit() = default;
  ~Edit() { Destroy(); }
  Edit(const Edit&) = delete;
  Edit& operator=(const Edit&) = delete;

  // A hidden, empty control at (x, y) in the parent's client coordinates.
  bool Create(Hwnd parent, int id, int x, int y, int width, int height);
  void Destroy();
  bool Exists() const { return parent_ != nullptr; }

  void Show(bool show);
  bool IsVisible() const { return visible_; }
  void Move(int x, int y, int width, int height);
  WindowRect Rect() const { return rect_; }

  // Big5 text; what does not fit the buffer is cut before the first character that would not.
  void SetText(const char* text);
  // At most n - 1 bytes and a terminating zero (n > 0); the number of bytes copied.
  int GetText(char* out, int n) const;
  const std::string& Text() const { return text_; }

  void SetFocus();
  bool HasFocus() const;
  // Asks for the control to be drawn again; the flag is for whoever draws it.
  void Invalidate() { invalid_ = true; }
  bool IsInvalid() const { return invalid_; }
  void Validate() { invalid_ = false; }

  // Input, routed here by the window while the control is shown and has the focus.
  void OnTextInput(std::string_view utf8);
  void OnKeyDown(int vk);
  // The IME's composition (UTF-8) not yet entered; empty when none.
  void OnComposition(std::string_view utf8);
  const std::string& Composition() const { return composition_; }

  // The face (Big5) the text is drawn in.
  void SetFontFace(const char* face);
  // Draws the control into a surface of its size: a white field with a sunken border, the text,
  // the composition underlined, and the caret.
  void Paint(Surface& field) const;

 private:
  Hwnd parent_ = nullptr;
  int id_ = 0;
  WindowRect rect_;
  bool visible_ = false;
  bool invalid_ = false;
  std::string text_;
  std::string composition_;
  std::string face_;
};

}  // namespace pf
