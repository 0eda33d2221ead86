// The event picture windows frame by frame: creation, scrolling, fades and overlaps of the framed
// windows (their frame picture's border left whole), the frameless window's alternation,
// cross-fade, tint and shake, closing, and the words of the four families.
#include "screens/frmevent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script_fixture.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

using spritetest::Pixel;
using uiimagetest::Where;

// Flat colours as 0xRRGGBB, distinct per layer, so one pixel tells whether the frame, the screen
// or a picture is seen. No channel of kA, kB or kC exceeds 0x80, which leaves room to add 0x50
// without a carry into the next channel.
constexpr uint32_t kBorder = 0x30C030, kScreen = 0x404040, kRed = 0xE00000, kBlue = 0x0000E0,
                   kWhite = 0xFFFFFF, kA = 0x802020, kB = 0x208020, kC = 0x202080;

// Framed windows' frames and masks, pictures in the event folder, and an 800 x 600 target.
class EventTest : public uiimagetest::UiImageTest {
 protected:
  // The sizes fit together: a 284 x 220 frame less a border of 7 at each side and 10 above and
  // below leaves the 270 x 200 area. "area" fills it exactly, and "wide", "tall" and "both" exceed
  // it by 270 across, 200 down or both, which are the distances the scroll test expects.
  void SetUp() override {
    UiImageTest::SetUp();
    std::filesystem::create_directories(folder_.root() / "event");
    for (const char* f : {"frmeve1", "frmevf1"}) Frame(f, 284, 220);
    Frame("frmeve2", 414, 320);
    Event("area", 270, 200, [](int32_t x, int32_t y) { return Where(x, y); });
    Event("wide", 540, 200, Where);
    Event("tall", 270, 400, Where);
    Event("both", 540, 400, Where);
    Event("big", 300, 250, Where);
    Event("red", 270, 200, [](int32_t, int32_t) { return kRed; });
    Event("blue", 270, 200, [](int32_t, int32_t) { return kBlue; });
    for (const auto& [name, c] : {std::pair{"a", kA}, {"b", kB}, {"c", kC}}) {
      const uint32_t colour = c;
      Event(name, 408, 325, [colour](int32_t, int32_t) { return colour; });
    }
    // Ten black columns, then grey 100, so an additive draw can be checked both where it adds
    // nothing and where the sum shows its percentage directly.
    Event("dots", 408, 325, [](int32_t x, int32_t) { return x < 10 ? 0u : 0x646464u; });
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Fill(kScreen);
  }
  // The four windows are globals and outlive a test, so each is released here, before the base
  // fixture is torn down, and the next test starts by loading its own.
  void TearDown() override {
    for (frmevent* ev : {&g_frmevent1, &g_frmevent2, &g_frmevent1e, &g_frmevent3}) ev->Release();
    UiImageTest::TearDown();
  }
  // Writes a frame and its mask, the same name with "m" appended; the framed windows refuse to
  // load when either is absent.
  void Frame(const std::string& name, int32_t w, int32_t h) {
    Write(name, w, h, [](int32_t, int32_t) { return kBorder; });
    Write(name + "m", w, h, [](int32_t, int32_t) { return 0u; });
  }
  void Event(const std::string& name, int32_t w, int32_t h,
             const std::function<uint32_t(int32_t, int32_t)>& colour) {
    WriteBytes(folder_.root() / "event" / (name + ".bmp"), spritetest::BmpFile(w, h, colour));
  }
  // Reads the window's own picture in window coordinates, so painting can be checked apart from
  // drawing. The area's top-left is (7, 10), so picture pixel (0, 0) is found there when the
  // offset is zero.
  uint32_t Framed(frmevent& ev, int32_t x, int32_t y) {
    return Pixel(ev.WindowSprite().frames.ElementAt(0), x, y);
  }
  // Reads the target in screen coordinates; it shows what the last Update drew, or older pixels
  // where nothing was drawn since.
  uint32_t At(int32_t x, int32_t y) { return Pixel(target_.CurrentFrame(), x, y); }
  void Frames(frmevent& ev, int n) {
    for (int i = 0; i < n; ++i) ev.Update(&target_);
  }

  uusprite target_;
};

