#include "game/frmshopbotton.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/uuwaitscale.h"
#include "screens/frmmenubar.h"
#include "script/myparameter.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

constexpr int32_t kButtons = frmshopbotton::kButtons;
constexpr uint32_t kScreen = 0x777777, kKeyGreen = 0x00FF00;
// The pictures of frames 0, 1, 2; empty where the program shares frame 1.
const char* const kNames[kButtons][3] = {
    {"it2sv", "it2sv2", "it2sv3"},        {"it2tolve", "it2tolv2", "it2tolv3"},
    {"it2fenn", "it2fenn2", "it2fenn3"},  {"it2guest", "it2gues2", "it2gues3"},
    {"it2matsu", "it2mats2", "it2mats3"}, {"it2gp", "it2gp2", "it2gp3"},
    {"it2park", "it2park2", ""},          {"it2playg", "it2play2", ""},
    {"it2komi", "it2komi2", "it2komi3"},  {"it2ret", "it2ret2", ""},
};
const uupoint kSlots[kButtons] = {{8, 8},   {8, 78},  {8, 148}, {8, 218}, {8, 288},
                                  {8, 358}, {8, 428}, {8, 476}, {8, 524}, {271, 36}};

uupoint SizeOf(int32_t i) {
  if (i == frmshopbotton::kReturn) return {60, 60};
  return {300, i < 6 ? 60 : 46};
}
// Button i's frame f (0 to 2) tells both.
uint32_t ButtonColour(int32_t i, int f) {
  return 0x180000u * static_cast<uint32_t>(i + 1) + 0x50u * static_cast<uint32_t>(f + 1);
}
// A point of button i that no other button covers.
uupoint Inside(int32_t i) {
  if (i == frmshopbotton::kReturn) return {320, 50};
  return {kSlots[i].x + 150, kSlots[i].y + 20};
}

class ShopTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    for (int32_t i = 0; i < kButtons; ++i) {
      for (int f = 0; f < 3; ++f) {
        if (*kNames[i][f] == 0) continue;
        const uint32_t c = ButtonColour(i, f);
        // The first column is the key.
        Write(kNames[i][f], SizeOf(i).x, SizeOf(i).y,
              [c](int32_t x, int32_t) { return x == 0 ? kKeyGreen : c; });
      }
    }
    // The return button's mask hides its first column.
    Write("it2retm", 60, 60, [](int32_t x, int32_t) { return x == 0 ? 0xFFFFFFu : 0u; });
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Fill(kScreen);
  }
  void TearDown() override {
    g_uuwaitscale.SetMode(2);
    g_myparameter.LoadBuiltins();
    g_frmmenubar.BeginFrame();
    UiImageTest::TearDown();
  }

  void Frame(frmshopbotton& shop) { shop.Update(&target_); }
  // Opened and flown in, every redraw used up.
  void OpenAtRest(frmshopbotton& shop) {
    shop.Open();
    for (int i = 0; i < 20 && shop.GetState() != frmshopbotton::kShown; ++i) Frame(shop);
    ASSERT_EQ(shop.GetState(), frmshopbotton::kShown);
    for (int i = 0; i < 3; ++i) Frame(shop);
    ASSERT_EQ(Drawing(shop), std::set<int32_t>{});
  }
  // The buttons that will draw in the next frame.
  static std::set<int32_t> Drawing(frmshopbotton& shop) {
    std::set<int32_t> s;
    for (int32_t i = 0; i < kButtons; ++i) {
      const uuanimpic* b = shop.Button(i);
      if (!b->done && (b->repeat == -1 || b->repeat > 0)) s.insert(i);
    }
    return s;
  }
  static std::vector<int32_t> Frames(frmshopbotton& shop) {
    std::vector<int32_t> f;
    for (int32_t i = 0; i < kButtons; ++i) f.push_back(shop.Button(i)->frame);
    return f;
  }
  static int32_t Number() { return g_myparameter.GetIntIfExists("shop.number", 0); }
  static void SetNumber(int32_t n) {
    g_myparameter.Find("shop.number");
    g_myparameter.SetInt(n, 0);
  }
  static bool Queued(const uupoint& p) {
    const uulimitlist<uurect>& t = g_frmmenubar.Table();
    for (int32_t k = 0; k < g_frmmenubar.LiveCount(); ++k) {
      const uurect* r = t.ElementAt(k);
      if (r->left <= p.x && p.x < r->right && r->top <= p.y && p.y < r->bottom) return true;
    }
    return false;
  }
  uint32_t At(const uupoint& p) { return spritetest::Pixel(target_.CurrentFrame(), p.x, p.y); }

  uusprite target_;
};

}  // namespace

