// The copies, fills, blends and effect modes of bitmaps with surfaces, at every display format:
// what they cut, which locks they take, what they trace. The per-pixel arithmetic itself is
// checked against the plain formulas in uukernel_test; here the same formulas give the
// expected pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/myrandom.h"
#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "platform/pf_ddraw.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/temp_folder.h"
#include "tests/unit/test_display.h"
#include "tests/unit/uukernel_ref.h"

namespace {

using kref::Kernel;
using pixtest::Image;

struct Desktop {
  const char* name;
  const char* env;
};
constexpr Desktop kDesktops[] = {{"8", "800x600x8"},
                                 {"565", "1024x768x16"},
                                 {"555", "1024x768x15"},
                                 {"24", "1024x768x24"},
                                 {"32", "1024x768x32"}};

constexpr uint32_t kGreen = 0x00FF00;

// lpDDSurface->Lockできない1 .. 3, with the code of a surface that is already locked.
std::string LockTrace(int step) {
  return "lpDDSurface->Lock\x82\xc5\x82\xab\x82\xc8\x82\xa2" + std::to_string(step) +
         " -2005532242\n";
}

// The bits of a pixel that carry colour (byte 3 of a 32-bit pixel does not).
uint32_t ColourBits(const pf::PixelFormat& f) {
  return f.bits == 8 ? 0xFF : f.bits == 16 ? 0xFFFF : 0xFFFFFF;
}

// "" when the images are equal, padding included; else the first difference.
std::string Diff(const Image& got, const Image& want) {
  if (got.mem.size() != want.mem.size()) return "sizes differ";
  for (size_t i = 0; i < got.mem.size(); ++i) {
    if (got.mem[i] == want.mem[i]) continue;
    const int64_t y = static_cast<int64_t>(i) / got.pitch;
    const int64_t x = static_cast<int64_t>(i) % got.pitch / got.bytes;
    if (x >= got.w) return "padding byte " + std::to_string(i) + " changed";
    char text[80];
    std::snprintf(text, sizeof text, "pixel %lld,%lld: %x, want %x", static_cast<long long>(x),
                  static_cast<long long>(y), got.At(x, y), want.At(x, y));
    return text;
  }
  return "";
}

class BlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EVENTBMP = 0;
    ASSERT_EQ(uubmp02_global_init(), 0);
    trace_ = folder_.root() / "trace.txt";
    setenv("VELL02_TRACE", trace_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VELL02_TRACE");
    uubmp02_global_release();
    CloseDisplay();
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  void OpenDisplay(const char* desktop) { testdisplay::Open(desktop, &hwnd_); }
  void CloseDisplay() { testdisplay::Close(&hwnd_); }
  // A w x h bitmap with a surface in the display's format (pitch wider than a row), every
  // byte of it noise.
  static Image Noisy(uubmp02& b, int32_t w, int32_t h, uint32_t seed) {
    EXPECT_EQ(b.CreateBlank(w, h, 1), 0);
    EXPECT_EQ(b.CreateDirectXsurface(), 0);
    return pixtest::Noise(*b.GetSurface(), seed);
  }
  static Image Pixels(uubmp02& b) { return pixtest::Read(*b.GetSurface()); }
  // The trace written since the last call.
  std::string TakeTrace() {
    std::string text = ReadBytes(trace_);
    WriteBytes(trace_, "");
    return text;
  }

  TempFolder folder_;
  std::filesystem::path trace_;
  pf::Hwnd hwnd_ = nullptr;
};

}  // namespace

