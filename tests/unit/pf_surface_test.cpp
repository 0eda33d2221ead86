/*
 * Checks the pixel surfaces against results worked out a second way: tables of literal values, or
 * plain per-pixel models that run beside the real fill and blit. In most of the drawing tests a
 * surface is filled with seeded noise, an image of that noise is kept, the operation runs on the
 * surface and its model on the image, and the two memories are compared, so stray writes show as
 * well as missing ones. Later tests follow the two records a surface keeps of its writes, the
 * change stamp and the written area, and the comparison that finds where two surfaces differ.
 * Others cover the exclusive lock and the allocators for large pixel blocks.
 */
#include "platform/pf_surface.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "platform/pf_gdi.h"
#include "tests/unit/pf_pixels_util.h"

using namespace pixtest;

// Going to a pixel drops the low bits of each channel, and coming back spreads the remaining bits
// over 0 to 255. In 565, 0x123456 gives 0x12 >> 3 = 2, 0x34 >> 2 = 13 and 0x56 >> 3 = 10, packed
// as 0x11AA. Back again, 2, 13 and 10 become 0x10, 0x34 and 0x52. Full channels must return as
// 0xFF, so white survives the round trip. With 8 bits a colour missing from the palette becomes
// pixel 0.
TEST(PixelFormat, ColoursBecomePixelsByTruncationAndBack) {
  const pf::PixelFormat f444{16, 0x0F00, 0x00F0, 0x000F};
  const pf::Palette& pal = pf::SystemPalette();
  struct Case {
    const char* name;
    pf::PixelFormat f;
    uint32_t rgb, pixel, back;
  } cases[] = {
      {"565 white", pf::Format565(), 0xFFFFFF, 0xFFFF, 0xFFFFFF},
      {"565 green", pf::Format565(), 0x00FF00, 0x07E0, 0x00FF00},
      {"565 mixed", pf::Format565(), 0x123456, 0x11AA, 0x103452},
      {"565 below a step", pf::Format565(), 0x070307, 0x0000, 0x000000},
      {"555 white", pf::Format555(), 0xFFFFFF, 0x7FFF, 0xFFFFFF},
      {"555 green", pf::Format555(), 0x00FF00, 0x03E0, 0x00FF00},
      {"555 mixed", pf::Format555(), 0x123456, 0x08CA, 0x103152},
      {"444", f444, 0xFFFFFF, 0x0FFF, 0xFFFFFF},
      {"24", pf::Format24(), 0x123456, 0x123456, 0x123456},
      {"32 ignores the top byte", pf::Format32(), 0xAB123456, 0x123456, 0x123456},
      {"8 black", pf::Format8(), 0x000000, 0, 0x000000},
      {"8 green", pf::Format8(), 0x00FF00, 250, 0x00FF00},
      {"8 white", pf::Format8(), 0xFFFFFF, 255, 0xFFFFFF},
      {"8 not in the palette", pf::Format8(), 0x123457, 0, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pf::RgbToPixel(c.f, pal, c.rgb), c.pixel);
    EXPECT_EQ(pf::PixelToRgb(c.f, pal, c.pixel), c.back);
    EXPECT_EQ(pf::RgbToPixel(c.f, pal, 0), 0u) << "colour 0 is pixel 0";
  }
}

// Going from an index to its colour and back can only return the same index if no two entries
// share a colour, so all pairs are compared. The fourth field of an entry is left out of the
// comparison.
TEST(PixelFormat, SystemPaletteHoldsEachColourOnce) {
  const pf::Palette& p = pf::SystemPalette();
  for (int i = 0; i < 256; ++i) {
    for (int j = i + 1; j < 256; ++j) {
      ASSERT_FALSE(p[i].red == p[j].red && p[i].green == p[j].green && p[i].blue == p[j].blue)
          << i << " and " << j;
    }
  }
}

TEST(PixelFormat, DisplayFormatFollowsTheDesktopDepth) {
  struct Case {
    const char* desktop;
    pf::PixelFormat f;
  } cases[] = {{"800x600x8", pf::Format8()},
               {"800x600x15", pf::Format555()},
               {"800x600x16", pf::Format565()},
               {"800x600x24", pf::Format24()},
               {"800x600x32", pf::Format32()}};
  for (const Case& c : cases) {
    // The variable is changed between calls within one process, so DisplayFormat has to follow the
    // current value and may not keep the first answer.
    setenv("VELL02_DESKTOP", c.desktop, 1);
    EXPECT_EQ(pf::DisplayFormat(), c.f) << c.desktop;
  }
  unsetenv("VELL02_DESKTOP");
  // An unsupported depth is reported by a format of 0 bits.
  EXPECT_EQ(pf::FormatForDepth(4, false).bits, 0);
}

