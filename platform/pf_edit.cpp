/*
 * Keeps one line of Big5 text for a child control, edits it from keyboard and IME input, and draws
 * it. Input handlers and setters only change stored state and raise invalid_; whoever draws the
 * control calls Paint later, which reads that state and alters none of it. The focus is kept on
 * the window's side, reached through SetFocusEdit and FocusEdit. Create has to come before Show,
 * Move or SetFocus, which do nothing while parent_ is null.
 */
#include "platform/pf_edit.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/pf_codepage.h"
#include "platform/pf_font.h"
#include "platform/pf_gdi.h"
#include "platform/pf_window_internal.h"

namespace pf {

namespace {

constexpr int32_t kTextX = 4;
constexpr int32_t kCell = 8;  // a one-byte cell of the 16-pixel face

// The right and bottom edges are exclusive. The colour is converted for the surface's own format
// and palette, so callers can give plain 0xRRGGBB.
void FillRgb(Surface& s, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t rgb) {
  const Rect rect{l, t, r, b};
  s.Fill(&rect, RgbToPixel(s.GetDesc().format, s.GetPalette(), rgb));
}

}  // namespace

// The parent is checked before Destroy, so a refused call leaves an existing control as it was.
// The new control stays hidden until Show(true).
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

// Show and the focus lookup need parent_, so it is cleared only after they have run. A second
// call, such as the destructor's, returns at once.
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
  } else {
    // Hiding drops the unfinished composition but keeps the entered text. The focus is given up
    // only if this control holds it.
    composition_.clear();
    if (FocusEdit(parent_) == this) SetFocusEdit(parent_, nullptr);
  }
}

void Edit::Move(int x, int y, int width, int height) {
  if (!parent_) return;
  rect_ = WindowRect{x, y, x + width, y + height};
  invalid_ = true;
}

void Edit::SetText(const char* text) {
  std::string_view t = text ? std::string_view(text) : std::string_view();
  // One byte of the buffer is kept for the terminating zero, leaving 79: after 78 one-byte
  // characters a two-byte one is cut whole, not split.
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
  // Character by character: one without a Big5 form is not entered, and one that no longer
  // fits whole ends the input.
  while (!utf8.empty()) {
    int n = 0;
    const char32_t c = DecodeUtf8(utf8, &n);
    // Removing at least one byte makes the loop end even if the decoder reports none used.
    utf8.remove_prefix(static_cast<size_t>(std::max(n, 1)));
    const std::string big5 = c == kReplacementChar ? std::string() : EncodeChar(CodePage::kBig5, c);
    if (big5.empty()) continue;
    // Stopping here, not skipping, keeps a later, narrower character from filling the last byte
    // and closing up over the missing one.
    if (text_.size() + big5.size() > static_cast<size_t>(kBufferBytes - 1)) break;
    text_ += big5;
  }
  invalid_ = true;
}

void Edit::OnKeyDown(int vk) {
  if (vk == kVkBack) {
    // Two-byte characters go whole: find where the last character starts.
    size_t last = 0;
    // The walk starts at the front because a Big5 trail byte can look like a lead byte or ASCII
    // when read backwards. With one single-byte and one two-byte character, last ends at 1 and the
    // two-byte one goes.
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

void Edit::OnComposition(std::string_view utf8) {
  composition_.assign(utf8);
  invalid_ = true;
}

void Edit::SetFontFace(const char* face) {
  face_ = face ? face : "";
  invalid_ = true;
}

void Edit::Paint(Surface& field) const {
  const int32_t w = field.GetDesc().width, h = field.GetDesc().height;
  // The sunken edge: grey and black above and to the left, light grey and white below and right.
  FillRgb(field, 0, 0, w, h, 0xFFFFFF);
  FillRgb(field, 0, 0, w, 1, 0x808080);
  FillRgb(field, 0, 0, 1, h, 0x808080);
  FillRgb(field, 1, 1, w - 1, 2, 0x000000);
  FillRgb(field, 1, 1, 2, h - 1, 0x000000);
  FillRgb(field, 1, h - 2, w - 1, h - 1, 0xC0C0C0);
  FillRgb(field, w - 2, 1, w - 1, h - 1, 0xC0C0C0);
  // Centres the 16-pixel text row: a field 24 high gives top 4.
  const int32_t top = (h - 16) / 2;
  std::unique_ptr<Dc> dc = Dc::ForSurface(field);
  int32_t x = kTextX;
  if (dc) {
    static std::unique_ptr<Font> font;
    static std::string font_face;
    // The font outlives the call and is shared by all controls, so it is rebuilt only when the
    // face differs from the last one painted, or when there is none yet.
    if (!font || font_face != face_) {
      LogFont lf;
      lf.height = -16;
      lf.weight = kFwNormal;
      lf.char_set = kChineseBig5Charset;
      std::strncpy(lf.face_name, face_.c_str(), kLfFaceSize - 1);
      font = Font::CreateIndirect(lf);
      font_face = face_;
    }
    dc->SelectFont(font.get());
    dc->SetBkMode(kTransparent);
    dc->SetTextColor(0x000000);
    TextOut(*dc, x, top, text_.data(), static_cast<int32_t>(text_.size()));
    // In Big5 the byte count equals the cell count, so x advances 8 pixels a byte: one single-byte
    // and one two-byte character move it from 4 to 28.
    for (std::string_view rest = text_; !rest.empty();) {
      const int n = CharBytes(rest);
      x += kCell * n;
      rest.remove_prefix(static_cast<size_t>(n));
    }
    if (!composition_.empty()) {
      const int32_t from = x;
      TextOutUtf8(*dc, x, top, composition_);
      for (std::string_view rest = composition_; !rest.empty();) {
        int n = 0;
        const char32_t c = DecodeUtf8(rest, &n);
        // UTF-8 byte counts say nothing about width, so the code point decides: ASCII and the
        // half-width forms take 8 pixels, others 16.
        x += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? kCell : 2 * kCell;
        rest.remove_prefix(static_cast<size_t>(std::max(n, 1)));
      }
      FillRgb(field, from, top + 17, std::min(x, w - 2), top + 18, 0x000000);
    }
  }
  // The caret follows the text and composition, and is left out once they reach the right border.
  if (x < w - 2) FillRgb(field, x, top, x + 1, top + 16, 0x000000);
}

}  // namespace pf
