/*
 * Reads and writes BMP headers, turns 24-bit DIB data into bitmaps, and copies, scales or fills
 * pixels between device contexts. Drawing asks a Dc for its Target: the surface it was opened on,
 * the bitmap selected into it, or nothing, in which case the call fails. A Bitmap and the Dc
 * holding it point at each other without owning each other, so selection and both destructors must
 * keep the two links in step. Copies between equal formats move raw pixel values; otherwise
 * colours pass through RGB and a Packer built for the destination.
 */
#include "platform/pf_gdi.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/pf_surface_internal.h"

namespace pf {

namespace {

using P = SurfacePixels;

// Assembles the value from bytes, low byte first, so the pointer needs no alignment and the host's
// byte order does not matter.
uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// The top byte is made unsigned before its shift; as a plain int, a value of 0x80 or more would be
// shifted into the sign bit.
uint32_t Get32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Colours to pixels of one format, at the speed a whole picture needs.
class Packer {
 public:
  // The palette is held by reference and must outlive the packer. Mask widths and positions matter
  // to 16-bit formats only, so the others leave them at zero.
  Packer(const PixelFormat& f, const Palette& palette) : f_(f), palette_(palette) {
    if (f.bits != 16) return;
    const uint32_t masks[3] = {f.r_mask, f.g_mask, f.b_mask};
    for (int i = 0; i < 3; ++i) {
      bits_[i] = std::popcount(masks[i]);
      shift_[i] = std::countr_zero(masks[i]);
    }
  }

  uint32_t operator()(uint32_t r, uint32_t g, uint32_t b) {
    switch (f_.bits) {
      case 16:
        return (Chan(r, 0) & f_.r_mask) | (Chan(g, 1) & f_.g_mask) | (Chan(b, 2) & f_.b_mask);
      case 8: {
        const uint32_t rgb = (r << 16) | (g << 8) | b;
        // A one-entry memory: a run of equal colours costs one RgbToPixel call. It stays correct
        // only while the palette is unchanged during the packer's life.
        if (have_last_ && rgb == last_rgb_) return last_index_;
        have_last_ = true;
        last_rgb_ = rgb;
        last_index_ = RgbToPixel(f_, palette_, rgb);
        return last_index_;
      }
      default:
        return (r << 16) | (g << 8) | b;
    }
  }

 private:
  // The channel's top bits, as the 16-bit colour conversion everywhere else takes them.
  uint32_t Chan(uint32_t c, int i) const {
    // With a mask of 0xF800 the width is 5 and the shift 11, so 255 becomes 255 >> 3 = 31, then 31
    // << 11 = 0xF800. A mask wider than 8 bits shifts the channel up instead.
    const int n = bits_[i];
    return (n <= 8 ? c >> (8 - n) : c << (n - 8)) << shift_[i];
  }

  PixelFormat f_;
  const Palette& palette_;
  int bits_[3] = {0, 0, 0};
  int shift_[3] = {0, 0, 0};
  bool have_last_ = false;
  uint32_t last_rgb_ = 0;
  uint32_t last_index_ = 0;
};

// The source is always three bytes a pixel in blue, green, red order; bits is the destination's
// depth. Only w pixels are read, so the padding at the end of a DIB row is left out.
void ConvertDibRow(const uint8_t* s, uint8_t* d, int32_t w, Packer& pack, int bits) {
  switch (bits) {
    case 32:
      for (int32_t x = 0; x < w; ++x, s += 3, d += 4) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 0;
      }
      break;
    case 24:
      std::memcpy(d, s, static_cast<size_t>(w) * 3);
      break;
    default: {
      const int bytes = bits / 8;
      for (int32_t x = 0; x < w; ++x, s += 3, d += bytes) {
        StorePixel(d, bytes, pack(s[2], s[1], s[0]));
      }
      break;
    }
  }
}

// Copies rows between two surfaces of one format; one surface may be both.
void CopySameFormat(Surface& dst, Surface& src, const CopySpan& c) {
  const int bpp = P::Bytes(dst);
  const size_t n = static_cast<size_t>(c.w) * bpp;
  // When rows move down within one surface, the last must go first. Moving three rows from 0 to 1
  // in rising order would overwrite row 1 before it was read. Overlap within a single row is left
  // to memmove.
  const bool bottom_up = &dst == &src && c.dy > c.sy;
  for (int32_t i = 0; i < c.h; ++i) {
    const int32_t j = bottom_up ? c.h - 1 - i : i;
    std::memmove(P::Row(dst, c.dy + j) + static_cast<size_t>(c.dx) * bpp,
                 P::Row(src, c.sy + j) + static_cast<size_t>(c.sx) * bpp, n);
  }
}

}  // namespace