// A pitch of 0 asks for the default. A row of 5 pixels at 24 bits takes 15 bytes, so a pitch of 12
// is too short, while 18 is long enough but not a multiple of 4. The huge case would need 2^42
// bytes, far past 32-bit arithmetic. The overlapping masks share bit 0x0800, and 0x0015 is binary
// 10101, which is not one run of bits.
TEST(Surface, CreateRefusesWhatItCannotHold) {
  struct Case {
    const char* name;
    int32_t w, h;
    pf::PixelFormat f;
    int32_t pitch;
  } cases[] = {
      {"zero width", 0, 4, pf::Format32(), 0},
      {"negative height", 4, -1, pf::Format32(), 0},
      {"huge", 1 << 20, 1 << 20, pf::Format32(), 0},
      {"pitch below a row", 5, 4, pf::Format24(), 12},
      {"pitch not a multiple of 4", 5, 4, pf::Format24(), 18},
      {"12 bits", 4, 4, {12, 0xF00, 0xF0, 0xF}, 0},
      {"overlapping masks", 4, 4, {16, 0xF800, 0x0FE0, 0x001F}, 0},
      {"gap in a mask", 4, 4, {16, 0xF800, 0x07E0, 0x0015}, 0},
      {"32 bits as RGBX", 4, 4, {32, 0xFF000000, 0xFF0000, 0xFF00}, 0},
  };
  for (const Case& c : cases) EXPECT_FALSE(pf::Surface::Create(c.w, c.h, c.f, c.pitch)) << c.name;

  for (const Fmt& f : AllFormats()) {
    auto s = pf::Surface::Create(7, 3, f.f);
    ASSERT_TRUE(s) << f.name;
    pf::SurfaceDesc d = s->GetDesc();
    EXPECT_EQ(d.width, 7);
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.format, f.f);
    // Rounding up to 4 bytes is not enough to pass here: at 32 bits a row is 28 bytes, already a
    // multiple of 4, and the pitch must still be larger. Code that walks the rows has to step by
    // the pitch, not by the width.
    EXPECT_GT(d.pitch, 7 * Bytes(f.f)) << "default rows are padded";
    EXPECT_EQ(d.pitch % 4, 0);
    // The description alone gives no access to the pixels; the address comes from a lock.
    EXPECT_EQ(d.bits, nullptr);
  }
}

// A screen's worth of pixels and more starts at a large-page boundary, so that its first fill can
// take large pages; cleared or not, the memory reads as zero and takes every byte written.
TEST(Surface, LargePixelMemoryStartsAtALargePageBoundary) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  for (bool cleared : {true, false}) {
    std::unique_ptr<pf::Surface> s =
        cleared ? pf::Surface::Create(800, 600, pf::Format32())
                : pf::Surface::CreateForOverwrite(800, 600, pf::Format32());
    ASSERT_NE(s, nullptr);
    pf::SurfaceDesc d;
    ASSERT_EQ(s->Lock(&d), pf::kDdOk);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(d.bits) % kLargePage, 0u) << cleared;
    // The size counts whole rows with their padding, so the writes below also reach the bytes
    // behind the last visible pixel.
    const size_t bytes = static_cast<size_t>(d.pitch) * d.height;
    EXPECT_EQ(d.bits[0] | d.bits[bytes / 2] | d.bits[bytes - 1], 0) << cleared;
    std::memset(d.bits, 0x5A, bytes);
    EXPECT_EQ(d.bits[bytes - 1], 0x5A);
    s->Unlock();
  }
  // Sizes on either side of the threshold, and one that is not rounded to whole large pages.
  for (size_t bytes : {size_t{1} << 20, (size_t{1} << 20) - 1, size_t{1440000}, size_t{5} << 20}) {
    uint8_t* p = pf::AllocatePixels(bytes, true);
    ASSERT_NE(p, nullptr) << bytes;
    if (bytes >= size_t{1} << 20) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kLargePage, 0u) << bytes;
    }
    EXPECT_EQ(p[0] | p[bytes - 1], 0) << bytes;
    p[bytes - 1] = 1;
    // Freeing takes the size that was asked for, so a caller has to keep it with the pointer.
    pf::FreePixels(p, bytes);
  }
}

