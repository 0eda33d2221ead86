/*
 * Holds the fast pixel kernels to the slow formulas in kref and to colours worked out by hand. A
 * Scene owns three noisy surfaces and an image of each: Fast runs a kernel on the surfaces, Ref
 * runs the formula on the images, and FirstDiff compares the two results whole, padding included.
 * The chosen vector width stays in force between calls, so AtEveryLevel steps through the widths
 * and puts the best one back. Further tests cover the exact divisions, the choice of mode and
 * percentage, empty rectangles, Fill and MoveImage.
 */
#include "engine/uukernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/uukernel_ref.h"

using namespace pixtest;
using kref::Kernel;

namespace {

// The sweeps visit only what is listed here, so a kernel added to the enum must be added here as
// well. Failure traces print the enum value, counted from 0: "kernel 4" is kLightenPercentKeyed.
constexpr Kernel kAllKernels[] = {kref::kAdd,
                                  kref::kLighten,
                                  kref::kAddPercent,
                                  kref::kLightenPercent,
                                  kref::kLightenPercentKeyed,
                                  kref::kAddPercentKeyed,
                                  kref::kAlpha,
                                  kref::kTint,
                                  kref::kCrossFade,
                                  kref::kMaskBlend,
                                  kref::kMaskBlendBright};

// Decides whether Ref hands the third image to the formula; for the other kernels kref::Run gets
// null and uses 0 for t.
bool HasSecondSource(Kernel k) {
  return k == kref::kCrossFade || k == kref::kMaskBlend || k == kref::kMaskBlendBright;
}

// The display formats plus 16-bit layouts no display uses: blue on top, 4-4-4 and a channel
// wider than a byte (which the vector loops hand to the plain one).
std::vector<Fmt> Formats() {
  std::vector<Fmt> v = AllFormats();
  v.push_back({"bgr565", {16, 0x001F, 0x07E0, 0xF800}});
  v.push_back({"444", {16, 0x0F00, 0x00F0, 0x000F}});
  v.push_back({"10-3-3", {16, 0xFFC0, 0x0038, 0x0007}});
  return v;
}

// The pixel value that the 8-bit formulas treat as white. -1 equals no 8-bit pixel, and the
// formulas for deeper formats don't look at it.
int32_t White(const pf::PixelFormat& f) {
  return f.bits == 8 ? 255 : -1;
}

// The bits a kernel computes; the rest of a pixel is kept or cleared as each formula says.
uint32_t ChannelBits(const pf::PixelFormat& f) {
  // For 5-5-5 this leaves out the top bit and for 32 bits byte 3. Picture sets those stray bits on
  // purpose, and the property test ignores them when it compares colours.
  switch (f.bits) {
    case 8:
      return 0xFF;
    case 16:
      return f.r_mask | f.g_mask | f.b_mask;
    default:
      return 0xFFFFFF;
  }
}

uint32_t Px(const pf::PixelFormat& f, uint32_t rgb) {
  return pf::RgbToPixel(f, pf::SystemPalette(), rgb);
}

// Noise everywhere, with a share of the pixels that the formulas treat specially: black, white
// (as a colour and as full channels), the green key, the key with stray bits, a near miss of the
// key, all bits set.
Image Picture(pf::Surface& s, uint32_t seed) {
  Image img = Noise(s, seed);
  const pf::PixelFormat f = s.GetDesc().format;
  // 32 bits are handled apart because shifting a 32-bit value by 32 is undefined.
  const uint32_t all = f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
  const uint32_t key = Px(f, 0x00FF00);
  const uint32_t specials[] = {
      0, Px(f, 0xFFFFFF), ChannelBits(f), key, key | (~ChannelBits(f) & all), key ^ 1, all};
  std::mt19937 rng(seed * 7 + 1);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      // About three pixels in eight become special ones. Plain noise would hardly ever hit the
      // exact key or a full white at 24 or 32 bits, and the branches for them would go untested.
      if (rng() % 8 < 3) img.Set(x, y, specials[rng() % std::size(specials)]);
    }
  }
  Write(s, img);
  return img;
}

// Keeps a surface locked for as long as the object lives, with d describing its memory. The tests
// put it in a block of its own so that the lock is gone before Read or Write touches the surface.
struct Locked {
  pf::Surface& s;
  pf::SurfaceDesc d;
  explicit Locked(pf::Surface& surface) : s(surface) { EXPECT_EQ(s.Lock(&d), pf::kDdOk); }
  ~Locked() { s.Unlock(); }
};

