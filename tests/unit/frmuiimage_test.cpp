#include "screens/frmuiimage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/uubmp01.h"
#include "engine/uububffer.h"
#include "platform/pf_gdi.h"
#include "platform/pf_surface.h"
#include "screens/frmuicellset.h"
#include "tests/unit/report_recorder.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

using namespace uiimagetest;
using spritetest::Pixel;

// The corner pixels of cell k, which must come from the sheet at (sx, sy).
void ExpectCellFrom(frmuicellset& set, int32_t k, int32_t sx, int32_t sy) {
  uubmp02* cell = set.sprite.frames.ElementAt(k);
  ASSERT_NE(cell, nullptr) << "cell " << k;
  EXPECT_EQ(Pixel(cell, 0, 0), Where(sx, sy)) << "cell " << k;
  EXPECT_EQ(Pixel(cell, set.cell_w - 1, set.cell_h - 1),
            Where(sx + set.cell_w - 1, sy + set.cell_h - 1))
      << "cell " << k;
}

// Every pixel value of the two bitmaps' surfaces, which are of one size.
void ExpectSamePixels(uubmp02* a, uubmp02* b, int32_t w, int32_t h) {
  ASSERT_NE(a->GetSurface(), nullptr);
  ASSERT_NE(b->GetSurface(), nullptr);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      ASSERT_EQ(pixtest::ReadPixel(*a->GetSurface(), x, y),
                pixtest::ReadPixel(*b->GetSurface(), x, y))
          << x << "," << y;
    }
  }
}

void ExpectBlack(frmuicellset& set, int32_t k) {
  uubmp02* cell = set.sprite.frames.ElementAt(k);
  ASSERT_NE(cell, nullptr) << "cell " << k;
  EXPECT_EQ(Pixel(cell, 0, 0), 0u) << "cell " << k;
  EXPECT_EQ(Pixel(cell, set.cell_w - 1, set.cell_h - 1), 0u) << "cell " << k;
}

}  // namespace

// Cells are cut row by row, on the grid of the step, not of the cell size.
TEST_F(UiImageTest, CellsComeFromTheirGridOrigins) {
  frmuicellset mon;
  ASSERT_EQ(mon.Create(Picture("scmon", 312, 58, Where).c_str(), 18, 23, 12, 6, 2, 52, 29), 0);
  ASSERT_EQ(mon.sprite.frames.Count(), 12);
  for (int32_t k = 0; k < 12; ++k) ExpectCellFrom(mon, k, 52 * (k % 6), 29 * (k / 6));
  EXPECT_EQ(mon.sprite.CurrentFrame()->Size(), (uupoint{18, 23}));
  // Cell n is frame n, one tick each.
  ASSERT_EQ(mon.sprite.steps.Count(), 12);
  EXPECT_EQ(mon.sprite.steps.ElementAt(5)->frame, 5);
  EXPECT_EQ(mon.sprite.steps.ElementAt(5)->type, 1);
  EXPECT_EQ(mon.sprite.CurrentStep(), mon.sprite.steps.ElementAt(0));
  EXPECT_EQ(uubmp01::IsPending(), 0);
}

// At most (rows + 1) x columns cells are cut: a 6 x 15 layout reaches a sixteenth row, a 4 x 1
// layout only two rows; the cells beyond stay black.
TEST_F(UiImageTest, TheCuttingRuleTakesOneRowMoreThanTheLayout) {
  frmuicellset items;
  ASSERT_EQ(items.Create(Picture("ig000", 552, 288, Where).c_str(), 92, 18, 91, 6, 15, 92, 18), 0);
  ExpectCellFrom(items, 89, 460, 252);
  ExpectCellFrom(items, 90, 0, 270);

  frmuicellset digits;
  ASSERT_EQ(digits.Create(Picture("frmldsj4", 124, 68, Where).c_str(), 31, 34, 31, 4, 1, 31, 34),
            0);
  ASSERT_EQ(digits.sprite.frames.Count(), 31);
  for (int32_t k = 0; k < 8; ++k) ExpectCellFrom(digits, k, 31 * (k % 4), 34 * (k / 4));
  for (int32_t k = 8; k < 31; ++k) ExpectBlack(digits, k);
}

