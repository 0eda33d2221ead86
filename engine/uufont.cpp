/*
 * Draws text on a borrowed device context with a font it owns. Init stores the target and the
 * sizes but makes no font; Create builds one from the sizes and the FONTNAME setting, so the
 * settings must be read before it. DrawString then needs both.
 */
#include "engine/uufont.h"

#include <cstring>

#include "engine/uuini.h"

int uufont::Init(pf::Dc* hdc, int32_t x, int32_t y, int32_t glyph_width, int32_t glyph_height,
                 int32_t pitch, int32_t line_height, uint32_t colour) {
  target_ = hdc;
  x_ = x;
  y_ = y;
  glyph_width_ = glyph_width;
  glyph_height_ = glyph_height;
  pitch_ = pitch;
  line_height_ = line_height;
  colour_ = colour;
  return 0;
}

void uufont::Create(int32_t glyph_width, int32_t glyph_height) {
  DeleteFont();
  // A size given here is also stored, so a later call with -1 reuses it.
  if (glyph_width != -1) glyph_width_ = glyph_width;
  if (glyph_height != -1) glyph_height_ = glyph_height;
  pf::LogFont lf;
  lf.height = glyph_height_;
  lf.width = glyph_width_;
  lf.weight = pf::kFwBold;
  lf.char_set = pf::kChineseBig5Charset;
  lf.out_precision = pf::kOutTtOnlyPrecis;
  lf.clip_precision = pf::kClipDefaultPrecis;
  lf.quality = pf::kAntialiasedQuality;
  lf.pitch_and_family = pf::kFixedPitch;
  const char* name = FONTNAME.Data() ? FONTNAME.Data() : "";
  std::strncpy(lf.face_name, name, pf::kLfFaceSize - 1);
  description_ = lf;
  font_ = pf::Font::CreateIndirect(lf);
}

void uufont::SetPos(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
}

void uufont::SetColor(uint32_t colour) {
  colour_ = colour;
}

void uufont::DrawString(const char* text) {
  if (!text || !target_) return;
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  for (int32_t i = 0; i < n;) {
    const int32_t bytes = static_cast<uint8_t>(text[i]) > 0x80 && i + 1 < n ? 2 : 1;
    target_->SelectFont(font_.get());
    const int old_mode = target_->SetBkMode(pf::kTransparent);
    target_->SetTextColor(colour_);
    // i counts bytes, not characters: at pitch 10, a one-byte, a two-byte and a one-byte character
    // land at x_ + 0, x_ + 10 and x_ + 30.
    pf::TextOut(*target_, x_ + i * pitch_, y_, text + i, bytes);
    target_->SetBkMode(old_mode);
    i += bytes;
  }
}

void uufont::DeleteFont() {
  font_.reset();
}
