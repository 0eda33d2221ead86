// The item board's contents on the demo game's pictures: board types and the mask rule, the
// dress list, the page fill, the slots, and the glyphs of prices, amounts and gold.
#include "game/frmitem01.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/mypath.h"
#include "engine/uuini.h"
#include "game/itemtable.h"
#include "screens/frmuiimage.h"
#include "script/myparameter.h"
#include "tests/unit/sprite_fixture.h"

namespace {

using Values = std::array<int32_t, itementry::kValues>;

// The eight values after the gold are 1 to 8, all different, so comparing whole entries also fails
// when two of them change places.
Values Item(int32_t number, int32_t icon, int32_t gold = 0) {
  return Values{number, icon, gold, 1, 2, 3, 4, 5, 6, 7, 8};
}

// Glyphs of the three strips: a digit, the thousands mark and the leading (or sign) glyph.
itemglyph At(int32_t left, int32_t w, int32_t h, int32_t x, int32_t y) {
  return itemglyph{uurect{left, 0, left + w, h}, uupoint{x, y}};
}
// The price strip holds the lead in columns 0 to 14, the mark in 15 to 18 and then the digits, 11
// columns each. Digit 7 is cut from 19 + 77 = 96 up to, but not including, 107.
itemglyph PriceDigit(int32_t d, int32_t x) {
  return At(19 + 11 * d, 11, 18, x, 146);
}
itemglyph PriceMark(int32_t x) {
  return At(15, 4, 18, x, 146);
}
itemglyph PriceLead(int32_t x) {
  return At(0, 15, 18, x, 146);
}
itemglyph GoldDigit(int32_t d, int32_t x) {
  return At(26 + 15 * d, 15, 22, x, 460);
}
// The mark is cut 7 wide from column 20, so its last column, 26, is also the first column of the
// digit 0.
itemglyph GoldMark(int32_t x) {
  return At(20, 7, 22, x, 460);
}
itemglyph GoldLead(int32_t x) {
  return At(0, 20, 22, x, 460);
}
// The amount strip begins with the plus in columns 0 to 8 and the minus in 9 to 17; the digits
// follow from 18, each 8 wide.
itemglyph AmountDigit(int32_t d, int32_t x) {
  return At(18 + 8 * d, 8, 13, x, 88);
}
itemglyph Plus(int32_t x) {
  return At(0, 9, 13, x, 88);
}
itemglyph Minus(int32_t x) {
  return At(9, 9, 13, x, 88);
}

// The form of std::equal with both ends also compares the lengths, so a missing or an extra glyph
// counts as a difference. The order counts too, since later glyphs are drawn over earlier ones.
bool Same(const std::vector<itemglyph>& a, const std::vector<itemglyph>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const itemglyph& x, const itemglyph& y) {
                      return x.source == y.source && x.at.x == y.at.x && x.at.y == y.at.y;
                    });
}

// Writes each glyph as its source column, width and place: PriceDigit(5, 355) becomes "[74+11 at
// 355,146] ".
std::string Show(const std::vector<itemglyph>& glyphs) {
  std::string s;
  for (const itemglyph& g : glyphs) {
    s += "[" + std::to_string(g.source.left) + "+" +
         std::to_string(g.source.right - g.source.left) + " at " + std::to_string(g.at.x) + "," +
         std::to_string(g.at.y) + "] ";
  }
  return s;
}

}  // namespace