// A sheet smaller than its layout fills what it covers; the rest of the cells is black.
TEST_F(UiImageTest, ASheetSmallerThanItsLayoutLeavesBlackCells) {
  frmuicellset mon;
  ASSERT_EQ(mon.Create(Picture("small", 60, 20, Where).c_str(), 18, 23, 12, 6, 2, 52, 29), 0);
  uubmp02* second = mon.sprite.frames.ElementAt(1);
  EXPECT_EQ(Pixel(second, 0, 0), Where(52, 0));
  EXPECT_EQ(Pixel(second, 7, 19), Where(59, 19));
  EXPECT_EQ(Pixel(second, 8, 0), 0u);
  EXPECT_EQ(Pixel(second, 0, 20), 0u);
  ExpectBlack(mon, 2);
  ExpectBlack(mon, 6);
}

// A set's cells hold, pixel value for pixel value, what the sheet blitted through a memory
// bitmap onto black cells gives, on every display depth: inside the sheet, over its right and
// bottom edges, and past the cutting rule (the last two of 14 cells in a 4 x 2 layout).
TEST_F(UiImageTest, CellsHoldWhatTheSheetBlittedOntoBlackCellsGives) {
  const std::string file = Picture("sheet", 100, 50, Where);
  constexpr int32_t kW = 30, kH = 20, kCount = 14, kColumns = 4, kStepX = 28, kStepY = 18;
  for (const char* desktop : {"800x600x32", "800x600x16", "800x600x15", "800x600x8"}) {
    SCOPED_TRACE(desktop);
    testdisplay::Close(&hwnd_);
    testdisplay::Open(desktop, &hwnd_);
    frmuicellset set;
    ASSERT_EQ(set.Create(file.c_str(), kW, kH, kCount, kColumns, 2, kStepX, kStepY), 0);
    ASSERT_EQ(set.sprite.frames.Count(), kCount);
    // The blit, by hand: black cells, and the sheet as a memory bitmap in the display's format.
    std::vector<std::unique_ptr<uubmp02>> cells;
    for (int32_t k = 0; k < kCount; ++k) {
      cells.push_back(std::make_unique<uubmp02>());
      ASSERT_EQ(cells.back()->CreateBlank(kW, kH, 3), 0);
      ASSERT_EQ(cells.back()->CreateEmptySurface(), 0);
      cells.back()->Fill(0);
    }
    uubmp02 sheet;
    ASSERT_EQ(sheet.Open(file.c_str()), 0);
    {
      std::unique_ptr<pf::Dc> dc = pf::Dc::ForSurface(*cells[0]->GetSurface());
      ASSERT_NE(dc, nullptr);
      uububffer copy;
      ASSERT_EQ(sheet.SetHiSpeedBMP(dc.get(), copy), 0);
    }
    for (int32_t k = 0; k < 3 * kColumns; ++k) {
      sheet.DrawRectToSurface(cells[k].get(), kStepX * (k % kColumns), kStepY * (k / kColumns), kW,
                              kH, 0, 0);
    }
    sheet.Close();
    for (int32_t k = 0; k < kCount; ++k) {
      SCOPED_TRACE(k);
      ExpectSamePixels(set.sprite.frames.ElementAt(k), cells[k].get(), kW, kH);
    }
    EXPECT_EQ(uubmp01::IsPending(), 0);
  }
}

// On a 32-bit display the cells of a sheet of flat colours wait, packed, for their first use: only
// the first is made at once, black, to try the cells' size before the sheet is read.
TEST_F(UiImageTest, TheCellsOfAFlatSheetWaitForTheirFirstUse) {
  const std::string file =
      Picture("icons", 141, 282, [](int32_t x, int32_t y) { return Where(x / 47, y / 47); });
  const uint64_t made = pf::Surface::MadeCount();
  frmuicellset icons;
  ASSERT_EQ(icons.Create(file.c_str(), 47, 47, 18, 3, 6, 47, 47), 0);
  EXPECT_LE(pf::Surface::MadeCount() - made, 1u);
  for (int32_t k = 0; k < 18; ++k) {
    EXPECT_EQ(Pixel(icons.sprite.frames.ElementAt(k), 46, 46), Where(k % 3, k / 3)) << k;
  }
}