// Rectangle corners for the destination (d), source (s) and second source (t), which share one
// size. p may lie outside 0..100: the fast kernel gets it as it is, while Ref clamps it first.
// colour has red in its low byte, unlike the 0x00RRGGBB values given to Px.
struct Call {
  int dx = 0, dy = 0, sx = 0, sy = 0, tx = 0, ty = 0, w = 0, h = 0;
  int32_t p = 0;
  uint32_t colour = 0;
  int32_t white = -1;
};

// Gives the kernels one common signature. CrossFade is the odd one: s is its picture A and t its
// picture B, both are read at (dx, dy), and the s and t corners of the call are ignored. Neither
// it nor EffectTint is given the white value.
void RunFast(Kernel k, const pf::SurfaceDesc& d, const pf::SurfaceDesc& s, const pf::SurfaceDesc& t,
             const Call& c) {
  switch (k) {
    case kref::kAdd:
      return uukernel::EffectAdd(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.white);
    case kref::kLighten:
      return uukernel::EffectLighten(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.white);
    case kref::kAddPercent:
      return uukernel::EffectAddPercent(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.p, c.white);
    case kref::kLightenPercent:
      return uukernel::EffectLightenPercent(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.p, c.white);
    case kref::kLightenPercentKeyed:
      return uukernel::EffectLightenPercentKeyed(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.p,
                                                 c.white);
    case kref::kAddPercentKeyed:
      return uukernel::EffectAddPercentKeyed(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.p, c.white);
    case kref::kAlpha:
      return uukernel::EffectAlpha(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.p, c.white);
    case kref::kTint:
      return uukernel::EffectTint(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, c.p,
                                  static_cast<int32_t>(c.colour));
    case kref::kCrossFade:
      return uukernel::CrossFade(d, s, t, c.p, c.dx, c.dy, c.w, c.h);
    case kref::kMaskBlend:
      return uukernel::MaskBlend(d, c.dx, c.dy, s, c.sx, c.sy, t, c.tx, c.ty, c.w, c.h, c.white);
    case kref::kMaskBlendBright:
      return uukernel::MaskBlendBright(d, c.dx, c.dy, s, c.sx, c.sy, t, c.tx, c.ty, c.w, c.h, c.p,
                                       c.white);
  }
}

// Three noisy surfaces of different sizes and pitches.
struct Scene {
  // f must stay declared ahead of the surfaces: members are initialised in declaration order, and
  // the surfaces are made from f.
  pf::PixelFormat f;
  std::unique_ptr<pf::Surface> dst, src, aux;
  Image d0, s0, t0;
  // The sizes differ so that a kernel using one surface's pitch for another gives a wrong picture.
  // Rectangles must fit all the surfaces they touch: with the defaults dst is 61 x 7, src 67 x 9
  // and aux 59 x 8, so a cross-fade, which reads aux at dx, may reach column 59 at most.
  Scene(const pf::PixelFormat& format, uint32_t seed, int w = 61, int h = 7)
      : f(format),
        dst(MakeWide(w, h, f)),
        src(pf::Surface::Create(w + 6, h + 2, f, WidePitch(w + 6, f) + 8)),
        aux(MakeWide(w - 2, h + 1, f)) {
    d0 = Picture(*dst, seed);
    s0 = Picture(*src, seed + 1);
    t0 = Picture(*aux, seed + 2);
  }
  // The fast kernel's whole destination image, padding included.
  Image Fast(Kernel k, const Call& c) {
    {
      // The inner block ends the locks before the result is read back.
      Locked d(*dst), s(*src), t(*aux);
      RunFast(k, d.d, s.d, t.d, c);
    }
    Image out = Read(*dst);
    // Puts the first picture back, so that one Scene can serve many calls and d0 is still what the
    // next kernel starts from.
    Write(*dst, d0);
    return out;
  }
  // Works on a copy of d0, so pixels outside the rectangle and the padding are expected unchanged.
  // The percentage is clamped here because the formulas require 0..100. For the cross-fade both
  // sources are placed at (dx, dy), as CrossFade itself reads them.
  Image Ref(Kernel k, const Call& c) {
    Image out = d0;
    kref::Params q{std::clamp(c.p, 0, 100), c.colour, c.white};
    const bool cross = k == kref::kCrossFade;
    kref::Run(k, f, out, c.dx, c.dy, s0, cross ? c.dx : c.sx, cross ? c.dy : c.sy,
              HasSecondSource(k) ? &t0 : nullptr, cross ? c.dx : c.tx, cross ? c.dy : c.ty, c.w,
              c.h, q);
    return out;
  }
};

