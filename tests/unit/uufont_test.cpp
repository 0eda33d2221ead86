// The text painter and the text line, on memory-DC bitmaps of the 32-bit display.
#include "engine/uufont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/uuini.h"
#include "engine/uutextline.h"
#include "tests/unit/sprite_fixture.h"

namespace {

using spritetest::Pixel;
using spritetest::SpriteTest;

// A white w x h memory-DC bitmap, as the text layers are made.
struct Layer {
  uubmp02 bmp;
  explicit Layer(int32_t w = 120, int32_t h = 40) {
    auto ref = pf::Dc::CreateReference(pf::DisplayFormat());
    EXPECT_EQ(bmp.CreateBlank(w, h, 2), 0);
    bmp.SetHiSpeedBMP(ref.get());
  }
  pf::Dc* Dc() { return bmp.GetMemoryDc(); }
  pixtest::Image Pixels() { return pixtest::Read(*Dc()->Target()); }
};

class FontTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    FONTNAME.Set("MingLiU");
  }
  // The text drawn by uufont at pitch 14 on a fresh layer.
  pixtest::Image Painted(const char* text, int32_t x) {
    Layer l;
    uufont f;
    f.Init(l.Dc(), x, 5, 15, 25, 14, 27, 0);
    f.Create(-1, -1);
    f.DrawString(text);
    return l.Pixels();
  }
  // Each (x, bytes) drawn alone by the platform with the same font.
  pixtest::Image Glyphs(const std::vector<std::pair<int32_t, std::string>>& glyphs) {
    Layer l;
    uufont f;
    f.Init(l.Dc(), 0, 5, 15, 25, 14, 27, 0);
    f.Create(-1, -1);
    l.Dc()->SelectFont(f.Font());
    l.Dc()->SetBkMode(pf::kTransparent);
    l.Dc()->SetTextColor(0);
    for (const auto& [x, bytes] : glyphs) {
      pf::TextOut(*l.Dc(), x, 5, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    return l.Pixels();
  }
};

}  // namespace

TEST_F(FontTest, CreateDescribesABoldBig5FontOfTheSetting) {
  uufont f;
  EXPECT_EQ(f.GlyphWidth(), 20);
  EXPECT_EQ(f.GlyphHeight(), 20);
  EXPECT_EQ(f.Font(), nullptr);
  f.Create(-1, 30);
  EXPECT_EQ(f.GlyphWidth(), 20);
  EXPECT_EQ(f.GlyphHeight(), 30);
  const pf::LogFont& lf = f.Description();
  EXPECT_EQ(lf.height, 30);
  EXPECT_EQ(lf.width, 20);
  EXPECT_EQ(lf.weight, 700);
  EXPECT_EQ(lf.char_set, 136);
  EXPECT_EQ(lf.pitch_and_family, pf::kFixedPitch);
  EXPECT_STREQ(lf.face_name, "MingLiU");
  ASSERT_NE(f.Font(), nullptr);
  EXPECT_EQ(f.Font()->CellHeight(), 30);
  // A long face name is cut to 31 bytes.
  FONTNAME.Set(std::string(40, 'x').c_str());
  f.Create(15, -1);
  EXPECT_EQ(std::strlen(f.Description().face_name), 31u);
  EXPECT_EQ(f.GlyphWidth(), 15);
  f.DeleteFont();
  EXPECT_EQ(f.Font(), nullptr);
}

TEST_F(FontTest, GlyphsSitAtTheirByteOffsetTimesThePitch) {
  const struct {
    const char* text;
    std::vector<std::pair<int32_t, std::string>> glyphs;  // at x = 10
  } cases[] = {
      {"AB\xa4\xa4", {{10, "A"}, {24, "B"}, {38, "\xa4\xa4"}}},
      {"\xa4\xa4Z", {{10, "\xa4\xa4"}, {38, "Z"}}},
      {"\x80"
       "A",
       {{10, "\x80"}, {24, "A"}}},  // 0x80 is a one-byte glyph
      {"\x81\x40"
       "A",
       {{10, "\x81\x40"}, {38, "A"}}},       // 0x81 starts a two-byte one
      {"A\xa4", {{10, "A"}, {24, "\xa4"}}},  // a last lead byte goes alone
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int32_t, std::string>> at;
    EXPECT_EQ(Painted(c.text, 10).mem, Glyphs(c.glyphs).mem) << c.text;
  }
}

