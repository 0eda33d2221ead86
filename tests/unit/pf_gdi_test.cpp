/*
 * Checks the GDI layer by comparing surface contents with pictures the tests work out pixel by
 * pixel themselves. MakeDib builds a random 24-bit image together with its true colours, Select
 * turns it into a bitmap inside a memory DC, a blit carries it to a surface, and Read copies that
 * surface's memory out for comparison. Expected pixels come from RgbToPixel, or from literal
 * values and the source pixels themselves. A live surface DC keeps its surface busy, so the tests
 * end the DC before they read, fill or blit from the same surface.
 */
#include "platform/pf_gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>

#include "tests/unit/pf_pixels_util.h"

using namespace pixtest;

namespace {

// A 24-bit DIB image: rows of width x 3 bytes padded to 4 with noise, stored as the header says
// (bottom-up for a positive height).
struct Dib {
  pf::BitmapInfoHeader hdr;
  // Holds exactly stride x rows bytes, and FromDib passes its size on as the length available.
  std::vector<uint8_t> bits;
  std::vector<uint32_t> rgb;  // top-down, row-major, 0x00RRGGBB

  // Looks up the intended colour, not the stored bytes, so the row order in bits plays no part: in
  // a picture 5 wide, At(2, 1) is rgb[7]. Nothing checks the range.
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * hdr.width + x]; }
};

// h is the number of rows and must be positive; top_down alone decides the sign in the header.
// Without colours each pixel is a random 24-bit value, otherwise a random pick from the list. The
// same arguments give the same picture.
Dib MakeDib(int32_t w, int32_t h, bool top_down, uint32_t seed,
            const std::vector<uint32_t>& colours = {}) {
  Dib d;
  d.hdr.size = 40;
  d.hdr.width = w;
  d.hdr.height = top_down ? -h : h;
  d.hdr.planes = 1;
  d.hdr.bit_count = 24;
  d.hdr.compression = pf::kBiRgb;
  const size_t stride = pf::DibStride(w, 24);
  std::mt19937 rng(seed);
  // A row of 5 pixels needs 15 bytes and takes 16, so one noise byte ends each row.
  d.bits.resize(stride * h);
  for (uint8_t& b : d.bits) b = static_cast<uint8_t>(rng());  // the padding stays noise
  for (int32_t y = 0; y < h; ++y) {
    // Bottom-up with h = 3 puts the top row, y = 0, in stored row 2. The loop still runs top-down,
    // which is what keeps rgb in the order At expects.
    const int32_t stored = top_down ? y : h - 1 - y;
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t c = colours.empty() ? (rng() & 0xFFFFFF) : colours[rng() % colours.size()];
      d.rgb.push_back(c);
      uint8_t* p = &d.bits[stored * stride + x * 3];
      // A DIB stores blue first, and blue is the low byte of 0x00RRGGBB.
      p[0] = static_cast<uint8_t>(c);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return d;
}

std::unique_ptr<pf::Bitmap> FromDib(const pf::Dc& ref, const Dib& d) {
  return pf::Bitmap::CreateDIBitmap(ref, d.hdr, d.bits.data(), d.bits.size());
}

// A memory DC with the DIB selected, made as the bitmap code does it.
struct MemBitmap {
  // Declared before dc so that it is destroyed after it: the DC is gone by the time its selected
  // bitmap goes.
  std::unique_ptr<pf::Bitmap> bmp;
  std::unique_ptr<pf::Dc> dc;
};
// Bitmap and DC are both made from ref, so their formats agree, as SelectBitmap demands. Returning
// the pair moves the pointers but not the bitmap, so the selection stays valid.
MemBitmap Select(const pf::Dc& ref, const Dib& d) {
  MemBitmap m{FromDib(ref, d), pf::Dc::CreateCompatible(ref)};
  EXPECT_TRUE(m.bmp && m.dc && m.dc->SelectBitmap(m.bmp.get()));
  return m;
}

// Colours a display can show exactly in every format (the 8-bit ones are in the palette).
const std::vector<uint32_t> kExact = {0x000000, 0xFFFFFF, 0x00FF00, 0xFF0000,
                                      0x0000FF, 0x808080, 0xFFFF00, 0x00FFFF};

}  // namespace

