#include "engine/uubmp02.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "platform/pf_ddraw.h"
#include "platform/pf_gdi.h"
#include "platform/pf_surface.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "tests/bmp_file.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/temp_folder.h"
#include "tests/unit/test_display.h"

namespace {

using pixtest::ReadPixel;

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// A picture as seen: rgb[y * w + x], y downwards.
struct Picture {
  int32_t w = 0, h = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int32_t x, int32_t y) const { return rgb[static_cast<size_t>(y) * w + x]; }
};

// Colours that survive every format exactly, colours that the 16-bit formats cut, and the key.
Picture Pattern(int32_t w, int32_t h) {
  static const uint32_t colours[] = {kGreen,   0x123456, 0xFF0000, kWhite,  kBlue,
                                     0x000000, 0x800000, 0xABCDEF, 0x07F8F0};
  Picture p{w, h, {}};
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) p.rgb.push_back(colours[(x + 3 * y + y * y) % 9]);
  }
  return p;
}

// The file image: bottom row first, rows padded with filler bytes.
std::string BmpFile(const Picture& p, char filler = '\xEE') {
  return testbmp::BmpFile(
      p.w, p.h, [&p](int32_t x, int32_t y) { return p.At(x, y); }, filler);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What the error boxes shown by fn wrote to standard error.
std::string Boxes(const std::function<void()>& fn) {
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

const std::string kNotFound = "ファイルが見つからない";
const std::string kPendingMessage = "DirectXに展開されないうちに";

class BitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EVENTBMP = 0;
    ASSERT_EQ(uubmp02_global_init(), 0);
  }
  void TearDown() override {
    uubmp02_global_release();
    EVENTBMP = 0;
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path p = folder_.root() / name;
    WriteBytes(p, bytes);
    return p.string();
  }
  std::string WritePicture(const std::string& name, const Picture& p) {
    return Write(name, BmpFile(p));
  }
  static std::vector<uint8_t> WorkBytes(size_t from, size_t n) {
    const uint8_t* b = uubmp01::WorkBuffer().Data() + from;
    return std::vector<uint8_t>(b, b + n);
  }

  TempFolder folder_;
};

// The display in a window of the given desktop, for the surface side.
class BitmapDisplayTest : public BitmapTest {
 protected:
  void TearDown() override {
    BitmapTest::TearDown();
    CloseDisplay();
    pf::FailNextDisplayCall(nullptr);
    pf::ResetSystemPalette();
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  void OpenDisplay(const char* desktop) { testdisplay::Open(desktop, &hwnd_); }
  void CloseDisplay() { testdisplay::Close(&hwnd_); }
  // The back buffer presented, as colours.
  static std::vector<uint32_t> Shown() {
    g_uuddraw.Present();
    std::vector<uint32_t> rgb;
    pf::GetShownPicture(&rgb);
    return rgb;
  }
  static uint32_t At(const std::vector<uint32_t>& rgb, int32_t x, int32_t y) {
    return rgb[static_cast<size_t>(y) * 800 + x];
  }
  // Loads a picture file into a surface.
  void Load(uubmp02& bmp, const Picture& p, const char* name = "p.bmp") {
    ASSERT_EQ(bmp.Open(WritePicture(name, p).c_str()), 0);
    ASSERT_EQ(bmp.CreateDirectXsurface(), 0);
  }

  pf::Hwnd hwnd_ = nullptr;
};

}  // namespace

TEST_F(BitmapTest, OddWidthsReadRowByRowFromTheBottom) {
  for (int32_t w : {1, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(w);
    const Picture p = Pattern(w, 3);
    uubmp02 bmp;
    ASSERT_EQ(bmp.Open(WritePicture("odd.bmp", p).c_str()), 0);
    EXPECT_EQ(bmp.Size(), (uupoint{w, 3}));
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < w; ++x) EXPECT_EQ(bmp.GetPoint(x, y), p.At(x, 2 - y)) << x << y;
    }
    // Outside the picture, including the filler bytes after a row: nothing.
    for (uupoint q : {uupoint{w, 0}, uupoint{-1, 0}, uupoint{0, 3}, uupoint{0, -1}}) {
      EXPECT_EQ(bmp.GetPoint(q.x, q.y), 0u) << q.x << "," << q.y;
    }
    bmp.Close();
  }
}

