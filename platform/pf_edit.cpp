#include "platform/pf_edit.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/pf_codepage.h"
#include "platform/pf_window_internal.h"

namespace pf {

bool Edit::Create(Hwnd parent, int id, int x, int y, int width, int height) {
  if (!IsWindow(parent)) return false;
  Destroy();
  parent_ = parent;
  id_ = id;
  rect_ = WindowRect{x, y, x + width, y + height};
  visible_ = false;
  text_.clear();
  return true;
}

void Edit::Destroy() {
  if (!parent_) return;
  ForgetEdit(this);
  if (visible_) Show(false);
  parent_ = nullptr;
  visible_ = false;
  text_.clear();
}

void Edit::Show(bool show) {
  if (!parent_) return;
  visible_ = show;
  if (show) {
    invalid_ = true;
    // The IME places its candidate window by this.
    SDL_Rect r{rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top};
    SDL_SetTextInputRect(&r);
  } else if (FocusEdit(parent_) == this) {
    SetFocusEdit(parent_, nullptr);
  }
}

void Edit::Move(int x, int y, int width, int height) {
  if (!parent_) return;
  rect_ = WindowRect{x, y, x + width, y + height};
  invalid_ = true;
}

void Edit::SetText(const char* text) {
  std::string_view t = text ? std::string_view(text) : std::string_view();
  text_.assign(t.substr(0, FittingBytes(t, kBufferBytes - 1)));
  invalid_ = true;
}

int Edit::GetText(char* out, int n) const {
  if (!out || n <= 0) return 0;
  size_t count = std::min(text_.size(), static_cast<size_t>(n - 1));
  std::memcpy(out, text_.data(), count);
  out[count] = '\0';
  return static_cast<int>(count);
}

void Edit::SetFocus() {
  if (parent_ && visible_) SetFocusEdit(parent_, this);
}

bool Edit::HasFocus() const {
  return parent_ && FocusEdit(parent_) == this;
}

void Edit::OnTextInput(std::string_view utf8) {
  std::string big5 = FromUtf8(CodePage::kBig5, utf8);
  size_t room = static_cast<size_t>(kBufferBytes - 1) - text_.size();
  text_ += big5.substr(0, FittingBytes(big5, room));
  invalid_ = true;
}

void Edit::OnKeyDown(int vk) {
  if (vk == kVkBack) {
    // Two-byte characters go whole: find where the last character starts.
    size_t last = 0;
    for (size_t i = 0; i < text_.size();) {
      last = i;
      i += static_cast<size_t>(CharBytes(std::string_view(text_).substr(i)));
    }
    text_.resize(text_.empty() ? 0 : last);
    invalid_ = true;
  } else if (vk == kVkReturn && parent_) {
    // One line high and unable to scroll down: the new line Enter asks for does not fit.
    SendMessage(parent_, kWmCommand, MakeWParam(static_cast<uint32_t>(id_), kEnMaxText), 0);
  }
}

}  // namespace pf
