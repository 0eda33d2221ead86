#include "platform/pf_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/pf_pixels_util.h"

using namespace pixtest;

namespace {

constexpr char kUming[] = "AR PL UMing TW";

pf::LogFont MakeLogFont(const char* face, int32_t w, int32_t h, uint8_t charset) {
  pf::LogFont lf;
  lf.height = h;
  lf.width = w;
  lf.weight = pf::kFwBold;
  lf.char_set = charset;
  lf.out_precision = pf::kOutTtOnlyPrecis;
  lf.quality = pf::kAntialiasedQuality;
  lf.pitch_and_family = pf::kFixedPitch;
  std::strncpy(lf.face_name, face, pf::kLfFaceSize - 1);
  return lf;
}

// A w x h memory DC of format f holding one bitmap, filled with a colour or noise.
struct Canvas {
  std::unique_ptr<pf::Dc> ref;
  std::unique_ptr<pf::Bitmap> bmp;
  std::unique_ptr<pf::Dc> dc;
  int32_t w, h;

  Canvas(const pf::PixelFormat& f, int32_t w_, int32_t h_) : w(w_), h(h_) {
    ref = pf::Dc::CreateReference(f);
    pf::BitmapInfoHeader hdr;
    hdr.size = 40;
    hdr.width = w;
    hdr.height = h;
    hdr.planes = 1;
    hdr.bit_count = 24;
    std::vector<uint8_t> bits(pf::DibStride(w, 24) * h, 0);
    bmp = pf::Bitmap::CreateDIBitmap(*ref, hdr, bits.data(), bits.size());
    dc = pf::Dc::CreateCompatible(*ref);
    EXPECT_TRUE(bmp && dc && dc->SelectBitmap(bmp.get()));
  }
  pf::Surface& S() { return *dc->Target(); }
  void Fill(uint32_t rgb) {
    S().Fill(nullptr, pf::RgbToPixel(S().GetDesc().format, S().GetPalette(), rgb));
  }
  uint32_t Rgb(int32_t x, int32_t y) {
    return pf::PixelToRgb(S().GetDesc().format, S().GetPalette(), ReadPixel(S(), x, y));
  }
  // Draws text with font in colour (a COLORREF), transparently.
  void Text(const pf::Font& font, int32_t x, int32_t y, const std::string& text,
            uint32_t colour = 0xFFFFFF) {
    dc->SelectFont(&font);
    dc->SetBkMode(pf::kTransparent);
    dc->SetTextColor(colour);
    EXPECT_TRUE(pf::TextOut(*dc, x, y, text.data(), static_cast<int32_t>(text.size())));
  }
};

std::unique_ptr<pf::Font> Big5Font(int32_t w = 15, int32_t h = 25) {
  auto f = pf::Font::CreateIndirect(MakeLogFont("MingLiU", w, h, pf::kChineseBig5Charset));
  EXPECT_TRUE(f);
  return f;
}

// The pixels of a text drawn alone on black.
Image Drawn(const pf::Font& font, const std::string& text, int32_t x, int32_t w = 120) {
  Canvas c(pf::Format32(), w, 40);
  c.Fill(0);
  c.Text(font, x, 4, text);
  return Read(c.S());
}

int64_t Ink(const Image& img) {
  int64_t n = 0;
  for (int32_t y = 0; y < img.h; ++y) {
    for (int32_t x = 0; x < img.w; ++x) n += img.At(x, y) != 0;
  }
  return n;
}

}  // namespace

TEST(Font, FaceNamesResolveToAFaceWithChineseCharacters) {
  const struct {
    const char* name;
    uint8_t charset;
    const char* family;
  } cases[] = {
      {"MingLiU", pf::kChineseBig5Charset, kUming},
      {"\xb2\xd3\xa9\xfa\xc5\xe9", pf::kChineseBig5Charset, kUming},  // 細明體
      {"MS Gothic", pf::kShiftJisCharset, kUming},
      {"", pf::kChineseBig5Charset, kUming},
      {"No Such Face", pf::kChineseBig5Charset, kUming},
      {"DejaVu Sans", pf::kChineseBig5Charset, kUming},  // no CJK characters: never chosen
      {"ar pl uming tw", pf::kChineseBig5Charset, kUming},
  };
  for (const auto& c : cases) {
    auto f = pf::Font::CreateIndirect(MakeLogFont(c.name, 15, 25, c.charset));
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(f->Family(), c.family) << c.name;
  }
}