// "" when the images are equal, else where they first differ (a pixel, or a byte of padding).
std::string FirstDiff(const Image& got, const Image& want) {
  for (size_t i = 0; i < got.mem.size() && i < want.mem.size(); ++i) {
    if (got.mem[i] == want.mem[i]) continue;
    // Turns a byte offset into a pixel position. With a pitch of 200 and 3 bytes a pixel, offset
    // 407 is row 2, byte 7 of that row, and so pixel 2. An x at or past the width means the byte
    // lies in the padding.
    const int y = static_cast<int>(i / got.pitch), x = static_cast<int>(i % got.pitch) / got.bytes;
    char text[96];
    if (x < got.w) {
      std::snprintf(text, sizeof text, "pixel %d,%d: %x, want %x", x, y, got.At(x, y),
                    want.At(x, y));
    } else {
      std::snprintf(text, sizeof text, "padding byte %zu changed", i);
    }
    return text;
  }
  return got.mem.size() == want.mem.size() ? "" : "sizes differ";
}

// Runs body at every vector width the processor has, and at none.
void AtEveryLevel(const std::function<void()>& body) {
  const int best = uukernel::BestLevel();
  for (int level = 0; level <= best; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(uukernel::SetLevel(level), level);
    // An ASSERT that fails inside body returns from body alone, so the wider levels are still
    // tried and the trace tells which of them fail.
    body();
  }
  // Tests that don't go through the levels themselves run at whatever level was set last, so the
  // best one is restored.
  uukernel::SetLevel(best);
}

}  // namespace

TEST(UuKernel, QuotientsByMultiplyAndShiftAreExact) {
  for (uint32_t x = 0; x <= 43698; ++x) ASSERT_EQ(uukernel::Div100(x), x / 100) << x;
  for (uint32_t x = 0; x <= 65535; ++x) ASSERT_EQ(uukernel::Div255(x), x / 255) << x;
  for (int n = 1; n <= 8; ++n) {
    // A channel of n bits times another is at most m * m, which bounds the dividends to check: for
    // n = 5, m is 31 and x runs to 961.
    const uint32_t m = (1u << n) - 1;
    for (uint32_t x = 0; x <= m * m; ++x) {
      ASSERT_EQ(uukernel::DivMask(x, n), x / m) << x;
      // The multiply form is checked for 5 and 6 bits only, the channel widths of 5-5-5 and 5-6-5;
      // other widths are not covered here.
      if (n == 5 || n == 6) {
        ASSERT_EQ(uukernel::DivMaskMul(x, n), x / m) << x;
      }
    }
  }
  // The largest dividends the kernels form: 100 x 255 and 255 x 255.
  static_assert(100 * 255 <= 43698 && 255 * 255 <= 65535);
}

TEST(UuKernel, EveryKernelMatchesItsFormulaAtEveryFormat) {
  AtEveryLevel([] {
    // The seed starts again at 1 for each level, so all levels see the same pictures and a failure
    // at just one of them points to that level's loop.
    uint32_t seed = 1;
    for (const Fmt& fmt : Formats()) {
      for (Kernel k : kAllKernels) {
        // Both ends, their neighbours and two values between. Kernels without a percentage run for
        // each p too, which gives them six different pictures.
        for (int32_t p : {0, 1, 37, 50, 99, 100}) {
          SCOPED_TRACE(fmt.name + " kernel " + std::to_string(k) + " p " + std::to_string(p));
          Scene sc(fmt.f, ++seed);
          // 53 pixels: whole vectors at every width, then a tail.
          Call c{3, 1, 9, 3, 2, 2, 53, 5, p, 0x00C08040u + static_cast<uint32_t>(p), White(fmt.f)};
          const Image fast = sc.Fast(k, c);
          ASSERT_EQ(FirstDiff(fast, sc.Ref(k, c)), "");
        }
      }
    }
  });
}

