// Window frames: the cut, the layout and the sizes, and frames drawn from small pictures whose
// nine parts each have a colour of their own, checked pixel by pixel.
#include "screens/uuframe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/uubmp02.h"
#include "engine/uuini.h"
#include "platform/pf_system.h"
#include "tests/bmp_file.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/temp_folder.h"
#include "tests/unit/test_display.h"

namespace {

uupoint Size(uuframe& f, int32_t k) {
  return f.PieceSize(k);
}

TEST(FrameCut, CornerGivenAndSymmetric) {
  const struct {
    uupoint picture, centre, corner;
    uupoint tl, br, centre_out;
  } cases[] = {
      // The choice window's corner: R = W - 159, B = H - 32.
      {{200, 48}, {16, 16}, {143, 16}, {143, 16}, {41, 16}, {16, 16}},
      {{51, 50}, {19, 16}, {0, 0}, {16, 17}, {16, 17}, {19, 16}},
      {{52, 50}, {19, 16}, {0, 0}, {17, 17}, {17, 17}, {18, 16}},
      {{52, 51}, {19, 16}, {0, 0}, {17, 18}, {17, 18}, {18, 15}},
      // A corner with one side 0 is given, not symmetric.
      {{30, 20}, {10, 10}, {0, 4}, {0, 4}, {20, 6}, {10, 10}},
  };
  for (const auto& c : cases) {
    uuframe f;
    f.CutPieces(c.picture, c.centre, c.corner);
    EXPECT_EQ(Size(f, uuframe::kTopLeft), c.tl) << c.picture.x;
    EXPECT_EQ(Size(f, uuframe::kBottomRight), c.br) << c.picture.x;
    EXPECT_EQ(Size(f, uuframe::kCentre), c.centre_out) << c.picture.x;
  }
  // "frmslct" with 2 x 3 tiles: drawn 143 + 16 x 2 + R wide and 16 + 16 x 3 + B high.
  uuframe f;
  f.CutPieces({200, 48}, {16, 16}, {143, 16});
  f.SetTiles(2, 3);
  const uupoint corner = *f.offsets.ElementAt(uuframe::kBottomRight);
  EXPECT_EQ(corner.x + Size(f, uuframe::kBottomRight).x, 143 + 32 + 41);
  EXPECT_EQ(corner.y + Size(f, uuframe::kBottomRight).y, 16 + 48 + 16);
  EXPECT_EQ(f.GetOuterSize(), (uupoint{143 + 32 + 41, 16 + 32 + 16}));
}

// Left 4, centre 3, right 5 across; top 2, middle 3, bottom 6 down: a 12 x 11 picture.
constexpr uupoint kPicture{12, 11};
constexpr uupoint kCentre{3, 3};
constexpr uupoint kCorner{4, 2};

TEST(FrameCut, PiecesOffsetsAndSizes) {
  uuframe f;
  f.CutPieces(kPicture, kCentre, kCorner);
  const struct {
    int32_t k;
    uurect source;
    uupoint offset_3x2;
  } pieces[] = {
      {uuframe::kTopLeft, {0, 0, 4, 2}, {0, 0}},
      {uuframe::kTopRight, {7, 0, 12, 2}, {13, 0}},
      {uuframe::kBottomRight, {7, 5, 12, 11}, {13, 8}},
      {uuframe::kBottomLeft, {0, 5, 4, 11}, {0, 8}},
      {uuframe::kTop, {4, 0, 7, 2}, {4, 0}},
      {uuframe::kRight, {7, 2, 12, 5}, {13, 2}},
      {uuframe::kBottom, {4, 5, 7, 11}, {4, 8}},
      {uuframe::kLeft, {0, 2, 4, 5}, {0, 2}},
      {uuframe::kCentre, {4, 2, 7, 5}, {4, 2}},
  };
  f.SetTiles(3, 2);
  f.SetPosition(100, 50);
  EXPECT_EQ(f.content_x, 100);
  EXPECT_EQ(f.content_y, 50);
  for (const auto& p : pieces) {
    EXPECT_EQ(f.GetPieceSourceRect(p.k), p.source) << p.k;
    EXPECT_EQ(*f.offsets.ElementAt(p.k), p.offset_3x2) << p.k;
    EXPECT_EQ(f.GetCornerPos(p.k), (uupoint{100 + p.offset_3x2.x, 50 + p.offset_3x2.y})) << p.k;
  }
  EXPECT_EQ(f.GetTilePos(uuframe::kCentre, 2, 1), (uupoint{110, 55}));
  EXPECT_EQ(f.GetTilePos(uuframe::kRight, 0, 1), (uupoint{113, 55}));
  // One centre row less down than the tiles drawn.
  EXPECT_EQ(f.GetOuterSize(), (uupoint{4 + 9 + 5, 2 + 3 + 6}));
  f.SetTiles(1, 1);
  EXPECT_EQ(f.GetOuterSize(), (uupoint{12, 8}));
  EXPECT_EQ(uuframe::SizeToRect({7, 9}), (uurect{0, 0, 7, 9}));
  EXPECT_EQ(f.GetPieceSourceRect(9), uurect{});
}

// The piece of the 12 x 11 picture that a pixel lies in.
int32_t PieceAt(int32_t x, int32_t y) {
  const int32_t col = x < 4 ? 0 : x < 7 ? 1 : 2;
  const int32_t row = y < 2 ? 0 : y < 5 ? 1 : 2;
  static constexpr int32_t kPiece[3][3] = {
      {uuframe::kTopLeft, uuframe::kTop, uuframe::kTopRight},
      {uuframe::kLeft, uuframe::kCentre, uuframe::kRight},
      {uuframe::kBottomLeft, uuframe::kBottom, uuframe::kBottomRight}};
  return kPiece[row][col];
}

uint32_t PieceColour(int32_t k) {
  static constexpr uint32_t kColours[9] = {0xC03030, 0x30C030, 0x3030C0, 0xC0C030, 0xC030C0,
                                           0x30C0C0, 0x806040, 0x408060, 0x604080};
  return kColours[k];
}

class FrameDrawing : public ::testing::Test {
 protected:
  static constexpr uint32_t kGround = 0x123456;
  static constexpr uint32_t kKey = 0x00FF00;