// Loading fontconfig's configuration and font list costs more than the rest of the display's
// start-up: the Windows names every game uses find the default face without it, and it must be
// the face fontconfig would give. Run in a process of its own, which nothing has loaded yet.
TEST(Font, WindowsNamesFindFontconfigsDefaultFaceWithoutLoadingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string text = "\xa4\xa4\xb0\xea\xbbP\xa4\xe9\xa5\xbb AB";  // 中國與日本
        auto windows = pf::Font::CreateIndirect(MakeLogFont("MingLiU", 12, 16, 0));
        if (!windows || pf::FontConfigLoaded()) {
          std::fprintf(stderr, "MingLiU loaded fontconfig\n");
          std::_Exit(1);
        }
        // A name no face has goes through fontconfig to the default face.
        auto matched = pf::Font::CreateIndirect(MakeLogFont("No Such Face", 12, 16, 0));
        if (!matched || !pf::FontConfigLoaded() || matched->Family() != windows->Family() ||
            Drawn(*matched, text, 3, 180).mem != Drawn(*windows, text, 3, 180).mem) {
          std::fprintf(stderr, "fontconfig gives %s, the file %s\n",
                       matched ? matched->Family().c_str() : "none", windows->Family().c_str());
          std::_Exit(2);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Every page of a mapped font file that a glyph load touches (and its neighbours mapped with it)
// counts as the program's memory: a CJK file's glyphs lie all over its 20 MB.
TEST(Font, DrawnTextLeavesNoFontFileMappedIntoTheProcess) {
  auto font = Big5Font();
  const std::string text = "\xa4\xa4\xb0\xea\xbbP\xa4\xe9\xa5\xbb AB";  // 中國與日本
  ASSERT_GT(Ink(Drawn(*font, text, 3, 180)), 0);
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps);
  for (std::string line; std::getline(maps, line);) {
    EXPECT_EQ(line.find("/fonts/"), std::string::npos) << line;
  }
}

TEST(Font, TheCellIsTheLogFontsHeightAndWidth) {
  auto f = Big5Font(15, 25);
  EXPECT_EQ(f->CellWidth(), 15);
  EXPECT_EQ(f->CellHeight(), 25);
  EXPECT_GT(f->Ascent(), 15);
  EXPECT_LT(f->Ascent(), 25);
  auto g = Big5Font(0, 16);
  EXPECT_EQ(g->CellHeight(), 16);
  EXPECT_EQ(g->CellWidth(), 8);  // the face's half-width cell follows the height
}

TEST(Font, CharactersAdvanceByTheirBytesTimesTheCell) {
  auto f = Big5Font();
  // "AB" then the two-byte 中: one draw equals the three drawn alone at 0, 15 and 30.
  const Image whole = Drawn(*f, "AB\xa4\xa4", 10);
  Canvas parts(pf::Format32(), 120, 40);
  parts.Fill(0);
  parts.Text(*f, 10, 4, "A");
  parts.Text(*f, 25, 4, "B");
  parts.Text(*f, 40, 4, "\xa4\xa4");
  EXPECT_EQ(whole.mem, Read(parts.S()).mem);
  EXPECT_GT(Ink(whole), 100);
}

TEST(Font, Big5AndShiftJisDrawTheSameCharacterAlike) {
  auto big5 = Big5Font();
  auto sjis = pf::Font::CreateIndirect(MakeLogFont("MS Gothic", 15, 25, pf::kShiftJisCharset));
  ASSERT_TRUE(sjis);
  for (const auto& [b5, sj] : {std::pair<std::string, std::string>{"\xa4\xa4", "\x92\x86"},  // 中
                               {"\xa4\xe5", "\x95\xb6"},                                     // 文
                               {"Ab", "Ab"}}) {
    const Image a = Drawn(*big5, b5, 5), b = Drawn(*sjis, sj, 5);
    EXPECT_EQ(a.mem, b.mem) << b5;
    EXPECT_GT(Ink(a), 20);
  }
}

TEST(Font, UnmappedPairsAndLoneLeadBytesDrawOneReplacementGlyph) {
  auto f = Big5Font();
  const Image replacement = Drawn(*f, "\xa3\xc0", 0);  // no Big5 character
  EXPECT_GT(Ink(replacement), 10);
  EXPECT_EQ(Drawn(*f, "\xa4", 0).mem, replacement.mem);  // a lead byte ending the text
  // Mid-line the pair takes its two cells and the line goes on.
  Canvas parts(pf::Format32(), 120, 40);
  parts.Fill(0);
  parts.Text(*f, 0, 4, "A");
  parts.Text(*f, 15, 4, "\xa3\xc0");
  parts.Text(*f, 45, 4, "B");
  EXPECT_EQ(Drawn(*f,
                  "A\xa3\xc0"
                  "B",
                  0)
                .mem,
            Read(parts.S()).mem);
}

TEST(Font, OnlyTheGlyphsPixelsChange) {
  auto f = Big5Font();
  const std::string text = "Hi\xa4\xa4!";
  // Where the text has ink on black: only there may it change a noisy picture.
  const Image ink = Drawn(*f, text, 7);
  Canvas c(pf::Format32(), 120, 40);
  pixtest::Noise(c.S(), 5);
  const Image before = Read(c.S());
  c.Text(*f, 7, 4, text, 0x3080C0);
  const Image after = Read(c.S());
  int64_t changed = 0;
  for (int32_t y = 0; y < after.h; ++y) {
    for (int32_t x = 0; x < after.w; ++x) {
      if (after.At(x, y) == before.At(x, y)) continue;
      ++changed;
      EXPECT_NE(ink.At(x, y), 0u) << x << "," << y;
    }
  }
  EXPECT_GT(changed, 50);
  // Row padding and every byte outside the rows stay as they were.
  for (int32_t y = 0; y < after.h; ++y) {
    for (int32_t i = after.w * after.bytes; i < after.pitch; ++i) {
      EXPECT_EQ(after.mem[y * after.pitch + i], before.mem[y * before.pitch + i]);
    }
  }
}

TEST(Font, EdgesBlendTheColourOverWhatLiesBelow) {
  auto f = Big5Font();
  // White text on black: full coverage is white, the antialiased edges grey.
  const Image img = Drawn(*f, "\xa4\xa4", 0);
  int64_t full = 0, grey = 0;
  for (int32_t y = 0; y < img.h; ++y) {
    for (int32_t x = 0; x < img.w; ++x) {
      const uint32_t v = img.At(x, y);
      full += v == 0xFFFFFF;
      grey += v != 0 && v != 0xFFFFFF;
      const uint32_t r = v >> 16 & 0xFF;
      EXPECT_EQ(v, r << 16 | r << 8 | r);
    }
  }
  EXPECT_GT(full, 20);
  EXPECT_GT(grey, 10);
}

TEST(Font, EveryDcFormatShowsTheSameText) {
  auto f = Big5Font();
  const std::string text = "Ok\xa4\xa4";
  Canvas ref(pf::Format32(), 100, 40);
  ref.Fill(0);
  ref.Text(*f, 3, 4, text);
  for (const Fmt& fmt : AllFormats()) {
    Canvas c(fmt.f, 100, 40);
    c.Fill(0);
    c.Text(*f, 3, 4, text);
    for (int32_t y = 0; y < 40; ++y) {
      for (int32_t x = 0; x < 100; ++x) {
        const uint32_t want32 = ref.Rgb(x, y);
        uint32_t want = want32;
        if (fmt.f.bits == 8) {
          // A palette takes the colour where coverage is at least half.
          want = (want32 & 0xFF) >= 128 ? 0xFFFFFF : 0;
        } else if (fmt.f.bits == 16) {
          want = pf::PixelToRgb(fmt.f, pf::SystemPalette(),
                                pf::RgbToPixel(fmt.f, pf::SystemPalette(), want32));
        }
        ASSERT_EQ(c.Rgb(x, y), want) << fmt.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(Font, OpaqueModeFillsTheCellsWhiteAndNoFontDrawsNothing) {
  auto f = Big5Font(10, 20);
  Canvas c(pf::Format24(), 60, 30);
  c.Fill(0);
  c.dc->SelectFont(f.get());
  EXPECT_EQ(c.dc->SetBkMode(pf::kTransparent), pf::kOpaque);  // GDI's default
  EXPECT_EQ(c.dc->SetBkMode(pf::kOpaque), pf::kTransparent);
  EXPECT_TRUE(pf::TextOut(*c.dc, 5, 2, "  ", 2));
  EXPECT_EQ(c.Rgb(5, 2), 0xFFFFFFu);
  EXPECT_EQ(c.Rgb(24, 21), 0xFFFFFFu);
  EXPECT_EQ(c.Rgb(25, 2), 0u);
  EXPECT_EQ(c.Rgb(5, 22), 0u);
  // The DC keeps the selected font alive after its handle is deleted.
  f.reset();
  c.Fill(0);
  EXPECT_TRUE(pf::TextOut(*c.dc, 0, 0, "A", 1));
  c.dc->SelectFont(nullptr);
  EXPECT_FALSE(pf::TextOut(*c.dc, 0, 0, "A", 1));
}

TEST(Font, TheUncachedPathDrawsTheSamePixels) {
  auto f = Big5Font();
  const std::string text = "Zz\xa4\xa4\xa3\xc0";
  const Image cached = Drawn(*f, text, 2);
  pf::SetGlyphCache(false);
  const Image fresh = Drawn(*f, text, 2);
  pf::SetGlyphCache(true);
  pf::ClearGlyphCache();
  EXPECT_EQ(cached.mem, fresh.mem);
  EXPECT_EQ(Drawn(*f, text, 2).mem, cached.mem);
}