TEST_F(BitmapTest, OnlyOneDibWaitsAndAnyCloseAbandonsIt) {
  const Picture a = Pattern(3, 2), b = Pattern(5, 4);
  const std::string pa = WritePicture("a.bmp", a), pb = WritePicture("b.bmp", b);
  uubmp02 first, second, other;
  ASSERT_EQ(first.Open(pa.c_str()), 0);
  EXPECT_EQ(uubmp01::IsPending(), 1);
  int open = -1, blank = -1;
  const std::string err = Boxes([&] {
    open = second.Open(pb.c_str());
    blank = second.CreateBlank(2, 2, 1);
  });
  EXPECT_EQ(open, 2);
  EXPECT_EQ(blank, 2);
  EXPECT_EQ(Count(err, kPendingMessage), 2u) << err;
  EXPECT_NE(err.find("読み込み直後にCreateDirectXsurfaceを実行してください。"), std::string::npos);
  // The first picture was not touched.
  EXPECT_EQ(first.GetPoint(2, 1), a.At(2, 0));

  // Another bitmap's Close lets the next load overwrite the waiting DIB.
  other.Close();
  EXPECT_EQ(uubmp01::IsPending(), 0);
  ASSERT_EQ(second.Open(pb.c_str()), 0);
  EXPECT_EQ(second.GetPoint(4, 3), b.At(4, 0));
  EXPECT_EQ(first.Size(), (uupoint{3, 2})) << "a bitmap keeps its own size";

  // Without the work buffer every load is refused.
  second.Close();
  uubmp02_global_release();
  const std::string none = Boxes([&] {
    EXPECT_EQ(first.Open(pa.c_str()), 2);
    EXPECT_EQ(first.CreateBlank(2, 2, 1), 2);
  });
  EXPECT_EQ(
      Count(none, "ワークバッファが設定されていません uubmp02_global_init()を実行してください"), 2u)
      << none;
  EXPECT_EQ(uubmp01::IsPending(), 0);
}

TEST_F(BitmapTest, WhatIsNotAPictureIsReportedMissingAndLoadsNothing) {
  const Picture p = Pattern(5, 3);
  const std::string good = BmpFile(p);  // stride 16: 54 + 48 bytes
  auto with = [&](size_t at, uint32_t v, int bytes = 4) {
    std::string s = good;
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"file header only", good.substr(0, 14)},
      {"last row cut by a byte", good.substr(0, good.size() - 1)},
      {"not BM", with(0, 'B' | ('A' << 8), 2)},
      {"core header", with(14, 12)},
      {"8 bits", with(28, 8, 2)},
      {"32 bits", with(28, 32, 2)},
      {"run-length", with(30, 1)},
      {"width 0", with(18, 0)},
      {"negative width", with(18, 0xFFFFFFFBu)},
      {"height 0", with(22, 0)},
      {"top-down", with(22, 0xFFFFFFFDu)},
      {"huge width", with(18, 0x7FFFFFFF)},
      {"huge height", with(22, 0x7FFFFFFF)},
      {"offset past the end", with(10, static_cast<uint32_t>(good.size()))},
      {"offset at the end of 32 bits", with(10, 0xFFFFFFF0u)},
      {"rows one byte past the end", with(10, 55)},
  };
  uubmp02 bmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("bad.bmp", c.bytes);
    int result = -1;
    const std::string err = Boxes([&] { result = bmp.Open(path.c_str()); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Count(err, kNotFound + path), 1u) << err;
    EXPECT_EQ(uubmp01::IsPending(), 0);
    EXPECT_EQ(bmp.Size(), (uupoint{0, 0}));
    EXPECT_EQ(bmp.GetPoint(0, 0), 0u);
  }
  const std::string missing = (folder_.root() / "none.bmp").string();
  EXPECT_EQ(Count(Boxes([&] { EXPECT_EQ(bmp.Open(missing.c_str()), 1); }), kNotFound + missing),
            1u);
  // So is an entry of an archive that is not there.
  EVENTBMP = 1;
  EXPECT_EQ(Count(Boxes([&] { EXPECT_EQ(bmp.Open("..\\imgfrm\\x.bmp"), 1); }), kNotFound), 1u);
  EVENTBMP = 0;
  // The next load works normally, also from a file whose header ends right at the pixels.
  ASSERT_EQ(bmp.Open(Write("good.bmp", good).c_str()), 0);
  EXPECT_EQ(bmp.GetPoint(4, 2), p.At(4, 0));
}

TEST_F(BitmapTest, APictureLargerThanTheWorkBufferLoadsWhole) {
  Picture p{1024, 1024, std::vector<uint32_t>(1024 * 1024, 0x102030)};
  p.rgb.front() = 0xABCDEF;  // top-left
  p.rgb.back() = 0x123456;   // bottom-right
  const std::string file = BmpFile(p);
  ASSERT_EQ(file.size(), 3145782u);
  uubmp02 bmp;
  ASSERT_EQ(bmp.Open(WritePicture("big.bmp", p).c_str()), 0);
  EXPECT_GE(uubmp01::WorkBuffer().Size(), 3145782);
  EXPECT_EQ(bmp.GetPoint(0, 1023), 0xABCDEFu);
  EXPECT_EQ(bmp.GetPoint(1023, 0), 0x123456u);
  EXPECT_EQ(bmp.GetPoint(1023, 1023), 0x102030u);
}

