// The kana pad: the key table and the voiced marks in the text and the message window's echo,
// the buttons, the length limit, the key rectangles of both layouts and the hit test's edges.
#include "screens/frmkanapad01.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uuini.h"
#include "screens/frmmes01.h"
#include "script/myparameter.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

// Drives a kana pad that SetUp loads from generated pictures and opens in layout 1. Tests press
// keys through the pointer path, hit test first and click second, then compare the pad's own text,
// its echo in the message window and the script parameters. The last two are global and outlive a
// test, so TearDown puts them back.
class KanaPadTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    // The tall size is five columns of 31 by ten rows of 30 pixels, the 90 high one three such
    // rows, matching the key rectangles checked below.
    const int32_t sizes[7][2] = {{155, 300}, {155, 90}, {155, 300}, {155, 90},
                                 {90, 28},   {90, 28},  {90, 28}};
    for (int p = 0; p < 7; ++p) {
      for (const char* suffix : {"", "t"}) {
        const std::string name = "namex0" + std::to_string(p + 1) + suffix;
        Write(name, sizes[p][0], sizes[p][1],
              [](int32_t x, int32_t) { return x == 0 ? 0x00FF00u : 0x336699u; });
      }
    }
    // Must be set before loading: with 0, LoadIfEnabled also returns 0 but loads nothing, so the
    // assertion alone would not notice.
    KANJIPANEL = 1;
    ASSERT_EQ(pad_.LoadIfEnabled(), 0);
    pad_.Open(1);
    pad_.BeginSelect();
    // The echo starts on a cleared message window: an earlier test's text may end in a line
    // break that is still pending, and erasing does not take that back.
    g_frmmes01.ShowAll();
    g_frmmes01.AddText("@c");
    g_frmmes01.ShowAll();
  }
  void TearDown() override {
    pad_.Release();
    KANJIPANEL = 0;
    g_frmmes01.ShowAll();
    g_frmmes01.EraseBack(1000);
    g_myparameter.LoadBuiltins();
    UiImageTest::TearDown();
  }
  // Clicks on key k (by its rectangle's middle); the pad's result.
  int Press(int32_t k) {
    // The middle keeps clear of borders, which two keys share; key 0 is hit at (30, 80). The click
    // acts on the key the hit test left hovered, so the order matters. The result is 1 for enter
    // and cancel, 0 while input goes on.
    const uurect r = pad_.KeyRect(k);
    pad_.HitTest({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, kKeyNone, kKeyNone);
    EXPECT_EQ(pad_.GetHovered(), k);
    return pad_.Click(1, 0, 0, 0);
  }
  static std::string Echoed() {
    g_frmmes01.ShowAll();
    return g_frmmes01.Line(0);
  }
  static std::string Word() {
    // GetString takes no name, so it reads the parameter that Find has just selected.
    EXPECT_EQ(g_myparameter.Find("keyin.word"), 1);
    return g_myparameter.GetString(0);
  }
  static int32_t Cancel() {
    EXPECT_EQ(g_myparameter.Find("cancel"), 1);
    return g_myparameter.GetInt(0);
  }

  frmkanapad01 pad_;
};