TEST(Gdi, HeadersReadAndWriteLittleEndian) {
  pf::BitmapInfoHeader h;
  h.size = 40;
  h.width = 3;
  h.height = -2;
  h.planes = 1;
  h.bit_count = 24;
  h.size_image = 0x01020304;
  h.x_pels_per_meter = 10;
  uint8_t img[40];
  pf::WriteBitmapInfoHeader(h, img);
  // The values expose a wrong byte order or a lost sign: -2 is stored as FE FF FF FF, and
  // 0x01020304 starts with its low byte, 04.
  EXPECT_EQ(img[8], 0xFE);
  EXPECT_EQ(img[20], 0x04);
  pf::BitmapInfoHeader back;
  ASSERT_TRUE(pf::ReadBitmapInfoHeader(img, sizeof img, &back));
  EXPECT_EQ(back.height, -2);
  EXPECT_EQ(back.size_image, 0x01020304u);
  EXPECT_EQ(back.x_pels_per_meter, 10);
  // One byte less than a whole header must be refused; the 14-byte file header below follows the
  // same rule.
  EXPECT_FALSE(pf::ReadBitmapInfoHeader(img, 39, &back));

  pf::BitmapFileHeader f;
  f.type = 0x4D42;
  f.size = 70;
  f.off_bits = 58;
  uint8_t fimg[14];
  pf::WriteBitmapFileHeader(f, fimg);
  EXPECT_EQ(fimg[0], 'B');
  EXPECT_EQ(fimg[1], 'M');
  pf::BitmapFileHeader fback;
  ASSERT_TRUE(pf::ReadBitmapFileHeader(fimg, 14, &fback));
  EXPECT_EQ(fback.off_bits, 58u);
  EXPECT_FALSE(pf::ReadBitmapFileHeader(fimg, 13, &fback));

  // Width x 3 rounded up to a multiple of 4: 5 pixels need 15 bytes and take 16, while 4 pixels
  // need 12 and get no padding.
  const std::pair<int32_t, size_t> strides[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {0, 0}};
  for (auto [w, stride] : strides) EXPECT_EQ(pf::DibStride(w, 24), stride) << w;
}