// A short buffer or null pointer gives false with the output untouched. The type and offsets are
// passed on unchecked.
bool ReadBitmapFileHeader(const uint8_t* b, size_t size, BitmapFileHeader* out) {
  if (!b || !out || size < kBitmapFileHeaderSize) return false;
  out->type = Get16(b);
  out->size = Get32(b + 2);
  out->reserved1 = Get16(b + 6);
  out->reserved2 = Get16(b + 8);
  out->off_bits = Get32(b + 10);
  return true;
}

bool ReadBitmapInfoHeader(const uint8_t* b, size_t size, BitmapInfoHeader* out) {
  if (!b || !out || size < kBitmapInfoHeaderSize) return false;
  out->size = Get32(b);
  out->width = static_cast<int32_t>(Get32(b + 4));
  // The sign must survive here: CreateDIBitmap takes a negative height to mean rows stored top
  // first.
  out->height = static_cast<int32_t>(Get32(b + 8));
  out->planes = Get16(b + 12);
  out->bit_count = Get16(b + 14);
  out->compression = Get32(b + 16);
  out->size_image = Get32(b + 20);
  out->x_pels_per_meter = static_cast<int32_t>(Get32(b + 24));
  out->y_pels_per_meter = static_cast<int32_t>(Get32(b + 28));
  out->clr_used = Get32(b + 32);
  out->clr_important = Get32(b + 36);
  return true;
}

namespace {
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
}  // namespace

// Writes 14 bytes at the offsets ReadBitmapFileHeader uses; the caller provides the room.
void WriteBitmapFileHeader(const BitmapFileHeader& h, uint8_t* out) {
  Put16(out, h.type);
  Put32(out + 2, h.size);
  Put16(out + 6, h.reserved1);
  Put16(out + 8, h.reserved2);
  Put32(out + 10, h.off_bits);
}

// Writes 40 bytes, mirroring ReadBitmapInfoHeader field by field, so a change to one layout needs
// the same change in the other.
void WriteBitmapInfoHeader(const BitmapInfoHeader& h, uint8_t* out) {
  Put32(out, h.size);
  Put32(out + 4, static_cast<uint32_t>(h.width));
  Put32(out + 8, static_cast<uint32_t>(h.height));
  Put16(out + 12, h.planes);
  Put16(out + 14, h.bit_count);
  Put32(out + 16, h.compression);
  Put32(out + 20, h.size_image);
  Put32(out + 24, static_cast<uint32_t>(h.x_pels_per_meter));
  Put32(out + 28, static_cast<uint32_t>(h.y_pels_per_meter));
  Put32(out + 32, h.clr_used);
  Put32(out + 36, h.clr_important);
}

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4
// gives 12 bytes. Invalid arguments give 0, so a caller that divides by the result must check them
// first.
size_t DibStride(int32_t width, int32_t bit_count) {
  if (width <= 0 || bit_count <= 0 || bit_count > 32) return 0;
  const uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bit_count);
  return static_cast<size_t>((bits + 31) / 32 * 4);
}

// --- Bitmap