  void SetUp() override {
    EVENTBMP = 0;
    PATHLIBREAD_SET = 0;
    testdisplay::Open("800x600x32", &hwnd_);
    ASSERT_EQ(uubmp02_global_init(), 0);
    // Each part in its colour; the key in the picture's bottom-right pixel, white in the mask's
    // top-left pixel.
    Write("parts", [](int32_t x, int32_t y) {
      return x == 11 && y == 10 ? kKey : PieceColour(PieceAt(x, y));
    });
    Write("partsm", [](int32_t x, int32_t y) { return x == 0 && y == 0 ? 0xFFFFFFu : 0u; });
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Fill(kGround);
  }
  void TearDown() override {
    target_.Release();
    uubmp02_global_release();
    testdisplay::Close(&hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  void Write(const std::string& name, const std::function<uint32_t(int32_t, int32_t)>& c) const {
    WriteBytes(folder_.root() / "imgfrm" / (name + ".bmp"), testbmp::BmpFile(12, 11, c));
  }
  uint32_t At(int32_t x, int32_t y) {
    return pixtest::ReadPixel(*target_.CurrentFrame()->GetSurface(), x, y) & 0xFFFFFF;
  }
  // What a 3 x 2 frame at (10, 20) shows at frame pixel (fx, fy): the source pixel of the tile
  // there.
  static uint32_t Expected(int32_t fx, int32_t fy, bool centre) {
    // Across: 4 left, 3 x 3 centre, 5 right; down: 2 top, 2 x 3 middle, 6 bottom.
    const int32_t sx = fx < 4 ? fx : fx < 13 ? 4 + (fx - 4) % 3 : fx - 13 + 7;
    const int32_t sy = fy < 2 ? fy : fy < 8 ? 2 + (fy - 2) % 3 : fy - 8 + 5;
    if (!centre && PieceAt(sx, sy) == uuframe::kCentre) return kGround;
    return PieceColour(PieceAt(sx, sy));
  }
  void ExpectFrame(bool centre, int32_t skip_x, int32_t skip_y) {
    for (int32_t fy = -1; fy <= 14; ++fy) {
      for (int32_t fx = -1; fx <= 18; ++fx) {
        if (fx == skip_x && fy == skip_y) continue;
        const bool inside = fx >= 0 && fx < 18 && fy >= 0 && fy < 14;
        ASSERT_EQ(At(10 + fx, 20 + fy), inside ? Expected(fx, fy, centre) : kGround)
            << fx << ", " << fy;
      }
    }
  }

  TempFolder folder_;
  CurrentDirectoryGuard here_{[this] {
    std::filesystem::create_directories(folder_.root() / "bin");
    return folder_.root() / "bin";
  }()};
  pf::Hwnd hwnd_ = nullptr;
  uusprite target_;
};

TEST_F(FrameDrawing, ThreeByTwoTiles) {
  uuframe f;
  ASSERT_EQ(f.Load("parts", 0x000001, kCentre, kCorner), 0);
  EXPECT_EQ(f.pieces.Count(), 9);
  EXPECT_EQ(f.cols, 1);
  f.SetPosition(10, 20);
  f.SetTiles(3, 2);
  f.Draw(&target_);
  ExpectFrame(true, 17, 13);
  EXPECT_EQ(At(27, 33), kKey);  // not the key given
  const uurect whole{10, 20, 28, 34};
  EXPECT_EQ(f.GetDrawnBounds(), whole);
  EXPECT_EQ(f.bounds, whole);
  EXPECT_EQ(f.GetDirtyBounds(), whole);
  EXPECT_EQ(f.GetMotionBounds(), whole);
  // The pieces hold their last tiles only.
  EXPECT_EQ(f.pieces.ElementAt(uuframe::kCentre)->drawn, (uurect{20, 25, 23, 28}));

  target_.Fill(kGround);
  f.hide_centre = 1;
  f.Draw(&target_);
  ExpectFrame(false, 17, 13);
  EXPECT_EQ(f.GetDrawnBounds(), whole);

  target_.Fill(kGround);
  f.hidden = 1;
  f.Draw(&target_);
  EXPECT_EQ(At(10, 20), kGround);
}

TEST_F(FrameDrawing, KeyedAndMaskedPieces) {
  uuframe keyed;
  ASSERT_EQ(keyed.Load("parts", kKey, kCentre, kCorner), 0);
  keyed.SetPosition(10, 20);
  keyed.SetTiles(3, 2);
  keyed.Draw(&target_);
  ExpectFrame(true, 17, 13);
  EXPECT_EQ(At(27, 33), kGround);  // the key

  target_.Fill(kGround);
  uuframe masked;
  ASSERT_EQ(masked.LoadWithMask("parts", "partsm", kCentre, kCorner), 0);
  masked.SetPosition(10, 20);
  masked.SetTiles(3, 2);
  masked.Draw(&target_);
  EXPECT_EQ(At(10, 20), kGround);  // white in the mask
  EXPECT_EQ(At(11, 20), PieceColour(uuframe::kTopLeft));
  EXPECT_EQ(At(27, 33), kKey);  // no key

  target_.Fill(kGround);
  uuframe plain;
  ASSERT_EQ(plain.LoadWithMask("parts", nullptr, kCentre, kCorner), 0);
  plain.SetPosition(10, 20);
  plain.SetTiles(3, 2);
  plain.Draw(&target_);
  EXPECT_EQ(At(10, 20), PieceColour(uuframe::kTopLeft));
  EXPECT_EQ(At(27, 33), kKey);
}

TEST_F(FrameDrawing, FailuresAndReloads) {
  uuframe missing;
  EXPECT_EQ(missing.Load("nothing", kKey, kCentre, kCorner), 1);
  EXPECT_EQ(missing.pieces.Count(), 9);
  missing.Draw(&target_);  // pieces without pictures draw nothing
  EXPECT_EQ(missing.GetDrawnBounds(), uurect{});
  uuframe no_mask;
  EXPECT_EQ(no_mask.LoadWithMask("parts", "nothing", kCentre, kCorner), 1);
  // A corner larger than the picture leaves pieces no surface can be made for.
  uuframe too_big;
  EXPECT_EQ(too_big.Load("parts", kKey, kCentre, {20, 2}), 1);
  too_big.Draw(&target_);

  uuframe twice;
  ASSERT_EQ(twice.Load("parts", kKey, kCentre, kCorner), 0);
  ASSERT_EQ(twice.Load("parts", kKey, kCentre, kCorner), 0);
  EXPECT_EQ(twice.pieces.Count(), 18);

  uuframe empty;
  empty.Draw(&target_);
  EXPECT_EQ(empty.GetMotionBounds(), uurect{});

  EXPECT_EQ(twice.pieces.DeleteAllSprites2(), 0);
  EXPECT_EQ(twice.pieces.Count(), 0);
  EXPECT_EQ(twice.pieces.IsEmpty(), 1);
  uulist<uusprite> borrowed;
  uusprite kept;
  borrowed.AddTail(&kept);
  borrowed.SetNotOwner(1);
  EXPECT_NE(borrowed.DeleteAllSprites2(), 0);
  EXPECT_EQ(borrowed.Top(), &kept);
}

}  // namespace