TEST_F(ShopTest, LoadNamesTheMissingPicture) {
  struct Case {
    std::string missing;
    int result;
  };
  // Codes 7 and 9 do not occur.
  const std::vector<Case> cases = {
      {"it2sv", 1},     {"it2tolv2", 2}, {"it2fenn3", 3}, {"it2guest", 4},
      {"it2mats2", 5},  {"it2gp3", 6},   {"it2park", 8},  {"it2play2", 10},
      {"it2komi3", 11}, {"it2ret", 12},  {"it2retm", 12}, {"it2ret2", 12},
  };
  const std::filesystem::path imgfrm = folder_.root() / "imgfrm";
  for (const Case& c : cases) {
    const std::filesystem::path file = imgfrm / (c.missing + ".bmp");
    std::filesystem::rename(file, imgfrm / "aside");
    frmshopbotton shop;
    testing::internal::CaptureStderr();
    EXPECT_EQ(shop.Load(), c.result) << c.missing;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.missing), std::string::npos);
    shop.Release();
    EXPECT_EQ(shop.Button(0), nullptr);
    std::filesystem::rename(imgfrm / "aside", file);
  }
}

// Three frames each; the missing third frames show the second picture; only the return button
// has masks, one shared by all three frames.
TEST_F(ShopTest, LoadSharesTheMissingFrames) {
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  EXPECT_EQ(shop.IsOpen() + shop.IsVisible() + shop.IsSelecting(), 0);
  EXPECT_EQ(shop.Button(kButtons), nullptr);
  for (int32_t i = 0; i < kButtons; ++i) {
    uuanimpic& b = *shop.Button(i);
    EXPECT_EQ(b.sprite.frames.Count(), 3) << i;
    EXPECT_EQ(b.sprite.masks.Count(), i == frmshopbotton::kReturn ? 3 : 0) << i;
    EXPECT_EQ(b.sprite.GetDrawPoint(), (uupoint{0, 0})) << i;
    EXPECT_EQ(b.repeat, -1);
    for (int f = 0; f < 3; ++f) {
      const int shown = *kNames[i][f] ? f : 1;
      EXPECT_EQ(spritetest::Pixel(b.sprite.frames.ElementAt(f), 5, 5), ButtonColour(i, shown))
          << i << " " << f;
    }
  }
  uusprite& ret = shop.Button(frmshopbotton::kReturn)->sprite;
  EXPECT_EQ(ret.masks.ElementAt(2)->GetSurface(), ret.masks.ElementAt(0)->GetSurface());
}

// From the middle to the slots over six frames, two frames more, then three redraws; the close
// sends the highlighted shop up and the rest to the left, and ends two frames after the slide.
TEST_F(ShopTest, FliesInAndOut) {
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  shop.Open();
  EXPECT_EQ(shop.GetState(), frmshopbotton::kOpening);
  EXPECT_EQ(shop.IsOpen() + shop.IsVisible(), 2);
  std::vector<uupoint> path;
  int frames = 0;
  while (shop.GetState() == frmshopbotton::kOpening && frames < 20) {
    Frame(shop);
    ++frames;
    path.push_back(shop.Button(4)->sprite.GetDrawPoint());
  }
  // Six steps from the middle, the draw that arrives, two frames more.
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(path.front(), (uupoint{400, 200}));
  EXPECT_NE(path[5], kSlots[4]);
  EXPECT_EQ(path[6], kSlots[4]);
  for (int32_t i = 0; i < kButtons; ++i) {
    EXPECT_EQ(shop.Button(i)->sprite.GetDrawPoint(), kSlots[i]) << i;
    EXPECT_EQ(shop.Button(i)->repeat, 2) << i;  // three, one drawn
  }
  target_.Fill(kScreen);
  Frame(shop);
  EXPECT_EQ(At(Inside(4)), ButtonColour(4, 0));
  EXPECT_EQ(At({kSlots[4].x, kSlots[4].y + 5}), kScreen);  // the key
  EXPECT_EQ(At({271, 72}), kScreen);                       // the return button's mask
  EXPECT_EQ(At({272, 72}), ButtonColour(9, 0));
  Frame(shop);
  EXPECT_EQ(Drawing(shop), std::set<int32_t>{});

  shop.Select();
  shop.MoveCursor({0, 0}, kKeyDown);
  shop.MoveCursor({0, 0}, kKeyDown);
  Frame(shop);
  EXPECT_EQ(shop.Button(1)->frame, 1);
  shop.Close();
  EXPECT_EQ(shop.IsOpen(), 1);
  EXPECT_EQ(shop.IsVisible(), 0);
  EXPECT_EQ(shop.Button(1)->frame, 0);
  EXPECT_EQ(Drawing(shop).size(), 10u);
  for (int i = 0; i < 7; ++i) Frame(shop);
  EXPECT_EQ(shop.Button(1)->sprite.GetDrawPoint(), (uupoint{231, -60}));
  for (int32_t i : {0, 2, 8, 9}) {
    EXPECT_EQ(shop.Button(i)->sprite.GetDrawPoint(), (uupoint{-776, 200})) << i;
  }
  const uurect last = shop.Button(0)->sprite.drawn;
  Frame(shop);
  EXPECT_EQ(shop.GetState(), frmshopbotton::kClosing);
  Frame(shop);
  EXPECT_EQ(shop.GetState(), frmshopbotton::kHidden);
  EXPECT_EQ(shop.Button(0)->sprite.drawn, last);  // nothing drawn after the slide

  // A chosen return button flies off with the others.
  shop.Open();
  for (int i = 0; i < 12; ++i) Frame(shop);
  for (int i = 0; i < 10; ++i) shop.MoveCursor({0, 0}, kKeyDown);
  ASSERT_EQ(shop.GetCurrent(), frmshopbotton::kReturn);
  Frame(shop);
  shop.Close();
  for (int i = 0; i < 7; ++i) Frame(shop);
  EXPECT_EQ(shop.Button(9)->sprite.GetDrawPoint(), (uupoint{-776, 200}));
  EXPECT_EQ(shop.Button(9)->frame, 1);
}

