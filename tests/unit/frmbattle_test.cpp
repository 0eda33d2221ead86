// The battle screen and its status panels on a display: counting, the flicker of falling values,
// the slides, the numbers shown, the controller's states and its meter table, and the start-up
// failures.
#include "game/frmbattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uuini.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"
#include "tests/unit/battle_fixture.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

constexpr int32_t kPanelW = 352, kPanelH = 76;
constexpr uint32_t kEmpty = 0x112233, kBar = 0x44CC66;

using battletest::Two;

// The room, the shared pictures and every picture of the battle, small where size does not
// matter; frames are drawn into a target of the screen's size.
class Battle : public battletest::BattleTest {
 protected:
  void SetUp() override {
    Solid("bg01", 800, 600, 0x405060);
    // Gauges of one colour, the bar of another, so a full bar reads at its last column.
    uiimagetest::WriteSet(folder_.root() / "imgfrm", {},
                          {{"btgauge1", [this] { Solid("btgauge1", 120, 12, kEmpty); }},
                           {"btbar1", [this] { Solid("btbar1", 120, 12, kBar); }},
                           {"btbas1", [this] { Solid("btbas1", 118, 15, kBar); }}});
    for (int32_t n = 1; n <= 3; ++n) Solid(Two("btmap", n), 200, 100, 0x101010 * n);
    MarkerPictures(20, 0x808080);
    for (int32_t n = 0; n < 3; ++n) Solid(Two("btst", n), kPanelW, kPanelH, 0x203040 + n);
    for (int32_t n = 3; n <= 17; ++n) Solid(Two("btstmv", n), kPanelW, kPanelH, 0x402000 + n);
    ASSERT_NO_FATAL_FAILURE(OpenScreens(0));
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
  }
  void TearDown() override {
    target_.Release();
    BattleTest::TearDown();
  }

  // One frame of a panel: whether it drew, and where.
  template <typename P>
  bool Frame(P& panel, uurect* where = nullptr) {
    panel.Panel().drawn = uurect{};
    panel.Update(&target_);
    if (where) *where = panel.Panel().drawn;
    return !uurect::IsEmpty(panel.Panel().drawn);
  }
  // A panel shown at rest, its slide and its fast counting over.
  template <typename P>
  void Show(P& panel) {
    panel.Open(3, 0, 0);
    for (int i = 0; i < 5 && panel.GetState() != P::kShown; ++i) Frame(panel);
    ASSERT_EQ(panel.GetState(), P::kShown);
  }
  // Runs one script line; its result code.
  int Word(const std::string& line) {
    WriteBytes(folder_.root() / "bin" / "s.txt", line + "\r\n");
    EXPECT_EQ(g_mytext01.Load("s.txt"), 0);
    return g_myscript.ExecLine();
  }
  // The colour of the panel's own picture at (x, y).
  static uint32_t PanelPixel(uusprite& panel, int32_t x, int32_t y) {
    return pixtest::Read(*panel.CurrentFrame()->GetSurface()).At(x, y) & 0xFFFFFF;
  }
  // Frames of the whole battle screen.
  void Frames(frmbattle& b, int n) {
    for (int i = 0; i < n; ++i) b.Update(&target_);
  }
  // Frames until the battle reaches state s; how many, or -1 after 200.
  int Until(frmbattle& b, int32_t s) {
    for (int i = 1; i <= 200; ++i) {
      b.Update(&target_);
      if (b.GetState() == s) return i;
    }
    return -1;
  }

  uusprite target_;
};

// The frames a count takes is the distance, 1 to 200, or half of it while the panel slides in;
// the value reaches its target on the frame after the last step.
TEST_F(Battle, CountingTakesTheDistanceInFrames) {
  const struct {
    int32_t from, to;
    bool sliding;
    int32_t frames;
  } cases[] = {{0, 100, false, 100}, {0, 500, false, 200}, {40, 40, false, 1},
               {0, 80, true, 40},    {100, 0, false, 100}, {0, 1, false, 1}};
  for (const auto& c : cases) {
    btunitpanel unit;
    ASSERT_EQ(unit.Create(0), 0);
    Show(unit);
    unit.SetSonsho(c.from);
    for (int i = 0; i < 300 && unit.GetValue(0) != c.from; ++i) Frame(unit);
    if (c.sliding) unit.Open(1, 0, 16);
    unit.SetSonsho(c.to);
    EXPECT_EQ(unit.Count(0).n, c.frames) << c.from << " to " << c.to;
    // Frames, drawn or skipped by the flicker of a falling value.
    int frames = 0;
    for (; frames < 400 && unit.GetValue(0) != c.to; ++frames) Frame(unit);
    if (c.from != c.to) {
      EXPECT_EQ(frames, c.frames + 1) << c.from << " to " << c.to;
    }
  }

  // Values of any size: the distance does not overflow.
  btunitpanel unit;
  ASSERT_EQ(unit.Create(0), 0);
  unit.SetKougeki(INT32_MIN);
  unit.SetKougeki(INT32_MAX);
  EXPECT_EQ(unit.Count(1).n, 200);
  unit.Open(1, 0, 16);
  unit.SetBougyo(INT32_MIN);
  EXPECT_EQ(unit.Count(2).n, 1024) << "half the distance, held at the count's own limit";
}