// Each call draws exactly the pixels whose destination, source and mask positions all lie
// inside their surfaces (and inside the clip rectangle for MaskBlendClip), read nothing else
// (AddressSanitizer watches the ends of the surfaces), and leave the row padding alone.
TEST_F(BlitTest, BlendsAndEffectsDrawOnlyWhatLiesInsideEverySurface) {
  enum Op { kEffect, kTint, kMask, kMaskBright, kMaskClip, kCross };
  struct Case {
    const char* name;
    Op op;
    int32_t mode, param;  // the effect mode and its param; the weight of the other blends
    Kernel k;
    int32_t p;
    int32_t dx, dy, sx, sy, mx, my, w, h;
  } cases[] = {
      {"alpha inside", kEffect, 8, 40, kref::kAlpha, 40, 2, 1, 1, 1, 0, 0, 5, 3},
      {"source past its right and bottom", kEffect, 0, 0, kref::kAdd, 0, 4, 3, 4, 3, 0, 0, 6, 5},
      {"source at negative offsets", kEffect, 12, 0, kref::kAdd, 0, 3, 2, -2, -1, 0, 0, 6, 4},
      {"destination past every edge", kEffect, 5, 60, kref::kLightenPercent, 60, -3, -2, 0, 0, 0, 0,
       20, 20},
      {"keyed lighten at the source's corner", kEffect, 6, 50, kref::kLightenPercentKeyed, 50, 0, 0,
       5, 4, 0, 0, 3, 3},
      {"keyed add, percentage past 100", kEffect, 7, 250, kref::kAddPercentKeyed, 100, 6, 4, 1, 0,
       0, 0, 9, 9},
      {"huge width", kEffect, 1, 0, kref::kLighten, 0, -5, 0, 0, 1, 0, 0, INT32_MAX, 4},
      {"nothing left", kEffect, 0, 0, kref::kAdd, 0, 13, 0, 0, 0, 0, 0, 5, 5},
      {"tint", kTint, 0x0000FF, 30, kref::kTint, 30, 10, 6, 2, 2, 0, 0, 9, 9},
      {"mask and source cut on different sides", kMask, 0, 0, kref::kMaskBlend, 0, 2, 1, -1, 0, 3,
       3, 6, 5},
      {"bright, mask at negative offsets", kMaskBright, 0, 55, kref::kMaskBlendBright, 55, 9, 5, 2,
       1, -2, -2, 8, 8},
      {"within the clip rectangle", kMaskClip, 0, 0, kref::kMaskBlend, 0, 1, 0, 0, 0, 0, 0, 8, 8},
      {"cross-fade past A's and B's edges", kCross, 0, 30, kref::kCrossFade, 30, -2, 1, -2, 1, -2,
       1, 12, 12},
      {"cross-fade 0 is A", kCross, 0, 0, kref::kCrossFade, 0, 1, 1, 1, 1, 1, 1, 4, 3},
      {"cross-fade 100 is B", kCross, 0, 100, kref::kCrossFade, 100, 1, 1, 1, 1, 1, 1, 4, 3},
  };
  const uurect clip{3, 2, 9, 7};
  for (const Desktop& desk : kDesktops) {
    SCOPED_TRACE(desk.name);
    OpenDisplay(desk.env);
    const pf::PixelFormat f = pf::DisplayFormat();
    const int32_t white = static_cast<int32_t>(pf::RgbToPixel(f, pf::SystemPalette(), 0xFFFFFF));
    uubmp02 dst, src, aux;
    const Image d0 = Noisy(dst, 13, 9, 1), s0 = Noisy(src, 7, 5, 2), t0 = Noisy(aux, 8, 6, 3);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      pixtest::Write(*dst.GetSurface(), d0);
      switch (c.op) {
        case kEffect:
          dst.EffectBlt(&src, c.dx, c.dy, c.sx, c.sy, c.w, c.h, c.mode, c.param, 0, 0);
          break;
        case kTint:
          dst.TintBlt(&src, static_cast<uint32_t>(c.mode), c.param, c.dx, c.dy, c.sx, c.sy, c.w,
                      c.h);
          break;
        case kMask:
          dst.MaskBlend(&src, &aux, c.dx, c.dy, c.sx, c.sy, c.mx, c.my, c.w, c.h);
          break;
        case kMaskBright:
          dst.MaskBlendBright(&src, &aux, c.param, c.dx, c.dy, c.sx, c.sy, c.mx, c.my, c.w, c.h);
          break;
        case kMaskClip:
          dst.SetClip(clip);
          dst.MaskBlendClip(&src, &aux, c.dx, c.dy, c.sx, c.sy, c.w, c.h);
          dst.ClearClip();
          break;
        case kCross:
          dst.CrossFade(&src, &aux, c.param, c.dx, c.dy, c.w, c.h);
          break;
      }
      const bool masked = c.op == kMask || c.op == kMaskBright || c.op == kMaskClip;
      const bool second = masked || c.op == kCross;
      Image want = d0;
      for (int64_t y = 0; y < d0.h; ++y) {
        for (int64_t x = 0; x < d0.w; ++x) {
          const int64_t j = x - c.dx, i = y - c.dy;
          if (j < 0 || i < 0 || j >= c.w || i >= c.h) continue;
          if (c.op == kMaskClip &&
              (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)) {
            continue;
          }
          const int64_t sx = c.sx + j, sy = c.sy + i;
          const int64_t mx = (c.op == kMaskClip ? c.sx : c.mx) + j;
          const int64_t my = (c.op == kMaskClip ? c.sy : c.my) + i;
          if (!s0.Inside(sx, sy) || (second && !t0.Inside(mx, my))) continue;
          const kref::Params q{c.p, c.op == kTint ? static_cast<uint32_t>(c.mode) : 0, white};
          want.Set(x, y,
                   kref::Pixel(c.k, f, d0.At(x, y), s0.At(sx, sy), second ? t0.At(mx, my) : 0, q));
        }
      }
      EXPECT_EQ(Diff(Pixels(dst), want), "");
      EXPECT_EQ(Diff(Pixels(src), s0), "");
      EXPECT_EQ(Diff(Pixels(aux), t0), "");
    }
    EXPECT_EQ(TakeTrace(), "");
    dst.Close();
    src.Close();
    aux.Close();
    CloseDisplay();
  }
}