TEST(Gdi, DibBecomesADeviceBitmapOfTheReferenceFormat) {
  for (const Fmt& f : AllFormats()) {
    auto ref = pf::Dc::CreateReference(f.f);
    ASSERT_TRUE(ref);
    // These widths leave 1, 2, 3, 1 and 2 padding bytes per row, so noise taken for pixels or a
    // wrong stride shows up.
    for (int32_t w : {1, 2, 3, 5, 6}) {
      for (bool top_down : {false, true}) {
        SCOPED_TRACE(f.name + " width " + std::to_string(w) + (top_down ? " top-down" : ""));
        // An 8-bit bitmap is limited to palette entries, so its source uses the exact colours; the
        // other formats take arbitrary ones.
        const Dib d = MakeDib(w, 3, top_down, static_cast<uint32_t>(w),
                              f.f.bits == 8 ? kExact : std::vector<uint32_t>{});
        MemBitmap m = Select(*ref, d);
        const pf::BitmapRecord rec = m.bmp->GetObject();
        EXPECT_EQ(rec.width, w);
        // The row order does not reach the record: a header height of -3 also reports 3.
        EXPECT_EQ(rec.height, 3);
        EXPECT_EQ(rec.bits_pixel, f.f.bits);
        const Image img = Read(*m.dc->Target());
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < w; ++x) {
            // d.At counts from the top for both row orders, so a picture that arrives upside down
            // fails here.
            const uint32_t want = pf::RgbToPixel(f.f, pf::SystemPalette(), d.At(x, y));
            ASSERT_EQ(img.At(x, y), want) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(Gdi, DibRefusesWhatIsNotA24BitPicture) {
  auto ref = pf::Dc::CreateReference(pf::Format32());
  const Dib good = MakeDib(5, 4, false, 1);
  // The unspoilt picture has to work first, otherwise the refusals below would prove nothing about
  // the field each case changes.
  ASSERT_TRUE(FromDib(*ref, good));
  struct Case {
    const char* name;
    // Changes one thing in a copy of the good header. The lowest height has no positive
    // counterpart in 32 bits, and a width of 1 << 30 needs about 3 GB per row, so both probe the
    // size arithmetic as well as the range checks.
    void (*spoil)(pf::BitmapInfoHeader&);
    // Bytes taken off the stated length; the buffer itself keeps its size.
    size_t cut;
  } cases[] = {
      {"8 bits", [](pf::BitmapInfoHeader& h) { h.bit_count = 8; }, 0},
      {"32 bits", [](pf::BitmapInfoHeader& h) { h.bit_count = 32; }, 0},
      {"compressed", [](pf::BitmapInfoHeader& h) { h.compression = 1; }, 0},
      {"zero width", [](pf::BitmapInfoHeader& h) { h.width = 0; }, 0},
      {"negative width", [](pf::BitmapInfoHeader& h) { h.width = -5; }, 0},
      {"zero height", [](pf::BitmapInfoHeader& h) { h.height = 0; }, 0},
      {"lowest height", [](pf::BitmapInfoHeader& h) { h.height = INT32_MIN; }, 0},
      {"huge", [](pf::BitmapInfoHeader& h) { h.width = h.height = 1 << 30; }, 0},
      {"bits one byte short", [](pf::BitmapInfoHeader&) {}, 1},
  };
  for (const Case& c : cases) {
    pf::BitmapInfoHeader h = good.hdr;
    c.spoil(h);
    EXPECT_FALSE(pf::Bitmap::CreateDIBitmap(*ref, h, good.bits.data(), good.bits.size() - c.cut))
        << c.name;
  }
  // The picture needs 16 x 4 = 64 bytes, so 1000 is plenty and only the null pointer can be the
  // reason for refusal.
  EXPECT_FALSE(pf::Bitmap::CreateDIBitmap(*ref, good.hdr, nullptr, 1000));
}

// The pure-green key must give the same pixel whether a picture arrives through GDI or the key
// is converted directly, or keyed blits would show the green.
TEST(Gdi, GreenDrawnThroughGdiMatchesTheKey) {
  for (const Fmt& f : AllFormats()) {
    SCOPED_TRACE(f.name);
    const uint32_t key = pf::RgbToPixel(f.f, pf::SystemPalette(), 0x00FF00);
    auto sprite = MakeWide(5, 3, f.f);
    const Dib d = MakeDib(5, 3, false, 9, {0x00FF00, 0xFF0000, 0x0000FF});
    {
      // The block ends the DC before the sprite serves as a blit source, which would otherwise
      // report the surface as busy.
      auto sdc = pf::Dc::ForSurface(*sprite);
      ASSERT_TRUE(sdc);
      MemBitmap m = Select(*sdc, d);
      ASSERT_TRUE(pf::BitBlt(*sdc, 0, 0, 5, 3, *m.dc, 0, 0, pf::kSrcCopy));
    }
    sprite->SetColorKey(key);
    auto screen = MakeWide(5, 3, f.f);
    ASSERT_EQ(screen->Fill(nullptr, 0), pf::kDdOk);
    // The last argument turns the key on: pixels equal to it are skipped and keep the 0 that Fill
    // put there.
    ASSERT_EQ(screen->BltFast(0, 0, *sprite, {0, 0, 5, 3}, true), pf::kDdOk);
    const Image img = Read(*screen);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const uint32_t want =
            d.At(x, y) == 0x00FF00 ? 0 : pf::RgbToPixel(f.f, pf::SystemPalette(), d.At(x, y));
        ASSERT_EQ(img.At(x, y), want) << x << "," << y;
      }
    }
  }
  // Full green in 565 is six set bits above five blue ones: 63 << 5 = 0x07E0.
  EXPECT_EQ(pf::RgbToPixel(pf::Format565(), pf::SystemPalette(), 0x00FF00), 0x07E0u);
}

TEST(Gdi, SurfaceDcKeepsTheSurfaceBusy) {
  auto s = MakeWide(4, 4, pf::Format565());
  auto other = MakeWide(4, 4, pf::Format565());
  pf::SurfaceDesc d;
  ASSERT_EQ(s->Lock(&d), pf::kDdOk);
  EXPECT_FALSE(pf::Dc::ForSurface(*s)) << "no DC on a locked surface";
  ASSERT_EQ(s->Unlock(), pf::kDdOk);
  {
    auto dc = pf::Dc::ForSurface(*s);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->Format(), pf::Format565());
    EXPECT_FALSE(pf::Dc::ForSurface(*s)) << "one DC at a time";
    // While the DC lives, each way into the surface is shut: locking it, blitting from it and
    // filling it. Only drawing through the DC works.
    EXPECT_EQ(s->Lock(&d), pf::kDdErrSurfaceBusy);
    EXPECT_EQ(other->BltFast(0, 0, *s, {0, 0, 4, 4}, false), pf::kDdErrSurfaceBusy);
    EXPECT_EQ(s->Fill(nullptr, 0), pf::kDdErrSurfaceBusy);
    EXPECT_TRUE(pf::PatBlt(*dc, 0, 0, 4, 4, pf::kWhiteness)) << "GDI draws through it";
  }
  ASSERT_EQ(s->Lock(&d), pf::kDdOk) << "destroying the DC released the surface";
  // The first pixel is white in 565, so the PatBlt made through the DC reached the surface's own
  // memory.
  EXPECT_EQ(pf::LoadPixel(d.bits, 2), 0xFFFFu);
  ASSERT_EQ(s->Unlock(), pf::kDdOk);

  // A DC that outlives its surface draws nothing instead of touching freed memory.
  auto dc = pf::Dc::ForSurface(*other);
  other.reset();
  EXPECT_FALSE(pf::PatBlt(*dc, 0, 0, 4, 4, pf::kBlackness));
}

TEST(Gdi, BitmapSelectionFollowsGdiRules) {
  auto ref = pf::Dc::CreateReference(pf::Format32());
  auto ref16 = pf::Dc::CreateReference(pf::Format565());
  const Dib d = MakeDib(3, 2, false, 4);
  auto bmp = FromDib(*ref, d);
  auto bmp16 = FromDib(*ref16, d);
  auto a = pf::Dc::CreateCompatible(*ref);
  auto b = pf::Dc::CreateCompatible(*ref);
  // A memory DC starts without a target and gets one only through SelectBitmap.
  EXPECT_EQ(a->Target(), nullptr);
  EXPECT_FALSE(pf::PatBlt(*a, 0, 0, 1, 1, pf::kBlackness)) << "no bitmap, no pixels";
  EXPECT_FALSE(pf::PatBlt(*ref, 0, 0, 1, 1, pf::kBlackness)) << "a reference DC draws nothing";
  EXPECT_FALSE(ref->SelectBitmap(bmp.get())) << "only memory DCs select bitmaps";
  EXPECT_FALSE(a->SelectBitmap(bmp16.get())) << "other format";
  ASSERT_TRUE(a->SelectBitmap(bmp.get()));
  EXPECT_FALSE(b->SelectBitmap(bmp.get())) << "already selected elsewhere";
  pf::Bitmap* prev = nullptr;
  // Selecting null releases the bitmap and hands back the one that was selected. Without this step
  // b could not take it, since a bitmap belongs to one DC at a time.
  ASSERT_TRUE(a->SelectBitmap(nullptr, &prev));
  EXPECT_EQ(prev, bmp.get());
  ASSERT_TRUE(b->SelectBitmap(bmp.get()));
  bmp.reset();  // deleting a selected bitmap leaves the DC without one, not dangling
  EXPECT_EQ(b->SelectedBitmap(), nullptr);
  EXPECT_FALSE(pf::PatBlt(*b, 0, 0, 1, 1, pf::kBlackness));
}

TEST(Gdi, BitBltClipsToSourceAndDestination) {
  struct Case {
    const char* name;
    int32_t x, y, w, h, sx, sy;
  } cases[] = {
      {"whole", 1, 2, 7, 5, 0, 0},
      {"cut at the destination's far edges", 8, 6, 7, 5, 0, 0},
      {"cut at the destination's near edges", -3, -2, 7, 5, 0, 0},
      {"source corner before the source", 2, 2, 6, 4, -2, -1},
      {"source past its far edges", 0, 0, 20, 20, 3, 2},
      {"extreme", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
  };
  // The target is 11 x 9 and the source 7 x 5. At x = 8 only target columns 8 to 10 are hit, from
  // source columns 0 to 2. With sx = -2 and x = 2, target columns 2 and 3 stay as they were and
  // column 4 gets source column 0.
  for (const Fmt& f : AllFormats()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(f.name + " " + c.name);
      auto target = MakeWide(11, 9, f.f);
      // Noise locks the surface, so it has to run before the DC is made.
      Image want = Noise(*target, 2);
      auto dc = pf::Dc::ForSurface(*target);
      const Dib d = MakeDib(7, 5, false, 3, f.f.bits == 8 ? kExact : std::vector<uint32_t>{});
      MemBitmap m = Select(*dc, d);
      // Clipping is no failure: even the extreme case, which touches no pixel, must return true.
      ASSERT_TRUE(pf::BitBlt(*dc, c.x, c.y, c.w, c.h, *m.dc, c.sx, c.sy, pf::kSrcCopy));
      dc.reset();
      for (int64_t y = 0; y < want.h; ++y) {
        for (int64_t x = 0; x < want.w; ++x) {
          // x and y are 64-bit because the extreme case computes INT32_MIN - INT32_MAX, which does
          // not fit in 32 bits.
          const int64_t sx = c.sx + (x - c.x), sy = c.sy + (y - c.y);
          if (sx < c.sx || sy < c.sy || sx >= int64_t{c.sx} + c.w || sy >= int64_t{c.sy} + c.h ||
              sx < 0 || sy < 0 || sx >= 7 || sy >= 5) {
            continue;
          }
          want.Set(x, y, pf::RgbToPixel(f.f, pf::SystemPalette(), d.At(sx, sy)));
        }
      }
      // Compares the whole memory, so pixels outside the clipped area and the row padding must
      // still hold their noise.
      EXPECT_EQ(Read(*target).mem, want.mem);
    }
  }
  auto s = MakeWide(2, 2, pf::Format32());
  auto dc = pf::Dc::ForSurface(*s);
  EXPECT_FALSE(pf::BitBlt(*dc, 0, 0, 2, 2, *dc, 0, 0, pf::kWhiteness)) << "SRCCOPY only";
  // An empty rectangle is refused, unlike one that clipping empties.
  EXPECT_FALSE(pf::BitBlt(*dc, 0, 0, 0, 2, *dc, 0, 0, pf::kSrcCopy));
}

TEST(Gdi, BitBltWithinOneSurfaceReadsTheOldPixels) {
  // The two areas overlap, once shifted down and right and once up and left. A copy in one fixed
  // order can pass one shift and overwrite unread pixels in the other, so both are needed.
  for (auto [dx, dy, sx, sy] : {std::array{2, 1, 0, 0}, std::array{0, 0, 2, 1}}) {
    auto s = MakeWide(9, 7, pf::Format24());
    const Image before = Noise(*s, 14);
    auto dc = pf::Dc::ForSurface(*s);
    ASSERT_TRUE(pf::BitBlt(*dc, dx, dy, 7, 6, *dc, sx, sy, pf::kSrcCopy));
    dc.reset();
    // Built from the untouched snapshot, so the expectation itself has no overlap.
    Image want = before;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) want.Set(dx + x, dy + y, before.At(sx + x, sy + y));
    }
    EXPECT_EQ(Read(*s).mem, want.mem) << dx;
  }
}