TEST_F(Battle, EnemyValueBelowZeroCountsToZero) {
  btmorvopanel enemy;
  ASSERT_EQ(enemy.Create(), 0);
  enemy.SetMax(100);
  Show(enemy);
  enemy.SetValue(50);
  for (int i = 0; i < 60; ++i) Frame(enemy);
  ASSERT_EQ(enemy.GetValue(), 50);
  enemy.SetValue(-20);
  EXPECT_EQ(enemy.GetTarget(), 0);
  EXPECT_EQ(enemy.Count().n, 50);
  for (int i = 0; i < 120; ++i) Frame(enemy);
  EXPECT_EQ(enemy.GetValue(), 0);
  EXPECT_EQ(enemy.Gauge().value, 0);
}

// A falling unit value skips every fourth frame while it counts; a falling enemy value shows on
// every other frame; rising values show on every frame.
TEST_F(Battle, FallingValuesFlicker) {
  btunitpanel unit;
  ASSERT_EQ(unit.Create(1), 0);
  Show(unit);
  unit.SetSonsho(100);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(Frame(unit)) << "rising, frame " << i;
  unit.SetSonsho(40);
  std::string seen;
  for (int i = 0; i < 64; ++i) seen += Frame(unit) ? 'D' : '-';
  std::string want;
  for (int i = 0; i < 15; ++i) want += "DDD-";
  EXPECT_EQ(seen, want + "DDDD");
  EXPECT_EQ(unit.GetValue(0), 40);

  btmorvopanel enemy;
  ASSERT_EQ(enemy.Create(), 0);
  enemy.SetMax(100);
  Show(enemy);
  enemy.SetValue(100);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(Frame(enemy)) << "rising, frame " << i;
  enemy.SetValue(40);
  seen.clear();
  for (int i = 0; i < 62; ++i) seen += Frame(enemy) ? 'D' : '-';
  want.clear();
  for (int i = 0; i < 30; ++i) want += "-D";
  EXPECT_EQ(seen, want + "DD");
}

// The numbers show 0 to 999 whatever the value; the value itself is kept.
TEST_F(Battle, NumbersShowTheirThreePlaces) {
  const struct {
    int32_t value, shown, gauge;
  } cases[] = {{-5, 0, 0}, {7, 7, 7}, {1234, 999, 1234}, {999, 999, 999}};
  for (const auto& c : cases) {
    btunitpanel unit;
    ASSERT_EQ(unit.Create(2), 0);
    Show(unit);
    unit.SetSonsho(c.value);
    unit.SetKougeki(c.value);
    unit.SetBougyo(c.value);
    for (int i = 0; i < 250; ++i) Frame(unit);
    for (int32_t v = 0; v < btunitpanel::kValues; ++v) {
      EXPECT_EQ(unit.GetValue(v), c.value) << c.value;
      EXPECT_EQ(unit.Shown(v), c.shown) << c.value;
    }
    EXPECT_EQ(unit.Gauge().value, c.gauge) << c.value;
  }
}