TEST_F(FontTest, DrawStringLeavesTheFontSelectedAndTheModeAsItWas) {
  Layer l;
  uufont f;
  f.Init(l.Dc(), 0, 0, 15, 25, 14, 27, 0x0000FF);
  f.Create(-1, -1);
  f.DrawString("A");
  EXPECT_NE(l.Dc()->SelectedFont(), nullptr);
  EXPECT_EQ(l.Dc()->BkMode(), pf::kOpaque);
  EXPECT_EQ(l.Dc()->TextColor(), 0x0000FFu);
  bool red = false;
  const pixtest::Image img = l.Pixels();
  for (int32_t y = 0; y < img.h; ++y) {
    for (int32_t x = 0; x < img.w; ++x) red = red || (img.At(x, y) & 0xFFFFFF) == 0xFF0000;
  }
  EXPECT_TRUE(red);  // a COLORREF: red in the low byte
}

TEST_F(FontTest, TextLineRimFaceAndShape) {
  const uint32_t rim = 0x0000E6, face = 0xA8A800;  // COLORREFs: red 0xE6 and teal
  uutextline line(rim, face, 16, 25, 16, 29);
  ASSERT_EQ(line.Create(14, 1), 0);
  uusprite& s = line.Sprite();
  EXPECT_EQ(s.GetSize().x, 14 * 16 + 4);
  EXPECT_EQ(s.GetSize().y, 29 + 4);
  line.SetText("HI");
  // The rim at (0, 0), the face at (2, 2): their leftmost columns lie 2 apart; the opaque
  // shape's leftmost column is the rim's moved 1 right.
  auto leftmost = [](uubmp02* b, uint32_t colour, bool equal) {
    for (int32_t x = 0; x < b->Size().x; ++x) {
      for (int32_t y = 0; y < b->Size().y; ++y) {
        if ((Pixel(b, x, y) == colour) == equal) return x;
      }
    }
    return -1;
  };
  const int32_t rim_x = leftmost(s.CurrentFrame(), 0xE60000, true);
  const int32_t face_x = leftmost(s.CurrentFrame(), 0x00A8A8, true);
  const int32_t shape_x = leftmost(s.CurrentMask(), 0x000000, true);
  ASSERT_GE(rim_x, 0);
  EXPECT_EQ(face_x, rim_x + 2);
  EXPECT_EQ(shape_x, rim_x + 1);
  // Erase makes the whole line transparent.
  line.Erase();
  EXPECT_EQ(leftmost(s.CurrentMask(), 0xFFFFFF, false), -1);
}

TEST_F(FontTest, AnEmptyTextCopiesAThreePixelStripOnly) {
  uutextline line(0x0000FF, 0x00FF00, 16, 25, 16, 29);
  ASSERT_EQ(line.Create(4, 1), 0);
  line.SetText("");
  uubmp02* frame = line.Sprite().CurrentFrame();
  for (int32_t y = 0; y < frame->Size().y; ++y) {
    for (int32_t x = 0; x < frame->Size().x; ++x) {
      // The layer is white; the frame was cleared black.
      EXPECT_EQ(Pixel(frame, x, y), x < 3 && y < 29 ? 0xFFFFFFu : 0u) << x << "," << y;
    }
  }
  // Drawn at base + offset, masked.
  uusprite target;
  ASSERT_EQ(target.AddBlankFrame(100, 60), 0);
  target.Fill(0x123456);
  line.base_x = 10;
  line.offset_y = 5;
  line.Draw(&target);
  EXPECT_EQ(line.Sprite().GetDrawPoint(), (uupoint{10, 5}));
  EXPECT_EQ(Pixel(target.CurrentFrame(), 10, 5), 0x123456u);
}