TEST(UuKernel, CrossFadeMayReadTheDestinationItself) {
  AtEveryLevel([] {
    for (const Fmt& fmt : Formats()) {
      SCOPED_TRACE(fmt.name);
      Scene sc(fmt.f, 99);
      // 45 pixels from column 2 end at column 47, inside all three surfaces. The s and t corners
      // stay 0 because the cross-fade doesn't use them.
      const Call c{2, 1, 0, 0, 0, 0, 45, 5, 30, 0, -1};
      for (int which = 0; which < 2; ++which) {
        {
          Locked d(*sc.dst), other(*sc.src);
          if (which == 0) uukernel::CrossFade(d.d, d.d, other.d, c.p, c.dx, c.dy, c.w, c.h);
          if (which == 1) uukernel::CrossFade(d.d, other.d, d.d, c.p, c.dx, c.dy, c.w, c.h);
        }
        // The formula reads its sources from the untouched d0 and writes to a copy, so it shows
        // the result of reading each destination pixel before it is overwritten. A vector loop
        // that stored too early would differ from it.
        Image want = sc.d0;
        kref::Run(kref::kCrossFade, fmt.f, want, c.dx, c.dy, which == 0 ? sc.d0 : sc.s0, c.dx, c.dy,
                  which == 0 ? &sc.s0 : &sc.d0, c.dx, c.dy, c.w, c.h, {c.p, 0, -1});
        EXPECT_EQ(FirstDiff(Read(*sc.dst), want), "") << "source " << which;
        Write(*sc.dst, sc.d0);
      }
    }
  });
}

// Each kernel reads only its rectangles: the sources here end exactly where the rectangle
// does, so the sanitizer build catches any read past them.
TEST(UuKernel, ReadsNothingOutsideItsRectangles) {
  AtEveryLevel([] {
    for (const Fmt& fmt : Formats()) {
      const int bytes = Bytes(fmt.f), w = 37, h = 3, pitch = w * bytes + 5;
      // The last row has no padding, so the buffers stop at the rectangle's final byte. At 24 bits
      // a row is 37 * 3 = 111 bytes, the pitch 116 and the size 2 * 116 + 111 = 343.
      const size_t size = static_cast<size_t>((h - 1) * pitch + w * bytes);
      std::vector<uint8_t> d(size, 0x55), s(size, 0xA7), t(size, 0x31);
      pf::SurfaceDesc dd{w, h, pitch, fmt.f, d.data()}, sd = dd, td = dd;
      sd.bits = s.data();
      td.bits = t.data();
      for (Kernel k : kAllKernels) {
        SCOPED_TRACE(fmt.name + " kernel " + std::to_string(k));
        RunFast(k, dd, sd, td, Call{0, 0, 0, 0, 0, 0, w, h, 60, 0x123456, White(fmt.f)});
        // Only the gaps between rows are checked, and the last row has none, hence y + 1 < h. The
        // pixels themselves carry over from one kernel to the next, which does no harm as their
        // values aren't compared.
        for (int y = 0; y + 1 < h; ++y) {
          for (int x = w * bytes; x < pitch; ++x) ASSERT_EQ(d[y * pitch + x], 0x55);
        }
      }
    }
  });
}

