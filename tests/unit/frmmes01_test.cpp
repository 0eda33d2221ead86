// The message window: its start-up steps, the typewriter's layout (line breaks, hanging marks,
// newlines, clears, scrolling, the heart, erasing back), the styles frame by frame and the frame
// passes, on the screen manager over a room.
#include "screens/frmmes01.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/uuini.h"
#include "game/frmroom.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"
#include "tests/unit/room_fixture.h"
#include "tests/unit/uiimage_fixture.h"

// Hands a count straight to ShowSegments, so that a test can try zero and a negative one.
struct frmmes01testaccess {
  static void ShowSegments(frmmes01& mes, int32_t n) { mes.ShowSegments(n); }
};

namespace {

using spritetest::Pixel;

constexpr uint32_t kCream = 0xF0E0C0, kNavy = 0x102040, kKey = 0x00FF00;
constexpr char kComma[] = "\xa1\x41";  // ，
constexpr char kZhong[] = "\xa4\xa4";  // 中
// The typewriter draws this character as the picture heart1 instead of a font glyph.
constexpr char kHeart[] = "\xa1\xf0";

// Brings up the image set, the room and the screen manager in that order and takes them down in
// reverse. The message window is only constructed, so each test calls Load itself and can check
// what it returns.
class MesTest : public roomtest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    FONTNAME.Set("MingLiU");
    // The marks that may hang past the end of a line. The setting outlives the fixture, so
    // TearDown replaces it.
    KINSOKU.Set("\xa1\x41\xa1\x43\xa1\x42");  // ，。、
    const auto dir = folder_.root() / "imgfrm";
    std::map<std::string, std::function<void()>> own;
    // Solid pictures give the heart a known colour at every pixel. Its mask is 0 throughout,
    // because in the text layer's mask 0 means shown and white means empty.
    own["heart1"] = [this] { Put("heart1", 31, 27, 0xFF4080); };
    own["heart1m"] = [this] { Put("heart1m", 31, 27, 0); };
    uiimagetest::WriteSet(dir, {}, own);
    WritePictures();
    Put("frmmes1", 480, 190, kCream, true);
    Put("frmmes2", 480, 130, kNavy, true);
    int n = 0;
    for (const char* c : {"frmmes1w", "frmmes1v", "frmmes2w", "frmmes2v", "frmmes3w", "frmmes3v"}) {
      Put(c, 16, 16, 0x200000 * static_cast<uint32_t>(++n));
    }
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(g_frmroom.Load(), 0);
    ASSERT_EQ(g_frmmenubar.Load(), 0);
    mes_ = std::make_unique<frmmes01>();
  }
  void TearDown() override {
    mes_.reset();
    g_frmmenubar.Release();
    g_frmroom.Release();
    g_frmuiimage.Release();
    KINSOKU.Set("");
    RoomTest::TearDown();
  }
  // A solid picture; a window keeps the key in its top-left corner pixel.
  void Put(const std::string& name, int32_t w, int32_t h, uint32_t c, bool corner = false) {
    WriteBytes(Path(name), testbmp::BmpFile(w, h, [c, corner](int32_t x, int32_t y) {
                 return corner && x == 0 && y == 0 ? kKey : c;
               }));
  }
  // Text with "|" for a newline and "#" for a clear.
  void Queue(const std::string& s) {
    std::string marked;
    // A two-byte character is copied as a pair, because its second byte may be 0x7C, the code of
    // the newline sign. A lead byte at the very end has no partner and goes through as a single
    // byte.
    for (size_t i = 0; i < s.size(); ++i) {
      if (static_cast<uint8_t>(s[i]) > 0x80 && i + 1 < s.size()) {
        marked += s.substr(i++, 2);
      } else {
        marked += s[i] == '|' ? std::string("@n") : s[i] == '#' ? "@c" : std::string(1, s[i]);
      }
    }
    mes_->AddText(marked.c_str());
  }
  // One frame without presentation; the tests read the back buffer. The old area is queued and the
  // opaque part cut before the restore, so the background is not painted where the window will
  // cover it. Update then draws on the restored picture.
  void Frame() {
    frmmenubar& m = g_frmmenubar;
    m.BeginFrame();
    if (mes_->GetState() != 0) mes_->AddOldRects();
    const int s = mes_->GetState();
    // In state 3 nothing is cut, so the background comes back under the whole window.
    if (s != 0 && s != 3) mes_->CutOpaqueArea();
    m.RestoreBackground();
    // The state is tested before Update, so a window that closes in this very frame still adds its
    // new rectangles.
    if (mes_->GetState() != 0) {
      mes_->Update();
      mes_->AddNewRects();
    }
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < frmmes01::kLines; ++i) out.push_back(mes_->Line(i));
    return out;
  }

  std::unique_ptr<frmmes01> mes_;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// The names stand in load order, frmmes2 last, so the failing step is the index plus one. Each