// Side 1 slides in from beyond the left edge, side 2 from the right edge, side 3 not at all;
// each only after its delay, and each panel is shown two frames after its slide.
TEST_F(Battle, OpenSlidesInAfterItsDelay) {
  const struct {
    int32_t side;
    int32_t first_x;
  } cases[] = {{1, -kPanelW}, {2, 800}};
  for (const auto& c : cases) {
    btunitpanel unit;
    ASSERT_EQ(unit.Create(0), 0);
    unit.SetRest(424, 6);
    unit.Open(c.side, 3, 16);
    EXPECT_EQ(unit.GetFast(0) + unit.GetFast(1) + unit.GetFast(2), 3);
    uurect at;
    EXPECT_FALSE(Frame(unit));
    EXPECT_FALSE(Frame(unit));
    ASSERT_TRUE(Frame(unit, &at)) << c.side;
    EXPECT_EQ(at.left, c.first_x) << c.side;
    EXPECT_EQ(at.top, 6);
    int frames = 1;
    while (unit.GetState() == btunitpanel::kOpening && frames < 40) {
      ASSERT_TRUE(Frame(unit, &at));
      ++frames;
    }
    EXPECT_EQ(frames, 16 + 2 + 1) << c.side;
    EXPECT_EQ(at.left, 424);
    EXPECT_EQ(unit.GetFast(0) + unit.GetFast(1) + unit.GetFast(2), 0);
  }

  // Side 3: drawn where the last slide left the panel, here beyond the left edge.
  btunitpanel unit;
  ASSERT_EQ(unit.Create(0), 0);
  unit.SetRest(24, 6);
  Show(unit);
  unit.Open(1, 0, 4);
  for (int i = 0; i < 10; ++i) Frame(unit);
  unit.Close(1, 4);
  while (unit.GetState() != btunitpanel::kHidden) Frame(unit);
  unit.Open(3, 2, 16);
  uurect at;
  EXPECT_FALSE(Frame(unit));
  ASSERT_TRUE(Frame(unit, &at));
  EXPECT_EQ(at.left, -kPanelW);
  EXPECT_TRUE(Frame(unit));
  EXPECT_EQ(unit.GetState(), btunitpanel::kShown);
}

TEST_F(Battle, CloseHidesAfterItsSlide) {
  // Close (0, 0): two undrawn frames and hidden, with no slide.
  btmorvopanel enemy;
  ASSERT_EQ(enemy.Create(), 0);
  enemy.SetRest(424, 512);
  Show(enemy);
  enemy.Close(0, 0);
  EXPECT_FALSE(Frame(enemy));
  EXPECT_EQ(enemy.GetState(), btmorvopanel::kClosing);
  EXPECT_FALSE(Frame(enemy));
  EXPECT_EQ(enemy.GetState(), btmorvopanel::kHidden);
  enemy.Close(5, 5);
  EXPECT_EQ(enemy.GetState(), btmorvopanel::kHidden) << "a hidden panel stays hidden";

  // During the slide-in: the slide out starts from the rest position once the delay is over;
  // the counts are completed when the panel hides.
  btunitpanel unit;
  ASSERT_EQ(unit.Create(0), 0);
  unit.SetRest(24, 6);
  unit.Open(1, 0, 16);
  unit.SetSonsho(300);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame(unit));
  uurect at;
  ASSERT_TRUE(Frame(unit, &at));
  EXPECT_LT(at.left, 24) << "still sliding in";
  unit.Close(2, 10);
  EXPECT_TRUE(Frame(unit));
  ASSERT_TRUE(Frame(unit, &at));
  EXPECT_EQ(at.left, 24);
  int drawn = 1;
  while (Frame(unit, &at)) ++drawn;
  EXPECT_EQ(drawn, 11);
  EXPECT_EQ(unit.GetState(), btunitpanel::kClosing);
  EXPECT_FALSE(Frame(unit));
  EXPECT_EQ(unit.GetState(), btunitpanel::kHidden);
  EXPECT_EQ(unit.GetValue(0), 300);
  EXPECT_EQ(unit.Panel().GetDrawPoint().x, -kPanelW);
}

TEST_F(Battle, LoadNamesTheFailingPart) {
  const struct {
    const char* missing;
    int result;
  } cases[] = {{nullptr, 0},  {"btmap01", 1}, {"btst00", 2},
               {"btst01", 3}, {"btst02", 4},  {"btstmv03", 5}};
  const std::filesystem::path imgfrm = folder_.root() / "imgfrm";
  for (const auto& c : cases) {
    const std::filesystem::path file = imgfrm / (std::string(c.missing ? c.missing : "-") + ".bmp");
    if (c.missing) std::filesystem::rename(file, imgfrm / "aside");
    testing::internal::CaptureStderr();
    frmbattle b;
    EXPECT_EQ(b.Load(), c.result) << (c.missing ? c.missing : "all there");
    testing::internal::GetCapturedStderr();
    b.Release();
    if (c.missing) std::filesystem::rename(imgfrm / "aside", file);
  }
}