// A or B may be the bitmap drawn into (or an alias of it): its one lock serves both.
TEST_F(BlitTest, CrossFadeMayReadTheBitmapItDrawsInto) {
  enum Who { kThis, kAlias, kOther };
  struct Case {
    Who a, b;
    int32_t p;
  } cases[] = {{kThis, kOther, 30}, {kOther, kThis, 30},  {kAlias, kOther, 100},
               {kThis, kThis, 45},  {kOther, kOther, 50}, {kOther, kAlias, 0}};
  for (const Desktop& desk : kDesktops) {
    SCOPED_TRACE(desk.name);
    OpenDisplay(desk.env);
    const pf::PixelFormat f = pf::DisplayFormat();
    uubmp02 dst, other, alias;
    const Image d0 = Noisy(dst, 9, 6, 4), o0 = Noisy(other, 9, 6, 5);
    ASSERT_EQ(alias.Share(&dst), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.p);
      pixtest::Write(*dst.GetSurface(), d0);
      auto pick = [&](Who who) { return who == kThis ? &dst : who == kAlias ? &alias : &other; };
      dst.CrossFade(pick(c.a), pick(c.b), c.p, 1, 2, 7, 3);
      Image want = d0;
      kref::Run(kref::kCrossFade, f, want, 1, 2, c.a == kOther ? o0 : d0, 1, 2,
                c.b == kOther ? &o0 : &d0, 1, 2, 7, 3, kref::Params{c.p, 0, -1});
      EXPECT_EQ(Diff(Pixels(dst), want), "");
    }
    EXPECT_EQ(TakeTrace(), "");
    alias.Close();
    dst.Close();
    other.Close();
    CloseDisplay();
  }
}