// round hides one picture and puts it back, and Release also runs on a window that loaded only in
// part.
TEST_F(MesTest, LoadNamesTheFailingStep) {
  const char* names[] = {"frmmes1",  "frmmes1w", "frmmes1v", "frmmes2w",
                         "frmmes2v", "frmmes3w", "frmmes3v", "frmmes2"};
  for (int step = 1; step <= 8; ++step) {
    const std::string name = names[step - 1];
    std::filesystem::rename(Path(name), Path("kept"));
    frmmes01 m;
    testing::internal::CaptureStderr();
    EXPECT_EQ(m.Load(), step) << name;
    testing::internal::GetCapturedStderr();
    m.Release();
    std::filesystem::rename(Path("kept"), Path(name));
  }
  ASSERT_EQ(mes_->Load(), 0);
  // Window and text layer at the lower right, 16 and 8 pixels in.
  EXPECT_EQ(mes_->WindowSprite().GetDrawPoint(), (uupoint{800 - 480 - 16, 600 - 190 - 8}));
  EXPECT_EQ(mes_->TextSprite().GetDrawPoint(), (uupoint{304, 402}));
  EXPECT_EQ(mes_->TextSprite().GetSize(), (uupoint{480, 190}));
  EXPECT_EQ(Pixel(mes_->TextSprite().CurrentMask(), 10, 10), 0xFFFFFFu);
  EXPECT_EQ(mes_->WindowSprite().blend, 0);
}

// Columns count bytes, 31 to a line. Fifteen two-byte characters end at 30; a mark listed in
// KINSOKU may then reach 32, while another two-byte character moves down. After 31 bytes the mark
// would end at 33 and moves down too.
TEST_F(MesTest, TheTypewriterBreaksLines) {
  ASSERT_EQ(mes_->Load(), 0);
  const std::string a31 = Repeat("a", 31), z15 = Repeat(kZhong, 15);
  const struct {
    const char* what;
    std::string segments;
    std::vector<std::string> lines;
    // A newline at the end is only noted: after "ab|" the line is still 0, the column 2 and
    // pending 1. What follows carries it out, so a trailing newline does not scroll the text
    // early.
    int32_t line, column, pending;
  } cases[] = {
      {"31 bytes fill a line", a31, {a31, "", "", "", ""}, 0, 31, 0},
      {"the 32nd starts the next", a31 + "b", {a31, "b", "", "", ""}, 1, 1, 0},
      {"a hanging mark stays", z15 + kComma, {z15 + kComma, "", "", "", ""}, 0, 32, 0},
      {"after it the next line", z15 + kComma + "x", {z15 + kComma, "x", "", "", ""}, 1, 1, 0},
      {"other characters break", z15 + kZhong, {z15, kZhong, "", "", ""}, 1, 2, 0},
      {"one-byte marks never hang", a31 + ",", {a31, ",", "", "", ""}, 1, 1, 0},
      {"a mark at 31 does not hang",
       Repeat("a", 30) + "b" + kComma,
       {Repeat("a", 30) + "b", kComma, "", "", ""},
       1,
       2,
       0},
      {"a last newline holds back", "ab|", {"ab", "", "", "", ""}, 0, 2, 1},
      {"then text takes it", "ab|c", {"ab", "c", "", "", ""}, 1, 1, 0},
      {"two newlines leave an empty line", "ab||c", {"ab", "", "c", "", ""}, 2, 1, 0},
      {"past the last line it scrolls", "1|2|3|4|5|6", {"2", "3", "4", "5", "6"}, 4, 1, 0},
      {"a clear starts afresh", "ab|cd#x", {"x", "", "", "", ""}, 0, 1, 0},
      {"a clear skips the break test", a31 + "#" + a31 + "y", {a31, "y", "", "", ""}, 1, 1, 0},
      {"a lone lead byte is one byte", "a\xa4", {"a\xa4", "", "", "", ""}, 0, 2, 0},
  };
  for (const auto& c : cases) {
    mes_->SetStyle(frmmes01::kPlain);
    // One window serves all cases. ShowAll has emptied the ring and Open wipes the lines, so
    // nothing of the case before is left.
    mes_->Open();
    Queue(c.segments);
    mes_->ShowAll();
    EXPECT_EQ(Lines(), c.lines) << c.what;
    EXPECT_EQ(mes_->CurrentLine(), c.line) << c.what;
    EXPECT_EQ(mes_->Column(), c.column) << c.what;
    EXPECT_EQ(mes_->IsNewlinePending(), c.pending) << c.what;
    EXPECT_EQ(mes_->IsAllShown(), 1);
  }
}