std::unique_ptr<Bitmap> Bitmap::CreateDIBitmap(const Dc& ref, const BitmapInfoHeader& hdr,
                                               const uint8_t* bits, size_t bits_size) {
  // INT32_MIN is refused because negating it below would overflow.
  if (!bits || hdr.bit_count != 24 || hdr.compression != kBiRgb || hdr.width <= 0 ||
      hdr.height == 0 || hdr.height == INT32_MIN) {
    return nullptr;
  }
  const int32_t w = hdr.width;
  const int32_t h = hdr.height > 0 ? hdr.height : -hdr.height;
  const size_t stride = DibStride(w, 24);
  // Dividing avoids the overflow that stride times height could cause. The width was checked
  // above, so the stride is not 0. The last row must be present with its padding.
  if (bits_size / stride < static_cast<size_t>(h)) return nullptr;
  std::unique_ptr<Bitmap> bmp(new Bitmap());
  // Every row is converted in below.
  bmp->pixels_ = Surface::CreateForOverwrite(w, h, ref.Format());
  if (!bmp->pixels_) return nullptr;
  Surface& s = *bmp->pixels_;
  // The palette has to be in place before the rows are converted, since the packer picks its 8-bit
  // indices from it.
  if (ref.Format().bits == 8) s.SetPalette(ref.GetPalette());
  Packer pack(s.GetDesc().format, s.GetPalette());
  for (int32_t y = 0; y < h; ++y) {
    // A positive height means the bottom row is stored first: with 4 rows, surface row 0 comes
    // from stored row 3.
    const int32_t stored = hdr.height > 0 ? h - 1 - y : y;
    ConvertDibRow(bits + static_cast<size_t>(stored) * stride, P::Row(s, y), w, pack,
                  ref.Format().bits);
  }
  return bmp;
}

Bitmap::~Bitmap() {
  // The Dc may live longer than the bitmap; clearing its pointer leaves it with no target rather
  // than a dangling one.
  if (selected_in_) selected_in_->bitmap_ = nullptr;
}

BitmapRecord Bitmap::GetObject() const {
  BitmapRecord r;
  SurfaceDesc d = pixels_->GetDesc();
  r.width = d.width;
  r.height = d.height;
  r.width_bytes = d.pitch;
  r.bits_pixel = d.format.bits;
  return r;
}

// --- Dc

std::unique_ptr<Dc> Dc::CreateReference(const PixelFormat& format) {
  // A reference context carries a format but no pixels, so Target gives null and drawing to it
  // fails.
  if (!IsValidFormat(format)) return nullptr;
  std::unique_ptr<Dc> dc(new Dc());
  dc->kind_ = Kind::kReference;
  dc->format_ = format;
  return dc;
}

std::unique_ptr<Dc> Dc::CreateCompatible(const Dc& ref) {
  std::unique_ptr<Dc> dc(new Dc());
  dc->kind_ = Kind::kMemory;
  dc->format_ = ref.format_;
  // Copies the palette, so the new context does not depend on the reference one. It serves until a
  // bitmap is selected, whose own palette then takes precedence.
  if (ref.format_.bits == 8) dc->palette_ = std::make_unique<Palette>(ref.GetPalette());
  return dc;
}

std::unique_ptr<Dc> Dc::ForSurface(Surface& surface) {
  surface.Notify(true);
  // The acquisition made here is given back by the destructor, so the surface must still exist
  // when the Dc is destroyed. On failure no Dc is made and nothing is left to release.
  if (!surface.Acquire(Surface::kDcOut)) return nullptr;
  std::unique_ptr<Dc> dc(new Dc());
  dc->kind_ = Kind::kSurface;
  dc->format_ = surface.GetDesc().format;
  dc->surface_ = &surface;
  surface.dc_ = dc.get();
  return dc;
}

Dc::~Dc() {
  // The selected bitmap is only unlinked, not deleted; it belongs to the caller and can be
  // selected elsewhere afterwards.
  if (bitmap_) bitmap_->selected_in_ = nullptr;
  if (surface_) {
    surface_->dc_ = nullptr;
    surface_->Release();
  }
}