TEST_F(BitmapTest, BlankDibsFitTheBufferAndFillByType) {
  uubmp02 bmp;
  int result = 0;
  const std::string err = Boxes([&] {
    result = bmp.CreateBlank(1000, 1000, 1);  // 3,000,068 bytes with the headers
  });
  EXPECT_EQ(result, 4);
  EXPECT_EQ(Count(err, "メモリー不足のためビットマップが作成不能"), 1u) << err;
  EXPECT_EQ(uubmp01::IsPending(), 0);
  for (uupoint size : {uupoint{0, 5}, uupoint{5, 0}, uupoint{-3, 4}, uupoint{4, -3}}) {
    Boxes([&] { EXPECT_EQ(bmp.CreateBlank(size.x, size.y, 1), 4) << size.x << "," << size.y; });
  }
  EXPECT_EQ(bmp.CreateBlank(800, 600, 2), 0);
  EXPECT_EQ(bmp.Size(), (uupoint{800, 600}));
  bmp.Close();

  // The header as written, pixels from offset 58: 3 x 2 has rows of 12 bytes.
  ASSERT_EQ(bmp.CreateBlank(3, 2, 1), 0);
  const std::vector<uint8_t> header = {
      'B', 'M', 82, 0, 0,  0, 0, 0, 0,  0, 58, 0, 0, 0,                      // file header
      40,  0,   0,  0, 3,  0, 0, 0, 2,  0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0,   // size .. compression
      0,   0,   0,  0, 10, 0, 0, 0, 10, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0};  // .. clr_important
  EXPECT_EQ(WorkBytes(0, 54), header);
  bmp.Close();

  struct Case {
    int type;
    uint8_t pixel;  // every pixel byte
    bool filler_kept;
  } cases[] = {{1, 0, true}, {2, 255, true}, {7, 0, false}, {-1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // An earlier picture left its bytes in the buffer.
    std::memset(uubmp01::WorkBuffer().Data(), 0xAB, 200);
    ASSERT_EQ(bmp.CreateBlank(3, 2, c.type), 0);
    for (size_t row = 0; row < 2; ++row) {
      const std::vector<uint8_t> bytes = WorkBytes(58 + 12 * row, 12);
      for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(bytes[i], i < 9 || !c.filler_kept ? c.pixel : 0xAB) << row << " " << i;
      }
    }
    EXPECT_EQ(bmp.GetPoint(2, 1), c.pixel == 0 ? 0u : kWhite);
    bmp.Close();
  }

  // The diagnostic gradient runs on through the filler: pixel k of row r.
  ASSERT_EQ(bmp.CreateBlank(3, 2, 0), 0);
  const std::vector<uint8_t> gradient = WorkBytes(58, 18);
  for (int k = 0; k < 6; ++k) {
    const int r = k / 3;
    EXPECT_EQ(gradient[3 * k], 34 + 4 * r) << k;
    EXPECT_EQ(gradient[3 * k + 1], 17 + k) << k;
    EXPECT_EQ(gradient[3 * k + 2], 3 * r) << k;
  }
}

TEST_F(BitmapTest, AGdiBitmapKeepsItsOwnHeadersAndPixels) {
  const Picture a = Pattern(5, 3), b = Pattern(2, 7);
  const std::string pa = WritePicture("a.bmp", a), pb = WritePicture("b.bmp", b);
  for (const pf::PixelFormat& f : {pf::Format32(), pf::Format565()}) {
    SCOPED_TRACE(f.bits);
    auto ref = pf::Dc::CreateReference(f);
    uubmp02 held, fast, later, canvas;
    // The buffer form: the copy is made and dropped again.
    ASSERT_EQ(held.Open(pa.c_str()), 0);
    uububffer scratch;
    ASSERT_EQ(held.SetHiSpeedBMP(ref.get(), scratch), 0);
    EXPECT_EQ(scratch.Size(), 0);
    EXPECT_EQ(uubmp01::IsPending(), 0);
    // The plain form.
    ASSERT_EQ(fast.Open(pa.c_str()), 0);
    fast.SetHiSpeedBMP(ref.get());
    EXPECT_EQ(uubmp01::IsPending(), 0);
    // The next load changes neither size.
    ASSERT_EQ(later.Open(pb.c_str()), 0);
    later.Close();
    EXPECT_EQ(held.Size(), (uupoint{5, 3}));
    EXPECT_EQ(fast.Size(), (uupoint{5, 3}));
    // No pixels are left behind the buffer form: GetPoint says so instead of reading them.
    uint32_t point = 1;
    const std::string err = Boxes([&] { point = held.GetPoint(0, 0); });
    EXPECT_EQ(point, 0u);
    EXPECT_EQ(Count(err, "uubmp02::GetPoint lpDIBBitsがNULL"), 1u) << err;

    // Both draw from their memory bitmaps, which hold the picture in the reference's format.
    ASSERT_EQ(canvas.CreateBlank(12, 4, 1), 0);
    canvas.SetHiSpeedBMP(ref.get());
    held.Draw(canvas.GetMemoryDc(), 0, 0);
    fast.StretchDraw(canvas.GetMemoryDc(), 6, 0, 99, 99);  // with a memory DC: not stretched
    pf::Surface& pixels = *canvas.GetMemoryDc()->Target();
    const pf::Palette& palette = pf::SystemPalette();
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 12; ++x) {
        const bool in_held = x < 5 && y < 3, in_fast = x >= 6 && x < 11 && y < 3;
        const uint32_t want = in_held ? a.At(x, y) : in_fast ? a.At(x - 6, y) : 0;
        EXPECT_EQ(ReadPixel(pixels, x, y), pf::RgbToPixel(f, palette, want)) << x << "," << y;
      }
    }
    held.Close();
    fast.Close();
    canvas.Close();
  }
}