// Opening, closing and quick closing through their states; a forced quick close only acts on a
// closing battle.
TEST_F(Battle, ControllerStates) {
  frmbattle b;
  ASSERT_EQ(b.Load(), 0);
  EXPECT_EQ(b.IsActive(), 0);
  b.Open();
  EXPECT_EQ(b.GetState(), frmbattle::kOpening);
  EXPECT_EQ(b.View().GetPosition(), (uupoint{19, 89}));
  // The map's 16-step slide draws 17 times; the battle is shown 2 frames after.
  EXPECT_EQ(Until(b, frmbattle::kShown), 19);

  b.ForceQuickClose();
  EXPECT_EQ(b.GetState(), frmbattle::kShown) << "shown: a change of background leaves it";
  b.Close();
  EXPECT_EQ(b.GetState(), frmbattle::kClosing);
  const int close = Until(b, frmbattle::kInactive);
  EXPECT_GT(close, 29);
  EXPECT_LT(close, 40);
  EXPECT_EQ(b.IsActive(), 0);

  b.Open();
  ASSERT_GT(Until(b, frmbattle::kShown), 0);
  b.QuickClose();
  EXPECT_EQ(b.GetState(), frmbattle::kQuickClosing);
  EXPECT_EQ(b.View().GetState(), frmbtview::kStopped);
  EXPECT_EQ(Until(b, frmbattle::kInactive), 2);

  b.Open();
  ASSERT_GT(Until(b, frmbattle::kShown), 0);
  b.OpenMeter(0);
  Frames(b, 40);
  b.Close();
  Frames(b, 3);
  b.ForceQuickClose();
  EXPECT_EQ(b.GetState(), frmbattle::kQuickClosing);
  EXPECT_EQ(b.Unit(0)->GetState(), btunitpanel::kClosing);
  EXPECT_EQ(b.Unit(0)->GetDelay(), 0);
  EXPECT_EQ(Until(b, frmbattle::kInactive), 2);
  // Its panel is no longer updated: it keeps its closing state and the battle stays active.
  Frames(b, 5);
  EXPECT_EQ(b.Unit(0)->GetState(), btunitpanel::kClosing);
  EXPECT_EQ(b.IsActive(), 1);
  b.ForceQuickClose();
  EXPECT_EQ(b.GetState(), frmbattle::kInactive);
}

// Each panel's side, delay and length in and out; any other k does nothing.
TEST_F(Battle, MeterTable) {
  frmbattle b;
  ASSERT_EQ(b.Load(), 0);
  b.Open();
  ASSERT_GT(Until(b, frmbattle::kShown), 0);
  const struct {
    int32_t k, open_delay, close_delay;
    uupoint from;
  } cases[] = {{0, 12, 1, {-kPanelW, 6}},
               {1, 14, 3, {800, 6}},
               {2, 8, 6, {-kPanelW, 512}},
               {3, 12, 8, {800, 512}}};
  auto state = [&b](int32_t k) { return k < 3 ? b.Unit(k)->GetState() : b.Morvo().GetState(); };
  auto delay = [&b](int32_t k) { return k < 3 ? b.Unit(k)->GetDelay() : b.Morvo().GetDelay(); };
  auto panel = [&b](int32_t k) -> uusprite& {
    return k < 3 ? b.Unit(k)->Panel() : b.Morvo().Panel();
  };
  for (const auto& c : cases) {
    b.OpenMeter(c.k);
    EXPECT_EQ(state(c.k), btunitpanel::kOpening) << c.k;
    EXPECT_EQ(delay(c.k), c.open_delay) << c.k;
    EXPECT_EQ(panel(c.k).GetMotionPoint(), c.from) << c.k;
  }
  Frames(b, 60);
  for (const auto& c : cases) EXPECT_EQ(state(c.k), btunitpanel::kShown) << c.k;
  for (const auto& c : cases) {
    b.CloseMeter(c.k);
    EXPECT_EQ(state(c.k), btunitpanel::kClosing) << c.k;
    EXPECT_EQ(delay(c.k), c.close_delay) << c.k;
  }
  Frames(b, 60);
  for (int32_t k : {4, -1, 100}) {
    b.OpenMeter(k);
    b.CloseMeter(k);
  }
  for (const auto& c : cases) EXPECT_EQ(state(c.k), btunitpanel::kHidden) << c.k;
  EXPECT_EQ(b.Unit(3), nullptr);
  EXPECT_EQ(b.Unit(-1), nullptr);
}