TEST(Surface, LockIsExclusiveAndFailuresAreReported) {
  auto s = MakeWide(5, 4, pf::Format32());
  auto other = MakeWide(5, 4, pf::Format32());
  EXPECT_EQ(s->Unlock(), pf::kDdErrNotLocked);
  pf::SurfaceDesc d, d2;
  ASSERT_EQ(s->Lock(&d), pf::kDdOk);
  EXPECT_NE(d.bits, nullptr);
  EXPECT_EQ(d.pitch, WidePitch(5, pf::Format32()));
  EXPECT_EQ(s->Lock(&d2), pf::kDdErrSurfaceBusy);

  // A locked surface takes part in no blit or fill, as source or destination.
  const pf::Rect all{0, 0, 5, 4};
  EXPECT_EQ(s->Fill(nullptr, 1), pf::kDdErrSurfaceBusy);
  EXPECT_EQ(s->BltFast(0, 0, *other, all, false), pf::kDdErrSurfaceBusy);
  EXPECT_EQ(other->BltFast(0, 0, *s, all, false), pf::kDdErrSurfaceBusy);
  // At 9, 9 nothing of the copy would land on a 5 by 4 surface. The busy answer shows that the
  // lock is tested before clipping can end the call early with success.
  EXPECT_EQ(s->BltFast(9, 9, *other, all, false), pf::kDdErrSurfaceBusy) << "even when clipped";
  EXPECT_EQ(other->Lock(&d2), pf::kDdOk) << "other surfaces lock independently";
  EXPECT_EQ(other->Unlock(), pf::kDdOk);

  EXPECT_EQ(s->Unlock(), pf::kDdOk);
  EXPECT_EQ(s->Unlock(), pf::kDdErrNotLocked);
  EXPECT_EQ(s->Lock(&d2), pf::kDdOk);
  // The pixels stay at one address from one lock to the next.
  EXPECT_EQ(d2.bits, d.bits);
  EXPECT_EQ(s->Unlock(), pf::kDdOk);
  // The surface is unlocked at this point, so the error can only come from the missing
  // description.
  EXPECT_EQ(s->Lock(nullptr), pf::kDdErrInvalidParams);
}

// Lock does not wait: a thread that finds the surface taken gets an error and goes on to its fill,
// which may be refused in the same way. The number of successful locks therefore varies from run
// to run, and only exclusion and the permitted return codes are checked.
TEST(SurfaceThreads, LockAndFillFromTwoThreadsNeverOverlap) {
  auto s = MakeWide(8, 8, pf::Format32());
  std::atomic<int> inside{0};
  std::atomic<bool> overlap{false};
  auto work = [&](uint32_t value) {
    for (int i = 0; i < 2000; ++i) {
      pf::SurfaceDesc d;
      if (s->Lock(&d) == pf::kDdOk) {
        // fetch_add returns the count before the addition, so anything but 0 means that the other
        // thread is also between its Lock and Unlock.
        if (inside.fetch_add(1) != 0) overlap = true;
        pf::StorePixel(d.bits, 4, value);
        // The count must drop before Unlock. The other way round, the other thread could lock in
        // between, still find 1 and report an overlap that never happened.
        inside.fetch_sub(1);
        EXPECT_EQ(s->Unlock(), pf::kDdOk);
      }
      const int32_t r = s->Fill(nullptr, value);
      EXPECT_TRUE(r == pf::kDdOk || r == pf::kDdErrSurfaceBusy);
    }
  };
  std::thread a(work, 1u), b(work, 2u);
  a.join();
  b.join();
  EXPECT_FALSE(overlap);
}

namespace {

// Reference models: each destination pixel asks where it comes from, which is clipping stated
// differently from the code under test.
void RefFill(Image& img, const pf::Rect* r, uint32_t pixel) {
  for (int64_t y = 0; y < img.h; ++y) {
    for (int64_t x = 0; x < img.w; ++x) {
      if (!r || (x >= r->left && x < r->right && y >= r->top && y < r->bottom)) {
        img.Set(x, y, pixel);
      }
    }
  }
}

// The source position is computed in 64 bits because the tests pass origins and edges at both ends
// of the int32 range. For a copy to x = 9 from a rectangle starting at 0, destination column 12
// reads source column 3. The source must be an image that is not being written, or a copy within
// one surface would read pixels already replaced.
void RefBlt(Image& dst, const Image& src, int64_t x, int64_t y, const pf::Rect& r, bool keyed,
            uint32_t key, int bits) {
  // In 32 bits the top byte takes no part in the key comparison, though it is still copied with
  // the pixel.
  const uint32_t cmp = bits == 32 ? 0xFFFFFF : 0xFFFFFFFF;
  for (int64_t dy = 0; dy < dst.h; ++dy) {
    for (int64_t dx = 0; dx < dst.w; ++dx) {
      const int64_t sx = r.left + (dx - x), sy = r.top + (dy - y);
      if (sx < r.left || sx >= r.right || sy < r.top || sy >= r.bottom || !src.Inside(sx, sy)) {
        continue;
      }
      const uint32_t v = src.At(sx, sy);
      if (keyed && (v & cmp) == (key & cmp)) continue;
      dst.Set(dx, dy, v);
    }
  }
}

uint32_t GreenKey(const pf::PixelFormat& f) {
  return pf::RgbToPixel(f, pf::SystemPalette(), 0x00FF00);
}

// Noise with about a third of the pixels equal to the key (in 32 bits with any top byte).
Image KeyedNoise(pf::Surface& s, uint32_t seed, uint32_t key) {
  Image img = Noise(s, seed);
  std::mt19937 rng(seed + 1);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      if (rng() % 3 == 0) img.Set(x, y, img.bytes == 4 ? (key | (rng() << 24)) : key);
    }
  }
  Write(s, img);
  return img;
}

}  // namespace

