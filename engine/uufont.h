// The GDI text painter: one bold font on one device context, drawing a string glyph by glyph at a
// fixed pitch per byte, so that a two-byte Big5 character takes exactly two one-byte cells.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/pf_font.h"
#include "platform/pf_gdi.h"

class uufont {
 public:
  uufont() = default;
  uufont(const uufont&) = delete;
  uufont& operator=(const uufont&) = delete;

  // Sets the target, the position, the font size, the pitch, the line height and the colour
  // (a COLORREF, red in the low byte); 0.
  int Init(pf::Dc* hdc, int32_t x, int32_t y, int32_t glyph_width, int32_t glyph_height,
           int32_t pitch, int32_t line_height, uint32_t colour);
  // The bold font of the "FONTNAME" setting at this size (-1 keeps a stored value); a previous
  // font goes first.
  void Create(int32_t glyph_width, int32_t glyph_height);
  void SetPos(int32_t x, int32_t y);
  void SetColor(uint32_t colour);
  // The text glyph by glyph at x + byte offset x pitch; a lead byte ending the text goes alone.
  void DrawString(const char* text);
  void DeleteFont();

  int32_t GlyphWidth() const { return glyph_width_; }
  int32_t GlyphHeight() const { return glyph_height_; }
  int32_t Pitch() const { return pitch_; }
  int32_t LineHeight() const { return line_height_; }
  const pf::LogFont& Description() const { return description_; }
  const pf::Font* Font() const { return font_.get(); }

 private:
  int32_t glyph_width_ = 20;
  int32_t glyph_height_ = 20;
  int32_t pitch_ = 0;
  int32_t line_height_ = 0;
  pf::LogFont description_;
  std::unique_ptr<pf::Font> font_;
  pf::Dc* target_ = nullptr;
  int32_t x_ = 0;
  int32_t y_ = 0;
  uint32_t colour_ = 0;
};