// "battle.open" closes the unit panels at once and the markers after two frames, and leaves the
// enemy panel; what was counted and set survives a close.
TEST_F(Battle, OpenAndWhatSurvivesAClose) {
  frmbattle b;
  ASSERT_EQ(b.Load(), 0);
  b.Open();
  ASSERT_GT(Until(b, frmbattle::kShown), 0);
  b.SetMorvoNumber(20);
  EXPECT_EQ(b.GetMorvoNumber(), 17);
  EXPECT_EQ(b.View().GetMorvoNumber(), 17);
  b.SetMorvoNumber(0);
  EXPECT_EQ(b.GetMorvoNumber(), 3);
  b.SetMorvoNumber(9);
  b.View().SetMap(3);
  for (int32_t k = 0; k < frmbattle::kMeters; ++k) b.OpenMeter(k);
  b.Unit(1)->SetKougeki(77);
  b.Morvo().SetValue(33);
  b.View().OpenOruMaker(1, uupoint{50, 60});
  b.View().OpenQuickMorvoMaker();
  Frames(b, 120);
  ASSERT_EQ(b.Unit(1)->GetValue(1), 77);
  ASSERT_EQ(b.Morvo().GetValue(), 33);
  ASSERT_EQ(b.View().OruMarker(1)->GetState(), btorumarker::kShown);

  b.Close();
  ASSERT_GT(Until(b, frmbattle::kInactive), 0);
  // The enemy panel's slide ends last: its two undrawn frames are not run, so it keeps its
  // closing state.
  EXPECT_EQ(b.Morvo().GetState(), btmorvopanel::kClosing);
  EXPECT_EQ(b.IsActive(), 1);
  EXPECT_EQ(b.GetMorvoNumber(), 9);
  EXPECT_EQ(b.View().GetMapIndex(), 2);
  EXPECT_EQ(b.Unit(1)->GetValue(1), 77);
  EXPECT_EQ(b.Morvo().GetValue(), 33);
  EXPECT_EQ(b.View().OruMarker(1)->GetPosition(), (uupoint{50, 60}));

  // A panel opened while the battle is inactive: the screen takes part but draws nothing.
  b.OpenMeter(3);
  EXPECT_EQ(b.IsActive(), 1);
  Frames(b, 30);
  EXPECT_EQ(b.Morvo().GetState(), btmorvopanel::kOpening);
  EXPECT_EQ(b.Morvo().GetDelay(), 12) << "not updated";

  // Opened again while shown: the unit panels close at once, the markers two frames later,
  // the enemy panel stays.
  b.Open();
  ASSERT_GT(Until(b, frmbattle::kShown), 0);
  b.OpenMeter(0);
  b.View().OpenQuickOruMaker(1);
  b.View().OpenQuickMorvoMaker();
  Frames(b, 60);
  ASSERT_EQ(b.Unit(0)->GetState(), btunitpanel::kShown);
  ASSERT_EQ(b.Morvo().GetState(), btmorvopanel::kShown);
  b.Open();
  EXPECT_EQ(b.Unit(0)->GetState(), btunitpanel::kClosing);
  EXPECT_EQ(b.Unit(0)->GetDelay(), 0);
  EXPECT_EQ(b.View().OruMarker(1)->GetCloseDelay(), 2);
  EXPECT_EQ(b.View().MorvoMarker().GetCloseDelay(), 2);
  Frames(b, 2);
  EXPECT_EQ(b.Unit(0)->GetState(), btunitpanel::kHidden);
  EXPECT_EQ(b.Morvo().GetState(), btmorvopanel::kShown);
  Frames(b, 1);
  EXPECT_EQ(b.View().OruMarker(1)->GetState(), btorumarker::kHidden);
  EXPECT_EQ(b.View().MorvoMarker().GetState(), btmorvomarker::kHidden);
}