TEST(Surface, FillWritesOnlyTheClippedRectangle) {
  const pf::Rect rects[] = {
      {2, 1, 9, 7}, {-3, -2, 4, 3}, {10, 6, 100, 100}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {5, 5, 5, 8}, {6, 4, 2, 1},   {17, 0, 20, 5}};
  for (const Fmt& f : AllFormats()) {
    // The value is cut to the bits of the format, for example 0xC3D4 at 16 bits and 0xD4 at 8. 32
    // bits is handled apart because shifting a 32-bit value by 32 is undefined.
    const uint32_t pixel = 0xA1B2C3D4u & (f.f.bits == 32 ? 0xFFFFFFFFu : (1u << f.f.bits) - 1);
    // The loop deliberately runs one step past the table; that last step passes a null rectangle,
    // which fills the whole surface.
    for (size_t i = 0; i <= std::size(rects); ++i) {
      const pf::Rect* r = i < std::size(rects) ? &rects[i] : nullptr;
      SCOPED_TRACE(f.name + " rect " + std::to_string(i));
      auto s = MakeWide(17, 11, f.f);
      Image want = Noise(*s, static_cast<uint32_t>(i));
      ASSERT_EQ(s->Fill(r, pixel), pf::kDdOk);
      RefFill(want, r, pixel);
      EXPECT_EQ(Read(*s).mem, want.mem);
    }
  }
}