TEST(UuKernel, EffectModesGiveTheDocumentedColours) {
  // r is the random number of the flicker modes 3 and 4. The rows agree with a percentage of
  // param2 - r % param, where mode 4 starts from 100 instead: 100 - 19 % 20 = 81, and 81% of 0x64
  // is 81, or 0x51. A param of 0 means no flicker.
  struct Case {
    const char* name;
    // The tint colour has red in its low byte while d, s and want have it on top, so colour
    // 0x0000FF paints 0xFF0000.
    int32_t mode, param, param2, colour, r;
    uint32_t d, s, want;  // 0x00RRGGBB
  } cases[] = {
      {"add white", 0, 0, 0, 0, 0, 0x123456, 0xFFFFFF, 0xFFFFFF},
      {"add black", 0, 0, 0, 0, 0, 0x123456, 0x000000, 0x123456},
      {"add clamps", 0, 0, 0, 0, 0, 0xC83200, 0x646464, 0xFF9664},
      {"mode 12 is add", 12, 0, 0, 0, 0, 0xC83200, 0x646464, 0xFF9664},
      {"mode -1 is add", -1, 50, 0, 0, 0, 0xC83200, 0x646464, 0xFF9664},
      {"lighten", 1, 0, 0, 0, 0, 0x10F020, 0x2000FF, 0x20F0FF},
      {"add 50%", 2, 50, 0, 0, 0, 0x646464, 0xC8C8C8, 0xC8C8C8},
      {"add 50% clamps", 2, 50, 0, 0, 0, 0xC8C8C8, 0xC8C8C8, 0xFFFFFF},
      {"add over 100%", 2, 150, 0, 0, 0, 0x646464, 0x646464, 0xC8C8C8},
      {"add below 0%", 2, -7, 0, 0, 0, 0x646464, 0x646464, 0x646464},
      {"flicker 20 from 100, r 19", 3, 20, 100, 0, 19, 0, 0x646464, 0x515151},
      {"flicker 20 from 100, r 40", 3, 20, 100, 0, 40, 0, 0x646464, 0x646464},
      {"flicker param 0", 3, 0, 40, 0, 12345, 0, 0x646464, 0x282828},
      {"flicker below 0", 3, 20, 10, 0, 19, 0x101010, 0x646464, 0x101010},
      {"flicker from 100, r 9", 4, 10, 0, 0, 9, 0, 0x646464, 0x5B5B5B},
      {"flicker from 100, param 0", 4, 0, 0, 0, 777, 0, 0x646464, 0x646464},
      {"soft lighten darker", 5, 50, 0, 0, 0, 0xC8C8C8, 0x646464, 0x969696},
      {"soft lighten lighter", 5, 50, 0, 0, 0, 0x646464, 0xC8C8C8, 0xC8C8C8},
      {"keyed lighten under key", 6, 50, 0, 0, 0, 0x0A0A0A, 0x00FF00, 0x0A0A0A},
      {"keyed lighten near key", 6, 50, 0, 0, 0, 0x0A0A0A, 0x00FF01, 0x05FF05},
      {"keyed add under key", 7, 50, 0, 0, 0, 0x0A0A0A, 0x00FF00, 0x0A0A0A},
      {"keyed add near key", 7, 50, 0, 0, 0, 0x0A0A0A, 0x00FF01, 0x0A890A},
      {"alpha 0", 8, 0, 0, 0, 0, 0x123456, 0xABCDEF, 0x123456},
      {"alpha 100", 8, 100, 0, 0, 0, 0x123456, 0xABCDEF, 0xABCDEF},
      {"alpha 30", 8, 30, 0, 0, 0, 0x0A1464, 0xC8C8C8, 0x434A82},
      {"tint 0 is the colour", 9, 0, 0, 0x0000FF, 0, 0x123456, 0xABCDEF, 0xFF0000},
      {"tint 100 is the source", 9, 100, 0, 0x0000FF, 0, 0x123456, 0xABCDEF, 0xABCDEF},
      {"tint 50", 9, 50, 0, 0x0000FF, 0, 0x123456, 0x0000FF, 0x7F007F},
  };
  // Only these two formats hold 8 bits for each channel, so the colours in the table can be
  // compared exactly; 16-bit pixels would lose low bits.
  for (const Fmt& fmt : {Fmt{"24", pf::Format24()}, Fmt{"32", pf::Format32()}}) {
    auto dst = MakeWide(3, 2, fmt.f), src = MakeWide(3, 2, fmt.f);
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt.name + " " + c.name);
      // Byte 3 of a 32-bit pixel is never written.
      const uint32_t top = fmt.f.bits == 32 ? 0x5A000000u : 0;
      // The two pixels sit at different places, (1, 1) and (2, 0), so mixing up x and y or the two
      // corners picks the wrong pixel.
      Image d = Read(*dst), s = Read(*src);
      d.Set(1, 1, c.d | top);
      s.Set(2, 0, c.s | top);
      Write(*dst, d);
      Write(*src, s);
      {
        Locked ld(*dst), ls(*src);
        uukernel::EffectBlt(ld.d, 1, 1, ls.d, 2, 0, 1, 1, c.mode, c.param, c.param2, c.colour, c.r,
                            -1);
      }
      EXPECT_EQ(Read(*dst).At(1, 1), c.want | top);
    }
  }
}

TEST(UuKernel, BlendsGiveTheDocumentedColours) {
  // Each quotient is cut off before the sum. In the grey row 200 * 128 / 255 gives 100 and 127 *
  // 100 / 255 gives 49, together 149 or 0x95; a single division of the whole sum would give 150.
  struct Case {
    const char* name;
    Kernel k;
    int32_t p;
    uint32_t d, s, t, want;
  } cases[] = {
      {"black mask copies", kref::kMaskBlend, 0, 0x102030, 0xC0B0A0, 0x000000, 0xC0B0A0},
      {"white mask keeps", kref::kMaskBlend, 0, 0x102030, 0xC0B0A0, 0xFFFFFF, 0x102030},
      {"grey mask", kref::kMaskBlend, 0, 0xC8C8C8, 0x646464, 0x808080, 0x959595},
      {"bright 100 is the plain blend", kref::kMaskBlendBright, 100, 0xC8C8C8, 0x646464, 0x808080,
       0x959595},
      {"bright 0 blackens", kref::kMaskBlendBright, 0, 0x102030, 0xC0B0A0, 0x000000, 0x000000},
      {"bright 50 copies half", kref::kMaskBlendBright, 50, 0x102030, 0xC0B0A0, 0x000000, 0x605850},
      {"cross-fade 0", kref::kCrossFade, 0, 0, 0xC8C8C8, 0x646464, 0xC8C8C8},
      {"cross-fade 100", kref::kCrossFade, 100, 0, 0xC8C8C8, 0x646464, 0x646464},
      {"cross-fade 30", kref::kCrossFade, 30, 0, 0xC8C8C8, 0x646464, 0xAAAAAA},
      {"cross-fade past 100", kref::kCrossFade, 250, 0, 0xC8C8C8, 0x646464, 0x646464},
  };
  for (const Fmt& fmt : {Fmt{"24", pf::Format24()}, Fmt{"32", pf::Format32()}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt.name + " " + c.name);
      auto dst = MakeWide(2, 1, fmt.f), src = MakeWide(2, 1, fmt.f), aux = MakeWide(2, 1, fmt.f);
      for (auto [surface, v] : {std::pair{dst.get(), c.d}, {src.get(), c.s}, {aux.get(), c.t}}) {
        Image img = Read(*surface);
        img.Set(1, 0, v);
        Write(*surface, img);
      }
      {
        Locked d(*dst), s(*src), t(*aux);
        RunFast(c.k, d.d, s.d, t.d, Call{1, 0, 1, 0, 1, 0, 1, 1, c.p, 0, -1});
      }
      EXPECT_EQ(Read(*dst).At(1, 0), c.want);
    }
  }
}