// Thirteen two-byte characters end at 26, so a mark reaches 28, one past the limit of 27. Only
// four lines are used: the fifth entry stays empty and the current line stops at index 3.
TEST_F(MesTest, BattleLinesHold27BytesAndTheWindowFourLines) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->SetStyle(frmmes01::kBattle);
  const std::string a27 = Repeat("a", 27), z13 = Repeat(kZhong, 13);
  const struct {
    const char* what;
    std::string segments;
    std::vector<std::string> lines;
    int32_t line, column;
  } cases[] = {
      {"27 bytes fill a line", a27, {a27, "", "", "", ""}, 0, 27},
      {"the 28th starts the next", a27 + "b", {a27, "b", "", "", ""}, 1, 1},
      {"a mark hangs to 28", z13 + kComma, {z13 + kComma, "", "", "", ""}, 0, 28},
      {"the fifth line scrolls", "1|2|3|4|5", {"2", "3", "4", "5", ""}, 3, 1},
  };
  for (const auto& c : cases) {
    mes_->Open();
    Queue(c.segments);
    mes_->ShowAll();
    EXPECT_EQ(Lines(), c.lines) << c.what;
    EXPECT_EQ(mes_->CurrentLine(), c.line) << c.what;
    EXPECT_EQ(mes_->Column(), c.column) << c.what;
  }
}

TEST_F(MesTest, OneStepTypesOneSegmentAndTheRingKeeps249) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->Open();
  Queue("a|#b");
  const std::vector<std::pair<int32_t, int32_t>> after = {{0, 1}, {0, 1}, {0, 0}, {0, 1}};
  for (const auto& [line, column] : after) {
    EXPECT_EQ(mes_->IsAllShown(), 0);
    mes_->Step();
    EXPECT_EQ(mes_->CurrentLine(), line);
    EXPECT_EQ(mes_->Column(), column);
  }
  EXPECT_EQ(mes_->IsAllShown(), 1);
  mes_->Step();  // an empty ring types nothing
  EXPECT_EQ(mes_->ReadIndex(), 4);
  // Of 300 further segments 249 are kept and the rest are dropped. Adding kSlots before the modulo
  // gives the right count when the write index has wrapped round below the read index.
  for (int i = 0; i < 300; ++i) mes_->AddText("q");
  EXPECT_EQ((mes_->WriteIndex() + frmmes01::kSlots - mes_->ReadIndex()) % frmmes01::kSlots, 249);
  frmmes01testaccess::ShowSegments(*mes_, 0);
  frmmes01testaccess::ShowSegments(*mes_, -2);
  EXPECT_EQ(mes_->ReadIndex(), 4);
}