// A value above the gauge's maximum fills the whole bar; the number still shows its three places.
TEST_F(Battle, GaugesAboveTheirMaximumAreFull) {
  btunitpanel unit;
  ASSERT_EQ(unit.Create(0), 0);
  Show(unit);
  unit.SetSonsho(150);
  for (int i = 0; i < 200; ++i) Frame(unit);
  EXPECT_EQ(PanelPixel(unit.Panel(), 165 + 119, 15 + 6), kBar);
  EXPECT_EQ(unit.Shown(0), 150);
  unit.SetSonsho(50);
  for (int i = 0; i < 200; ++i) Frame(unit);
  EXPECT_EQ(PanelPixel(unit.Panel(), 165 + 119, 15 + 6), kEmpty);
  EXPECT_EQ(PanelPixel(unit.Panel(), 165 + 20, 15 + 6), kBar);

  btmorvopanel enemy;
  ASSERT_EQ(enemy.Create(), 0);
  enemy.SetMax(100);
  Show(enemy);
  enemy.SetValue(250);
  for (int i = 0; i < 250; ++i) Frame(enemy);
  EXPECT_EQ(PanelPixel(enemy.Panel(), 30 + 117, 16 + 6), kBar);
  // A new enemy's picture gets its gauge again from the background up.
  ASSERT_EQ(enemy.SetMorvoNumber(12), 0);
  EXPECT_EQ(enemy.SetMorvoNumber(18), 2);
  Frame(enemy);
  EXPECT_EQ(PanelPixel(enemy.Panel(), 30 + 117, 16 + 6), kBar);
  EXPECT_EQ(PanelPixel(enemy.Panel(), 2, 2), 0x40200Cu);
}

// The words as scripts give them: whole words only, numbers clamped or ignored out of range,
// each going on with the next line; "bgfunction" quick-closes only a closing battle.
TEST_F(Battle, Words) {
  TEXT = 0;
  ASSERT_EQ(g_mytext01.Init(), 0);
  ASSERT_EQ(g_frmbattle.Load(), 0);
  frmbattle& b = g_frmbattle;
  EXPECT_EQ(Word("battle.morvo 20"), kResultNext);
  EXPECT_EQ(b.GetMorvoNumber(), 17);
  EXPECT_EQ(b.View().GetMorvoNumber(), 17);
  Word("battle.morvo 0");
  EXPECT_EQ(b.GetMorvoNumber(), 3);
  Word("battle.setview 0");
  EXPECT_EQ(b.View().GetMapIndex(), 0);
  Word("battle.setview 31");
  EXPECT_EQ(b.View().GetMapIndex(), 29);

  for (const char* ignored :
       {"battle.setsonsho 3 50", "battle.setsonsho -1 50", "battle.setkougeki 2147483647 9",
        "battle.meter.open 4", "battle.meter.close -1", "battle.Open", "battle.open.now",
        "battlefield 1"}) {
    EXPECT_EQ(Word(ignored), kResultNext) << ignored;
  }
  for (int32_t k = 0; k < frmbattle::kUnits; ++k) {
    for (int32_t v = 0; v < btunitpanel::kValues; ++v) EXPECT_EQ(b.Unit(k)->GetTarget(v), 0);
    EXPECT_EQ(b.Unit(k)->GetState(), btunitpanel::kHidden);
  }
  EXPECT_EQ(b.Morvo().GetState(), btmorvopanel::kHidden);
  EXPECT_EQ(b.GetState(), frmbattle::kInactive);

  Word("battle.setsonsho 1 50");
  Word("battle.setkougeki 2 7");
  Word("battle.setbougyo 0 -5");
  Word("battle.setmorvohp -20");
  EXPECT_EQ(b.Unit(1)->GetTarget(0), 50);
  EXPECT_EQ(b.Unit(2)->GetTarget(1), 7);
  EXPECT_EQ(b.Unit(0)->GetTarget(2), -5);
  EXPECT_EQ(b.Morvo().GetTarget(), 0);
  Word("battle.view.OruMaker.Tag 5 1");
  EXPECT_EQ(b.View().OruMarker(0)->GetTagBlink(), 16);

  EXPECT_EQ(Word("battle.open"), kResultNext);
  ASSERT_EQ(b.GetState(), frmbattle::kOpening);
  ASSERT_GT(Until(b, frmbattle::kShown), 0);
  Word("bgfunction 0");
  EXPECT_EQ(b.GetState(), frmbattle::kShown);
  Word("battle.close");
  ASSERT_EQ(b.GetState(), frmbattle::kClosing);
  Word("bgfunction 0");
  EXPECT_EQ(b.GetState(), frmbattle::kQuickClosing);
  Word("battle.quickclose");
  EXPECT_EQ(Until(b, frmbattle::kInactive), 2);
  g_frmbattle.Release();
  g_mytext01.Release();
}

}  // namespace