// The properties the callers rely on, at every format, on noisy pictures.
TEST(UuKernel, EndsOfTheRangesAndTheKeysHoldAtEveryFormat) {
  // Runs only at the level in force. The expectations are stated directly and don't go through
  // kref, so a mistake shared by a kernel and its formula can still show up.
  for (const Fmt& fmt : Formats()) {
    SCOPED_TRACE(fmt.name);
    const pf::PixelFormat& f = fmt.f;
    const uint32_t bits = ChannelBits(f), key = Px(f, 0x00FF00);
    Scene sc(f, 5);
    const Call at{3, 1, 9, 3, 2, 2, 53, 5, 0, 0x0000FF, White(f)};
    // Runs one kernel over the common rectangle and passes want the result with the old
    // destination, source and second source pixels behind it. A failed ASSERT leaves only this
    // lambda, so the checks after it still run.
    auto check = [&](const char* what, Kernel k, int32_t p, auto want) {
      SCOPED_TRACE(what);
      Call c = at;
      c.p = p;
      const Image out = sc.Fast(k, c);
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          const uint32_t got = out.At(c.dx + x, c.dy + y), d = sc.d0.At(c.dx + x, c.dy + y);
          // The cross-fade reads its sources at the destination's corner, so the pixels to compare
          // with must be fetched from there.
          const bool cross = k == kref::kCrossFade;
          const uint32_t s = sc.s0.At((cross ? c.dx : c.sx) + x, (cross ? c.dy : c.sy) + y);
          const uint32_t t = sc.t0.At((cross ? c.dx : c.tx) + x, (cross ? c.dy : c.ty) + y);
          ASSERT_TRUE(want(got, d, s, t)) << "at " << x << "," << y << ": " << std::hex << got
                                          << " from d " << d << " s " << s << " t " << t;
        }
      }
    };
    // Compares the channel bits only, since bits outside them follow other rules: the 16-bit
    // cross-fade clears them, and the 32-bit one keeps the destination's byte 3 whatever A and B
    // hold.
    auto same = [&](uint32_t a, uint32_t b) { return ((a ^ b) & bits) == 0; };
    const bool pal = f.bits == 8;
    check("cross-fade 0 gives A", kref::kCrossFade, 0,
          [&](uint32_t g, uint32_t, uint32_t a, uint32_t) { return same(g, a); });
    check("cross-fade 100 gives B", kref::kCrossFade, 100,
          [&](uint32_t g, uint32_t, uint32_t, uint32_t b) { return same(g, b); });
    check("cross-fade -5 gives A", kref::kCrossFade, -5,
          [&](uint32_t g, uint32_t, uint32_t a, uint32_t) { return same(g, a); });
    // At 8 bits a pixel is a palette index and can't be mixed by percent: the source is copied
    // whatever p is, except where the destination is 255.
    check("alpha 0 keeps", kref::kAlpha, 0, [&](uint32_t g, uint32_t d, uint32_t s, uint32_t) {
      return same(g, pal && d != 255 ? s : d);
    });
    check("alpha 130 copies", kref::kAlpha, 130, [&](uint32_t g, uint32_t d, uint32_t s, uint32_t) {
      return same(g, pal && d == 255 ? d : s);
    });
    check("add 0% keeps", kref::kAddPercent, 0, [&](uint32_t g, uint32_t d, uint32_t s, uint32_t) {
      return same(g, pal && d != 255 ? s : d);
    });
    check("tint 0 paints the colour", kref::kTint, 0,
          [&](uint32_t g, uint32_t, uint32_t s, uint32_t) {
            return same(g, pal ? s : Px(f, 0xFF0000));
          });
    // Judges only mask pixels with exactly the channel bits set. For 5-5-5 that is 0x7FFF, which
    // misses the formula's shortcut for 0xFFFF but must still keep the colour: dm * M / M is dm,
    // and the source's share is 0.
    check("white mask keeps", kref::kMaskBlend, 50,
          [&](uint32_t g, uint32_t d, uint32_t, uint32_t m) {
            return m != (pal ? 255 : bits) || same(g, d);
          });
    for (Kernel k : {kref::kLightenPercentKeyed, kref::kAddPercentKeyed}) {
      for (int32_t p : {0, 60, 100}) {
        // The 8-bit formulas have no key colour, so there is nothing to check for them.
        if (pal) break;
        // Compared with ==, not same: under the key the whole pixel stays as it was, stray bits
        // included.
        check("the key leaves the destination", k, p,
              [&](uint32_t g, uint32_t d, uint32_t s, uint32_t) { return s != key || g == d; });
      }
    }
    if (pal) {
      for (Kernel k : kAllKernels) {
        // The tint copies the source even over white, and the mask kernels look for white in the
        // mask instead of the destination, so the rule doesn't hold for them.
        if (k == kref::kTint || HasSecondSource(k)) continue;
        check("white stays", k, 50,
              [&](uint32_t g, uint32_t d, uint32_t, uint32_t) { return d != 255 || g == 255; });
      }
    }
  }
}