// The expected mix: level percent of the picture and the rest of the colour, per channel.
// Tinted(kA, 255, 40) gives red (40 * 128 + 60 * 255) / 100 = 204 and green and blue 40 * 32 / 100
// = 12, so 0xCC0C0C.
uint32_t Tinted(uint32_t pic, uint32_t colour_ref, int32_t level) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const uint32_t s = pic >> shift & 0xFF;
    // The COLORREF has red low: channel at shift 16 (red) reads its byte 0.
    const uint32_t c = colour_ref >> (16 - shift) & 0xFF;
    // The two products are summed before the one division, so rounding down happens once; dividing
    // each part separately could come out one lower. With level from 0 to 100 the result stays
    // within 255 and cannot spill into the next channel.
    out |= ((static_cast<uint32_t>(level) * s + static_cast<uint32_t>(100 - level) * c) / 100)
           << shift;
  }
  return out;
}

}  // namespace

// Each framed window is loaded with its files in place, then again with the picture and the mask
// taken away in turn; both losses must give that window's own error code.
TEST_F(EventTest, InstancesLoadTheirFramesOrNameTheirError) {
  const struct {
    int (frmevent::*load)();
    frmevent* ev;
    const char* frame;
    int error;
    uupoint size;
  } cases[] = {
      {&frmevent::LoadEvent1, &g_frmevent1, "frmeve1", 14, {284, 220}},
      {&frmevent::LoadEvent2, &g_frmevent2, "frmeve2", 15, {414, 320}},
      {&frmevent::LoadEvent1e, &g_frmevent1e, "frmevf1", 16, {284, 220}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((c.ev->*c.load)(), 0) << c.frame;
    EXPECT_EQ(c.ev->WindowSprite().GetSize(), c.size) << c.frame;
    EXPECT_EQ(c.ev->IsHidden(), 1);
    EXPECT_EQ(c.ev->GetState(), frmevent::kClosed);
    c.ev->Release();
    for (const std::string& missing : {std::string(c.frame), std::string(c.frame) + "m"}) {
      const auto path = folder_.root() / "imgfrm" / (missing + ".bmp");
      // The file is moved aside and put back after the attempt, because the next round needs it.
      // The attempt uses a fresh object, so the global window is not involved in the failure.
      std::filesystem::rename(path, folder_.root() / "kept.bmp");
      frmevent other;
      testing::internal::CaptureStderr();
      EXPECT_EQ((other.*c.load)(), c.error) << missing;
      testing::internal::GetCapturedStderr();
      std::filesystem::rename(folder_.root() / "kept.bmp", path);
    }
  }
  EXPECT_EQ(g_frmevent3.LoadEvent3(), 0);
  // This window needs no frame file: it has two frames of its own, and before any Locate it draws
  // at (7, 10), the same point as the area's corner in a framed window.
  EXPECT_EQ(g_frmevent3.IsFrameless(), 1);
  EXPECT_EQ(g_frmevent3.WindowSprite().frames.Count(), 2);
  EXPECT_EQ(g_frmevent3.WindowSprite().GetDrawPoint(), (uupoint{7, 10}));
}

// Kinds 0 to 7 come in pairs, the odd one running the even one's path backwards: across, down and
// the two diagonals. The far corner is picture size less area size, (540 - 270, 400 - 200) = (270,
// 200) for "both"; an axis without spare size stays at 0. For a number outside that range, both
// coordinates of the offset become the number itself.
TEST_F(EventTest, ScrollMovesTheViewBetweenTheCornersOfTheSpareSize) {
  ASSERT_EQ(g_frmevent1.LoadEvent1(), 0);
  frmevent& ev = g_frmevent1;
  const struct {
    const char* picture;
    int32_t kind;
    uupoint from, to;
  } cases[] = {
      {"both", 0, {0, 0}, {270, 0}},   {"both", 1, {270, 0}, {0, 0}},
      {"both", 2, {0, 0}, {0, 200}},   {"both", 3, {0, 200}, {0, 0}},
      {"both", 4, {0, 0}, {270, 200}}, {"both", 5, {270, 200}, {0, 0}},
      {"both", 6, {0, 200}, {270, 0}}, {"both", 7, {270, 0}, {0, 200}},
      {"both", 9, {9, 9}, {9, 9}},     {"both", -3, {-3, -3}, {-3, -3}},
      {"wide", 2, {0, 0}, {0, 0}},     {"tall", 1, {0, 0}, {0, 0}},
      {"area", 4, {0, 0}, {0, 0}},  // a picture the size of the area stays
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ev.Load(c.picture), 0);
    ev.Open();
    ev.Scroll(c.kind, 10);
    // The first update only puts the view at its start; ten more carry it to the end, hence 11
    // frames for a scroll of 10, even when the view has nowhere to go.
    ev.Update(&target_);
    EXPECT_EQ(ev.GetPictureOffset(), c.from) << c.picture << " " << c.kind;
    int frames = 1;
    // The cap turns a scroll that never ends into a failed count instead of a hang.
    while (ev.IsScrolling() && frames < 100) {
      ev.Update(&target_);
      ++frames;
    }
    EXPECT_EQ(ev.GetPictureOffset(), c.to) << c.picture << " " << c.kind;
    EXPECT_EQ(frames, 11) << c.kind;
    // An offset of -3 lies outside the picture, so there is no expected pixel to compare.
    if (c.to.x >= 0) {
      EXPECT_EQ(Framed(ev, 7, 10), Where(c.to.x, c.to.y)) << "the view is painted";
    }
  }
}