// The source is 13 by 9 and the destination 17 by 11. Clipping on one side has to move the other:
// for the rectangle {-4, -3, 6, 5} placed at 3, 2, the first real source pixel 0, 0 lands at 7, 5,
// and 6 columns by 5 rows are copied. The extreme rectangles are 2^32 - 1 wide, which does not fit
// in an int32. A copy that is clipped away entirely still returns success.
TEST(Surface, BltFastClipsToBothSurfacesWithAndWithoutKey) {
  struct Case {
    const char* name;
    int32_t x, y;
    pf::Rect r;
  } cases[] = {
      {"whole", 2, 1, {0, 0, 13, 9}},
      {"cut at the right and bottom", 9, 6, {0, 0, 13, 9}},
      {"cut at the left and top", -4, -3, {0, 0, 13, 9}},
      {"rect starts before the source", 3, 2, {-4, -3, 6, 5}},
      {"rect ends past the source", 0, 0, {5, 3, 40, 30}},
      {"inner rect", 7, 4, {2, 3, 9, 7}},
      {"empty rect", 1, 1, {5, 5, 5, 9}},
      {"inverted rect", 1, 1, {9, 5, 3, 8}},
      {"just off the destination", 17, 0, {0, 0, 13, 9}},
      {"far off", INT32_MIN, INT32_MAX, {0, 0, 13, 9}},
      {"extreme rect", 0, 0, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
      {"extreme rect far off", INT32_MAX, INT32_MAX, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
  };
  uint32_t seed = 1;
  for (const Fmt& f : AllFormats()) {
    const uint32_t key = GreenKey(f.f);
    for (const Case& c : cases) {
      for (bool keyed : {false, true}) {
        SCOPED_TRACE(f.name + " " + c.name + (keyed ? " keyed" : ""));
        auto src = MakeWide(13, 9, f.f);
        auto dst = MakeWide(17, 11, f.f);
        const Image s = KeyedNoise(*src, ++seed, key);
        Image want = Noise(*dst, ++seed);
        // The key is set in the unkeyed runs too, so they show that the argument of the blit, not
        // the presence of a key, decides whether pixels are skipped.
        src->SetColorKey(key);
        ASSERT_EQ(dst->BltFast(c.x, c.y, *src, c.r, keyed), pf::kDdOk);
        RefBlt(want, s, c.x, c.y, c.r, keyed, key, f.f.bits);
        EXPECT_EQ(Read(*dst).mem, want.mem);
        EXPECT_EQ(Read(*src).mem, s.mem);
      }
    }
  }
}

// The three copies overlap themselves down and to the right, up and to the left, and to the right
// within the same rows. No single fixed order of rows and pixels suits them all: copying forwards
// when moving down or right overwrites pixels before they are read. Keyed copies have to respect
// this as well.
TEST(Surface, BltFastWithinOneSurfaceReadsTheOldPixels) {
  struct Case {
    int32_t x, y;
    pf::Rect r;
  } cases[] = {{3, 2, {0, 0, 10, 7}}, {0, 0, {3, 2, 13, 9}}, {4, 0, {0, 0, 9, 9}}};
  for (const Fmt& f : AllFormats()) {
    const uint32_t key = GreenKey(f.f);
    for (const Case& c : cases) {
      for (bool keyed : {false, true}) {
        SCOPED_TRACE(f.name + (keyed ? " keyed " : " ") + std::to_string(c.x));
        auto s = MakeWide(13, 9, f.f);
        const Image before = KeyedNoise(*s, 7, key);
        s->SetColorKey(key);
        ASSERT_EQ(s->BltFast(c.x, c.y, *s, c.r, keyed), pf::kDdOk);
        Image want = before;
        RefBlt(want, before, c.x, c.y, c.r, keyed, key, f.f.bits);
        EXPECT_EQ(Read(*s).mem, want.mem);
      }
    }
  }
}

TEST(Surface, ColourKeyIsOneValueAndOnlyTheSourceKeyCounts) {
  auto src = MakeWide(4, 2, pf::Format565());
  auto dst = MakeWide(4, 2, pf::Format565());
  uint32_t got = 0;
  EXPECT_FALSE(src->GetColorKey(&got));
  const Image s = KeyedNoise(*src, 3, 0x07E0);
  dst->SetColorKey(0x07E0);  // a destination key plays no part
  Image want = Noise(*dst, 4);
  ASSERT_EQ(dst->BltFast(0, 0, *src, {0, 0, 4, 2}, true), pf::kDdOk);
  // The model runs unkeyed although the blit asked for a key. About a third of the source pixels
  // equal the destination's key, so using that key by mistake would leave visible holes.
  RefBlt(want, s, 0, 0, {0, 0, 4, 2}, false, 0, 16);
  EXPECT_EQ(Read(*dst).mem, want.mem) << "a source without a key copies everything";

  src->SetColorKey(0x07E0);
  EXPECT_TRUE(src->GetColorKey(&got));
  EXPECT_EQ(got, 0x07E0u);
  src->ClearColorKey();
  EXPECT_FALSE(src->GetColorKey(&got));
}

// Both formats have 16 bits and differ only in their masks, so comparing depths alone would let
// the copy through with wrong colours. The refusal must also leave the destination untouched.
TEST(Surface, BltFastRefusesDifferentFormats) {
  auto src = MakeWide(4, 4, pf::Format555());
  auto dst = MakeWide(4, 4, pf::Format565());
  const Image want = Noise(*dst, 5);
  EXPECT_EQ(dst->BltFast(0, 0, *src, {0, 0, 4, 4}, false), pf::kDdErrInvalidParams);
  EXPECT_EQ(Read(*dst).mem, want.mem);
}

TEST(Surface, PaletteBelongsToEightBitSurfaces) {
  auto s8 = MakeWide(2, 2, pf::Format8());
  auto s32 = MakeWide(2, 2, pf::Format32());
  // Addresses are compared, not contents: a surface without a palette of its own refers to the
  // shared system palette. Setting one on a 32-bit surface has no effect, so that surface still
  // refers to the shared one below.
  EXPECT_EQ(&s8->GetPalette(), &pf::SystemPalette());
  pf::Palette p{};
  p[3] = {1, 2, 3, 0};
  s8->SetPalette(p);
  s32->SetPalette(p);
  EXPECT_EQ(s8->GetPalette()[3].blue, 3);
  EXPECT_EQ(&s32->GetPalette(), &pf::SystemPalette());
}

// A still screen is not shown again, so every way of writing pixels must count as a change and
// reading must not.
TEST(Surface, EveryWriteMovesTheChangeStampAndReadsDoNot) {
  auto a = pf::Surface::Create(8, 8, pf::Format8());
  auto b = pf::Surface::Create(8, 8, pf::Format8());
  ASSERT_TRUE(a && b);
  // Two new surfaces already carry different stamps, so a stamp also tells one surface from
  // another and not just one state from the next.
  EXPECT_NE(a->LastChange(), b->LastChange());
  pf::SurfaceDesc d;
  const pf::Rect all{0, 0, 8, 8};
  struct Case {
    const char* what;
    std::function<void()> act;
    bool a_changes, b_changes;
  } cases[] = {
      {"lock", [&] { a->Lock(&d), a->Unlock(); }, true, false},
      {"lock to read", [&] { a->LockToRead(&d), a->Unlock(); }, false, false},
      {"blit from b", [&] { a->BltFast(0, 0, *b, all, false); }, true, false},
      {"fill", [&] { a->Fill(nullptr, 3); }, true, false},
      {"swap", [&] { a->SwapPixels(*b); }, true, true},
      {"palette", [&] { a->SetPalette(pf::SystemPalette()); }, true, false},
      {"device context", [&] { pf::Dc::ForSurface(*a); }, true, false},
  };
  for (const Case& c : cases) {
    const uint64_t before_a = a->LastChange(), before_b = b->LastChange();
    c.act();
    EXPECT_EQ(a->LastChange() != before_a, c.a_changes) << c.what;
    EXPECT_EQ(b->LastChange() != before_b, c.b_changes) << c.what;
  }
}

// What a write covers is what the show path converts next: each way of writing adds its own
// area (a lock, a device context, a swap or a palette the whole surface), reads add nothing,
// and taking it starts afresh.
TEST(Surface, EveryWriteAddsItsAreaToWhatWasWritten) {
  auto a = pf::Surface::Create(40, 30, pf::Format8());
  auto b = pf::Surface::Create(40, 30, pf::Format8());
  ASSERT_TRUE(a && b);
  const pf::Rect all{0, 0, 40, 30};
  auto same = [](const pf::Rect& r, const pf::Rect& w) {
    return r.left == w.left && r.top == w.top && r.right == w.right && r.bottom == w.bottom;
  };
  // The whole surface counts as written from creation, so its first conversion misses nothing. The
  // call also clears the record, which the next line relies on.
  EXPECT_TRUE(same(a->TakeWritten(), all)) << "a new surface is all new";
  EXPECT_TRUE(a->TakeWritten().Empty());
  pf::SurfaceDesc d;
  const pf::Rect part{5, 6, 15, 10};
  struct Case {
    const char* what;
    std::function<void()> act;
    pf::Rect written;
  } cases[] = {
      {"lock", [&] { a->Lock(&d), a->Unlock(); }, all},
      {"lock to read", [&] { a->LockToRead(&d), a->Unlock(); }, {}},
      {"blit, cut at the edge", [&] { a->BltFast(30, 25, *b, part, false); }, {30, 25, 40, 29}},
      {"blit outside", [&] { a->BltFast(50, 50, *b, part, false); }, {}},
      {"fill", [&] { a->Fill(&part, 3); }, part},
      {"two fills",
       [&] {
         const pf::Rect r1{1, 1, 2, 2}, r2{20, 3, 22, 4};
         a->Fill(&r1, 3), a->Fill(&r2, 3);
       },
       {1, 1, 22, 4}},
      {"swap", [&] { a->SwapPixels(*b); }, all},
      {"palette", [&] { a->SetPalette(pf::SystemPalette()); }, all},
      {"device context", [&] { pf::Dc::ForSurface(*a); }, all},
  };
  for (const Case& c : cases) {
    c.act();
    const pf::Rect w = a->TakeWritten();
    // Empty areas are compared by emptiness only, because their coordinates carry no meaning.
    EXPECT_TRUE(same(w, c.written) || (w.Empty() && c.written.Empty()))
        << c.what << ": " << w.left << "," << w.top << "," << w.right << "," << w.bottom;
  }
}

// A flip shows only where the new picture differs from the shown one, found by comparing there.
TEST(Surface, DiffersFromBoundsTheDifferingPixels) {
  for (const pf::PixelFormat& f :
       {pf::Format8(), pf::Format565(), pf::Format24(), pf::Format32()}) {
    SCOPED_TRACE(f.bits);
    auto a = pf::Surface::Create(40, 30, f);
    auto b = pf::Surface::Create(40, 30, f);
    ASSERT_TRUE(a && b);
    const pf::Rect all{0, 0, 40, 30};
    EXPECT_TRUE(a->DiffersFrom(*b, all).Empty());
    // The box around both spots runs from 3, 4 to 32, 21. The last area below lies inside that box
    // but holds no differing pixel, so it must come back empty: the search looks at the pixels of
    // the area asked for and does not just cut down the overall box.
    const pf::Rect p1{3, 4, 4, 5}, p2{30, 20, 32, 21};
    a->Fill(&p1, 1);
    a->Fill(&p2, 1);
    const pf::Rect box = a->DiffersFrom(*b, all);
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.right, 32);
    EXPECT_EQ(box.bottom, 21);
    const pf::Rect within{0, 0, 10, 10};
    const pf::Rect first = a->DiffersFrom(*b, within);
    EXPECT_EQ(first.left, 3);
    EXPECT_EQ(first.right, 4);
    EXPECT_EQ(first.bottom, 5);
    const pf::Rect elsewhere{10, 0, 20, 30};
    EXPECT_TRUE(a->DiffersFrom(*b, elsewhere).Empty());
  }
}

// The difference is looked for in words: each byte of a pixel, at every place in a word and in
// the ragged ends of a row, must still widen the box exactly as far as that pixel.
TEST(Surface, DiffersFromFindsEveryDifferingByteWhereverItLies) {
  std::mt19937 random(59);
  for (const pf::PixelFormat& f :
       {pf::Format8(), pf::Format565(), pf::Format24(), pf::Format32()}) {
    SCOPED_TRACE(f.bits);
    const int bpp = f.bits / 8;
    // A width of 83 gives rows of 83, 166, 249 or 332 bytes, none a multiple of 8, so each format
    // has a ragged end of a row to search.
    constexpr int32_t w = 83, h = 9;
    auto a = pf::Surface::Create(w, h, f);
    auto b = pf::Surface::Create(w, h, f);
    ASSERT_TRUE(a && b);
    for (int round = 0; round < 300; ++round) {
      // One to three changed bytes over the same background.
      const int n = 1 + round % 3;
      std::vector<std::array<int32_t, 3>> changed;  // x, y, byte within the pixel
      for (int i = 0; i < n; ++i) {
        changed.push_back({static_cast<int32_t>(random() % w), static_cast<int32_t>(random() % h),
                           static_cast<int32_t>(random() % bpp)});
      }
      pf::SurfaceDesc da, db;
      ASSERT_EQ(a->Lock(&da), pf::kDdOk);
      ASSERT_EQ(b->Lock(&db), pf::kDdOk);
      for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w * bpp; ++x) {
          // Both surfaces get the same bytes first, which wipes out the changes of the round
          // before.
          da.bits[y * da.pitch + x] = db.bits[y * db.pitch + x] = static_cast<uint8_t>(x * 7 + y);
        }
      }
      // No two of these cancel out where two changes fall on one byte.
      const uint8_t flips[] = {0x5A, 0x21, 0x84};
      for (int i = 0; i < n; ++i) {
        const auto& c = changed[static_cast<size_t>(i)];
        da.bits[c[1] * da.pitch + c[0] * bpp + c[2]] ^= flips[i];
      }
      b->Unlock();
      a->Unlock();
      // The areas start and end at odd and random columns, so changes also fall just outside them
      // and must not widen the box.
      const pf::Rect areas[] = {{0, 0, w, h},
                                {1, 0, w - 1, h},
                                {static_cast<int32_t>(random() % w), 0, w, h},
                                {0, 2, static_cast<int32_t>(1 + random() % w), 7}};
      for (const pf::Rect& area : areas) {
        // The box starts inverted, so the first change found sets all four edges: one at 10, 4
        // gives {10, 4, 11, 5}. If no change falls inside the area it stays inverted, which the
        // test of left against right recognises.
        pf::Rect want{w, h, 0, 0};
        for (const auto& c : changed) {
          if (c[0] < area.left || c[0] >= area.right || c[1] < area.top || c[1] >= area.bottom) {
            continue;
          }
          want = pf::Rect{std::min(want.left, c[0]), std::min(want.top, c[1]),
                          std::max(want.right, c[0] + 1), std::max(want.bottom, c[1] + 1)};
        }
        const pf::Rect got = a->DiffersFrom(*b, area);
        if (want.left >= want.right) {
          EXPECT_TRUE(got.Empty()) << "round " << round;
        } else {
          EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                      got.bottom == want.bottom)
              << "round " << round << ": " << got.left << "," << got.top << "," << got.right << ","
              << got.bottom << " for " << want.left << "," << want.top << "," << want.right << ","
              << want.bottom;
        }
      }
    }
  }
}

