// GDI's text side: fonts described by a LOGFONT, selected into a device context, and TextOutA of
// 8-bit multibyte text, over fontconfig and FreeType.
//
// A face name (in the font's character set) resolves through fontconfig for Traditional Chinese;
// Windows names, empty names and names that find no face with CJK characters all give the
// Debian fonts-arphic-uming face (for the first two read from its installed file when it is
// there, without loading fontconfig), whose fixed pitch makes a two-byte character two cells. The
// cell height (ascent + descent) is the LOGFONT's height, the one-byte cell its width; bold is the
// outline emboldened. Glyphs are rendered once and cached; grey antialiasing blends the text
// colour over what lies below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pf_gdi.h"

namespace pf {

// LOGFONT values, with Win32's numbers.
inline constexpr int32_t kFwNormal = 400;
inline constexpr int32_t kFwBold = 700;
inline constexpr uint8_t kShiftJisCharset = 128;
inline constexpr uint8_t kChineseBig5Charset = 136;
inline constexpr uint8_t kOutTtOnlyPrecis = 7;
inline constexpr uint8_t kClipDefaultPrecis = 0;
inline constexpr uint8_t kAntialiasedQuality = 4;
inline constexpr uint8_t kFixedPitch = 1;
inline constexpr size_t kLfFaceSize = 32;
// Background modes.
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;

struct LogFont {
  int32_t height = 0;  // above 0 the cell height, below 0 the character height, 0 a default
  int32_t width = 0;   // the one-byte cell; 0 follows the height
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strike_out = 0;
  uint8_t char_set = 0;  // kShiftJisCharset reads text as Shift-JIS, any other as Big5
  uint8_t out_precision = 0;
  uint8_t clip_precision = 0;
  uint8_t quality = 0;
  uint8_t pitch_and_family = 0;
  char face_name[kLfFaceSize] = {};  // zero-terminated, in the character set's code page
};

// A font handle (HFONT).
class Font {
 public:
  // CreateFontIndirectA; null when no face with CJK characters can be found at all.
  static std::unique_ptr<Font> CreateIndirect(const LogFont& lf);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The family of the face the name resolved to (UTF-8), the cell in pixels and the ascent.
  std::string Family() const;
  int32_t CellWidth() const;
  int32_t CellHeight() const;
  int32_t Ascent() const;

 private:
  friend class Dc;
  Font() = default;
  std::shared_ptr<const FontInstance> instance_;
};

// TextOutA: n bytes of text drawn with the DC's font and text colour, the first cell's top-left at
// (x, y). A byte above 0x80 and the byte after it make one character two cells wide; a pair
// without a mapping, or a lead byte ending the text, draws the replacement glyph. In the opaque
// mode each cell is filled white first. Only the glyphs' pixels change. False when the DC has no
// pixels or no font.
bool TextOut(Dc& dc, int32_t x, int32_t y, const char* text, int32_t n);

// The platform's own boxes: UTF-8 text drawn transparently with the DC's font and colour, a
// character below U+0080 (or a half-width katakana) one cell wide, any other two.
bool TextOutUtf8(Dc& dc, int32_t x, int32_t y, std::string_view utf8);

// Whether fontconfig's configuration and font list have been loaded in this process: a Windows
// face name finds the Debian face in its file without them.
bool FontConfigLoaded();

// For benchmarks: the glyph cache on (the default) or off, when every draw renders its glyphs
// through FreeType; and dropping every cached glyph.
void SetGlyphCache(bool on);
void ClearGlyphCache();

}  // namespace pf