TEST_F(EventTest, AScrollOf60FramesStartsFastAndEndsAt270) {
  ASSERT_EQ(g_frmevent1.LoadEvent1(), 0);
  frmevent& ev = g_frmevent1;
  ASSERT_EQ(ev.Load("wide"), 0);
  ev.Open();
  ev.Scroll(0, 60);
  std::vector<int32_t> xs;
  while (ev.IsScrolling()) {
    ev.Update(&target_);
    xs.push_back(ev.GetPictureOffset().x);
  }
  ASSERT_EQ(xs.size(), 61u);
  EXPECT_EQ(xs.back(), 270);
  // Compares an early step with a late one, from frame 1 to 2 against 58 to 59. The loop below
  // allows equal neighbours, since whole-pixel positions can repeat when the movement slows.
  EXPECT_GT(xs[2] - xs[1], xs[59] - xs[58]) << "decelerating";
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
}

TEST_F(EventTest, FadesAndOverlapsRunTheirFramesAndLeaveTheirLastPicture) {
  ASSERT_EQ(g_frmevent1.LoadEvent1(), 0);
  frmevent& ev = g_frmevent1;
  ASSERT_EQ(ev.Load("red"), 0);
  ev.Open();
  // The picture's share falls by ten points a frame: after nine frames 10 percent is left, 224 *
  // 10 / 100 = 22 in red, and after ten none. The fade still counts as running then and ends in
  // the next update.
  ev.FadeOut(0);
  Frames(ev, 9);
  EXPECT_EQ(Framed(ev, 100, 100), Tinted(kRed, 0, 10));
  Frames(ev, 1);
  EXPECT_EQ(Framed(ev, 100, 100), 0u) << "black after 10 frames";
  EXPECT_EQ(ev.IsFading(), 1);
  Frames(ev, 1);
  EXPECT_EQ(ev.IsFading(), 0) << "ended in the 11th";
  Frames(ev, 5);
  EXPECT_EQ(Framed(ev, 100, 100), 0u) << "the colour stays until the next load";

  ev.FadeIn(kWhite);
  Frames(ev, 1);
  // The first frame of a fade-in already shows 10 percent of the picture: red is (10 * 224 + 90 *
  // 255) / 100 = 251, green and blue 229. The tenth reaches 100 percent, so the exact colour
  // returns.
  EXPECT_EQ(Framed(ev, 100, 100), Tinted(kRed, kWhite, 10));
  Frames(ev, 9);
  EXPECT_EQ(Framed(ev, 100, 100), kRed);

  ev.Overlap("blue");
  Frames(ev, 10);
  EXPECT_NE(Framed(ev, 100, 100), kBlue);
  EXPECT_EQ(ev.IsOverlapping(), 1);
  Frames(ev, 1);
  EXPECT_EQ(Framed(ev, 100, 100), kBlue) << "exact after 11";
  EXPECT_EQ(ev.IsOverlapping(), 0);
}