TEST_F(BitmapTest, GdiFillsAndStretchesStayInsideTheirBitmaps) {
  auto ref = pf::Dc::CreateReference(pf::Format24());
  uubmp02 canvas, pic, small;
  ASSERT_EQ(canvas.CreateBlank(6, 4, 1), 0);
  canvas.SetHiSpeedBMP(ref.get());
  pf::Surface& pixels = *canvas.GetMemoryDc()->Target();
  canvas.FillWhite();
  EXPECT_EQ(ReadPixel(pixels, 5, 3), kWhite);
  canvas.FillBlackRect(4, 2, 10, 10);
  EXPECT_EQ(ReadPixel(pixels, 3, 3), kWhite);
  EXPECT_EQ(ReadPixel(pixels, 4, 2), 0u);
  canvas.FillBlack();
  canvas.FillWhiteRect(-1, -1, 2, 2);
  EXPECT_EQ(ReadPixel(pixels, 0, 0), kWhite);
  EXPECT_EQ(ReadPixel(pixels, 1, 1), 0u);

  // Straight from a waiting DIB, doubled, as thumbnails are drawn; then dropped.
  const Picture p = Pattern(3, 2);
  ASSERT_EQ(pic.Open(WritePicture("p.bmp", p).c_str()), 0);
  pic.StretchDraw(canvas.GetMemoryDc(), 0, 0, 6, 4);
  pic.Close();
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(ReadPixel(pixels, x, y), p.At(x / 2, y / 2));
  }

  // One memory bitmap into another: from its (0, 0), cut at the edge.
  ASSERT_EQ(small.CreateBlank(2, 2, 2), 0);
  small.SetHiSpeedBMP(ref.get());
  canvas.BltFromBmp(&small, 5, 3, 2, 2);
  EXPECT_EQ(ReadPixel(pixels, 5, 3), kWhite);
  EXPECT_EQ(ReadPixel(pixels, 4, 3), p.At(2, 1));
}

TEST_F(BitmapDisplayTest, SurfacesHoldThePictureUprightAndKeyedGreenMatches) {
  const Picture p = Pattern(7, 5);
  // 32 bits copies straight into the surface, the others convert through GDI.
  for (const char* desktop :
       {"1024x768x32", "1024x768x24", "1024x768x16", "1024x768x15", "800x600x8"}) {
    SCOPED_TRACE(desktop);
    OpenDisplay(desktop);
    uubmp02 keyed_first, keyed_after;
    keyed_first.SetColorKey(kGreen);
    Load(keyed_first, p);
    EXPECT_EQ(uubmp01::IsPending(), 0);
    Load(keyed_after, p);
    keyed_after.SetColorKey(kGreen);
    pf::Surface& s = *keyed_first.GetSurface();
    for (int32_t y = 0; y < p.h; ++y) {
      for (int32_t x = 0; x < p.w; ++x) {
        EXPECT_EQ(ReadPixel(s, x, y), g_uuddraw.ColorToSurfacePixel(&s, p.At(x, y)))
            << x << "," << y;
      }
    }
    // Put over blue: the key's pixels let it through, on either order of key and surface.
    g_uuddraw.FillBack(uuddraw::WindowVramRect, kBlue);
    keyed_first.Put(10, 20);
    keyed_after.Put(30, 20);
    const std::vector<uint32_t> shown = Shown();
    const pf::PixelFormat f = s.GetDesc().format;
    for (int32_t y = 0; y < p.h; ++y) {
      for (int32_t x = 0; x < p.w; ++x) {
        const uint32_t c = p.At(x, y);
        const uint32_t want =
            c == kGreen ? kBlue
                        : pf::PixelToRgb(f, s.GetPalette(), g_uuddraw.ColorToSurfacePixel(&s, c));
        EXPECT_EQ(At(shown, 10 + x, 20 + y), want) << x << "," << y;
        EXPECT_EQ(At(shown, 30 + x, 20 + y), want) << x << "," << y;
      }
    }
    keyed_first.Close();
    keyed_after.Close();
    CloseDisplay();
  }
}