TEST_F(ShopTest, SpeedZeroFliesAtOnce) {
  g_uuwaitscale.SetMode(0);
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  shop.Open();
  Frame(shop);
  EXPECT_EQ(shop.Button(3)->sprite.GetDrawPoint(), kSlots[3]);
  int frames = 1;
  while (shop.GetState() != frmshopbotton::kShown && frames < 10) {
    Frame(shop);
    ++frames;
  }
  EXPECT_EQ(frames, 3);
}

// Keys step and stop at both ends, stepping over a disabled button 8 and never reading past the
// buttons; the mouse takes enabled buttons in list order, and in key mode only a hit counts.
TEST_F(ShopTest, CursorByKeysAndMouse) {
  struct Step {
    uupoint mouse;
    uulogicalkey key;
    int32_t current;
    int key_mode;
  };
  const uupoint nowhere{600, 300};
  struct Case {
    int comic;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      // Up from none takes the first; up on the first stays.
      {1, {{nowhere, kKeyUp, 0, 1}, {nowhere, kKeyUp, 0, 1}, {nowhere, kKeyDown, 1, 1}}},
      // Down from none takes the first; down through 8 to the return button, where it stays.
      {1,
       {{nowhere, kKeyDown, 0, 1},
        {nowhere, kKeyDown, 1, 1},
        {Inside(7), kKeyNone, 7, 0},
        {nowhere, kKeyDown, 8, 1},
        {nowhere, kKeyDown, 9, 1},
        {nowhere, kKeyDown, 9, 1},
        {nowhere, kKeyLeft, 9, 1}}},
      // Button 8 switched off: skipped both ways and by the mouse.
      {0,
       {{Inside(7), kKeyNone, 7, 0},
        {nowhere, kKeyDown, 9, 1},
        {nowhere, kKeyUp, 7, 1},
        {Inside(8), kKeyNone, 7, 1},
        {nowhere, kKeyNone, 7, 1},
        {Inside(9), kKeyNone, 9, 0},
        {Inside(8), kKeyNone, -1, 0}}},
      // Outside key mode a miss clears; the return button's corner over button 0 is button 0's.
      {1,
       {{Inside(3), kKeyNone, 3, 0},
        {nowhere, kKeyNone, -1, 0},
        {{280, 50}, kKeyNone, 0, 0},
        {{271 + 59, 36 + 59}, kKeyNone, 9, 0},
        {{8, 8}, kKeyNone, 0, 0},
        {{307, 67}, kKeyNone, 0, 0},
        {{331, 50}, kKeyNone, -1, 0}}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    frmshopbotton shop;
    ASSERT_EQ(shop.Load(), 0);
    shop.SetComic(cases[c].comic);
    OpenAtRest(shop);
    shop.MoveCursor(Inside(2), kKeyDown);
    EXPECT_EQ(shop.GetCurrent(), -1);  // not selecting: no input
    shop.Select();
    for (size_t i = 0; i < cases[c].steps.size(); ++i) {
      const Step& s = cases[c].steps[i];
      shop.MoveCursor(s.mouse, s.key);
      EXPECT_EQ(shop.GetCurrent(), s.current) << c << " " << i;
      EXPECT_EQ(shop.GetKeyMode(), s.key_mode) << c << " " << i;
    }
  }
}

// Which buttons draw after the highlight moves: the two, and with button 0, 1 or the return
// button among them all three of those.
TEST_F(ShopTest, HighlightChangeRedraws) {
  struct Case {
    int32_t downs;
    std::set<int32_t> drawn;
  };
  const std::vector<Case> cases = {
      {1, {0, 1, 9}}, {2, {0, 1, 9}}, {4, {2, 3}}, {6, {4, 5}}, {10, {8, 9, 0, 1}},
  };
  for (const Case& c : cases) {
    frmshopbotton shop;
    ASSERT_EQ(shop.Load(), 0);
    OpenAtRest(shop);
    shop.Select();
    for (int32_t i = 0; i + 1 < c.downs; ++i) shop.MoveCursor({0, 0}, kKeyDown);
    for (int i = 0; i < 4; ++i) Frame(shop);
    ASSERT_EQ(Drawing(shop), std::set<int32_t>{});
    shop.MoveCursor({0, 0}, kKeyDown);
    Frame(shop);
    EXPECT_EQ(Drawing(shop), c.drawn) << c.downs;
    for (int32_t i : c.drawn) EXPECT_EQ(shop.Button(i)->repeat, 2) << c.downs << " " << i;
    const int32_t lit = shop.GetCurrent();
    EXPECT_EQ(shop.Button(lit)->frame, 1);
    if (lit > 0) {
      EXPECT_EQ(shop.Button(lit - 1)->frame, 0);
    }
    EXPECT_EQ(At(Inside(lit)), ButtonColour(lit, 1));
  }
}

// The decide writes the number and starts the blink: frame 0 in the next update, frame 2 in
// the one after, which completes it; the confirm after that ends the choice.
TEST_F(ShopTest, ConfirmBlinksFrameByFrame) {
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  EXPECT_EQ(shop.Confirm(1), 0);  // hidden
  OpenAtRest(shop);
  shop.Select();
  EXPECT_EQ(shop.Confirm(1), 0);  // nothing highlighted
  EXPECT_EQ(shop.IsConfirming(), 0);
  shop.MoveCursor(Inside(5), kKeyNone);
  Frame(shop);
  EXPECT_EQ(shop.Confirm(0), 0);
  EXPECT_EQ(shop.IsConfirming(), 0);
  EXPECT_EQ(shop.Confirm(1), 0);
  EXPECT_EQ(Number(), 6);
  EXPECT_EQ(shop.IsSelecting(), 1);
  EXPECT_EQ(shop.IsConfirming(), 1);
  shop.MoveCursor(Inside(2), kKeyDown);  // no longer selecting
  EXPECT_EQ(shop.GetCurrent(), 5);

  struct Tick {
    int32_t frame;
    int done;
    int confirm;
  };
  const std::vector<Tick> ticks = {{0, 0, 0}, {2, 1, 1}};
  for (size_t i = 0; i < ticks.size(); ++i) {
    Frame(shop);
    EXPECT_EQ(shop.Button(5)->frame, ticks[i].frame) << i;
    EXPECT_EQ(At(Inside(5)), ButtonColour(5, ticks[i].frame)) << i;
    EXPECT_EQ(shop.IsConfirmDone(), ticks[i].done) << i;
    EXPECT_EQ(Drawing(shop), (std::set<int32_t>{5})) << i;
    EXPECT_EQ(shop.Confirm(0), ticks[i].confirm) << i;
  }
  EXPECT_EQ(shop.IsSelecting(), 0);
  EXPECT_EQ(shop.IsConfirming(), 0);
  EXPECT_EQ(shop.GetBlinkCount(), 0);

  // The blink of button 0 redraws the return button over it.
  shop.Select();
  for (int i = 0; i < 6; ++i) shop.MoveCursor({0, 0}, kKeyUp);
  Frame(shop);
  for (int i = 0; i < 3; ++i) Frame(shop);
  shop.Confirm(1);
  EXPECT_EQ(Number(), 1);
  Frame(shop);
  EXPECT_EQ(Drawing(shop), (std::set<int32_t>{0, 1, 9}));
}

// A cancel writes 0 and clears the highlight; the panel stays open and the old highlight goes
// out in the next frame.
TEST_F(ShopTest, CancelKeepsThePanelOpen) {
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  OpenAtRest(shop);
  SetNumber(7);
  shop.Select();
  shop.MoveCursor(Inside(3), kKeyNone);
  Frame(shop);
  shop.Cancel();
  EXPECT_EQ(Number(), 0);
  EXPECT_EQ(shop.GetCurrent(), -1);
  EXPECT_EQ(shop.IsSelecting(), 0);
  EXPECT_EQ(shop.GetState(), frmshopbotton::kShown);
  Frame(shop);
  EXPECT_EQ(shop.Button(3)->frame, 0);
  EXPECT_EQ(At(Inside(3)), ButtonColour(3, 0));
  EXPECT_EQ(shop.GetPrevious(), -1);
}

// The reopened panel keeps the cursor (unlit after the close) and the frames: a decide right
// after the next select takes the same shop.
TEST_F(ShopTest, ReopeningKeepsTheChoice) {
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  OpenAtRest(shop);
  shop.Select();
  for (int i = 0; i < 3; ++i) shop.MoveCursor({0, 0}, kKeyDown);
  Frame(shop);
  shop.Confirm(1);
  Frame(shop);
  Frame(shop);
  ASSERT_EQ(shop.Confirm(0), 1);
  shop.Close();
  for (int i = 0; i < 10; ++i) Frame(shop);
  ASSERT_EQ(shop.GetState(), frmshopbotton::kHidden);

  SetNumber(0);
  shop.Select();
  EXPECT_EQ(shop.IsSelecting(), 0);
  shop.Open();
  EXPECT_EQ(shop.GetCurrent(), 2);
  EXPECT_EQ(shop.GetPrevious(), 2);
  EXPECT_EQ(Frames(shop), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Frame(shop);
  EXPECT_EQ(shop.IsSelecting(), 1);
  shop.Confirm(1);
  EXPECT_EQ(Number(), 3);
}

// Button 8 switched off is neither drawn nor queued; switched on again it takes part.
TEST_F(ShopTest, ComicOffIsNotDrawnOrQueued) {
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  shop.SetComic(0);
  shop.Open();
  for (int i = 0; i < 3; ++i) {
    g_frmmenubar.BeginFrame();
    shop.AddOldRects();
    Frame(shop);
    shop.AddNewRects();
  }
  EXPECT_EQ(shop.Button(8)->sprite.drawn, (uurect{}));
  EXPECT_FALSE(Queued({8 + 150, 524 + 20}));
  const uurect seven = shop.Button(7)->sprite.drawn;
  EXPECT_TRUE(Queued({(seven.left + seven.right) / 2, (seven.top + seven.bottom) / 2}));
  EXPECT_EQ(Drawing(shop).count(8), 0u);
  shop.SetComic(5);
  EXPECT_EQ(shop.Button(8)->done, 0);
}

// The opaque cut spares the 24 columns on the left and 25 on the right, and only buttons that
// draw in the frame are cut.
TEST_F(ShopTest, CutSparesTheRoundedEnds) {
  frmshopbotton shop;
  ASSERT_EQ(shop.Load(), 0);
  OpenAtRest(shop);
  shop.Select();
  for (int i = 0; i < 5; ++i) shop.MoveCursor({0, 0}, kKeyDown);
  Frame(shop);
  ASSERT_EQ(Drawing(shop), (std::set<int32_t>{4}));
  g_frmmenubar.BeginFrame();
  g_frmmenubar.InsertRectToTable(frmmenubar::kScreen);
  shop.CutOpaqueArea();
  const int32_t y = kSlots[4].y + 30;
  struct Case {
    uupoint p;
    bool queued;
  };
  const std::vector<Case> cases = {
      {{8 + 23, y}, true},
      {{8 + 24, y}, false},
      {{8 + 274, y}, false},
      {{8 + 275, y}, true},
      {{8 + 150, kSlots[4].y}, false},
      {Inside(3), true},
  };
  for (const Case& c : cases) EXPECT_EQ(Queued(c.p), c.queued) << c.p.x << "," << c.p.y;
  shop.Close();
  g_frmmenubar.BeginFrame();
  g_frmmenubar.InsertRectToTable(frmmenubar::kScreen);
  shop.CutOpaqueArea();  // not while closing
  EXPECT_TRUE(Queued(Inside(4)));
}