TEST(Gdi, BitBltBetweenFormatsGoesThroughTheColour) {
  auto ref24 = pf::Dc::CreateReference(pf::Format24());
  const Dib d = MakeDib(4, 3, false, 6);
  // The bitmap keeps the format of ref24, so one source serves the whole loop and each target
  // format has to convert its pixels.
  MemBitmap m = Select(*ref24, d);
  for (const Fmt& f : AllFormats()) {
    SCOPED_TRACE(f.name);
    auto target = MakeWide(4, 3, f.f);
    auto dc = pf::Dc::ForSurface(*target);
    ASSERT_TRUE(pf::BitBlt(*dc, 0, 0, 4, 3, *m.dc, 0, 0, pf::kSrcCopy));
    dc.reset();
    const Image img = Read(*target);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(img.At(x, y), pf::RgbToPixel(f.f, pf::SystemPalette(), d.At(x, y)));
      }
    }
  }
}

TEST(Gdi, PatBltFillsBlackOrWhite) {
  // White has all colour bits set and no others: 555 leaves the top bit clear and 32 bits leaves
  // the top byte zero.
  const std::pair<std::string, uint32_t> white[] = {
      {"8", 0xFF}, {"565", 0xFFFF}, {"555", 0x7FFF}, {"24", 0xFFFFFF}, {"32", 0x00FFFFFF}};
  // One inside, one over the near corner, one over the far corner and one of zero width. On the 9
  // x 7 surface the third fills only columns 6 to 8 and rows 5 and 6.
  const pf::Rect rects[] = {{2, 1, 5, 4}, {-3, -3, 4, 4}, {6, 5, 100, 100}, {0, 0, 0, 3}};
  for (const Fmt& f : AllFormats()) {
    uint32_t w = 0;
    for (const auto& [name, v] : white) w = name == f.name ? v : w;
    for (uint32_t rop : {pf::kBlackness, pf::kWhiteness}) {
      for (const pf::Rect& r : rects) {
        SCOPED_TRACE(f.name + (rop == pf::kWhiteness ? " white " : " black ") +
                     std::to_string(r.left));
        auto s = MakeWide(9, 7, f.f);
        Image want = Noise(*s, 8);  // in 32 bits the top bytes start non-zero
        auto dc = pf::Dc::ForSurface(*s);
        const int32_t rw = r.right - r.left, rh = r.bottom - r.top;
        // Success depends on the size asked for, not on what clipping leaves; the zero width is
        // refused and must leave the noise alone.
        EXPECT_EQ(pf::PatBlt(*dc, r.left, r.top, rw, rh, rop), rw > 0 && rh > 0);
        dc.reset();
        for (int y = 0; y < want.h; ++y) {
          for (int x = 0; x < want.w; ++x) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
              want.Set(x, y, rop == pf::kWhiteness ? w : 0);
            }
          }
        }
        EXPECT_EQ(Read(*s).mem, want.mem);
      }
    }
  }
  auto s = MakeWide(2, 2, pf::Format32());
  auto dc = pf::Dc::ForSurface(*s);
  // SRCCOPY needs a source, which PatBlt does not have.
  EXPECT_FALSE(pf::PatBlt(*dc, 0, 0, 2, 2, pf::kSrcCopy));
}