// Glyphs are listed from the units leftwards, the lead or sign last. Prices and gold have a fixed
// right end: for gold 338 the units digit stands at 338 - 15 = 323 and the next one 14 further
// left. Amounts have a fixed left end and grow to the right: with n digits the sign stands at 348
// + n and the units digit at 349 + 8n, so -15 gives 350 and 365. INT_MIN is included because its
// magnitude, 2147483648, does not fit in an int32_t.
TEST(ItemGlyphs, PricesAmountsAndGold) {
  const struct {
    const char* what;
    std::vector<itemglyph> got, want;
  } cases[] = {
      {"price 1234567",
       frmitem01::PriceGlyphs(1234567),
       {PriceDigit(7, 355), PriceDigit(6, 345), PriceDigit(5, 335), PriceMark(332),
        PriceDigit(4, 321), PriceDigit(3, 311), PriceDigit(2, 301), PriceMark(298),
        PriceDigit(1, 287), PriceLead(273)}},
      {"price 5", frmitem01::PriceGlyphs(5), {PriceDigit(5, 355), PriceLead(341)}},
      {"price 0", frmitem01::PriceGlyphs(0), {}},
      {"price -40", frmitem01::PriceGlyphs(-40), {}},
      {"amount -15",
       frmitem01::AmountGlyphs(348, 88, -15),
       {AmountDigit(5, 365), AmountDigit(1, 358), Minus(350)}},
      {"amount 7", frmitem01::AmountGlyphs(348, 88, 7), {AmountDigit(7, 357), Plus(349)}},
      {"amount 0", frmitem01::AmountGlyphs(348, 88, 0), {Plus(348)}},
      {"amount INT_MIN",
       frmitem01::AmountGlyphs(348, 88, INT_MIN),
       {AmountDigit(8, 429), AmountDigit(4, 422), AmountDigit(6, 415), AmountDigit(3, 408),
        AmountDigit(8, 401), AmountDigit(4, 394), AmountDigit(7, 387), AmountDigit(4, 380),
        AmountDigit(1, 373), AmountDigit(2, 366), Minus(358)}},
      {"gold 0", frmitem01::GoldGlyphs(338, 460, 0), {GoldDigit(0, 323), GoldLead(305)}},
      {"gold -3", frmitem01::GoldGlyphs(338, 460, -3), {GoldDigit(0, 323), GoldLead(305)}},
      {"gold 12345678",
       frmitem01::GoldGlyphs(338, 460, 12345678),
       {GoldDigit(8, 323), GoldDigit(7, 309), GoldDigit(6, 295), GoldMark(290), GoldDigit(5, 276),
        GoldDigit(4, 262), GoldDigit(3, 248), GoldMark(243), GoldDigit(2, 229), GoldDigit(1, 215),
        GoldLead(197)}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Same(c.got, c.want))
        << c.what << "\n got  " << Show(c.got) << "\n want " << Show(c.want);
  }
}

namespace {

constexpr uint32_t kFresh = 0x445566;

// The demo game's shared pictures and the board's own, loaded from its game folder; the tables
// empty and the variables built in.
class ItemBoard : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    PATHLIBREAD_SET = 0;
    // The guard is kept in a member so that bin/ stays the working directory for the whole test,
    // and it is set before the first load. TearDown drops it only after the pictures are released.
    cwd_ = std::make_unique<CurrentDirectoryGuard>(std::filesystem::path(VELL02_DEMO_GAME_DIR) /
                                                   "bin");
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(board_.Load(), 0);
    itembag.Clear();
    itemboardlist.Clear();
    // The tables are globals, and the tests read their current index back after a walk, so the
    // index gets a known start as well as the entries.
    itembag.SetCurrent(0);
    itemboardlist.SetCurrent(0);
  }
  void TearDown() override {
    board_.Release();
    g_frmuiimage.Release();
    itembag.Clear();
    itemboardlist.Clear();
    cwd_.reset();
    SpriteTest::TearDown();
  }
  uint32_t BoardAt(int32_t x, int32_t y) {
    // Reads frame 0 itself rather than the current frame, so the result does not depend on which
    // frame is selected.
    return spritetest::Pixel(board_.Board()->frames.ElementAt(0), x, y);
  }
  uint32_t MaskAt(int32_t x, int32_t y) {
    return spritetest::Pixel(board_.Board()->masks.ElementAt(0), x, y);
  }
  // Pixel (x, y) of a picture of the demo game's interface folder.
  static uint32_t PictureAt(const char* name, int32_t x, int32_t y) {
    // The file is loaded afresh into a sprite of its own, so the expected colour comes from the
    // picture and not from anything the board has drawn on.
    uusprite s;
    EXPECT_EQ(s.AddFrame(g_mypath.ImgFrm(name)), 0) << name;
    return spritetest::Pixel(s.CurrentFrame(), x, y);
  }
  // The board list holds the items; the board shows page 0 of it.
  void ShowPage(const std::vector<Values>& items, int32_t page = 0) {
    itemboardlist.Clear();
    for (const Values& v : items) itemboardlist.Append(v);
    // Source 1 makes FillPage read itemboardlist; with 2 it walks itembag. Source and page must be
    // set before FillPage, and DrawSlots comes last because it draws what FillPage has put into
    // the slots.
    board_.SetSource(1);
    board_.SetPage(page);
    board_.FillPage();
    board_.DrawSlots();
  }

  frmitem01 board_;
  std::unique_ptr<CurrentDirectoryGuard> cwd_;
};

}  // namespace