bool Dc::SelectBitmap(Bitmap* bmp, Bitmap** previous) {
  if (kind_ != Kind::kMemory) return false;
  // Reselecting the current bitmap skips these checks, since its own link would make it look
  // taken. A refusal comes before anything changes, so the old selection stays and previous is not
  // written.
  if (bmp && bmp != bitmap_) {
    if (bmp->selected_in_ || !(bmp->pixels_->GetDesc().format == format_)) return false;
  }
  if (previous) *previous = bitmap_;
  // The old link is cleared before the new one is set. If both are the same bitmap, the reverse
  // order would leave it marked as unselected.
  if (bitmap_) bitmap_->selected_in_ = nullptr;
  bitmap_ = bmp;
  if (bmp) bmp->selected_in_ = this;
  return true;
}

const Palette& Dc::GetPalette() const {
  // The target's palette wins, then the context's own copy, then the system palette.
  if (Surface* t = Target()) return t->GetPalette();
  return palette_ ? *palette_ : SystemPalette();
}

Surface* Dc::Target() const {
  switch (kind_) {
    case Kind::kSurface:
      return surface_;
    case Kind::kMemory:
      return bitmap_ ? bitmap_->pixels_.get() : nullptr;
    default:
      return nullptr;
  }
}

// --- Drawing