TEST_F(MesTest, GlyphsLieAtTheOriginPlusColumnTimes14) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->SetStyle(frmmes01::kBattle);
  mes_->Open();
  Queue(std::string("AB") + kZhong + "|C");
  mes_->ShowAll();
  // The same glyphs painted by hand at battle's origin (32, 10), pitch 14, line height 27.
  auto ref = pf::Dc::CreateReference(pf::DisplayFormat());
  uubmp02 want;
  // The memory of both bitmaps is compared as a whole, so the size must match the text layer, and
  // a stray pixel fails as much as a misplaced glyph.
  ASSERT_EQ(want.CreateBlank(480, 190, 1), 0);
  want.SetHiSpeedBMP(ref.get());
  uufont f;
  f.Init(want.GetMemoryDc(), 0, 0, 15, 25, 14, 27, 0x00C8FF);
  f.Create(-1, -1);
  // The columns are 0, 1 and 2, giving 32, 46 and 60; "C" starts the second line at 10 + 27 = 37.
  const std::pair<uupoint, const char*> glyphs[] = {
      {{32, 10}, "A"}, {{46, 10}, "B"}, {{60, 10}, kZhong}, {{32, 37}, "C"}};
  for (const auto& [at, text] : glyphs) {
    f.SetPos(at.x, at.y);
    f.DrawString(text);
  }
  EXPECT_EQ(pixtest::Read(*mes_->ColourLayer().GetMemoryDc()->Target()).mem,
            pixtest::Read(*want.GetMemoryDc()->Target()).mem);
}

TEST_F(MesTest, TheHeartIsAPictureAlsoAfterAScroll) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->Open();
  Queue(std::string("x") + kHeart);
  mes_->ShowAll();
  // Plain origin (20, 18): the heart's cell starts at column 1, its picture 2 pixels in.
  uubmp02* frame = mes_->TextSprite().CurrentFrame();
  uubmp02* mask = mes_->TextSprite().CurrentMask();
  EXPECT_EQ(Pixel(frame, 20 + 14 + 2, 18 + 2), 0xFF4080u);
  EXPECT_EQ(Pixel(mask, 20 + 14 + 2, 18 + 2), 0u);
  EXPECT_EQ(Pixel(frame, 20 + 14 + 1, 18 + 1), 0u);
  // "1" lands on line index 1 and "5" would need index 5, so the text scrolls once and the heart's
  // line is lost.
  Queue("|1|2|3|4|5");
  mes_->ShowAll();
  EXPECT_EQ(Lines()[0], "1");
  EXPECT_EQ(Pixel(frame, 20 + 14 + 2, 18 + 2), 0u);  // its line scrolled away
  // The heart enters on the bottom line and four more scrolls carry it to the top. Its picture has
  // to arrive there with it, now at column 0.
  Queue(std::string("|") + kHeart + "|2|3|4|5");
  mes_->ShowAll();
  EXPECT_EQ(Lines()[0], kHeart);
  EXPECT_EQ(Pixel(frame, 20 + 2, 18 + 2), 0xFF4080u);
}

TEST_F(MesTest, EraseBackStepsOverEmptyLinesAndStopsAtTheStart) {
  ASSERT_EQ(mes_->Load(), 0);
  const struct {
    const char* what;
    const char* segments;
    int32_t n;
    std::vector<std::string> lines;
    int32_t line, column;
  } cases[] = {
      {"in a line", "abc", 2, {"a", "", "", "", ""}, 0, 1},
      {"into the line before", "ab|c", 2, {"a", "", "", "", ""}, 0, 1},
      {"over an empty line", "ab||c", 2, {"a", "", "", "", ""}, 0, 1},
      {"at the start nothing", "", 3, {"", "", "", "", ""}, 0, 0},
      {"everything and more", "a||b", 9, {"", "", "", "", ""}, 0, 0},
  };
  for (const auto& c : cases) {
    mes_->Open();
    Queue(c.segments);
    mes_->ShowAll();
    mes_->EraseBack(c.n);
    EXPECT_EQ(Lines(), c.lines) << c.what;
    EXPECT_EQ(mes_->CurrentLine(), c.line) << c.what;
    EXPECT_EQ(mes_->Column(), c.column) << c.what;
  }
  // Typing goes on where erasing stopped; the erased cells are empty in the text layer.
  mes_->Open();
  Queue("ab");
  mes_->ShowAll();
  mes_->EraseBack(1);
  // The erased "b" stood at column 1, so at x = 20 + 14 = 34. The 31 pixels checked are wider than
  // the 14-pixel pitch, so leftovers beyond the cell would show.
  for (int32_t y = 18; y < 18 + 27; ++y) {
    for (int32_t x = 34; x < 34 + 31; ++x) {
      ASSERT_EQ(Pixel(mes_->TextSprite().CurrentMask(), x, y), 0xFFFFFFu) << x << "," << y;
    }
  }
  Queue("c");
  mes_->ShowAll();
  EXPECT_EQ(Lines()[0], "ac");
}