TEST_F(ItemBoard, TypesPicturesAndTheMaskRule) {
  EXPECT_EQ(board_.LoadBoard(0), 1);
  EXPECT_EQ(board_.LoadBoard(10), 1);
  EXPECT_EQ(board_.GetBoardType(), 0) << "refused types change nothing";
  // Indexed by the board type; the first name is a filler, as type 0 is refused. Types 7 and 8
  // share one picture, so only the dress title tells them apart.
  const char* pictures[] = {"",         "it1gp", "it1guest", "it1fenn",  "it1matsu",
                            "it1tolve", "it1sv", "it1goods", "it1goods", "it1komi"};
  for (int32_t type = 1; type <= 9; ++type) {
    EXPECT_EQ(board_.LoadBoard(type), 0) << type;
    EXPECT_EQ(board_.GetBoardType(), type);
    EXPECT_EQ(BoardAt(50, 50), PictureAt(pictures[type], 50, 50)) << type;
    // Board pixel (214, 43) is compared with pixel (5, 5) of the title picture, which matches a
    // title whose corner lies at (209, 38).
    const bool title = BoardAt(214, 43) == PictureAt("it1dres1", 5, 5);
    EXPECT_EQ(title, type == 8) << type << ": the dress title on the dress board only";
    EXPECT_NE(BoardAt(440, 63), PictureAt(pictures[type], 440, 63))
        << type << ": the close button is drawn into the board";
  }

  // The mask is loaded again when the board goes from type 7 or 8 to a type outside that pair.
  // Changes within the pair, or from 1 to 2, keep the mask that is there.
  const struct {
    int32_t from, to;
    bool reloaded;
  } cases[] = {{7, 1, true}, {8, 9, true}, {1, 2, false}, {7, 8, false}, {8, 7, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(board_.LoadBoard(c.from), 0);
    board_.Board()->SelectFrame(0);
    // A white mark serves as the probe: it survives if the mask is kept, and the pixel reads 0
    // again if the mask is reloaded. MaskAt reads mask 0, hence the selection of frame 0 before
    // painting.
    board_.Board()->FillMaskRect(300, 300, 2, 2, 0xFFFFFF);
    ASSERT_EQ(board_.LoadBoard(c.to), 0);
    EXPECT_EQ(MaskAt(300, 300), c.reloaded ? 0u : 0xFFFFFFu) << c.from << " then " << c.to;
  }
}

TEST_F(ItemBoard, AMissingBoardPictureKeepsTheOldFrame) {
  // The demo's pictures but one, in a folder of links.
  TempFolder game;
  std::filesystem::create_directories(game.root() / "bin");
  std::filesystem::create_directories(game.root() / "imgfrm");
  const std::filesystem::path demo = std::filesystem::path(VELL02_DEMO_GAME_DIR) / "imgfrm";
  for (const auto& entry : std::filesystem::directory_iterator(demo)) {
    // This is the picture of type 3, the only one withheld. Links keep the demo folder itself
    // unchanged.
    if (entry.path().filename() == "it1fenn.bmp") continue;
    std::filesystem::create_symlink(entry.path(), game.root() / "imgfrm" / entry.path().filename());
  }
  // Declared after the temporary folder, so it is destroyed first and the process has left the
  // folder by the time that goes away.
  CurrentDirectoryGuard here(game.root() / "bin");
  board_.Release();
  ASSERT_EQ(board_.Load(), 0);
  // A type whose picture exists has to come first, otherwise there would be no old frame for the
  // failed load to keep.
  ASSERT_EQ(board_.LoadBoard(6), 0);
  const uint32_t shown = BoardAt(50, 50);
  EXPECT_EQ(board_.LoadBoard(3), 1);
  EXPECT_EQ(board_.GetBoardType(), 3) << "the type is already changed";
  EXPECT_EQ(BoardAt(50, 50), shown) << "the old frame stays";
}

// The icon alone does not decide what is taken: 14 and 20 both carry icon 18, yet only 20 reaches
// the list. The walk leaves the bag's index at 4, one past its last entry, and the board's source
// changes to the list just built.
TEST_F(ItemBoard, DressListFromTheBag) {
  for (const Values& v : {Item(5, 2), Item(6, 3), Item(14, 18), Item(20, 18)}) itembag.Append(v);
  board_.SetSource(2);
  board_.BuildDressList();
  ASSERT_EQ(itemboardlist.Count(), 2);
  EXPECT_EQ(itemboardlist.At(0)->values, Item(5, 2));
  EXPECT_EQ(itemboardlist.At(1)->values, Item(20, 18));
  EXPECT_EQ(itembag.GetCurrent(), 4);
  EXPECT_EQ(board_.Source(), &itemboardlist);
}

TEST_F(ItemBoard, PagesOfThirtyOneEntries) {
  std::vector<Values> items;
  for (int32_t n = 1; n <= 31; ++n) items.push_back(Item(n, 1 + n % 19, 10 * n));
  // The two slot pictures differ at (133, 36), so this one pixel tells a filled slot from an empty
  // one.
  const uint32_t filled = PictureAt("ig001", 133, 36), empty = PictureAt("ig002", 133, 36);
  // Page 2 starts at entry 2 * 15 = 30, so only the 31st entry is left for it. The other fourteen
  // slots must be reset to zeros and drawn as empty.
  ShowPage(items, 2);
  EXPECT_EQ(board_.GetFilledSlots(), 1);
  EXPECT_EQ(board_.PageSlot(0)->values, Item(31, 13, 310));
  EXPECT_EQ(itemboardlist.GetCurrent(), 31) << "after the last entry copied";
  for (int32_t i = 0; i < frmitem01::kSlots; ++i) {
    const uupoint p = frmitem01::SlotOrigin(i);
    EXPECT_EQ(BoardAt(p.x + 133, p.y + 36), i == 0 ? filled : empty) << "slot " << i;
    if (i > 0) {
      EXPECT_EQ(board_.PageSlot(i)->values, Values{}) << "slot " << i;
    }
  }
  ShowPage(items, 0);
  EXPECT_EQ(board_.GetFilledSlots(), 15);
  EXPECT_EQ(board_.PageSlot(14)->values, Item(15, 16, 150));
  EXPECT_EQ(itemboardlist.GetCurrent(), 15);
  // Page 3 would start at entry 45, beyond the 31 there are. The index 15 is still the one left by
  // the fill of page 0.
  ShowPage(items, 3);
  EXPECT_EQ(board_.GetFilledSlots(), 0);
  EXPECT_EQ(board_.PageSlot(0)->values, Values{});
  EXPECT_EQ(itemboardlist.GetCurrent(), 15) << "a page past the storage leaves the index";

  // A full bag's walk ends on its last position, where its storage ends.
  for (int32_t n = 1; n <= 91; ++n) itembag.Append(Item(n, 1));
  board_.SetSource(2);
  // Page 6 starts at position 6 * 15 = 90, the last of the 91 entries. The index stays at 90 here,
  // whereas the walk over the board list went one past its last entry, to 31.
  board_.SetPage(6);
  board_.FillPage();
  EXPECT_EQ(board_.GetFilledSlots(), 1);
  EXPECT_EQ(itembag.GetCurrent(), 90);
}

TEST_F(ItemBoard, NumbersAndIconsOutsideTheSheetsDrawNothing) {
  // These are the colours of an undecorated slot at a point under the number plate and one under
  // the icon. Slot 0 lies at (26, 189) on the board, so a different colour at the same point there
  // means something was drawn.
  const uint32_t plate_back = PictureAt("ig001", 41, 13), icon_back = PictureAt("ig001", 8, 6);
  // The limits are tried from both sides: numbers 1 to 91 and icons 1 to 19 draw. An invalid
  // number does not stop the icon, nor an invalid icon the plate.
  const struct {
    int32_t number, icon;
    bool plate, icon_drawn;
  } cases[] = {{1, 1, true, true},   {91, 19, true, true}, {0, 5, false, true},
               {92, 5, false, true}, {-1, 5, false, true}, {5, 0, true, false},
               {5, 20, true, false}, {5, -1, true, false}};
  for (const auto& c : cases) {
    // Loading the board again removes the previous case's drawing, so a plate or icon found
    // afterwards belongs to this case.
    ASSERT_EQ(board_.LoadBoard(6), 0);
    ShowPage({Item(c.number, c.icon)});
    EXPECT_EQ(BoardAt(26 + 41, 189 + 13) != plate_back, c.plate)
        << "number " << c.number << " icon " << c.icon;
    EXPECT_EQ(BoardAt(26 + 8, 189 + 6) != icon_back, c.icon_drawn)
        << "number " << c.number << " icon " << c.icon;
  }
  // The detail number is remembered even when it is out of range and neither picture nor name is
  // drawn; only 91 changes the two pixels.
  for (int32_t n : {0, 92, 91}) {
    ASSERT_EQ(board_.LoadBoard(6), 0);
    const uint32_t picture = BoardAt(199, 86), name = BoardAt(94, 78);
    board_.DrawDetail(n);
    EXPECT_EQ(board_.GetDetailItem(), n);
    EXPECT_EQ(BoardAt(199, 86) != picture, n == 91) << n;
    EXPECT_EQ(BoardAt(94, 78) != name, n == 91) << n;
  }
}

TEST_F(ItemBoard, EachDetailClearsThePreviousPriceAndEffects) {
  // The first entry has a price and effects. The other two have prices of 0 and -500, for which
  // PriceGlyphs gives no glyphs, so nothing new would cover a price that was left standing.
  const std::vector<Values> page = {Values{7, 3, 1234567, 1, 12, 5, -3, 9, 40, 2, 2},
                                    Values{8, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                    Values{9, 4, -500, 0, 0, 0, 0, 0, 0, 0, 0}};
  // The price area and the three parameter rows.
  auto areas = [this] {
    // Collects the pixels of the four rectangles in a fixed order, right and bottom edges
    // excluded, so two results are equal only if every pixel agrees. The heights, 18 and 13, are
    // those of the price and amount glyphs.
    std::vector<uint32_t> px;
    for (const uurect& r : {uurect{296, 146, 366, 164}, uurect{287, 88, 369, 101},
                            uurect{287, 105, 369, 118}, uurect{287, 122, 369, 135}}) {
      for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) px.push_back(BoardAt(x, y));
      }
    }
    return px;
  };
  for (int32_t slot : {1, 2}) {
    ASSERT_EQ(board_.LoadBoard(6), 0);
    ShowPage(page);
    // DrawDetail is given only the item number, so the hovered slot is set first, and to the same
    // entry: slot 1 goes with number 8, slot 2 with 9.
    board_.SetHoveredSlot(slot);
    board_.DrawDetail(7 + slot);
    // The reference is the item drawn on a freshly loaded board, with nothing before it.
    const std::vector<uint32_t> alone = areas();

    ASSERT_EQ(board_.LoadBoard(6), 0);
    ShowPage(page);
    board_.SetHoveredSlot(0);
    board_.DrawDetail(7);
    // Without this check the final comparison would also pass if the first item had drawn nothing.
    EXPECT_NE(areas(), alone) << "the first item shows a price and effects";
    EXPECT_EQ(board_.GetDetailSize(), (uupoint{80, 80}));
    EXPECT_EQ(MaskAt(198, 85), 0x161616u) << "the picture's area of the mask";
    board_.SetHoveredSlot(slot);
    board_.DrawDetail(7 + slot);
    EXPECT_EQ(areas(), alone) << "slot " << slot << ": nothing of the first item is left";
  }
}