// Flat colour, the common picture, is kept packed until first used: it must come out as the
// file has it, in every format, after other loads have replaced the work buffer, keyed when the
// key was set before the first use, and shared by an alias.
TEST_F(BitmapDisplayTest, AFlatPictureMadeAtItsFirstUseHoldsThePicture) {
  // Runs longer than 256 pixels, a row width that needs filler bytes, the key and single pixels;
  // in the last rows painted art (no two neighbours alike) over more than 256 pixels, which a
  // 32-bit display keeps packed too.
  Picture p{301, 6, {}};
  for (int32_t y = 0; y < p.h; ++y) {
    for (int32_t x = 0; x < p.w; ++x) {
      const uint32_t band = y % 2 ? 0x123456 : 0xABCDEF;
      const uint32_t painted = (static_cast<uint32_t>(x) * 0x9E3779B1u >> 8) & 0xFFFFFF;
      p.rgb.push_back(x == y    ? 0x800000u
                      : x < 260 ? (y >= 4 && painted != kGreen ? painted : band)
                      : x < 300 ? kGreen
                                : 0x07F8F0u);
    }
  }
  for (const char* desktop :
       {"1024x768x32", "1024x768x24", "1024x768x16", "1024x768x15", "800x600x8"}) {
    SCOPED_TRACE(desktop);
    OpenDisplay(desktop);
    uubmp02 flat, other, alias;
    Load(flat, p, "flat.bmp");
    flat.SetColorKey(kGreen);
    Load(other, Pattern(7, 5), "other.bmp");
    ASSERT_EQ(alias.Share(&flat), 0);
    pf::Surface& s = *flat.GetSurface();
    EXPECT_EQ(alias.GetSurface(), &s);
    ASSERT_EQ(s.GetDesc().width, p.w);
    ASSERT_EQ(s.GetDesc().height, p.h);
    for (int32_t y = 0; y < p.h; ++y) {
      for (int32_t x = 0; x < p.w; ++x) {
        ASSERT_EQ(ReadPixel(s, x, y), g_uuddraw.ColorToSurfacePixel(&s, p.At(x, y)))
            << x << "," << y;
      }
    }
    g_uuddraw.FillBack(uuddraw::WindowVramRect, kBlue);
    alias.Put(10, 20);
    const std::vector<uint32_t> shown = Shown();
    const pf::PixelFormat f = s.GetDesc().format;
    for (int32_t y = 0; y < p.h; ++y) {
      for (int32_t x = 0; x < p.w; ++x) {
        const uint32_t c = p.At(x, y);
        const uint32_t want =
            c == kGreen ? kBlue
                        : pf::PixelToRgb(f, s.GetPalette(), g_uuddraw.ColorToSurfacePixel(&s, c));
        ASSERT_EQ(At(shown, 10 + x, 20 + y), want) << x << "," << y;
      }
    }
    alias.Close();
    flat.Close();
    other.Close();
    CloseDisplay();
  }
}

// On a 32-bit display painted art, which does not pack, is kept as it was read and copied out of
// the work buffer only when the next load needs it; a blank of one colour keeps only its colour.
// Each surface must come out as a surface made at once holds it: drawn before any other load,
// after others (one failed), after the bitmap holding the work buffer went away, and after the
// work buffer itself was released.
TEST_F(BitmapDisplayTest, PaintedPicturesAndBlanksMadeAtTheirFirstUseHoldWhatTheyWereMadeFrom) {
  OpenDisplay("1024x768x32");
  // Noise with no key colour, in rows with filler bytes; the larger one has more rows than the
  // packing is judged from.
  auto painted = [](int32_t w, int32_t h, uint32_t seed) {
    Picture p{w, h, {}};
    for (int32_t i = 0; i < w * h; ++i) {
      const uint32_t c = ((static_cast<uint32_t>(i) + seed) * 0x9E3779B1u >> 7) & 0xFFFFFF;
      p.rgb.push_back(c == kGreen ? 0x01FF00u : c);
    }
    return p;
  };
  const Picture small = painted(37, 9, 1), large = painted(61, 40, 2);
  // What each bitmap's surface must hold, as its DIB was right after the surface was made.
  struct Made {
    uubmp02* bmp;
    std::vector<uint32_t> want;
  };
  std::vector<Made> made;
  auto make = [&](uubmp02& bmp, const std::function<int()>& load) {
    ASSERT_EQ(load(), 0);
    ASSERT_EQ(bmp.CreateDirectXsurface(), 0);
    const uupoint size = bmp.Size();
    std::vector<uint32_t> want;
    for (int32_t y = 0; y < size.y; ++y) {
      for (int32_t x = 0; x < size.x; ++x) want.push_back(bmp.GetPoint(x, size.y - 1 - y));
    }
    made.push_back({&bmp, want});
  };
  auto holds = [](uubmp02& bmp, const std::vector<uint32_t>& want) {
    pf::Surface* s = bmp.GetSurface();
    ASSERT_NE(s, nullptr);
    const uupoint size = bmp.Size();
    ASSERT_EQ(s->GetDesc().width, size.x);
    ASSERT_EQ(s->GetDesc().height, size.y);
    for (int32_t y = 0; y < size.y; ++y) {
      for (int32_t x = 0; x < size.x; ++x) {
        ASSERT_EQ(ReadPixel(*s, x, y), want[static_cast<size_t>(y) * size.x + x]) << x << "," << y;
      }
    }
  };
  auto file = [&](uubmp02& bmp, const Picture& p, const char* name) {
    make(bmp, [&, name] { return bmp.Open(WritePicture(name, p).c_str()); });
  };
  auto blank = [&](uubmp02& bmp, int32_t w, int32_t h, int32_t type) {
    make(bmp, [&, w, h, type] { return bmp.CreateBlank(w, h, type); });
  };

  uubmp02 at_once, first, second, black, white, other_type, gradient, dropped;
  // Drawn before any other load: made from the work buffer where it lies.
  file(at_once, small, "at_once.bmp");
  EXPECT_EQ(made.back().want[0], small.At(0, 0)) << "the file's top-left pixel";
  holds(at_once, made.back().want);
  // Each waits through the loads after it, one of which fails and one of which is a blank.
  file(first, large, "first.bmp");
  first.SetColorKey(small.At(0, 0));
  file(second, small, "second.bmp");
  EXPECT_EQ(Count(Boxes([&] { EXPECT_EQ(second.Open("none.bmp"), 1); }), kNotFound), 1u);
  blank(black, 30, 5, 1);
  blank(white, 30, 5, 2);
  blank(other_type, 7, 3, 3);
  blank(gradient, 33, 4, 0);
  // A bitmap that goes while it holds the work buffer takes nothing with it.
  {
    uubmp02 gone;
    file(gone, large, "gone.bmp");
    made.pop_back();
  }
  file(dropped, small, "dropped.bmp");
  made.pop_back();
  dropped.Close();
  uubmp02 last;
  file(last, large, "last.bmp");
  // The work buffer goes at the end of a run with the last picture still in it.
  uubmp02_global_release();
  // The copies of the pictures that waited share one large page, rather than a page each.
  EXPECT_EQ(pf::KeptRegions(), 1u);
  for (const Made& m : made) {
    SCOPED_TRACE(&m - made.data());
    holds(*m.bmp, m.want);
  }
  EXPECT_EQ(made[1].want.front(), large.At(0, 0));
  EXPECT_EQ(made[3].want.front(), 0u);
  EXPECT_EQ(made[4].want.front(), kWhite);
  // The key set while the surface waited.
  uint32_t key = 0;
  ASSERT_TRUE(first.GetSurface()->GetColorKey(&key));
  EXPECT_EQ(key, g_uuddraw.ColorToSurfacePixel(first.GetSurface(), small.At(0, 0)));
  for (const Made& m : made) m.bmp->Close();
  EXPECT_LE(pf::KeptRegions(), 1u) << "at most an empty one stays";
  ASSERT_EQ(uubmp02_global_init(), 0);
}