TEST(UuKernel, ModesPickTheirKernelAndPercentage) {
  // p is the percentage that must come out of the raw parameters. For mode 3, 32767 % 20 is 7 and
  // 100 - 7 gives 93, while 300 - 5 = 295 is held to 100. For mode 4, 1000 % 30 is 10 and leaves
  // 90. Modes outside 0..9 act as a plain add.
  struct Case {
    int32_t mode, param, param2, r;
    Kernel k;
    int32_t p;
  } cases[] = {
      {0, 50, 0, 0, kref::kAdd, 0},
      {1, 50, 0, 0, kref::kLighten, 0},
      {2, 64, 0, 0, kref::kAddPercent, 64},
      {3, 20, 100, 32767, kref::kAddPercent, 93},
      {3, -4, 55, 32767, kref::kAddPercent, 55},
      {3, 20, 300, 5, kref::kAddPercent, 100},
      {4, 30, 0, 1000, kref::kAddPercent, 90},
      {4, 0, 0, 1000, kref::kAddPercent, 100},
      {5, 41, 0, 0, kref::kLightenPercent, 41},
      {6, 41, 0, 0, kref::kLightenPercentKeyed, 41},
      {7, 41, 0, 0, kref::kAddPercentKeyed, 41},
      {8, 41, 0, 0, kref::kAlpha, 41},
      {8, 1000, 0, 0, kref::kAlpha, 100},
      {9, 41, 0, 0, kref::kTint, 41},
      {9, -41, 0, 0, kref::kTint, 0},
      {10, 41, 0, 0, kref::kAdd, 0},
      {-3, 41, 0, 0, kref::kAdd, 0},
  };
  for (const Fmt& fmt : Formats()) {
    Scene sc(fmt.f, 17);
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt.name + " mode " + std::to_string(c.mode) + " param " +
                   std::to_string(c.param));
      // Add and lighten take no percentage; their 0 in the table is only a filler, so
      // EffectPercent isn't asked.
      if (c.k != kref::kAdd && c.k != kref::kLighten) {
        EXPECT_EQ(uukernel::EffectPercent(c.mode, c.param, c.param2, c.r), c.p);
      }
      const Call call{3, 1, 9, 3, 0, 0, 53, 5, c.p, 0x00336699, White(fmt.f)};
      {
        Locked d(*sc.dst), s(*sc.src);
        // EffectBlt gets the raw param, param2 and r and has to derive the percentage itself,
        // while Ref is given the finished one through call.p.
        uukernel::EffectBlt(d.d, call.dx, call.dy, s.d, call.sx, call.sy, call.w, call.h, c.mode,
                            c.param, c.param2, static_cast<int32_t>(call.colour), c.r, call.white);
      }
      const Image got = Read(*sc.dst);
      Write(*sc.dst, sc.d0);
      EXPECT_EQ(FirstDiff(got, sc.Ref(c.k, call)), "");
    }
  }
}