TEST_F(ItemBoard, GoldFromTheVariable) {
  EXPECT_EQ(board_.GetGold(), 12345678);
  ASSERT_EQ(board_.LoadBoard(6), 0);
  // SetInt takes no name and writes to the variable found last, so this lookup must precede both
  // SetInt calls in the test.
  ASSERT_EQ(g_myparameter.Find("gold"), 1);
  g_myparameter.SetInt(0, 0);
  board_.FlashGold();
  EXPECT_EQ(board_.GetGold(), 0);
  uusprite& strip = g_frmuiimage.itsul;
  // The leading glyph, drawn last, covers the digit's first two columns.
  for (int32_t x = 2; x < 15; ++x) {
    EXPECT_EQ(BoardAt(323 + x, 471), spritetest::Pixel(strip.CurrentFrame(), 26 + x, 11))
        << "the digit 0, column " << x;
  }
  EXPECT_EQ(BoardAt(136 + 5, 462 + 5), PictureAt("itshoji", 5, 5)) << "the label";
  g_myparameter.SetInt(-250, 0);
  board_.FlashGold();
  EXPECT_EQ(board_.GetGold(), -250);
  // Column 33 of the strip is 26 + 7, inside the digit 0, and 330 is the same column of the digit
  // placed at 323. GetGold still returns -250, so only the display stops at 0.
  EXPECT_EQ(BoardAt(330, 471), spritetest::Pixel(strip.CurrentFrame(), 33, 11))
      << "below 0 shows as 0";
}