TEST_F(MesTest, TypingGoesOnWhileClosedAndOpenWipesLinesNotTheRing) {
  ASSERT_EQ(mes_->Load(), 0);
  Queue("old");
  mes_->ShowAll();
  EXPECT_EQ(Lines()[0], "old");
  Queue("new");
  mes_->Open();
  EXPECT_EQ(Lines()[0], "");
  mes_->ShowAll();
  EXPECT_EQ(Lines()[0], "new");
}

TEST_F(MesTest, BattleSlidesUpAndItsBlendStopsAtTheFirst50) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->SetStyle(frmmes01::kBattle);
  mes_->SetWindowBlend(1);
  mes_->Open();
  std::vector<int32_t> alpha, state, y;
  for (int i = 0; i < 26; ++i) {
    Frame();
    alpha.push_back(mes_->GetAlpha());
    state.push_back(mes_->GetState());
    y.push_back(mes_->WindowSprite().GetDrawPoint().y);
  }
  // One a frame while sliding up from the bottom; then tens up to the first value of 50 or more.
  size_t opening = 0;
  while (opening < state.size() && state[opening] == frmmes01::kOpening) ++opening;
  // The number of opening frames is also the index of the first frame after them, which the checks
  // below use.
  ASSERT_GT(opening, 19u);
  ASSERT_LT(opening, 24u);
  EXPECT_EQ(y.front(), 600);
  EXPECT_EQ(y[opening], 376);
  EXPECT_EQ(mes_->WindowSprite().GetDrawPoint().x, 70);
  for (size_t i = 0; i <= opening; ++i) EXPECT_EQ(alpha[i], static_cast<int32_t>(i + 1));
  // With 21 opening frames alpha is 22 at index 21, then 32, 42 and 52, where it stays because 52
  // is no longer below 50.
  int32_t want = alpha[opening];
  for (size_t i = opening + 1; i < alpha.size(); ++i) {
    if (want < 50) want += 10;
    EXPECT_EQ(alpha[i], want) << i;
  }
  EXPECT_GE(alpha.back(), 50);
  EXPECT_LT(alpha.back(), 60);
  EXPECT_EQ(mes_->WindowSprite().blend_mode, 6);
  // Closing slides down as long as opening slid up, then two more frames before it is closed.
  mes_->Close();
  size_t frames = 0;
  while (mes_->GetState() != 0 && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, opening + 2);
  EXPECT_EQ(mes_->WindowSprite().GetDrawPoint().y, 600);
}

TEST_F(MesTest, CrystalFadesToItsTargetAndOut) {
  ASSERT_EQ(mes_->Load(), 0);
  // Alpha rises by 2 for a target of 20 and by 3 for 35, a tenth in whole numbers. It stops at the
  // first value that reaches the target, so 35 ends at 36 after 12 frames.
  const struct {
    int32_t target;
    std::vector<int32_t> up;  // alpha frame by frame until shown
  } cases[] = {{20, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
               {35, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36}}};
  for (const auto& c : cases) {
    mes_->SetStyle(frmmes01::kCrystal);
    mes_->Open();
    EXPECT_EQ(mes_->WindowSprite().blend, 1);
    mes_->SetCrystalTarget(c.target);
    std::vector<int32_t> up;
    while (mes_->GetState() == frmmes01::kOpening && up.size() < 40) {
      Frame();
      up.push_back(mes_->GetAlpha());
    }
    EXPECT_EQ(up, c.up);
    EXPECT_EQ(mes_->WindowSprite().blend_mode, 7);
    EXPECT_EQ(mes_->WindowSprite().GetDrawPoint(), (uupoint{80, 400}));
    mes_->Close();
    int frames = 0;
    while (mes_->GetState() != 0 && frames < 40) {
      Frame();
      ++frames;
    }
    // Faded out as it faded in, then one more frame of the countdown (the frame reaching 0
    // is its first), so both flipping surfaces lose the last image.
    EXPECT_EQ(frames, static_cast<int>(c.up.size()) + 1) << c.target;
    EXPECT_LE(mes_->GetAlpha(), 0);
  }
}