// On an 8-bit desktop a picture takes its palette indices when it is loaded. When the system
// palette changes before the picture is first drawn, it shows the new palette's colours at the
// indices the old one gave, and its key still hides its green: the colours are not looked up
// again. Flat pictures (those that pack) and painted ones alike.
TEST_F(BitmapDisplayTest, AnEightBitPictureKeepsTheIndicesThePaletteGaveAtItsLoad) {
  OpenDisplay("800x600x8");
  Picture flat_rows{128, 6, {}};
  static const uint32_t bands[] = {0xFF0000, kWhite, kBlue, 0x800000, 0x000000, 0x008080};
  for (int32_t y = 0; y < flat_rows.h; ++y) {
    for (int32_t x = 0; x < flat_rows.w; ++x) flat_rows.rgb.push_back(x < 64 ? bands[y] : kGreen);
  }
  const Picture& flat = flat_rows;
  const Picture painted = Pattern(9, 5);
  uubmp02 a, b;
  Load(a, flat, "flat.bmp");
  a.SetColorKey(kGreen);
  Load(b, painted, "painted.bmp");
  b.SetColorKey(kGreen);
  // Every entry moves one place down: each colour gets another index, each index another colour.
  const pf::Palette before = pf::SystemPalette();
  pf::Palette after;
  for (int i = 0; i < 256; ++i) after[i] = before[(i + 1) % 256];
  pf::SetSystemPalette(after);

  g_uuddraw.FillBack(uuddraw::WindowVramRect, 0);
  a.Put(10, 20);
  b.Put(10, 40);
  const std::vector<uint32_t> shown = Shown();
  const pf::PixelFormat f = pf::Format8();
  for (const auto& [p, top] : {std::pair{&flat, 20}, std::pair{&painted, 40}}) {
    for (int32_t y = 0; y < p->h; ++y) {
      for (int32_t x = 0; x < p->w; ++x) {
        const uint32_t c = p->At(x, y);
        const uint32_t index = c == kGreen ? 0 : pf::RgbToPixel(f, before, c);
        ASSERT_EQ(At(shown, 10 + x, top + y), pf::PixelToRgb(f, after, index))
            << top << ": " << x << "," << y;
      }
    }
  }
  a.Close();
  b.Close();
}