// A sheet as large as the work buffer it grew leaves no room past the cells' pictures: it is cut
// the same from a copy of its own.
TEST_F(UiImageTest, ASheetThatFillsTheWorkBufferIsCutTheSame) {
  const std::string file = Picture("large", 1100, 1000, Where);
  frmuicellset large;
  ASSERT_EQ(large.Create(file.c_str(), 300, 200, 8, 3, 1, 400, 500), 0);
  EXPECT_EQ(static_cast<size_t>(uubmp01::WorkBuffer().Size()), std::filesystem::file_size(file));
  for (int32_t k = 0; k < 6; ++k) ExpectCellFrom(large, k, 400 * (k % 3), 500 * (k / 3));
  ExpectBlack(large, 6);
  ExpectBlack(large, 7);
}

TEST_F(UiImageTest, MaskSetsAndFailures) {
  frmuicellset masks;
  ASSERT_EQ(masks.CreateMaskSet(Picture("m", 94, 47, Where).c_str(), 47, 47, 2, 2, 1, 47, 47), 0);
  EXPECT_EQ(masks.sprite.frames.Count(), 0);
  ASSERT_EQ(masks.sprite.masks.Count(), 2);
  EXPECT_EQ(Pixel(masks.sprite.masks.ElementAt(1), 3, 4), Where(50, 4));
  EXPECT_EQ(masks.CutSheet(Picture("m2", 94, 47, Where).c_str()), 3) << "no frames to cut into";

  frmuicellset missing;
  EXPECT_EQ(missing.Create(Missing().c_str(), 8, 8, 3, 3, 1, 8, 8), 2);
  EXPECT_EQ(missing.sprite.frames.Count(), 3) << "the cells are made before the sheet is read";

  frmuicellset empty;
  EXPECT_EQ(empty.Create(Picture("e", 8, 8, Where).c_str(), 8, 8, 0, 1, 1, 8, 8), 3);
  EXPECT_EQ(empty.CreateMaskSet(Picture("e", 8, 8, Where).c_str(), 0, 8, 1, 1, 1, 8, 8), 1)
      << "a cell of no width cannot be made";
  EXPECT_EQ(uubmp01::IsPending(), 0) << "no sheet is left waiting";
}