bool BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, Dc& src, int32_t sx, int32_t sy,
            uint32_t rop) {
  Surface* d = dst.Target();
  Surface* s = src.Target();
  if (!d || !s || rop != kSrcCopy || w <= 0 || h <= 0) return false;
  CopySpan c;
  // A rectangle clipped away entirely counts as success with nothing drawn; false is kept for bad
  // arguments or a missing target.
  if (!ClipCopy(sx, sy, w, h, P::Width(*s), P::Height(*s), x, y, P::Width(*d), P::Height(*d), &c)) {
    return true;
  }
  if (dst.Format() == src.Format()) {
    CopySameFormat(*d, *s, c);
    return true;
  }
  const int sb = P::Bytes(*s), db = P::Bytes(*d);
  const PixelFormat sf = src.Format();
  const Palette& spal = s->GetPalette();
  Packer pack(dst.Format(), d->GetPalette());
  for (int32_t j = 0; j < c.h; ++j) {
    const uint8_t* sp = P::Row(*s, c.sy + j) + static_cast<size_t>(c.sx) * sb;
    uint8_t* dp = P::Row(*d, c.dy + j) + static_cast<size_t>(c.dx) * db;
    for (int32_t i = 0; i < c.w; ++i, sp += sb, dp += db) {
      const uint32_t rgb = PixelToRgb(sf, spal, LoadPixel(sp, sb));
      StorePixel(dp, db, pack((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
  }
  return true;
}

namespace {
// The source span [first, last) that destination pixel i of n covers, for a source of m
// pixels starting at origin.
void SourceSpan(int64_t i, int64_t n, int64_t m, int64_t origin, int64_t* first, int64_t* last) {
  // Shrinking 5 pixels to 2 gives spans [0, 2) and [2, 5), with no gap or overlap. Enlarging 2 to
  // 4 would give empty spans, so each is at least one pixel wide, and source pixels repeat: 0, 0,
  // 1, 1.
  const int64_t a = i * m / n;
  const int64_t b = std::max(a + 1, (i + 1) * m / n);
  *first = origin + a;
  *last = origin + b;
}
}  // namespace

bool StretchBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, Dc& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
  Surface* d = dst.Target();
  Surface* s = src.Target();
  if (!d || !s || rop != kSrcCopy || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
  // Equal sizes need no scaling, and BitBlt also copes with overlap inside one surface.
  if (w == sw && h == sh) return BitBlt(dst, x, y, w, h, src, sx, sy, rop);
  const int32_t src_w = P::Width(*s), src_h = P::Height(*s);
  const int32_t dst_w = P::Width(*d), dst_h = P::Height(*d);
  const int sb = P::Bytes(*s), db = P::Bytes(*d);
  const bool same_format = dst.Format() == src.Format();
  const PixelFormat sf = src.Format();
  const Palette& spal = s->GetPalette();
  Packer pack(dst.Format(), d->GetPalette());

  // Column spans once; a span cut to nothing marks a destination column left alone.
  const int64_t col0 = std::max<int64_t>(0, -int64_t{x});
  // Clips the loop, not the scale: for x = -3, w = 10 and a target 5 wide, columns 3 to 7 are
  // drawn, and spans are still computed against the full width of 10.
  const int64_t col1 = std::min<int64_t>(w, int64_t{dst_w} - x);
  if (col0 >= col1) return true;
  std::vector<int32_t> cfirst(static_cast<size_t>(col1 - col0));
  std::vector<int32_t> clast(cfirst.size());
  for (int64_t i = col0; i < col1; ++i) {
    int64_t a, b;
    SourceSpan(i, w, sw, sx, &a, &b);
    a = std::max<int64_t>(a, 0);
    b = std::min<int64_t>(b, src_w);
    cfirst[i - col0] = static_cast<int32_t>(a);
    // Keeps a span outside the source empty rather than reversed: [-4, -2) is clipped to a = 0, b
    // = -2 and stored as [0, 0).
    clast[i - col0] = static_cast<int32_t>(std::max(a, b));
  }
  for (int64_t j = 0; j < h; ++j) {
    const int64_t dy = y + j;
    if (dy < 0) continue;
    if (dy >= dst_h) break;
    int64_t r0, r1;
    SourceSpan(j, h, sh, sy, &r0, &r1);
    r0 = std::max<int64_t>(r0, 0);
    r1 = std::min<int64_t>(r1, src_h);
    if (r0 >= r1) continue;
    uint8_t* drow = P::Row(*d, static_cast<int32_t>(dy));
    for (int64_t i = col0; i < col1; ++i) {
      const int32_t a = cfirst[i - col0], b = clast[i - col0];
      if (a >= b) continue;
      // All ones is the neutral start for AND. The covered pixels are combined as raw values, so
      // black (0) wins over white when shrinking, and for 8-bit sources it is indices that are
      // combined: 0x0F and 0x3C give 0x0C.
      uint32_t v = 0xFFFFFFFFu;
      for (int64_t r = r0; r < r1; ++r) {
        const uint8_t* sp = P::Row(*s, static_cast<int32_t>(r));
        for (int32_t k = a; k < b; ++k) v &= LoadPixel(sp + static_cast<size_t>(k) * sb, sb);
      }
      if (!same_format) {
        // Conversion waits until the block is combined, so it runs once for each destination
        // pixel.
        const uint32_t rgb = PixelToRgb(sf, spal, v);
        v = pack((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
      }
      StorePixel(drow + static_cast<size_t>(x + i) * db, db, v);
    }
  }
  return true;
}

bool PatBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
  Surface* d = dst.Target();
  if (!d || w <= 0 || h <= 0) return false;
  uint32_t pixel;
  if (rop == kBlackness) {
    pixel = 0;
  } else if (rop == kWhiteness) {
    const PixelFormat& f = dst.Format();
    // White is index 0xFF for 8-bit targets and all channel bits otherwise: masks 0xF800, 0x07E0
    // and 0x001F give 0xFFFF.
    pixel = f.bits == 8 ? 0xFF : (f.r_mask | f.g_mask | f.b_mask);
  } else {
    return false;
  }
  Rect r;
  r.left = static_cast<int32_t>(std::max<int64_t>(x, 0));
  r.top = static_cast<int32_t>(std::max<int64_t>(y, 0));
  // The sum is taken in 64 bits so a large x plus w cannot wrap. For x = -10, w = 30 on a surface
  // 640 wide, the filled columns are 0 to 19.
  r.right = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, P::Width(*d)));
  r.bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, P::Height(*d)));
  // A rectangle wholly outside the surface fills nothing and still returns true, as in BitBlt.
  if (r.right > r.left && r.bottom > r.top) P::Fill(*d, r, pixel);
  return true;
}

}  // namespace pf