// On a 32-bit display a surface that no draw has used for some hundreds of frames is packed
// again and made anew at its next use, with the same pixels and key: a painted picture as it
// was loaded, and a blank frame drawn into. One another bitmap shares, and one used every frame,
// stay as they are.
TEST_F(BitmapDisplayTest, ASurfaceUnusedForLongIsGivenBackAndMadeAgainTheSame) {
  OpenDisplay("1024x768x32");
  const Picture p = Pattern(37, 9);
  uubmp02 picture, shared, alias, busy, canvas;
  Load(picture, p, "picture.bmp");
  picture.SetColorKey(kGreen);
  Load(shared, p, "shared.bmp");
  ASSERT_EQ(alias.Share(&shared), 0);
  Load(busy, p, "busy.bmp");
  ASSERT_EQ(canvas.CreateBlank(40, 12, 2), 0);
  ASSERT_EQ(canvas.CreateDirectXsurface(), 0);
  canvas.BltFastFrom(&picture, 0, 0, 2, 1, p.w, p.h);
  struct Seen {
    uubmp02* bmp;
    bool given_back;
    uint64_t stamp = 0;
    std::vector<uint32_t> pixels;
  };
  auto pixels = [](pf::Surface& s) {
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < s.GetDesc().height; ++y) {
      for (int32_t x = 0; x < s.GetDesc().width; ++x) v.push_back(ReadPixel(s, x, y));
    }
    return v;
  };
  Seen seen[] = {{&picture, true, 0, {}},
                 {&canvas, true, 0, {}},
                 {&shared, false, 0, {}},
                 {&busy, false, 0, {}}};
  for (Seen& k : seen) {
    k.pixels = pixels(*k.bmp->GetSurface());
    k.stamp = k.bmp->GetSurface()->LastChange();
  }
  EXPECT_EQ(seen[1].pixels[1 * 40 + 3], seen[0].pixels[1]) << "the canvas holds the draw";
  for (int i = 0; i < 1000; ++i) {
    uubmp01::GiveBackUnused();
    busy.GetSurface();
  }
  for (Seen& k : seen) {
    SCOPED_TRACE(k.given_back ? "given back" : "kept");
    pf::Surface* s = k.bmp->GetSurface();
    ASSERT_NE(s, nullptr);
    // Change stamps never repeat: a surface made anew has another.
    EXPECT_EQ(s->LastChange() != k.stamp, k.given_back);
    EXPECT_EQ(pixels(*s), k.pixels);
  }
  EXPECT_EQ(alias.GetSurface(), shared.GetSurface());
  g_uuddraw.FillBack(uuddraw::WindowVramRect, kBlue);
  picture.Put(0, 0);
  const std::vector<uint32_t> shown = Shown();
  for (int32_t y = 0; y < p.h; ++y) {
    for (int32_t x = 0; x < p.w; ++x) {
      ASSERT_EQ(At(shown, x, y), p.At(x, y) == kGreen ? kBlue : p.At(x, y)) << x << "," << y;
    }
  }
  for (uubmp02* b : {&alias, &picture, &shared, &busy, &canvas}) b->Close();
}

TEST_F(BitmapDisplayTest, EmptySurfacesAndSurfaceFailures) {
  OpenDisplay("800x600x32");
  uubmp02 bmp;
  ASSERT_EQ(bmp.CreateBlank(9, 4, 2), 0);
  pf::FailNextDisplayCall("CreateSurface");
  EXPECT_EQ(bmp.CreateDirectXsurface(), 1);
  EXPECT_EQ(bmp.GetSurface(), nullptr);
  EXPECT_EQ(uubmp01::IsPending(), 1) << "the DIB still waits";
  ASSERT_EQ(bmp.CreateEmptySurface(), 0);
  EXPECT_EQ(uubmp01::IsPending(), 0);
  const pf::SurfaceDesc d = bmp.GetSurface()->GetDesc();
  EXPECT_EQ(d.width, 9);
  EXPECT_EQ(d.height, 4);
  // A bitmap with a surface loads again, its surface going first.
  const Picture p = Pattern(3, 3);
  Load(bmp, p);
  EXPECT_EQ(bmp.GetSurface()->GetDesc().width, 3);
  EXPECT_EQ(ReadPixel(*bmp.GetSurface(), 0, 0), p.At(0, 0));
}

TEST_F(BitmapDisplayTest, MoveImageCopiesOnlyWhatLiesInBothPictures) {
  OpenDisplay("800x600x32");
  const Picture p = Pattern(5, 4);
  uubmp02 bmp;
  Load(bmp, p);
  // Destination pixel (x, y) of a move takes DIB column x - dx + sx, stored row
  // (h - 1 - y) - dy + sy, when both lie inside.
  struct Case {
    int32_t sx, sy, dx, dy, w, h;
  } cases[] = {{0, 0, 0, 0, 5, 4},   {-2, -2, 0, 0, 9, 9},   {0, 0, 3, 2, 5, 4},
               {0, 0, -3, -2, 5, 4}, {2, 1, 0, 0, 100, 100}, {0, 0, 0, 0, -1, 4},
               {0, 0, 40, 40, 5, 4}, {1, 1, 1, 1, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.sx << " " << c.sy << " " << c.dx << " " << c.dy << " " << c.w << " " << c.h);
    bmp.GetSurface()->Fill(nullptr, 0x777777);
    bmp.MoveImage(c.sx, c.sy, c.dx, c.dy, c.w, c.h);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 5; ++x) {
        const int32_t j = x - c.dx, i = (4 - 1 - y) - c.dy;
        const int32_t col = c.sx + j, row = c.sy + i;
        const bool moved =
            j >= 0 && j < c.w && i >= 0 && i < c.h && col >= 0 && col < 5 && row >= 0 && row < 4;
        EXPECT_EQ(ReadPixel(*bmp.GetSurface(), x, y), moved ? p.At(col, 3 - row) : 0x777777u)
            << x << "," << y;
      }
    }
  }
}