TEST_F(MesTest, PlainShowsAndGoesAtOnce) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->SetPlainPosition(100, 380);
  mes_->Open();
  Frame();
  EXPECT_EQ(mes_->GetState(), frmmes01::kShown);
  EXPECT_EQ(mes_->WindowSprite().drawn, (uurect{100, 380, 580, 570}));
  // The key only where it is: the cream shows, the corner does not.
  uusprite* back = g_frmmenubar.GetBackBuffer();
  EXPECT_EQ(Pixel(back->CurrentFrame(), 101, 381), kCream);
  EXPECT_NE(Pixel(back->CurrentFrame(), 100, 380), kKey);
  mes_->Move(20, -10, 3);
  int frames = 0;
  while (mes_->GetState() == frmmes01::kMoving && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 3 + 1 + 2);  // the slide's draws, then the countdown
  EXPECT_EQ(mes_->WindowSprite().GetDrawPoint(), (uupoint{120, 370}));
  // Plain closes without a slide: x stays as it is and y goes to 600, the bottom of the screen.
  mes_->Close();
  frames = 0;
  while (mes_->GetState() != frmmes01::kClosed && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // one step down, then the countdown
  EXPECT_EQ(mes_->WindowSprite().GetDrawPoint(), (uupoint{120, 600}));
}

TEST_F(MesTest, TheCursorBlinksEvery12Frames) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->Open();
  mes_->SetWaitCursor(1);
  std::string shown;
  for (int i = 0; i < 52; ++i) {
    Frame();
    shown += static_cast<char>('0' + spritetest::Shown(mes_->CursorSprite(frmmes01::kPlain)));
  }
  // After each draw: frame 1 for 12 draws, frame 0 for 13 (the step back takes one).
  EXPECT_EQ(shown, std::string(12, '1') + std::string(13, '0') + std::string(12, '1') +
                       std::string(13, '0') + "11");
  // Drawn plainly at the window's (232, 166).
  EXPECT_EQ(mes_->CursorSprite(frmmes01::kPlain).drawn, (uurect{312, 566, 328, 582}));
}

TEST_F(MesTest, AHiddenWindowRepaintsItsAreaThreeFramesAndIsNotCutOut) {
  ASSERT_EQ(mes_->Load(), 0);
  mes_->Open();
  Frame();
  const uurect window = mes_->WindowSprite().drawn;
  mes_->SetHidden(1);
  // The window's whole area is queued while the countdown runs, nothing of it cut out, so the
  // room comes back under it.
  for (int i = 0; i < 3; ++i) {
    g_frmmenubar.BeginFrame();
    mes_->AddOldRects();
    mes_->CutOpaqueArea();
    // CutOpaqueArea takes nothing away while the window is hidden, so the whole area stays queued
    // as one rectangle.
    ASSERT_EQ(g_frmmenubar.LiveCount(), 1) << i;
    EXPECT_EQ(*g_frmmenubar.Table().ElementAt(0), window);
    g_frmmenubar.RestoreBackground();
    mes_->Update();
  }
  uusprite* back = g_frmmenubar.GetBackBuffer();
  EXPECT_EQ(Pixel(back->CurrentFrame(), window.left + 100, window.top + 100), roomtest::kBase);
  // In the fourth frame the countdown is over and nothing is queued any more.
  g_frmmenubar.BeginFrame();
  mes_->AddOldRects();
  EXPECT_EQ(g_frmmenubar.LiveCount(), 0);
  // Typing goes on while hidden; shown again, the window has it.
  Queue("hid");
  // One of the three queued letters is typed, so the line holds "h" when the window is back.
  mes_->Step();
  mes_->SetHidden(0);
  Frame();
  EXPECT_EQ(Lines()[0], "h");
  EXPECT_EQ(Pixel(back->CurrentFrame(), window.left + 100, window.top + 100), kCream);
}