// "big" exceeds the area by only 30 x 50, so a paint that ignored the area's limits would run over
// the border, and a lost offset would show as a wrong pixel.
TEST_F(EventTest, APictureLargerThanTheAreaLeavesTheBorderAndKeepsItsOffset) {
  ASSERT_EQ(g_frmevent1.LoadEvent1(), 0);
  frmevent& ev = g_frmevent1;
  ASSERT_EQ(ev.Load("big"), 0);
  ev.Open();
  // Samples the outermost and innermost lines of each side. The area covers x 7 to 276 and y 10 to
  // 209, so columns 6 and 277 and rows 9 and 210 are the first to be hit by a paint one pixel too
  // wide.
  auto border_whole = [&] {
    for (int32_t y = 0; y < 220; y += 3) {
      for (int32_t x : {0, 6, 277, 283}) {
        if (Framed(ev, x, y) != kBorder) return false;
      }
    }
    for (int32_t x = 0; x < 284; x += 3) {
      for (int32_t y : {0, 9, 210, 219}) {
        if (Framed(ev, x, y) != kBorder) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(border_whole());
  ev.Offset(20, 30);
  EXPECT_EQ(Framed(ev, 7, 10), Where(20, 30));
  ev.FadeOut(0);
  Frames(ev, 11);
  ev.FadeIn(0);
  Frames(ev, 11);
  EXPECT_EQ(Framed(ev, 7, 10), Where(20, 30)) << "the fade keeps the view";
  // The area's last pixel, 269 right and 199 down from its first: (20 + 269, 30 + 199) = (289,
  // 229).
  EXPECT_EQ(Framed(ev, 276, 209), Where(289, 229));
  EXPECT_TRUE(border_whole());
  ev.Scroll(4, 5);
  Frames(ev, 3);
  // The overlap starts while the five-frame scroll is still under way, so both run together.
  // Twenty more frames outlast them, and the view must end at the spare corner (30, 50).
  ev.Overlap("big");
  Frames(ev, 3);
  EXPECT_TRUE(border_whole()) << "an overlap paints only the area";
  Frames(ev, 20);
  EXPECT_EQ(Framed(ev, 7, 10), Where(30, 50)) << "and keeps the scrolled view";
  EXPECT_TRUE(border_whole());
}

TEST_F(EventTest, TheFramelessWindowAlternatesCrossFadesAndTints) {
  ASSERT_EQ(g_frmevent3.LoadEvent3(), 0);
  frmevent& ev = g_frmevent3;
  ev.Locate(80, 30);
  ev.Open();
  ASSERT_EQ(ev.Load2("a", "b"), 0);
  std::vector<uint32_t> shown;
  for (int i = 0; i < 5; ++i) {
    ev.Update(&target_);
    shown.push_back(At(100, 100));
  }
  // The sprite's steps show the frame of the step just ended: from the second draw on, a and b
  // take turns.
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_EQ(shown[1], shown[3]);
  EXPECT_EQ(shown[2], shown[4]);
  EXPECT_TRUE(shown[1] == kA || shown[1] == kB);
  EXPECT_TRUE(shown[2] == kA || shown[2] == kB);
  // The limit counts draws from here. Each of the 30 must differ from the one before, starting
  // with the last colour seen above, and after the 30th the mode has changed.
  ev.SetAnimeLimit(30);
  uint32_t last = shown.back();
  for (int i = 0; i < 30; ++i) {
    ev.Update(&target_);
    EXPECT_NE(At(100, 100), last) << "alternating at " << i;
    last = At(100, 100);
  }
  EXPECT_EQ(ev.GetAnimationMode(), frmevent::kShowFirst) << "30 frames, not 31";
  for (int i = 0; i < 10; ++i) ev.Update(&target_);
  EXPECT_EQ(At(100, 100), kA) << "then shows the first picture";
  EXPECT_EQ(ev.GetAnimationMode(), frmevent::kShowFirst);

  ASSERT_EQ(ev.Load("a"), 0);
  ASSERT_EQ(ev.LoadOverLap("b"), 0);
  int frames = 0;
  while (ev.GetAnimationMode() == frmevent::kCrossFade && frames < 100) {
    ev.Update(&target_);
    ++frames;
  }
  // The cross-fade leaves its mode in the 34th update. One further draw is made before the screen
  // is read, because a draw shows the step just ended.
  EXPECT_EQ(frames, 34);
  ev.Update(&target_);
  EXPECT_EQ(At(100, 100), kB);
  // Five frames into the fade to c, another to a is requested. Frame 0 must then hold c in full,
  // so the new fade starts from a finished picture and not from a mixture.
  ASSERT_EQ(ev.LoadOverLap("c"), 0);
  Frames(ev, 5);
  ASSERT_EQ(ev.LoadOverLap("a"), 0);
  EXPECT_EQ(Pixel(ev.WindowSprite().frames.ElementAt(0), 50, 50), kC)
      << "a second cross-fade first completes the first";

  ASSERT_EQ(ev.LoadFadeColor("a", 255, 40), 0);
  EXPECT_EQ(Pixel(ev.WindowSprite().frames.ElementAt(1), 50, 50), Tinted(kA, 255, 40))
      << "255 tints red";
  ASSERT_EQ(ev.LoadKvField("a", "dots"), 0);
  EXPECT_EQ(Pixel(ev.WindowSprite().frames.ElementAt(0), 50, 50), kA);
  EXPECT_EQ(Pixel(ev.WindowSprite().frames.ElementAt(1), 5, 50), kA) << "black adds nothing";
  // Frame 0 keeps the plain picture and frame 1 the sum. Grey 100 adds 80, or 0x50, to each
  // channel: 0x802020 becomes 0xD07070.
  EXPECT_EQ(Pixel(ev.WindowSprite().frames.ElementAt(1), 50, 50), kA + 0x505050);
  EXPECT_EQ(ev.GetAnimationMode(), frmevent::kAlternate);

  // No load function has run on this window, so it refuses the frameless window's calls: three
  // return 3, LoadOverLap returns 1.
  frmevent framed;
  EXPECT_EQ(framed.Load2("a", "b"), 3);
  EXPECT_EQ(framed.LoadFadeColor("a", 0, 0), 3);
  EXPECT_EQ(framed.LoadKvField("a", "b"), 3);
  EXPECT_EQ(framed.LoadOverLap("a"), 1);
}

TEST_F(EventTest, AShakeDecaysOnBothSidesToItsBaseOrRepeatsWithoutEnd) {
  ASSERT_EQ(g_frmevent3.LoadEvent3(), 0);
  frmevent& ev = g_frmevent3;
  ev.Locate(80, 30);
  ASSERT_EQ(ev.Load("a"), 0);
  ev.Open();
  // Ten pixels across, none down, for 20 frames; y must therefore stay at 30 throughout, and the
  // 21st update ends the shake.
  ev.Shake(10, 0, 20);
  std::vector<int32_t> xs;
  while (ev.IsShaking() && xs.size() < 100) {
    ev.Update(&target_);
    xs.push_back(ev.WindowSprite().x);
    EXPECT_EQ(ev.WindowSprite().y, 30);
  }
  EXPECT_EQ(xs.size(), 21u);
  EXPECT_EQ(xs.back(), 80) << "at rest on its base";
  // The product of two neighbouring distances is negative on opposite sides and 0 when either is
  // at rest, so "less than 1" accepts both. The last two positions are left out of the comparison;
  // the final one is checked above.
  for (size_t i = 1; i + 2 < xs.size(); ++i) {
    EXPECT_LT((xs[i] - 80) * (xs[i - 1] - 80), 1) << "alternating sides at " << i;
    EXPECT_LE(std::abs(xs[i] - 80), std::abs(xs[i - 1] - 80)) << "decaying at " << i;
  }
  ev.Shake(10, 0, 20);
  ev.SetShakeRepeat(1);
  // Ten times the shake's length, so a repeat that merely ran a few rounds would be noticed. The
  // load that follows must stop it and also put x back on its base.
  Frames(ev, 200);
  EXPECT_EQ(ev.IsShaking(), 1) << "a repeating shake never ends";
  ASSERT_EQ(ev.Load("a"), 0);
  EXPECT_EQ(ev.IsShaking(), 0);
  EXPECT_EQ(ev.WindowSprite().x, 80);
  // The load ended the repeat too: the next shake ends.
  ev.Shake(10, 0, 20);
  Frames(ev, 30);
  EXPECT_EQ(ev.IsShaking(), 0);
}

TEST_F(EventTest, ClosingHidesAtOnceAndEndsAfterTwoFrames) {
  ASSERT_EQ(g_frmevent1.LoadEvent1(), 0);
  frmevent& ev = g_frmevent1;
  ev.Locate(400, 100);
  ASSERT_EQ(ev.Load("red"), 0);
  ev.Open();
  ev.Update(&target_);
  // The base (400, 100) plus the frame's 284 x 220. Screen point (500, 200) is window point (100,
  // 100), well inside the area.
  EXPECT_EQ(ev.GetDrawnRect(), (uurect{400, 100, 684, 320}));
  EXPECT_EQ(At(500, 200), kRed);
  // The target is not cleared between updates, so without this fill the red of the earlier draw
  // would remain and hide whether closing draws anything.
  target_.Fill(kScreen);
  ev.Close();
  EXPECT_EQ(ev.IsHidden(), 1);
  ev.Update(&target_);
  EXPECT_EQ(ev.GetState(), frmevent::kClosing);
  EXPECT_EQ(At(500, 200), kScreen) << "nothing is drawn while closing";
  ev.Update(&target_);
  EXPECT_EQ(ev.GetState(), frmevent::kClosed);
  ev.Open();
  ev.Update(&target_);
  EXPECT_EQ(At(500, 200), kRed) << "the picture stays after the close";
}

namespace {

// Runs single script lines through the interpreter and looks at the global windows for their
// effect. Windows keep their state from one line to the next, so the order of lines within a test
// matters.
class EventWords : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    saved_text_ = TEXT;
    TEXT = 0;
    ASSERT_EQ(g_mytext01.Init(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    ASSERT_EQ(g_frmevent1.LoadEvent1(), 0);
    ASSERT_EQ(g_frmevent2.LoadEvent2(), 0);
    ASSERT_EQ(g_frmevent1e.LoadEvent1e(), 0);
    ASSERT_EQ(g_frmevent3.LoadEvent3(), 0);
    // Placing comes after the four loads and gives the windows their starting positions; the first
    // window's (400, 100) is later checked to be untouched by a move of the second.
    g_mygameloop.PlaceWindows();
  }
  // The script's text and line number stack are global too, so they are emptied, and TEXT gets
  // back its earlier value, before the windows are released.
  void TearDown() override {
    g_mytext01.Release();
    g_LineNumberStack.Clear();
    TEXT = saved_text_;
    EventTest::TearDown();
  }
  // Writes the line as a whole script, loads it and executes that one line, returning its result
  // code. Capture begins after the load, so boxes_ holds only what the line itself reported, and
  // each call replaces it.
  int Run(const std::string& line) {
    std::string text = line + "\r\n";
    WriteBytes(folder_.root() / "bin" / "s.txt", text);
    EXPECT_EQ(g_mytext01.Load("s.txt"), 0);
    testing::internal::CaptureStderr();
    const int code = g_myscript.ExecLine();
    boxes_ = testing::internal::GetCapturedStderr();
    return code;
  }
  int32_t saved_text_ = 0;
  std::string boxes_;
};

}  // namespace

// The result code alone proves little, since words without effect also return kResultNext; most
// lines are therefore followed by a look at the window's state.
TEST_F(EventWords, EachFamilyReachesItsWindowWithItsWordsWhole) {
  EXPECT_EQ(Run("event.open red"), kResultNext);
  EXPECT_EQ(g_frmevent1.GetState(), frmevent::kOpen);
  EXPECT_EQ(Framed(g_frmevent1, 100, 100), kRed);
  EXPECT_EQ(Run("event.close"), kResultNext);
  EXPECT_EQ(g_frmevent1.GetState(), frmevent::kClosing);
  EXPECT_EQ(Run("event.open"), kResultNext);
  EXPECT_EQ(Framed(g_frmevent1, 100, 100), kRed) << "no name: the picture it had";
  EXPECT_EQ(Run("event.open nosuch"), kResultPictureFailed);
  EXPECT_NE(boxes_.find("nosuch"), std::string::npos) << "the loader's box";
  EXPECT_EQ(Run("event.load red blue"), kResultNext);
  // In a framed window two names select the second-picture mode, while the same form in event3
  // below makes the pictures alternate.
  EXPECT_EQ(g_frmevent1.GetAnimationMode(), frmevent::kSecondPicture);
  EXPECT_EQ(Run("event.load red nosuch"), kResultPictureFailed);
  EXPECT_EQ(Run("event.offset 5 6"), kResultNext);
  EXPECT_EQ(g_frmevent1.GetPictureOffset(), (uupoint{5, 6}));
  EXPECT_EQ(Run("event.whiteout"), kResultNext);
  EXPECT_EQ(g_frmevent1.IsFading(), 1);
  EXPECT_EQ(Run("event.overlap nosuch"), kResultPictureFailed);

  EXPECT_EQ(Run("event2.load wide"), kResultNext);
  EXPECT_EQ(Run("event2.scroll 0 10"), kResultNext);
  EXPECT_EQ(g_frmevent2.IsScrolling(), 1);
  EXPECT_EQ(g_frmevent1.IsScrolling(), 0);
  EXPECT_EQ(Run("event2.locate 10 20"), kResultNext);
  EXPECT_EQ(g_frmevent2.GetBase(), (uupoint{10, 20}));
  EXPECT_EQ(g_frmevent1.GetBase(), (uupoint{400, 100}));

  EXPECT_EQ(Run("event1e.fadein"), kResultNext);
  EXPECT_EQ(g_frmevent1e.IsFading(), 0) << "event1e has no fades";
  // Sets the sprite orbiting; a later locate must both end that motion and place the window, or
  // the path would keep overriding the position.
  EXPECT_EQ(Run("event1e.logic01 300 200 50 20 40"), kResultNext);
  EXPECT_EQ(g_frmevent1e.WindowSprite().motion, uusprite::kOrbit);
  EXPECT_EQ(Run("event1e.locate 30 40"), kResultNext);
  EXPECT_EQ(g_frmevent1e.WindowSprite().motion, uusprite::kStill);
  EXPECT_EQ(g_frmevent1e.WindowSprite().GetDrawPoint(), (uupoint{30, 40}));

  EXPECT_EQ(Run("event3.open a b"), kResultNext);
  EXPECT_EQ(g_frmevent3.GetAnimationMode(), frmevent::kAlternate);
  // The word begins with "shindo" but is longer, so a match on the beginning alone would start a
  // shake here.
  EXPECT_EQ(Run("event3.shindo.repart 1"), kResultNext);
  EXPECT_EQ(g_frmevent3.IsShaking(), 0) << "not shindo";
  EXPECT_EQ(Run("event3.shindo 10 0 20"), kResultNext);
  EXPECT_EQ(g_frmevent3.IsShaking(), 1);
  EXPECT_EQ(Run("event3.AnimeLimitCount 30"), kResultNext);
  EXPECT_EQ(g_frmevent3.GetAnimeLimit(), 30);
  EXPECT_EQ(Run("event3.loadFadeColor2 a 255 40"), kResultNext);
  EXPECT_EQ(Pixel(g_frmevent3.WindowSprite().frames.ElementAt(1), 5, 5), Tinted(kA, 255, 40));
  // Without numbers the tint is white with 60 percent of the picture: red (60 * 128 + 40 * 255) /
  // 100 = 178, green and blue 121.
  EXPECT_EQ(Run("event3.loadFadeColor a"), kResultNext);
  EXPECT_EQ(Pixel(g_frmevent3.WindowSprite().frames.ElementAt(1), 5, 5), Tinted(kA, kWhite, 60));
  EXPECT_EQ(Run("event3.loadOverLap b"), kResultNext);
  EXPECT_EQ(g_frmevent3.GetAnimationMode(), frmevent::kCrossFade);
  EXPECT_EQ(Run("event3.loadKvField a nosuch"), kResultPictureFailed);
  EXPECT_EQ(Run("event3.load nosuch"), kResultPictureFailed);
  // An unknown word is passed over with the ordinary result, unlike a missing picture, which has
  // its own code.
  EXPECT_EQ(Run("event3.nosuch"), kResultNext);
}