// The display's back surface is drawn anew each frame, mostly as it was: the copy that writes only
// what differs leaves the same pixels as a plain copy, and counts as written, and as a change,
// only the rows that differ.
TEST(Surface, CopyingOnlyChangesWritesWhatDiffers) {
  for (const pf::PixelFormat& f :
       {pf::Format8(), pf::Format565(), pf::Format24(), pf::Format32()}) {
    SCOPED_TRACE(f.bits);
    auto src = pf::Surface::Create(40, 30, f);
    auto plain = pf::Surface::Create(50, 40, f);
    auto changes = pf::Surface::Create(50, 40, f);
    ASSERT_TRUE(src && plain && changes);
    const pf::Rect dot{7, 9, 8, 10};
    src->Fill(nullptr, 2);
    src->Fill(&dot, 1);
    // The rectangle is 38 by 27 and would reach 58, 42 when placed at 20, 15. The destination ends
    // at 50, 40, so 30 by 25 pixels remain.
    const pf::Rect from{2, 3, 40, 30};  // cut at the destination's edge below
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(plain->BltFast(20, 15, *src, from, false), pf::kDdOk);
      plain->TakeWritten();
      // The record is emptied before the copy, or the first round would report the whole new
      // surface instead of the copied area.
      changes->TakeWritten();
      const uint64_t stamp = changes->LastChange();
      ASSERT_EQ(changes->BltFastChanges(20, 15, *src, from), pf::kDdOk);
      const pf::Rect w = changes->TakeWritten();
      if (round == 0) {
        EXPECT_EQ(w.left, 20);
        EXPECT_EQ(w.top, 15);
        EXPECT_EQ(w.right, 50);
        EXPECT_EQ(w.bottom, 40);
        EXPECT_NE(changes->LastChange(), stamp);
      } else {
        EXPECT_TRUE(w.Empty()) << "the same picture again changes nothing";
        EXPECT_EQ(changes->LastChange(), stamp);
      }
      pf::SurfaceDesc a, b;
      ASSERT_EQ(plain->LockToRead(&a), pf::kDdOk);
      ASSERT_EQ(changes->LockToRead(&b), pf::kDdOk);
      int wrong = 0;
      for (int y = 0; y < 40; ++y) {
        // Rows are compared one by one over their 50 visible pixels, each with its own pitch, so
        // the padding does not matter.
        wrong += std::memcmp(a.bits + static_cast<size_t>(y) * a.pitch,
                             b.bits + static_cast<size_t>(y) * b.pitch, 50 * (f.bits / 8)) != 0;
      }
      EXPECT_EQ(wrong, 0);
      plain->Unlock();
      changes->Unlock();
    }
    // One changed pixel: its row alone, the copy's width.
    src->Fill(&dot, 3);
    ASSERT_EQ(changes->BltFastChanges(20, 15, *src, from), pf::kDdOk);
    const pf::Rect w = changes->TakeWritten();
    EXPECT_EQ(w.left, 20);
    // Source row 9 lies 6 rows below the rectangle's top at 3 and so lands on row 21. Only column
    // 25 changed there, but the record covers the copied width from 20 to 50.
    EXPECT_EQ(w.top, 15 + 9 - 3);
    EXPECT_EQ(w.right, 50);
    EXPECT_EQ(w.bottom, 15 + 9 - 3 + 1);
  }
}