TEST(Gdi, StretchBltRepeatsWhenEnlargingAndAndsWhenShrinking) {
  auto ref = pf::Dc::CreateReference(pf::Format32());
  // Source 3 x 2 (rows top-down): enlarging to 6 x 4 repeats each pixel in a 2 x 2 block.
  const Dib small = MakeDib(3, 2, false, 11);
  MemBitmap sm = Select(*ref, small);
  auto big = MakeWide(6, 4, pf::Format32());
  {
    auto dc = pf::Dc::ForSurface(*big);
    ASSERT_TRUE(pf::StretchBlt(*dc, 0, 0, 6, 4, *sm.dc, 0, 0, 3, 2, pf::kSrcCopy));
  }
  Image img = Read(*big);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) ASSERT_EQ(img.At(x, y), small.At(x / 2, y / 2)) << x << "," << y;
  }

  // Shrinking 3 x 2 to 2 x 1: columns {0} and {1, 2}, both rows, ANDed together.
  auto out = MakeWide(4, 2, pf::Format32());
  // The result is one row of two pixels at (1, 1); the noise around it must survive.
  Image want = Noise(*out, 12);
  {
    auto dc = pf::Dc::ForSurface(*out);
    ASSERT_TRUE(pf::StretchBlt(*dc, 1, 1, 2, 1, *sm.dc, 0, 0, 3, 2, pf::kSrcCopy));
  }
  // AND works on the stored bits, so a bit stays only if all the merged pixels have it: 0xF0 and
  // 0x3C give 0x30. Averaging or dropping rows gives a different value.
  want.Set(1, 1, small.At(0, 0) & small.At(0, 1));
  want.Set(2, 1, small.At(1, 0) & small.At(2, 0) & small.At(1, 1) & small.At(2, 1));
  EXPECT_EQ(Read(*out).mem, want.mem);

  // Cut at the destination's edges and at both edges of the source: twice the 5 x 2 rectangle
  // at (-1, 0) of the 3-wide source, drawn from x = -1, reads source column (x + 1) / 2 - 1;
  // destination pixels that would read outside keep their value.
  auto clip = MakeWide(9, 4, pf::Format565());
  auto ref16 = pf::Dc::CreateReference(pf::Format565());
  MemBitmap sm16 = Select(*ref16, small);
  // Taken from the converted bitmap, since source and target share the 565 format and no further
  // conversion is expected.
  const Image s16 = Read(*sm16.dc->Target());
  want = Noise(*clip, 13);
  {
    auto dc = pf::Dc::ForSurface(*clip);
    ASSERT_TRUE(pf::StretchBlt(*dc, -1, 0, 10, 4, *sm16.dc, -1, 0, 5, 2, pf::kSrcCopy));
  }
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      // x = 0 gives -1 and x = 7 gives 3, both outside the source; x = 1 and 2 give column 0, and
      // x = 5 and 6 give column 2. So columns 1 to 6 are written while 0, 7 and 8 keep their
      // noise.
      const int sx = (x + 1) / 2 - 1;
      if (sx >= 0 && sx < 3) want.Set(x, y, s16.At(sx, y / 2));
    }
  }
  EXPECT_EQ(Read(*clip).mem, want.mem);
}