// Checks the source rectangles against the real strips in both directions: each rectangle must lie
// within the picture and contain ink, and no ink may lie outside them. The number 1234567890 is
// used because it contains all ten digits.
TEST_F(ItemBoard, TheDemoGlyphsSitInTheirRectangles) {
  const struct {
    const char* name;
    uusprite* strip;
    std::vector<itemglyph> glyphs;  // each glyph once
  } strips[] = {
      {"itsum", &g_frmuiimage.itsum, frmitem01::PriceGlyphs(1234567890)},
      {"itsul", &g_frmuiimage.itsul, frmitem01::GoldGlyphs(338, 460, 1234567890)},
      {"itsus", &g_frmuiimage.itsus, frmitem01::AmountGlyphs(0, 0, 1234567890)},
  };
  for (const auto& s : strips) {
    std::vector<itemglyph> glyphs = s.glyphs;
    // A positive amount yields only the plus, so the minus is added by hand. Its place on the
    // board is left empty, as only source rectangles are examined here.
    if (s.strip == &g_frmuiimage.itsus) glyphs.push_back({uurect{9, 0, 18, 13}, {}});
    const uupoint size = s.strip->GetSize();
    // A column counts as inked if at least one of its pixels is not 0.
    auto inked = [&s, size](int32_t x) {
      for (int32_t y = 0; y < size.y; ++y) {
        if (spritetest::Pixel(s.strip->CurrentFrame(), x, y) != 0) return true;
      }
      return false;
    };
    for (const itemglyph& g : glyphs) {
      EXPECT_LE(g.source.bottom, size.y) << s.name;
      EXPECT_LE(g.source.right, size.x) << s.name;
      bool any = false;
      for (int32_t x = g.source.left; x < g.source.right; ++x) any = any || inked(x);
      EXPECT_TRUE(any) << s.name << ": the glyph at " << g.source.left << " shows";
    }
    // The reverse check finds rectangles that are too narrow or shifted. For the gold strip they
    // cover columns 0 to 175 (26 + 10 * 15 = 176), so ink at 176 or beyond would fail.
    for (int32_t x = 0; x < size.x; ++x) {
      if (!inked(x)) continue;
      const bool inside = std::any_of(glyphs.begin(), glyphs.end(), [x](const itemglyph& g) {
        return g.source.left <= x && x < g.source.right;
      });
      EXPECT_TRUE(inside) << s.name << ": ink at column " << x << " outside every glyph";
    }
  }
}