// A surface that cannot be locked (held by someone else, or the destination itself for the
// blends that must not read it) is traced with the step that failed; nothing is drawn and no
// lock is left behind.
TEST_F(BlitTest, LockFailuresTraceTheirStepAndDrawNothing) {
  OpenDisplay("1024x768x16");
  uubmp02 dst, src, mask;
  const Image d0 = Noisy(dst, 8, 5, 6), s0 = Noisy(src, 8, 5, 7), m0 = Noisy(mask, 8, 5, 8);
  struct Case {
    const char* name;
    uubmp02* held;
    int step;
    std::function<void()> call;
  } cases[] = {
      {"fill", &dst, 1, [&] { dst.Fill(0x123456); }},
      {"cross-fade, destination", &dst, 1, [&] { dst.CrossFade(&src, &mask, 50, 0, 0, 8, 5); }},
      {"cross-fade, A", &src, 2, [&] { dst.CrossFade(&src, &mask, 50, 0, 0, 8, 5); }},
      {"cross-fade, B", &mask, 3, [&] { dst.CrossFade(&src, &mask, 50, 0, 0, 8, 5); }},
      {"mask blend, source", &src, 2, [&] { dst.MaskBlend(&src, &mask, 0, 0, 0, 0, 0, 0, 8, 5); }},
      {"mask blend, mask", &mask, 3, [&] { dst.MaskBlend(&src, &mask, 0, 0, 0, 0, 0, 0, 8, 5); }},
      {"mask blend from itself", nullptr, 2,
       [&] { dst.MaskBlend(&dst, &mask, 0, 0, 0, 0, 0, 0, 8, 5); }},
      {"bright, mask", &mask, 3,
       [&] { dst.MaskBlendBright(&src, &mask, 50, 0, 0, 0, 0, 0, 0, 8, 5); }},
      {"bright, its own mask", nullptr, 3,
       [&] { dst.MaskBlendBright(&src, &dst, 50, 0, 0, 0, 0, 0, 0, 8, 5); }},
      {"effect, destination", &dst, 1, [&] { dst.EffectBlt(&src, 0, 0, 0, 0, 8, 5, 0, 0, 0, 0); }},
      {"effect, source", &src, 2, [&] { dst.EffectBlt(&src, 0, 0, 0, 0, 8, 5, 8, 50, 0, 0); }},
      {"effect from itself", nullptr, 2,
       [&] { dst.EffectBlt(&dst, 0, 0, 1, 0, 7, 5, 0, 0, 0, 0); }},
      {"tint, source", &src, 2, [&] { dst.TintBlt(&src, 0xFF, 0, 0, 0, 0, 0, 8, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pf::SurfaceDesc held;
    if (c.held) {
      ASSERT_EQ(c.held->GetSurface()->Lock(&held), pf::kDdOk);
    }
    c.call();
    if (c.held) {
      ASSERT_EQ(c.held->GetSurface()->Unlock(), pf::kDdOk);
    }
    EXPECT_EQ(TakeTrace(), LockTrace(c.step));
    // Every surface can be locked again, and none changed.
    EXPECT_EQ(Diff(Pixels(dst), d0), "");
    EXPECT_EQ(Diff(Pixels(src), s0), "");
    EXPECT_EQ(Diff(Pixels(mask), m0), "");
  }
}

// Modes 3 and 4 take one value r of the program's generator per call, however many pixels
// they draw; p is param2 - r mod param (3) or 100 - r mod param (4), param2 or 100 for a
// param of 0 or less, and then kept within 0..100. The other modes draw nothing from it.
TEST_F(BlitTest, FlickeringModesTakeOneDrawPerCall) {
  struct Case {
    int32_t mode, param, param2;
    Kernel k;
    std::function<int32_t(int32_t)> p;  // from r
    int draws;
  } cases[] = {
      {3, 20, 100, kref::kAddPercent, [](int32_t r) { return 100 - r % 20; }, 1},
      {4, 30, 0, kref::kAddPercent, [](int32_t r) { return 100 - r % 30; }, 1},
      {3, 0, 40, kref::kAddPercent, [](int32_t) { return 40; }, 1},
      {4, -5, 0, kref::kAddPercent, [](int32_t) { return 100; }, 1},
      {3, 20, 300, kref::kAddPercent, [](int32_t) { return 100; }, 1},
      {3, 50, -60, kref::kAddPercent, [](int32_t) { return 0; }, 1},
      {2, 60, 0, kref::kAddPercent, [](int32_t) { return 60; }, 0},
      {7, 20, 100, kref::kAddPercentKeyed, [](int32_t) { return 20; }, 0},
  };
  for (const char* desk : {"1024x768x32", "1024x768x16"}) {
    SCOPED_TRACE(desk);
    OpenDisplay(desk);
    const pf::PixelFormat f = pf::DisplayFormat();
    uubmp02 dst, src;
    const Image d0 = Noisy(dst, 30, 20, 9), s0 = Noisy(src, 30, 20, 10);
    for (uint32_t seed : {1u, 77u, 4096u}) {
      SeedRandom(seed);
      const int32_t r1 = Random(), r2 = Random();
      for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " param " << c.param << " seed " << seed);
        pixtest::Write(*dst.GetSurface(), d0);
        SeedRandom(seed);
        dst.EffectBlt(&src, 0, 0, 0, 0, 30, 20, c.mode, c.param, c.param2, 0);
        EXPECT_EQ(Random(), c.draws ? r2 : r1);
        Image want = d0;
        kref::Run(c.k, f, want, 0, 0, s0, 0, 0, nullptr, 0, 0, 30, 20,
                  kref::Params{c.p(r1), 0, -1});
        EXPECT_EQ(Diff(Pixels(dst), want), "");
      }
    }
    dst.Close();
    src.Close();
    CloseDisplay();
  }
}

// Copies keep the source's key and cut at both surfaces; fills take the colour in the
// display's own rule (8 bits: the palette entry with red in bits 16-23).
TEST_F(BlitTest, CopiesAndFillsCutToTheirSurfacesAtEveryFormat) {
  struct Copy {
    int32_t sx, sy, dx, dy, w, h;
    bool keyed;
  } copies[] = {{0, 0, 2, 1, 7, 5, false},         {-2, -1, 3, 2, 6, 4, true},
                {4, 3, 0, 0, 9, 9, true},          {0, 0, -3, -2, 7, 5, false},
                {1, 1, 11, 7, 7, 5, true},         {0, 0, 0, 13, 7, 5, true},
                {-9, 0, 0, 0, INT32_MAX, 5, false}};
  struct Rect {
    int32_t x, y, w, h;
  } rects[] = {{2, 2, 3, 3}, {-3, -2, 6, 5}, {10, 7, 9, 9}, {2, 2, 0, 5}, {-20, 0, 5, 5}};
  const uint32_t colours[] = {0xFF0000, 0x0000FF, kGreen, 0x123456};
  for (const Desktop& desk : kDesktops) {
    SCOPED_TRACE(desk.name);
    OpenDisplay(desk.env);
    const pf::PixelFormat f = pf::DisplayFormat();
    uubmp02 dst, src;
    const Image d0 = Noisy(dst, 13, 9, 11);
    Image s0 = Noisy(src, 7, 5, 12);
    const uint32_t key = pf::RgbToPixel(f, pf::SystemPalette(), kGreen);
    for (int x = 0; x < 7; ++x) s0.Set(x, x % 5, key);
    pixtest::Write(*src.GetSurface(), s0);
    uubmp02 plain;
    ASSERT_EQ(plain.Share(&src), 0);
    src.SetColorKey(kGreen);
    for (const Copy& c : copies) {
      SCOPED_TRACE(::testing::Message() << c.sx << " " << c.sy << " " << c.dx << " " << c.dy << " "
                                        << c.w << " " << c.h << " " << c.keyed);
      pixtest::Write(*dst.GetSurface(), d0);
      // An alias made before the key was set copies every pixel.
      dst.BltFastFrom(c.keyed ? &src : &plain, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
      Image want = d0;
      for (int64_t y = 0; y < d0.h; ++y) {
        for (int64_t x = 0; x < d0.w; ++x) {
          const int64_t j = x - c.dx, i = y - c.dy;
          if (j < 0 || i < 0 || j >= c.w || i >= c.h || !s0.Inside(c.sx + j, c.sy + i)) continue;
          const uint32_t s = s0.At(c.sx + j, c.sy + i);
          if (!c.keyed || (s & ColourBits(f)) != key) want.Set(x, y, s);
        }
      }
      EXPECT_EQ(Diff(Pixels(dst), want), "");
    }
    for (uint32_t colour : colours) {
      SCOPED_TRACE(::testing::Message() << std::hex << colour);
      const uint32_t pixel = pf::RgbToPixel(f, pf::SystemPalette(), colour);
      if (f.bits == 8 && colour != 0x123456) {
        EXPECT_EQ(pf::PixelToRgb(f, pf::SystemPalette(), pixel), colour);
      }
      for (const Rect& r : rects) {
        SCOPED_TRACE(::testing::Message() << r.x << " " << r.y << " " << r.w << " " << r.h);
        pixtest::Write(*dst.GetSurface(), d0);
        dst.FillRect(r.x, r.y, r.w, r.h, colour);
        Image want = d0;
        for (int64_t y = std::max(r.y, 0); y < std::min<int64_t>(r.y + r.h, d0.h); ++y) {
          for (int64_t x = std::max(r.x, 0); x < std::min<int64_t>(r.x + r.w, d0.w); ++x) {
            want.Set(x, y, pixel);
          }
        }
        EXPECT_EQ(Diff(Pixels(dst), want), "");
      }
      pixtest::Write(*dst.GetSurface(), d0);
      dst.Fill(colour);
      Image want = d0;
      for (int64_t y = 0; y < d0.h; ++y) {
        for (int64_t x = 0; x < d0.w; ++x) want.Set(x, y, pixel);
      }
      EXPECT_EQ(Diff(Pixels(dst), want), "");
    }
    EXPECT_EQ(TakeTrace(), "");
    plain.Close();
    dst.Close();
    src.Close();
    CloseDisplay();
  }
}

// Copies and fills need the picture's pixels as well; without them (here: the work buffer
// is gone) they say so and draw nothing.
TEST_F(BlitTest, CopiesAndFillsWithoutPixelsReportAndDrawNothing) {
  OpenDisplay("1024x768x32");
  uubmp02 dst, src;
  const Image d0 = Noisy(dst, 6, 4, 13);
  Noisy(src, 6, 4, 14);
  uubmp02_global_release();
  testing::internal::CaptureStderr();
  dst.BltFastFrom(&src, 0, 0, 0, 0, 6, 4);
  dst.FillRect(0, 0, 6, 4, 0xFFFFFF);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string text = "uubmp02::MoveImage lpDIBBitsがNULL";
  size_t n = 0;
  for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) ++n;
  EXPECT_EQ(n, 2u) << err;
  EXPECT_EQ(Diff(Pixels(dst), d0), "");
  // The blends need no DIB.
  dst.EffectBlt(&src, 0, 0, 0, 0, 6, 4, 8, 100, 0, 0);
  Image want = d0;
  kref::Run(kref::kAlpha, pf::DisplayFormat(), want, 0, 0, Pixels(src), 0, 0, nullptr, 0, 0, 6, 4,
            kref::Params{100, 0, -1});
  EXPECT_EQ(Diff(Pixels(dst), want), "");
  ASSERT_EQ(uubmp02_global_init(), 0);
}

// DIB pixels go only into 32-bit surfaces.
TEST_F(BlitTest, MoveImageLeavesOtherDepthsAlone) {
  for (const Desktop& desk : kDesktops) {
    if (std::string(desk.name) == "32") continue;
    SCOPED_TRACE(desk.name);
    OpenDisplay(desk.env);
    uubmp02 bmp;
    const Image before = Noisy(bmp, 5, 4, 15);
    bmp.MoveImage(0, 0, 0, 0, 5, 4);
    EXPECT_EQ(Diff(Pixels(bmp), before), "");
    bmp.Close();
    CloseDisplay();
  }
}

// Put cuts at the clip rectangle (or the screen) and moves the source corner by the cut.
TEST_F(BlitTest, PutShowsThePartThatTheClipLeaves) {
  struct Case {
    int32_t x, y;
    bool clipped;
    uurect shown;  // where the picture shows
  } cases[] = {{750, 580, false, {750, 580, 800, 600}},
               {-30, -40, true, {20, 30, 60, 50}},
               {-30, -40, false, {0, 0, 70, 60}},
               {25, 35, true, {25, 35, 60, 50}}};
  for (const char* desk : {"1024x768x32", "1024x768x16"}) {
    SCOPED_TRACE(desk);
    OpenDisplay(desk);
    const pf::PixelFormat f = pf::DisplayFormat();
    uubmp02 bmp;
    const Image p = Noisy(bmp, 100, 100, 16);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.clipped);
      if (c.clipped) {
        bmp.SetClip(uurect{20, 30, 60, 50});
      } else {
        bmp.ClearClip();
      }
      g_uuddraw.FillBack(uuddraw::WindowVramRect, 0x0000FF);
      bmp.Put(c.x, c.y);
      g_uuddraw.Present();
      std::vector<uint32_t> shown;
      pf::GetShownPicture(&shown);
      for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
          const bool in =
              x >= c.shown.left && x < c.shown.right && y >= c.shown.top && y < c.shown.bottom;
          const uint32_t want =
              in ? pf::PixelToRgb(f, pf::SystemPalette(), p.At(x - c.x, y - c.y) & ColourBits(f))
                 : 0x0000FF;
          ASSERT_EQ(shown[static_cast<size_t>(y) * 800 + x], want) << x << "," << y;
        }
      }
    }
    bmp.Close();
    CloseDisplay();
  }
}