// Keys: 0 ア, 5 カ, 25 ハ, 46 ァ, 55 and 115 ゛, 56 and 116 ゜, 85 は, 60 あ.
TEST_F(KanaPadTest, VoicedMarksChangeTheCharacterBeforeThem) {
  // Texts are Shift-JIS, two bytes a character. The voiced form is one above its base in the
  // second byte and the ゜ form two above: カ is 83 4A and ガ 83 4B, は is 82 CD and ぱ 82 CF.
  const struct {
    std::vector<int32_t> keys;
    std::string text;
  } cases[] = {
      {{5, 55}, "\x83K"},  // カ゛: ガ
      {{55}, "\x81J"},     // ゛ alone stays ゛
      {{0, 55},
       "\x83"
       "A\x81J"},                           // ア゛: no voiced form
      {{85, 116}, "\x82\xcf"},              // は゜: ぱ
      {{25, 115}, "\x83o"},                 // ハ゛: バ
      {{85, 55, 56}, "\x82\xce\x81K"},      // ば゜: ゜ has no base ば
      {{46}, "\x83@"},                      // ァ: its second byte is no markup
      {{60, 5, 56}, "\x82\xa0\x83J\x81K"},  // あカ゜
  };
  for (const auto& c : cases) {
    pad_.Open(1);
    pad_.BeginSelect();
    g_frmmes01.ShowAll();
    g_frmmes01.EraseBack(1000);
    for (int32_t k : c.keys) EXPECT_EQ(Press(k), 0);
    SCOPED_TRACE(c.keys.front());
    EXPECT_EQ(std::string(pad_.Text()), c.text);
    // The length counts bytes, not characters. A mark that combines leaves it unchanged, so カ゛
    // gives 2, while ア゛ gives 4.
    EXPECT_EQ(pad_.GetLength(), static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(Echoed(), c.text);
  }
}

TEST_F(KanaPadTest, ButtonsEraseCancelAndEnter) {
  EXPECT_EQ(Press(frmkanapad01::kEraseKey), 0) << "erase at an empty text";
  EXPECT_EQ(pad_.GetLength(), 0);
  Press(5);
  Press(0);
  EXPECT_EQ(Press(frmkanapad01::kEraseKey), 0);
  // One erase takes both bytes of ア, in the text and in the echo.
  EXPECT_EQ(std::string(pad_.Text()), "\x83J");
  EXPECT_EQ(Echoed(), "\x83J");
  EXPECT_EQ(Press(frmkanapad01::kEnterKey), 1);
  EXPECT_EQ(Word(), "\x83J");
  EXPECT_EQ(Cancel(), 0);
  EXPECT_EQ(pad_.IsSelecting(), 0);

  pad_.BeginSelect();
  // Starting a new selection empties the word entered before, ahead of the first key.
  EXPECT_EQ(Word(), "");
  Press(0);
  Press(60);
  EXPECT_EQ(Press(frmkanapad01::kCancelKey), 1);
  EXPECT_EQ(Word(), "");
  EXPECT_EQ(Cancel(), 1);
  EXPECT_EQ(pad_.GetLength(), 0);
  EXPECT_EQ(Echoed(), "") << "the whole text leaves the echo";
  pad_.Open(2);
  // Opening the pad clears the cancel flag left by the last selection.
  EXPECT_EQ(Cancel(), 0);
}

TEST_F(KanaPadTest, TheFortiethCharacterIsIgnored) {
  // Thirty-nine characters of two bytes fill the 78 bytes; the fortieth press changes nothing.
  for (int i = 0; i < 40; ++i) Press(i % 2 == 0 ? 0 : 60);
  EXPECT_EQ(pad_.GetLength(), 78);
  Press(frmkanapad01::kEnterKey);
  EXPECT_EQ(Word().size(), 78u);
  g_frmmes01.ShowAll();
  int32_t echoed = 0;
  for (int32_t i = 0; i < frmmes01::kLines; ++i) echoed += std::string(g_frmmes01.Line(i)).size();
  EXPECT_EQ(echoed, 78);

  // At the limit a voiced mark still turns the last カ into ガ, but a mark of its own is refused.
  pad_.Open(1);
  pad_.BeginSelect();
  g_frmmes01.ShowAll();
  g_frmmes01.EraseBack(1000);
  // 38 ア and one カ reach the limit. The first ゛ replaces カ in place; the second finds ガ, which has
  // no further voiced form, and would need two more bytes.
  for (int i = 0; i < 38; ++i) Press(0);
  Press(5);
  Press(55);
  Press(55);
  EXPECT_EQ(pad_.GetLength(), 78);
  // Bytes 74 to 77 are the last two characters. The literal is split because A is a hex digit and
  // would otherwise join the \x83 escape.
  EXPECT_EQ(std::string(pad_.Text()).substr(74),
            "\x83"
            "A\x83K");
}

TEST_F(KanaPadTest, OnlyALeftClickOrDecideActsOnTheKeyUnderThePointer) {
  const uurect r = pad_.KeyRect(5);
  pad_.HitTest({r.left + 3, r.top + 3}, kKeyDown, kKeyRight);
  EXPECT_EQ(pad_.GetHovered(), 5) << "keys of the keyboard do not move the highlight";
  // The second and fourth arguments do nothing even when set together; the first is the left click
  // and the third decide.
  EXPECT_EQ(pad_.Click(0, 1, 0, 1), 0);
  EXPECT_EQ(pad_.GetLength(), 0);
  EXPECT_EQ(pad_.Click(0, 0, 1, 0), 0);
  EXPECT_EQ(std::string(pad_.Text()), "\x83J");
  pad_.HitTest({5, 5}, kKeyNone, kKeyNone);
  EXPECT_EQ(pad_.GetHovered(), -1);
  EXPECT_EQ(pad_.Click(1, 0, 0, 0), 0);
  EXPECT_EQ(pad_.GetLength(), 2);
}

// A key's place is the block's corner plus 31 per column and 30 per row: key 36 is at 15 + 2 * 31
// = 77 and 65 + 7 * 30 = 275. Some rows have gaps, so the row is not simply the key divided by
// five.
TEST_F(KanaPadTest, KeyRectanglesOfBothLayouts) {
  const struct {
    int32_t layout, key;
    uurect r;
  } cases[] = {
      {1, 0, {15, 65, 46, 95}},       {1, 4, {139, 65, 170, 95}},
      {1, 36, {77, 275, 108, 305}},  // ユ: row 7, column 2
      {1, 37, {139, 275, 170, 305}},  {1, 38, {15, 305, 46, 335}},
      {1, 45, {139, 335, 170, 365}},                                 // ン: row 9, column 4
      {1, 46, {201, 65, 232, 95}},    {1, 54, {294, 95, 325, 125}},  // ョ: row 1, column 3
      {1, 55, {201, 125, 232, 155}},  {1, 60, {387, 65, 418, 95}},
      {1, 119, {697, 335, 728, 365}}, {1, 120, {699, 547, 789, 575}},
      {1, 121, {699, 470, 789, 498}}, {1, 122, {699, 427, 789, 455}},
      {2, 0, {100, 76, 131, 106}},    {2, 46, {266, 286, 297, 316}},
      {2, 105, {724, 346, 755, 376}}, {2, 106, {435, 286, 466, 316}},
      {2, 120, {699, 547, 789, 575}},
  };
  for (const auto& c : cases) {
    pad_.Layout(c.layout);
    const uurect r = pad_.KeyRect(c.key);
    EXPECT_EQ(r.left, c.r.left) << c.layout << ":" << c.key;
    EXPECT_EQ(r.top, c.r.top) << c.layout << ":" << c.key;
    EXPECT_EQ(r.right, c.r.right) << c.layout << ":" << c.key;
    EXPECT_EQ(r.bottom, c.r.bottom) << c.layout << ":" << c.key;
  }
  pad_.Layout(2);
  // The pictures must move with the keys: this is the corner of key 106 in layout 2.
  EXPECT_EQ(pad_.Part(3)->x, 435);
  EXPECT_EQ(pad_.Lit(3)->y, 286);
}

// Right and bottom edges count as inside, so x = 46 lies in both key 0 and key 1, and the lower
// number wins.
TEST_F(KanaPadTest, TheSharedBorderSelectsTheEarlierKey) {
  const struct {
    uupoint p;
    int32_t key;
  } cases[] = {{{15, 65}, 0},   {{46, 80}, 0},     {{47, 80}, 1},   {{30, 95}, 0},
               {{30, 96}, 5},   {{14, 65}, -1},    {{15, 64}, -1},  {{108, 280}, 36},
               {{77, 250}, 31}, {{789, 575}, 120}, {{790, 575}, -1}};
  for (const auto& c : cases) {
    pad_.HitTest(c.p, kKeyNone, kKeyNone);
    EXPECT_EQ(pad_.GetHovered(), c.key) << c.p.x << "," << c.p.y;
  }
}

TEST_F(KanaPadTest, LoadsOnlyWhenAskedAndFailsByPicture) {
  frmkanapad01 off;
  KANJIPANEL = 0;
  EXPECT_EQ(off.LoadIfEnabled(), 0);
  EXPECT_EQ(off.IsLoaded(), 0);
  KANJIPANEL = 1;
  for (const char* missing : {"namex03", "namex06t"}) {
    const auto file = folder_.root() / "imgfrm" / (std::string(missing) + ".bmp");
    const auto aside = folder_.root() / "imgfrm" / "aside";
    // Moved aside rather than deleted, so that the next round lacks only its own picture.
    std::filesystem::rename(file, aside);
    frmkanapad01 p;
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.LoadIfEnabled(), 1) << missing;
    testing::internal::GetCapturedStderr();
    p.Release();
    frmkanapad01 q;
    testing::internal::CaptureStderr();
    // Index 7 is the t of the longer name and the terminating null of the shorter. Load tells the
    // two kinds of picture apart, where LoadIfEnabled returns 1 for both.
    EXPECT_EQ(q.Load(), missing[7] == 't' ? 3 : 2) << missing;
    testing::internal::GetCapturedStderr();
    q.Release();
    std::filesystem::rename(aside, file);
  }
}

}  // namespace
