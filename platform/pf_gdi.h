// GDI's bitmap side: device-independent bitmaps turned into device bitmaps of a reference
// device's format, memory device contexts with a selected bitmap, a device context on a surface,
// and BitBlt, StretchBlt and PatBlt between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/pf_surface.h"

namespace pf {

// Raster operations and the DIB compression, with Win32's values.
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kBlackness = 0x00000042;
inline constexpr uint32_t kWhiteness = 0x00FF0062;
inline constexpr uint32_t kBiRgb = 0;

inline constexpr size_t kBitmapFileHeaderSize = 14;
inline constexpr size_t kBitmapInfoHeaderSize = 40;

struct BitmapFileHeader {
  uint16_t type = 0;  // "BM" reads as 0x4D42
  uint32_t size = 0;
  uint16_t reserved1 = 0;
  uint16_t reserved2 = 0;
  uint32_t off_bits = 0;
};

struct BitmapInfoHeader {
  uint32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;  // positive: bottom-up rows; negative: top-down
  uint16_t planes = 0;
  uint16_t bit_count = 0;
  uint32_t compression = 0;
  uint32_t size_image = 0;
  int32_t x_pels_per_meter = 0;
  int32_t y_pels_per_meter = 0;
  uint32_t clr_used = 0;
  uint32_t clr_important = 0;
};

// Little-endian header images; false when fewer bytes than the header are given.
bool ReadBitmapFileHeader(const uint8_t* bytes, size_t size, BitmapFileHeader* out);
bool ReadBitmapInfoHeader(const uint8_t* bytes, size_t size, BitmapInfoHeader* out);
void WriteBitmapFileHeader(const BitmapFileHeader& h, uint8_t* out);
void WriteBitmapInfoHeader(const BitmapInfoHeader& h, uint8_t* out);
// Bytes per DIB row: rows are padded to a multiple of 4. 0 when out of range.
size_t DibStride(int32_t width, int32_t bit_count);

class Font;
struct FontInstance;

// What GetObject tells of a device bitmap.
struct BitmapRecord {
  int32_t width = 0;
  int32_t height = 0;
  int32_t width_bytes = 0;
  int32_t bits_pixel = 0;
};

// A device-dependent bitmap (HBITMAP): pixels in the format of the device it was made for.
class Bitmap {
 public:
  // CreateDIBitmap with CBM_INIT: a 24-bit BI_RGB DIB (rows padded to 4 bytes, bottom-up for a
  // positive height) converted to ref's format. bits_size bounds what is read. Null when the
  // header is not a 24-bit BI_RGB picture of positive width and non-zero height, when the bits
  // are short, or when ref has no format.
  static std::unique_ptr<Bitmap> CreateDIBitmap(const Dc& ref, const BitmapInfoHeader& header,
                                                const uint8_t* bits, size_t bits_size);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  BitmapRecord GetObject() const;

 private:
  friend class Dc;
  Bitmap() = default;
  std::unique_ptr<Surface> pixels_;
  Dc* selected_in_ = nullptr;
};

class Dc {
 public:
  // A device context that only carries a format, as the window's DC does for the code that
  // uses it as the reference for compatible bitmaps and DCs. Drawing into it does nothing.
  static std::unique_ptr<Dc> CreateReference(const PixelFormat& format);
  // CreateCompatibleDC: a memory DC of ref's format, with no bitmap selected yet.
  static std::unique_ptr<Dc> CreateCompatible(const Dc& ref);
  // The surface's GetDC: null while the surface is locked or already has a DC out. The
  // surface stays busy (no Lock, no blits) until this DC is destroyed, which is its ReleaseDC.
  static std::unique_ptr<Dc> ForSurface(Surface& surface);
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // Memory DCs only. Selects bmp (null deselects) and returns true; previous, when given,
  // receives the bitmap selected before. Refused when bmp is in another DC or of another format.
  bool SelectBitmap(Bitmap* bmp, Bitmap** previous = nullptr);
  Bitmap* SelectedBitmap() const { return bitmap_; }

  const PixelFormat& Format() const { return format_; }
  const Palette& GetPalette() const;
  // The pixels drawn into: the surface, the selected bitmap's pixels, or null.
  Surface* Target() const;

  // Text state (pf_font.h): the font TextOut draws with, kept by the DC while selected, so that
  // deleting its handle first is harmless; the background mode (kTransparent, kOpaque) and the
  // text colour (a COLORREF, red in the low byte). Each setter returns the previous value.
  void SelectFont(const Font* font);
  int SetBkMode(int mode);
  uint32_t SetTextColor(uint32_t colour);
  const std::shared_ptr<const FontInstance>& SelectedFont() const { return font_; }
  int BkMode() const { return bk_mode_; }
  uint32_t TextColor() const { return text_colour_; }

 private:
  friend class Surface;
  friend class Bitmap;
  enum class Kind { kReference, kMemory, kSurface };
  Dc() = default;

  Kind kind_ = Kind::kReference;
  PixelFormat format_;
  std::unique_ptr<Palette> palette_;  // reference and memory DCs in 8 bits
  Surface* surface_ = nullptr;
  Bitmap* bitmap_ = nullptr;
  std::shared_ptr<const FontInstance> font_;
  int bk_mode_ = 2;  // opaque
  uint32_t text_colour_ = 0;
};

// SRCCOPY only. The rectangle is clipped to the source's pixels (a cut moves the destination
// with it) and then to the destination's. Pixels change format through their colours when the
// two formats differ. False when a DC has no pixels, the rop is not SRCCOPY or w, h are not
// positive.
bool BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, Dc& src, int32_t sx, int32_t sy,
            uint32_t rop);

// In the default stretch mode (BLACKONWHITE): enlarging repeats source pixels; shrinking ANDs
// the pixel values of all the source pixels that fall on one destination pixel, which darkens
// colour pictures exactly as GDI's default does. Destination pixels whose source lies outside
// the source's pixels are left alone. SRCCOPY only; sizes must be positive.
bool StretchBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, Dc& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, uint32_t rop);

// BLACKNESS writes all pixel bits 0, WHITENESS all colour bits 1 (in 32 bits byte 3 stays 0;
// in 8 bits index 255). Clipped to the DC's pixels.
bool PatBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);

}  // namespace pf