TEST_F(BitmapDisplayTest, PutStaysInsideTheClipEvenOneSetDuringAModeSwitch) {
  OpenDisplay("800x600x32");
  uubmp02 bmp;
  ASSERT_EQ(bmp.CreateBlank(100, 100, 2), 0);
  ASSERT_EQ(bmp.CreateDirectXsurface(), 0);
  auto white_area = [&](int32_t x, int32_t y) {
    g_uuddraw.FillBack(uuddraw::WindowVramRect, 0);
    bmp.Put(x, y);
    const std::vector<uint32_t> shown = Shown();
    uurect r{800, 600, 0, 0};
    for (int32_t py = 0; py < 600; ++py) {
      for (int32_t px = 0; px < 800; ++px) {
        if (At(shown, px, py) != kWhite) continue;
        r.Set(std::min(r.left, px), std::min(r.top, py), std::max(r.right, px + 1),
              std::max(r.bottom, py + 1));
      }
    }
    return r;
  };
  EXPECT_EQ(white_area(750, 580), (uurect{750, 580, 800, 600}));
  EXPECT_EQ(white_area(-30, -40), (uurect{0, 0, 70, 60}));

  // A mode switch fails and the display is down: the clip still takes.
  testing::internal::CaptureStderr();
  pf::FailNextDisplayCall("CreatePrimarySurface");
  EXPECT_EQ(g_uuddraw.SwitchMode(0), 1);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(g_uuddraw.IsReady(), 0);
  bmp.SetClip(uurect{20, 30, 60, 50});
  ASSERT_EQ(g_uuddraw.SwitchMode(0), 0);
  EXPECT_EQ(white_area(0, 0), (uurect{20, 30, 60, 50}));
  bmp.SetClip(uurect{-10, -10, 900, 700});
  EXPECT_EQ(white_area(-30, 550), (uurect{0, 550, 70, 600}));
  bmp.ClearClip();
  EXPECT_EQ(white_area(710, -20), (uurect{710, 0, 800, 80}));
}

TEST_F(BitmapDisplayTest, AnAliasSharesTheSurfaceAndOwnsNothing) {
  OpenDisplay("800x600x16");
  const Picture p = Pattern(4, 3);
  uubmp02 owner, without_surface, alias;
  EXPECT_EQ(alias.Share(nullptr), 1);
  EXPECT_EQ(alias.Share(&without_surface), 2);
  EXPECT_EQ(alias.GetSurface(), nullptr);
  EXPECT_EQ(alias.Size(), (uupoint{0, 0}));
  Load(owner, p);
  owner.SetColorKey(kGreen);
  ASSERT_EQ(alias.Share(&owner), 0);
  EXPECT_EQ(alias.GetSurface(), owner.GetSurface());
  EXPECT_EQ(alias.Size(), (uupoint{4, 3}));
  g_uuddraw.FillBack(uuddraw::WindowVramRect, kBlue);
  alias.Put(0, 0);
  std::vector<uint32_t> shown = Shown();
  EXPECT_EQ(At(shown, 0, 0), kBlue) << "keyed like its owner";
  EXPECT_EQ(At(shown, 2, 0), 0xFF0000u);
  // Closing the alias leaves the owner's surface alone.
  alias.Close();
  EXPECT_EQ(alias.GetSurface(), nullptr);
  owner.Put(100, 0);
  shown = Shown();
  EXPECT_EQ(At(shown, 102, 0), 0xFF0000u);
}

TEST_F(BitmapDisplayTest, GdiBitmapsDrawOntoOtherSurfaces) {
  OpenDisplay("800x600x16");
  auto ref = pf::Dc::CreateReference(pf::DisplayFormat());
  const Picture p = Pattern(3, 2);
  uubmp02 target, sheet, no_dc, with_surface;
  ASSERT_EQ(target.CreateBlank(8, 8, 1), 0);
  ASSERT_EQ(target.CreateDirectXsurface(), 0);
  ASSERT_EQ(sheet.Open(WritePicture("sheet.bmp", p).c_str()), 0);
  sheet.SetHiSpeedBMP(ref.get());
  Load(with_surface, p, "s.bmp");
  with_surface.SetHiSpeedBMP(ref.get());

  // Refused: no target, a target without a surface, a source with its own surface or no DC.
  EXPECT_EQ(sheet.DrawToSurface(nullptr, 0, 0), 1);
  EXPECT_EQ(sheet.DrawToSurface(&no_dc, 0, 0), 1);
  EXPECT_EQ(with_surface.DrawToSurface(&target, 0, 0), 1);
  EXPECT_EQ(no_dc.DrawToSurface(&target, 0, 0), 1);
  EXPECT_EQ(no_dc.DrawRectToSurface(&target, 0, 0, 1, 1, 0, 0), 1);

  pf::Surface& s = *target.GetSurface();
  ASSERT_EQ(sheet.DrawToSurface(&target, 6, 1), 0);
  ASSERT_EQ(sheet.DrawRectToSurface(&target, 1, 1, 2, 1, 0, 5), 0);
  EXPECT_EQ(ReadPixel(s, 6, 1), g_uuddraw.ColorToSurfacePixel(&s, p.At(0, 0)));
  EXPECT_EQ(ReadPixel(s, 7, 2), g_uuddraw.ColorToSurfacePixel(&s, p.At(1, 1)));
  EXPECT_EQ(ReadPixel(s, 0, 5), g_uuddraw.ColorToSurfacePixel(&s, p.At(1, 1)));
  EXPECT_EQ(ReadPixel(s, 1, 5), g_uuddraw.ColorToSurfacePixel(&s, p.At(2, 1)));
  EXPECT_EQ(ReadPixel(s, 2, 5), 0u);
  EXPECT_EQ(ReadPixel(s, 5, 1), 0u);
}