TEST_F(UiImageTest, LoadReadsTheWholeTable) {
  WriteSet();
  ASSERT_EQ(g_frmuiimage.Load(), 0);
  EXPECT_EQ(g_frmuiimage.IsLoaded(), 1);
  frmuiimage& u = g_frmuiimage;
  EXPECT_EQ(u.labels.Count(), 11);
  EXPECT_EQ(u.gauge118.GetSize(), (uupoint{118, 17}));
  EXPECT_EQ(Pixel(u.gauge118.CurrentFrame(), 117, 16), 0u);
  EXPECT_EQ(u.star12.frames.Count(), 2);
  EXPECT_EQ(u.star12.masks.Count(), 2);
  EXPECT_EQ(u.star3.frames.Count(), 2);
  EXPECT_EQ(u.star6.frames.Count(), 4);
  EXPECT_EQ(u.scicoa.Count(), 3);
  EXPECT_EQ(u.scicoa.ElementAt(2)->sprite.masks.Count(), 18);
  EXPECT_EQ(u.scicoa.ElementAt(2)->sprite.masks.ElementAt(17)->GetSurface(),
            u.scicoa0m.sprite.masks.ElementAt(17)->GetSurface())
      << "the icon masks are the mask sheet's cells";
  EXPECT_EQ(u.scday.ElementAt(1)->count, 31);
  EXPECT_EQ(u.frmldsj456.Count(), 3);
  EXPECT_EQ(u.frmface.ElementAt(2)->masks.Count(), 1);
  EXPECT_EQ(u.face_overlay.GetSize(), (uupoint{120, 130}));
  EXPECT_EQ(u.alb1msk.frames.Count(), 0);
  EXPECT_EQ(u.alb1msk.masks.Count(), 1);
  EXPECT_EQ(u.ic.Count(), 91);
  EXPECT_EQ(u.is.Count(), 91);
  EXPECT_EQ(u.ig000.sprite.frames.Count(), 91);
  EXPECT_NE(u.heart1.GetMemoryDc(), nullptr);
  EXPECT_NE(u.heart1m.GetMemoryDc(), nullptr);
  EXPECT_EQ(uubmp01::IsPending(), 0);

  // Blend settings: {flag, mode, param, param2}.
  struct Blend {
    const char* name;
    uusprite* s;
    std::vector<int32_t> want;
  };
  const std::vector<Blend> blends = {
      {"scikoy1", &u.scikoy1.sprite, {1, 4, 30, 100}},
      {"scicont1", &u.scicont1, {1, 4, 20, 100}},
      {"frmldsj9", u.frmldsj789.ElementAt(2), {1, 0, 10, 100}},
      {"frmldsj5", &u.frmldsj456.ElementAt(1)->sprite, {1, 0, 10, 100}},
      {"frmldcs3", &u.frmldcs3, {1, 0, 10, 100}},
      {"btem01", &u.btem01, {1, 1, 10, 100}},
      {"stgauge1", &u.stgauge1, {0, 3, 100, 0}},
  };
  for (const Blend& b : blends) {
    EXPECT_EQ(
        (std::vector<int32_t>{b.s->blend, b.s->blend_mode, b.s->blend_param, b.s->blend_param2}),
        b.want)
        << b.name;
  }

  u.Release();
  EXPECT_EQ(u.IsLoaded(), 0);
  EXPECT_EQ(u.labels.Count(), 0);
  EXPECT_EQ(u.ic.Count(), 0);
  EXPECT_EQ(u.scicoa.Count(), 0);
  EXPECT_EQ(u.stgauge1.frames.Count(), 0);
  EXPECT_EQ(u.ig000.sprite.frames.Count(), 0);
  EXPECT_EQ(u.heart1.GetMemoryDc(), nullptr);
  ASSERT_EQ(u.Load(), 0) << "loads again after a release";
  EXPECT_EQ(u.labels.Count(), 11);
}

// Loading stops at the first picture that fails, with its number; what loaded stays loaded and
// nothing after it is tried.
TEST_F(UiImageTest, LoadFailsWithThePicturesNumber) {
  struct Case {
    const char* missing;
    int error;
  };
  const std::vector<Case> cases = {
      {"stgauge1", 1},  {"stkv1", 2},    {"btbas2m", 5},   {"scbasm02", 8},  {"star2m", 10},
      {"star3", 21},    {"star3b", 22},  {"star6a", 25},   {"star6c", 27},   {"scicoa0m", 11},
      {"scicoa03", 12}, {"scmon02", 15}, {"frmldsj5", 32}, {"frmfacem", 40}, {"frmfcb02", 41},
      {"alb1msk", 45},  {"ic001", 48},   {"is045", 49},    {"itsmj1", 53},   {"heart1m", 57},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder_.root() / "imgfrm");
    WriteSet({c.missing});
    frmuiimage u;
    EXPECT_EQ(u.Load(), c.error) << c.missing;
    EXPECT_EQ(u.IsLoaded(), 0) << c.missing;
    EXPECT_EQ(uubmp01::IsPending(), 0) << c.missing;
    if (c.error == 22) {
      EXPECT_EQ(u.star3.frames.Count(), 2) << "star3 stays loaded";
      EXPECT_NE(u.star3.frames.ElementAt(0)->GetSurface(), nullptr);
      EXPECT_EQ(u.star4.frames.Count(), 0) << "nothing after it is tried";
    }
    if (c.error == 49) {
      ASSERT_EQ(u.ic.Count(), 45);
      EXPECT_NE(u.ic.ElementAt(44)->CurrentFrame()->GetSurface(), nullptr) << "ic045 loaded";
      EXPECT_EQ(u.is.Count(), 45);
      EXPECT_EQ(u.itsul.frames.Count(), 0);
    }
    if (c.error == 27) {
      EXPECT_EQ(u.star6.frames.Count(), 3);
    }
    u.Release();
  }
}