// Pictures kept until their first use share large pages: blocks of up to one lie one after
// another in a region of one large page, each keeps what was written into it while the others
// come and go (and room is given back), and full regions go with their blocks while the one
// being filled stays.
TEST(Surface, KeptBlocksShareLargePagesAndGoWithTheirLastBlock) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  // At most the one empty region another test's pictures left.
  ASSERT_LE(pf::KeptRegions(), 1u);
  // A byte, a small picture, a large one, an 800 x 600 one, and one past a large page's size.
  const size_t sizes[] = {1, 6000, 1000000, 1440000, 300000, (size_t{5} << 20) + 3};
  std::vector<uint8_t*> blocks;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    uint8_t* p = pf::AllocateKept(sizes[i]);
    ASSERT_NE(p, nullptr) << sizes[i];
    // Each block is filled with a number of its own, so a block that overlaps another or loses
    // pages shows up in holds.
    std::memset(p, static_cast<int>(i + 1), sizes[i]);
    blocks.push_back(p);
  }
  const auto region = [&](size_t i) { return reinterpret_cast<uintptr_t>(blocks[i]) / kLargePage; };
  EXPECT_EQ(region(0), region(1));
  EXPECT_EQ(region(1), region(2));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[0]) % kLargePage, 0u);
  EXPECT_NE(region(3), region(0)) << "no room left behind the first three";
  EXPECT_EQ(region(4), region(3)) << "blocks go on in the region being filled";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[5]) % kLargePage, 0u) << "mapped on its own";
  EXPECT_EQ(pf::KeptRegions(), 2u);
  const auto holds = [&](size_t i) {
    const uint8_t v = static_cast<uint8_t>(i + 1);
    return blocks[i][0] == v && blocks[i][sizes[i] / 2] == v && blocks[i][sizes[i] - 1] == v;
  };
  // Freed in the middle (its whole pages given back), at the end and alone in a region.
  for (size_t gone : {size_t{2}, size_t{4}, size_t{3}, size_t{5}}) {
    pf::FreeKept(blocks[gone], sizes[gone]);
    blocks[gone] = nullptr;
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i]) {
        EXPECT_TRUE(holds(i)) << i << " after " << gone;
      }
    }
  }
  EXPECT_EQ(pf::KeptRegions(), 2u) << "the emptied region being filled stays for the next block";
  uint8_t* again = pf::AllocateKept(1440000);
  // The emptied region is filled again from its start. Going on behind the old blocks, at about
  // 1740000 bytes, would leave no room for this one.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % kLargePage, 0u);
  std::memset(again, 9, 1440000);
  EXPECT_TRUE(holds(0) && holds(1));
  pf::FreeKept(again, 1440000);
  pf::FreeKept(blocks[0], sizes[0]);
  pf::FreeKept(blocks[1], sizes[1]);
  // The region still being filled is the one left, which is why the test allows for one at its
  // start.
  EXPECT_EQ(pf::KeptRegions(), 1u) << "a full region goes with its last block";
  // Freeing null is allowed, whatever the size.
  pf::FreeKept(nullptr, 10);
}