TEST(UuKernel, NothingToDrawLeavesEverything) {
  for (const Fmt& fmt : Formats()) {
    SCOPED_TRACE(fmt.name);
    Scene sc(fmt.f, 3);
    for (Kernel k : kAllKernels) {
      // A negative size counts as empty, like 0. INT32_MIN is the hardest case, because negating
      // it or taking 1 away overflows.
      for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 5}, {5, INT32_MIN}}) {
        EXPECT_EQ(sc.Fast(k, Call{3, 1, 9, 3, 2, 2, w, h, 50, 0, -1}).mem, sc.d0.mem);
      }
    }
  }
  // A depth the kernels have no loop for.
  std::vector<uint8_t> mem(64, 0x77);
  // Four rows of 16 bytes fill the 64 bytes of mem exactly, so comparing mem covers the whole
  // picture.
  const pf::SurfaceDesc odd{4, 4, 16, {15, 0x7C00, 0x03E0, 0x001F}, mem.data()};
  uukernel::EffectAdd(odd, 0, 0, odd, 1, 1, 2, 2, -1);
  uukernel::Fill(odd, 0);
  EXPECT_EQ(mem, std::vector<uint8_t>(64, 0x77));
}

TEST(UuKernel, FillWritesEveryPixelAndNoPadding) {
  struct Case {
    pf::PixelFormat f;
    uint32_t pixel;
  } cases[] = {{pf::Format8(), 0xAB},
               {pf::Format565(), 0xF81F},
               {pf::Format555(), 0x7C1F},
               {pf::Format24(), 0xA1B2C3},
               {pf::Format32(), 0xA1B2C3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f.bits);
    auto s = MakeWide(7, 3, c.f);
    // The comparison below needs the surface to hold this same noise, padding included, so that a
    // byte Fill wrongly writes behind a row shows up.
    Image want = Noise(*s, 8);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 7; ++x) want.Set(x, y, c.pixel);
    }
    {
      Locked l(*s);
      uukernel::Fill(l.d, c.pixel);
    }
    EXPECT_EQ(Read(*s).mem, want.mem);
  }
}

TEST(UuKernel, MoveImageTurnsDibRowsUpright) {
  // A 5 x 4 bottom-up 24-bit picture, rows padded to 16 bytes; pixel (x, row) = (x, row, 9).
  const int w = 5, h = 4, stride = 16;
  // A row of 5 pixels takes 15 bytes, so one byte of 0xEE is left at its end; it turns up in the
  // result if the stride or the row length is misread.
  std::vector<uint8_t> dib(stride * h, 0xEE);
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      // The column goes into the low byte, the row into the next and 9 into the third, so each
      // copied pixel tells where it came from.
      dib[row * stride + 3 * x] = static_cast<uint8_t>(x);
      dib[row * stride + 3 * x + 1] = static_cast<uint8_t>(row);
      dib[row * stride + 3 * x + 2] = 9;
    }
  }
  struct Case {
    const char* name;
    int sx, sy, dx, dy, w, h;
  } cases[] = {{"whole", 0, 0, 0, 0, w, h}, {"part", 1, 1, 2, 0, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = MakeWide(6, 5, pf::Format32());
    Image want = Noise(*s, 4);
    for (int i = 0; i < c.h; ++i) {
      for (int x = 0; x < c.w; ++x) {
        // dy counts upwards from the bottom of the 4-row picture. In the "part" case the first
        // pixel comes from column 1 of row 1 and lands at x = 2, y = 4 - 1 - 0 - 0 = 3 with the
        // value 0x090101; the next source row lands above it, at y = 2.
        want.Set(c.dx + x, h - 1 - c.dy - i,
                 static_cast<uint32_t>(c.sx + x) | static_cast<uint32_t>(c.sy + i) << 8 | 9u << 16);
      }
    }
    {
      Locked l(*s);
      uukernel::MoveImage(l.d, dib.data(), stride, h, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
    }
    EXPECT_EQ(Read(*s).mem, want.mem);
  }
  // With a 16-bit destination MoveImage is expected to write nothing, so the noise must come back
  // unchanged.
  auto s16 = MakeWide(6, 5, pf::Format565());
  const Image before = Noise(*s16, 4);
  {
    Locked l(*s16);
    uukernel::MoveImage(l.d, dib.data(), stride, h, 0, 0, 0, 0, w, h);
  }
  EXPECT_EQ(Read(*s16).mem, before.mem);
}