// Every number Load can give, each with a picture that gives it, missing or cut short after a
// few bytes: the numbers are what start-up reports, so they stay fixed to their pictures.
TEST_F(UiImageTest, EveryFailureNumberNamesItsPictures) {
  struct Case {
    const char* picture;
    int error;
    bool cut_short;
  };
  const std::vector<Case> cases = {
      {"btgauge1", 1, false},  {"stniku1", 2, true},    {"stbar2m", 3, false},
      {"btbar1", 4, true},     {"btbas1", 5, false},    {"stsuji1", 6, true},
      {"scbase01", 7, false},  {"scbase02", 8, true},   {"star1m", 9, false},
      {"star2", 10, true},     {"scicoa0m", 11, true},  {"scicoa01", 12, true},
      {"scicob03", 13, false}, {"scday01", 14, true},   {"scmon01", 15, false},
      {"scikoy1", 16, true},   {"scicont1", 17, false}, {"star3b", 22, true},
      {"star4", 23, false},    {"star5", 24, true},     {"star6b", 26, false},
      {"star6d", 28, true},    {"frmldsj1", 30, true},  {"frmldsj9", 31, false},
      {"frmldsj4", 32, true},  {"frmldcs1", 33, false}, {"frmldcs2", 34, true},
      {"frmldcs3", 35, false}, {"frmldrt3", 36, true},  {"btmrvmk", 37, false},
      {"btmrvnm", 38, true},   {"frmface1", 40, true},  {"frmfcb00", 41, false},
      {"clnd1sj1", 42, true},  {"clnd1sj2", 43, false}, {"clnd1wek", 44, true},
      {"alb1msk", 45, true},   {"it00", 46, false},     {"ig000", 47, true},
      {"ic091", 48, true},     {"is001", 49, false},    {"is091", 49, true},
      {"itsul", 50, false},    {"itsum", 51, true},     {"itsus", 52, false},
      {"itsmj1", 53, true},    {"itshoji", 54, false},  {"btem01", 55, true},
      {"heart1", 56, true},    {"heart1m", 57, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder_.root() / "imgfrm");
    const std::string name = c.picture;
    std::map<std::string, std::function<void()>> own;
    own[name] = [this, &name] {
      const std::filesystem::path file = folder_.root() / "imgfrm" / (name + ".bmp");
      WriteBytes(file, spritetest::BmpFile(4, 4, Where).substr(0, 20));
    };
    if (c.cut_short) {
      WriteSet({}, own);
    } else {
      WriteSet({name});
    }
    frmuiimage u;
    EXPECT_EQ(u.Load(), c.error) << name << (c.cut_short ? " cut short" : " missing");
    EXPECT_EQ(uubmp01::IsPending(), 0) << name;
    u.Release();
  }
}

TEST_F(UiImageTest, CheckLoadedTellsOnceAndFailsEveryTime) {
  ReportRecorder reports;
  frmuiimage u;
  EXPECT_EQ(u.CheckLoaded(), 1);
  EXPECT_EQ(u.CheckLoaded(), 1);
  const std::vector<std::string> told = reports.Take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("(myresorce)"), std::string::npos);
  WriteSet();
  ASSERT_EQ(u.Load(), 0);
  EXPECT_EQ(u.CheckLoaded(), 0);
  EXPECT_TRUE(reports.Take().empty());
  u.Release();
}

TEST(UiImageStep, NewCellStepBuildsOneStep) {
  const uuanimstep s = frmuiimage::NewCellStep(4, 7, 3, 2, 5);
  EXPECT_EQ(
      (std::vector<int32_t>{s.frame, s.duration, s.ticks, s.type, s.target, s.loops, s.passes}),
      (std::vector<int32_t>{4, 7, 0, 3, 2, 5, 0}));
}
