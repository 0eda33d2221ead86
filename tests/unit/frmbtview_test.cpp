// The battle map view and its markers on a display: the states and their frame counts, the
// headings, the radar, the blinks and tags, the moves, the orbit and twin paths, the cross-fade,
// and what the dirty-rectangle protocol leaves on the screen.
#include "game/frmbtview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pf_ddraw.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"
#include "tests/unit/battle_fixture.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

constexpr int32_t kMapW = 762, kMapH = 420;
constexpr uint32_t kMapA = 0xC0C0C0, kMapB = 0xD0E0C8, kGround = 0xB0B8C0, kWhite = 0xFFFFFF;
constexpr double kPi = 3.14159265358979323846;

using battletest::Two;

// The room, the shared pictures and the battle's own: maps and a "bg01" (the screen in mode 2)
// bright enough that every marker, white and added onto them, saturates to white whatever the
// flicker draws. full_screen picks page flipping.
class BattleView : public battletest::BattleTest {
 protected:
  void SetUpDisplay(int full_screen) {
    Solid("bg01", 800, 600, kGround);
    uiimagetest::WriteSet(folder_.root() / "imgfrm", {},
                          {{"btmrvmk", [this] { Solid("btmrvmk", 630, 34, kWhite); }},
                           {"btmrvnm", [this] { Solid("btmrvnm", 100, 14, kWhite); }}});
    Solid("btmap01", kMapW, kMapH, kMapA);
    Solid("btmap02", kMapW, kMapH, kMapB);
    Solid("btmap30", 100, 80, 0x102030);
    MarkerPictures(150, kWhite);
    OpenScreens(full_screen);
  }
  void SetUp() override { SetUpDisplay(0); }
  void TearDown() override {
    view_.Release();
    BattleTest::TearDown();
  }

  void Remove(const std::string& name) const {
    std::filesystem::remove(folder_.root() / "imgfrm" / (name + ".bmp"));
  }

  // The view at rest at (19, 89), opened and shown.
  void OpenView() {
    ASSERT_EQ(view_.Create(), 0);
    view_.SetPosition(uupoint{19, 89});
    view_.Open();
    for (int i = 0; i < 40 && view_.GetState() != frmbtview::kShown; ++i) Frame();
    ASSERT_EQ(view_.GetState(), frmbtview::kShown);
  }

  // One frame of the screen manager's protocol around the view.
  void Frame() {
    frmmenubar& m = g_frmmenubar;
    m.BeginFrame();
    view_.AddOldRects(&m);
    m.RestoreBackground();
    view_.Update(m.GetBackBuffer());
    view_.AddNewRects(&m);
    m.Present();
    g_uuddraw.Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Where the screen differs from the background with every rectangle the markers drew in the
  // last frame in white (the ring's black 1 x 1 frame adds nothing); "" when it does not.
  std::string Stale(bool markers = true) {
    std::vector<uint32_t> want;
    const pixtest::Image img =
        pixtest::Read(*g_frmmenubar.GetBackground()->CurrentFrame()->GetSurface());
    for (int32_t y = 0; y < img.h; ++y) {
      for (int32_t x = 0; x < img.w; ++x) want.push_back(img.At(x, y) & 0xFFFFFF);
    }
    if (want.size() != 800u * 600u) return "no background";
    auto paint = [&want](const uurect& r) {
      if (r.right - r.left <= 1 && r.bottom - r.top <= 1) return;
      for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, 600); ++y) {
        for (int32_t x = std::max(r.left, 0); x < std::min(r.right, 800); ++x) {
          want[y * 800 + x] = kWhite;
        }
      }
    };
    btmorvomarker& e = view_.MorvoMarker();
    for (int32_t i = 0; markers && i < e.DrawnCount(); ++i) paint(e.Drawn(i));
    for (int32_t n = 0; markers && n < 3; ++n) {
      btorumarker* u = view_.OruMarker(n);
      if (u->GetState() == btorumarker::kHidden) continue;
      paint(u->Body().drawn);
      paint(u->Tag().drawn);
    }
    std::vector<uint32_t> shown;
    pf::GetShownPicture(&shown);
    if (shown.size() != want.size()) return "nothing shown";
    int count = 0, first = -1;
    for (size_t i = 0; i < want.size(); ++i) {
      if (shown[i] == want[i]) continue;
      if (count++ == 0) first = static_cast<int>(i);
    }
    if (count == 0) return "";
    char text[160];
    std::snprintf(text, sizeof text, "%d pixels differ, the first at (%d, %d): %06x, not %06x",
                  count, first % 800, first / 800, shown[first], want[first]);
    return text;
  }

  frmbtview view_;
};

// Whether the sprite drew during f.
template <typename F>
bool Draws(uusprite& s, F f) {
  s.drawn = uurect{};
  f();
  return !uurect::IsEmpty(s.drawn);
}

}  // namespace

TEST(BattleMarkers, HeadingCells) {
  const struct {
    double degrees;
    int32_t cell;
  } cases[] = {{180, 0},  {-170, 0}, {176, 0},  {174, 1},   {-160, 17}, {0, 9},   {900, 0},
               {-180, 0}, {90, 5},   {-90, 14}, {-165, 17}, {-166, 0},  {534, 1}, {-7200, 9}};
  for (const auto& c : cases) {
    EXPECT_EQ(btmorvomarker::HeadingCell(c.degrees), c.cell) << c.degrees;
    btmorvomarker m;
    m.SetHeading(c.degrees * kPi / 180);
    EXPECT_EQ(m.GetHeadingCell(), c.cell) << c.degrees;
  }
}

TEST(BattleMarkers, RadarFramesAndOffsets) {
  btradar r;
  r.SetPosition(uupoint{100, 200});
  const struct {
    int32_t set, frame;
    uupoint at;
  } cases[] = {{12, 12, {14, 43}},
               {0, 0, {100, 191}},
               {18, 0, {100, 191}},
               {25, 7, {-57, 171}},
               {17, 17, {99, 138}}};
  for (const auto& c : cases) {
    r.SetFrame(c.set);
    EXPECT_EQ(r.frame, c.frame) << c.set;
    EXPECT_EQ(r.GetDrawPoint(), c.at) << c.set;
  }
}

TEST(BattleMarkers, TagPlacesAreClamped) {
  btmorvomarker e;
  btorumarker u;
  const struct {
    int32_t x, enemy_tag, unit_tag;
  } cases[] = {{0, 10, 10},     {100, 105, 20}, {605, 610, 525},       {700, 610, 620},
               {800, 610, 647}, {-50, 10, 10},  {2147483647, 610, 647}};
  for (const auto& c : cases) {
    e.SetPosition(uupoint{c.x, 50});
    u.SetPosition(uupoint{c.x, 50});
    EXPECT_EQ(e.GetTagPlace(), (uupoint{c.enemy_tag, 26})) << c.x;
    EXPECT_EQ(u.GetTagPlace(), (uupoint{c.unit_tag, 26})) << c.x;
  }
  EXPECT_EQ(e.GetRingPlace(), (uupoint{2147483647 - 58, -8}));
}

TEST_F(BattleView, CreateNamesTheFailingPicture) {
  const struct {
    const char* missing;
    int view, enemy;
  } cases[] = {{nullptr, 0, 0},    {"btmap01", 1, 0}, {"btoru00t", 4, 0}, {"btoru02r", 4, 0},
               {"btmrv3rd", 0, 1}, {"btmrv13", 0, 2}, {"btring2", 0, 4},  {"btrad18", 0, 8}};
  const std::filesystem::path imgfrm = folder_.root() / "imgfrm";
  for (const auto& c : cases) {
    const std::filesystem::path file = imgfrm / (std::string(c.missing ? c.missing : "-") + ".bmp");
    if (c.missing) std::filesystem::rename(file, imgfrm / "aside");
    testing::internal::CaptureStderr();
    frmbtview view;
    EXPECT_EQ(view.Create(), c.view) << (c.missing ? c.missing : "all there");
    btmorvomarker enemy;
    EXPECT_EQ(enemy.Create(), c.enemy) << (c.missing ? c.missing : "all there");
    testing::internal::GetCapturedStderr();
    enemy.Release();
    view.Release();
    if (c.missing) std::filesystem::rename(imgfrm / "aside", file);
  }
}

// Open slides the map down in 16 steps and shows it two frames after; close keeps it for 13
// frames, slides it up over 15 and hides two frames after; hide and flash take two frames.
TEST_F(BattleView, FrameCountsOfTheStates) {
  ASSERT_EQ(view_.Create(), 0);
  view_.SetPosition(uupoint{19, 89});
  view_.Open();
  std::vector<int32_t> ys;
  int frames = 0;
  while (view_.GetState() == frmbtview::kOpening && frames < 40) {
    Frame();
    ++frames;
    ys.push_back(view_.Map().GetDrawPoint().y);
  }
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(ys.front(), -kMapH);
  EXPECT_LT(ys[15], 89);
  EXPECT_EQ(ys[16], 89) << "at rest after 16 steps";
  EXPECT_EQ(view_.IsIdle(), 1);

  view_.Close();
  EXPECT_EQ(view_.IsIdle(), 0);
  ys.clear();
  frames = 0;
  while (view_.GetState() == frmbtview::kClosing && frames < 60) {
    view_.Map().drawn = uurect{};
    Frame();
    ++frames;
    if (!uurect::IsEmpty(view_.Map().drawn)) ys.push_back(view_.Map().drawn.top);
  }
  EXPECT_EQ(frames, 13 + 15 + 2);
  ASSERT_EQ(ys.size(), 28u);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(ys[i], 89) << i;
  for (int i = 13; i < 27; ++i) EXPECT_LE(ys[i + 1], ys[i]) << i;
  EXPECT_LT(ys[14], 89);
  EXPECT_EQ(ys.back(), -kMapH);
  EXPECT_EQ(view_.GetState(), frmbtview::kHidden);

  // A close followed at once by an open: nothing drawn until the close delay is used up.
  view_.Open();
  Frames(19);
  view_.Close();
  Frames(3);
  view_.Open();
  int undrawn = 0;
  for (;;) {
    view_.Map().drawn = uurect{};
    Frame();
    if (!uurect::IsEmpty(view_.Map().drawn)) break;
    ++undrawn;
  }
  EXPECT_EQ(undrawn, 10);
  EXPECT_EQ(view_.Map().drawn.top, -kMapH);

  for (auto [start, state_after] : {std::pair{&frmbtview::Hide, frmbtview::kHidden},
                                    std::pair{&frmbtview::Flash, frmbtview::kShown}}) {
    Frames(30);
    ASSERT_EQ(view_.GetState(), frmbtview::kShown);
    (view_.*start)();
    Frame();
    EXPECT_NE(view_.GetState(), state_after);
    Frame();
    EXPECT_EQ(view_.GetState(), state_after);
    if (state_after == frmbtview::kHidden) view_.Open();
  }
}

TEST_F(BattleView, MapNumbersAreClamped) {
  ASSERT_EQ(view_.Create(), 0);
  const struct {
    int32_t n, index;
    uupoint size;
  } cases[] = {{30, 29, {100, 80}},
               {2, 1, {kMapW, kMapH}},
               {99, 29, {100, 80}},
               {0, 0, {kMapW, kMapH}},
               {-7, 0, {kMapW, kMapH}}};
  for (const auto& c : cases) {
    EXPECT_EQ(view_.SetMap(c.n), 0) << c.n;
    EXPECT_EQ(view_.GetMapIndex(), c.index) << c.n;
    EXPECT_EQ(view_.Map().GetSize(), c.size) << c.n;
  }
  // A map that cannot be loaded leaves the last one; the result is all a caller hears.
  testing::internal::CaptureStderr();
  EXPECT_EQ(view_.SetMap(5), 1);
  EXPECT_EQ(view_.OverlapMap(2, 6, 10), 2);
  EXPECT_EQ(view_.Anime2Map(7, 2), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(view_.Map().GetSize(), (uupoint{kMapW, kMapH}));
}

// A step of 10 ends in ten frames with map b; 0 and -5 never end and keep the markers hidden.
TEST_F(BattleView, CrossFadeEndsByItsStep) {
  OpenView();
  view_.OpenQuickOruMaker(0);
  Frame();
  const struct {
    int32_t step, frames;
  } cases[] = {{10, 10}, {30, 4}, {100, 1}, {0, -1}, {-5, -1}, {2147483647, 1}};
  for (const auto& c : cases) {
    view_.OverlapMap(1, 2, c.step);
    int n = 0;
    while (view_.IsCrossFading() && n < 200) {
      ASSERT_FALSE(Draws(view_.OruMarker(0)->Body(), [this] { Frame(); }));
      ++n;
      EXPECT_EQ(view_.GetState(), frmbtview::kRedraw);
      if (c.step == 10 && n == 5) {
        const uint32_t half = spritetest::Pixel(view_.Map().CurrentFrame(), 10, 10);
        EXPECT_EQ(half, 0xC8D0C4u);
      }
    }
    if (c.frames < 0) {
      EXPECT_EQ(n, 200) << c.step;
      EXPECT_EQ(view_.GetPercent(), 0);
      view_.OverlapMap(1, 2, 100);
      Frame();
    } else {
      EXPECT_EQ(n, c.frames) << c.step;
      EXPECT_EQ(view_.GetPercent(), 100);
      EXPECT_EQ(spritetest::Pixel(view_.Map().CurrentFrame(), 10, 10), kMapB);
    }
    EXPECT_FALSE(Draws(view_.OruMarker(0)->Body(), [this] { Frame(); })) << "the last redraw";
    EXPECT_TRUE(Draws(view_.OruMarker(0)->Body(), [this] { Frame(); })) << "back after it";
  }
}

// Blink-in: nothing on the countdowns 20, 16, 12, 8 and 4, the arrow (or body) alone on the
// others, all of it at 0.
TEST_F(BattleView, MarkersBlinkIn) {
  OpenView();
  view_.OpenMorvoMaker(uupoint{300, 200}, 0);
  view_.OpenOruMaker(1, uupoint{200, 200});
  btmorvomarker& e = view_.MorvoMarker();
  uusprite& arrow = g_frmuiimage.btmrvmk.sprite;
  for (int32_t countdown = 21; countdown >= 0; --countdown) {
    const bool unit = Draws(view_.OruMarker(1)->Body(), [this] { Frame(); });
    const bool tag = !uurect::IsEmpty(view_.OruMarker(1)->Tag().drawn);
    const int32_t want = countdown == 0 ? 4 : countdown % 4 == 0 ? 0 : 1;
    EXPECT_EQ(e.DrawnCount(), want) << countdown;
    EXPECT_EQ(unit, countdown == 0 || countdown % 4 != 0) << countdown;
    EXPECT_EQ(tag, countdown == 0) << countdown;
    if (want == 1) {
      EXPECT_EQ(e.Drawn(0), arrow.drawn);
    }
  }
  EXPECT_EQ(e.GetState(), btmorvomarker::kShown);
  // Facing 180 degrees after "OpenMorvoMaker" at 0: up.
  EXPECT_EQ(e.GetHeadingCell(), 0);
  EXPECT_EQ(e.Radar().frame, 12);
  EXPECT_EQ(e.Radar().sprite.drawn.left, 19 + 300 + 17 - 86);
  EXPECT_EQ(e.Radar().sprite.drawn.top, 89 + 200 + 17 - 157);
}

// A tag switched on blinks: drawn on 8 of the next 16 frames, then on every one.
TEST_F(BattleView, TagsBlinkWhenSwitched) {
  OpenView();
  view_.OpenMorvoMaker(uupoint{300, 200}, 0);
  view_.OpenQuickOruMaker(2);
  Frames(25);
  btmorvomarker& e = view_.MorvoMarker();
  e.SetTag(1);
  view_.OruMarker(2)->SetTag(1);
  int enemy = 0, unit = 0;
  for (int i = 0; i < 16; ++i) {
    enemy += Draws(e.Tag(), [&] { unit += Draws(view_.OruMarker(2)->Tag(), [this] { Frame(); }); });
  }
  EXPECT_EQ(enemy, 8);
  EXPECT_EQ(unit, 8);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Draws(e.Tag(), [this] { Frame(); }));
  e.SetTag(0);
  e.SetRadar(0);
  view_.OruMarker(2)->SetTag(0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Draws(
        e.Tag(), [&] { EXPECT_FALSE(Draws(view_.OruMarker(2)->Tag(), [this] { Frame(); })); }));
    EXPECT_EQ(e.DrawnCount(), 2) << "arrow and ring";
  }
  e.SetRadar(1);
  int radar = 0;
  for (int i = 0; i < 16; ++i) radar += Draws(e.Radar().sprite, [this] { Frame(); });
  EXPECT_EQ(radar, 8);
}

// Number 13's raised tag: on counter values 10 to 24, then 13 frames of every 17, shown even
// with the tag hidden.
TEST_F(BattleView, NumberThirteenRaisesItsTag) {
  OpenView();
  view_.OpenMorvoMaker(uupoint{300, 200}, 0);
  Frames(25);
  btmorvomarker& e = view_.MorvoMarker();
  view_.SetMorvoNumber(13);
  e.SetTag(0);
  Frames(16);  // the tag's blink runs out
  view_.SetMorvoNumber(13);
  std::string seen;
  for (int i = 0; i < 15 + 17 + 17; ++i) {
    Frame();
    bool raised = false;
    for (int32_t k = 0; k < e.DrawnCount(); ++k) {
      raised = raised || e.Drawn(k).top == 89 + 200 - 24 - 30;
    }
    seen += raised ? '#' : '.';
  }
  EXPECT_EQ(seen, std::string(9, '.') + std::string(15, '#') + "...." + std::string(13, '#') +
                      "...." + std::string(4, '#'));
}

// "MoveMorvoMaker" to the right faces +90 degrees and steps straight; type 5 stands at once.
TEST_F(BattleView, EnemyMovesFaceTheirWay) {
  OpenView();
  view_.OpenMorvoMaker(uupoint{100, 200}, 0);
  view_.OpenQuickMorvoMaker();
  Frame();
  view_.MoveMorvoMaker(uupoint{300, 200}, 20, 1);
  std::vector<int32_t> xs;
  for (int i = 0; i < 21; ++i) {
    Frame();
    xs.push_back(view_.GetEnemyPoint().x);
  }
  EXPECT_EQ(xs[0], 100);
  EXPECT_EQ(xs[1], 110);
  EXPECT_EQ(xs[19], 290);
  EXPECT_EQ(xs[20], 300);
  EXPECT_EQ(view_.IsMoving(), 0);
  btmorvomarker& e = view_.MorvoMarker();
  EXPECT_EQ(e.GetHeadingCell(), btmorvomarker::HeadingCell(90));
  EXPECT_EQ(e.GetPosition(), (uupoint{300, 200}));

  view_.MoveMorvoMaker(uupoint{250, 120}, 30, 5);
  Frame();
  EXPECT_EQ(e.GetPosition(), (uupoint{250, 120}));
  EXPECT_EQ(view_.IsMoving(), 1);
  for (int32_t type : {0, 2}) {
    view_.MoveMorvoMaker(uupoint{400, 300}, 10, type);
    Frames(11);
    EXPECT_EQ(e.GetPosition(), (uupoint{400, 300})) << type;
    EXPECT_EQ(view_.IsMoving(), 0) << type;
    view_.MoveMorvoMaker(uupoint{250, 120}, 1, 1);
    Frames(2);
  }
  // Unit markers: an S-curve from the record's point; 0, -3 and 9 address marker 0.
  view_.OpenOruMaker(-3, uupoint{200, 100});
  view_.MoveOruMaker(9, uupoint{260, 100}, 6);
  EXPECT_EQ(view_.IsIdle(), 1);
  Frames(7);
  EXPECT_EQ(view_.OruMarker(0)->GetPosition(), (uupoint{260, 100}));
  EXPECT_EQ(view_.OruMoveOf(0)->moving, 0);
}

// Number 6 circles the map: the marker and unit marker 2 follow the orbit, scripted moves stand
// still, and the orbit goes on where it stopped after a close.
TEST_F(BattleView, NumberSixOrbits) {
  OpenView();
  view_.OpenQuickMorvoMaker();
  view_.OpenQuickOruMaker(2);
  view_.OpenQuickOruMaker(1);
  view_.SetMorvoNumber(6);
  view_.MoveOruMaker(1, uupoint{400, 300}, 10);
  const uupoint unit1 = view_.OruMarker(1)->GetPosition();
  Frame();
  ASSERT_EQ(frmbtview::IsOrbitSet(), 1);
  const uuorbit& o = frmbtview::Orbit();
  EXPECT_EQ(o.cx, kMapW / 2);
  EXPECT_EQ(o.cy, kMapH / 2 - 16);
  EXPECT_EQ(o.rx, 290);
  EXPECT_EQ(o.ry, 160);
  for (int i = 0; i < 30; ++i) {
    view_.MoveMorvoMaker(uupoint{5, 5}, 3, 1);
    Frame();
    const uupoint p = view_.MorvoMarker().GetPosition();
    EXPECT_EQ(p, (uupoint{o.x, o.y}));
    const double phi = o.angle * 2 * kPi / 40960 + 93 * kPi / 180;
    EXPECT_EQ(view_.OruMarker(2)->GetPosition(),
              (uupoint{static_cast<int32_t>(p.x + 16 * std::sin(phi)),
                       static_cast<int32_t>(p.y + 16 * std::cos(phi))}));
    EXPECT_EQ(view_.MorvoMarker().GetHeadingCell(), btmorvomarker::HeadingCell(phi * 180 / kPi));
  }
  EXPECT_EQ(view_.OruMarker(1)->GetPosition(), unit1) << "unit moves pause";
  EXPECT_EQ(view_.OruMoveOf(1)->moving, 1);

  const int32_t angle = o.angle;
  view_.Close();
  while (view_.GetState() != frmbtview::kHidden) Frame();
  frmbtview other;
  ASSERT_EQ(other.Create(), 0);
  other.SetMorvoNumber(6);
  other.OpenQuickMorvoMaker();
  other.UpdateMarkers();
  EXPECT_GT(o.angle, angle) << "one orbit for the run, never set up again";
  EXPECT_EQ(o.cx, kMapW / 2);
  other.Release();
}

// Twin paths of number 7 from the map's draw point; nothing for another number or value.
TEST_F(BattleView, SevenSplitsCrossesAndMerges) {
  OpenView();
  view_.OpenQuickMorvoMaker();
  view_.Set7Morvo(1);
  EXPECT_EQ(view_.IsTwin(), 0) << "number 3";
  view_.SetMorvoNumber(7);
  const struct {
    int32_t t;
    uupoint a0, a1, b0, b1;
  } cases[] = {{1, {19, 89}, {29, 119}, {19, 89}, {9, 59}},
               {2, {34, 69}, {4, 109}, {4, 109}, {34, 69}},
               {3, {34, 69}, {19, 89}, {4, 109}, {19, 89}}};
  for (const auto& c : cases) {
    view_.Set7Morvo(c.t);
    EXPECT_EQ(view_.IsTwin(), 1);
    Frame();
    EXPECT_EQ(view_.GetTwinA(), c.a0) << c.t;
    EXPECT_EQ(view_.GetTwinB(), c.b0) << c.t;
    EXPECT_EQ(view_.MorvoMarker().DrawnCount(), 2 * 4) << "radar, arrow, ring and tag, twice";
    Frames(30);
    EXPECT_EQ(view_.GetTwinA(), c.a1) << c.t;
    EXPECT_EQ(view_.GetTwinB(), c.b1) << c.t;
  }
  view_.Set7Morvo(4);
  EXPECT_EQ(view_.IsTwin(), 0);
  view_.Set7Morvo(2);
  view_.SetMap(2);
  EXPECT_EQ(view_.IsTwin(), 0);
}

// The protocol leaves nothing behind: after moves with tags, twin paths and every close, the
// screen is the background with what is still drawn, in a window and in full screen.
class BattleViewScreen : public BattleView, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { SetUpDisplay(GetParam()); }
};

TEST_P(BattleViewScreen, NothingStaysBehind) {
  OpenView();
  // Near the map's top edge: the radar, the ring and the raised tag reach over the screen.
  view_.OpenMorvoMaker(uupoint{300, 40}, 0);
  view_.OpenOruMaker(0, uupoint{200, 250});
  view_.OpenOruMaker(1, uupoint{450, 300});
  view_.OpenOruMaker(2, uupoint{600, 330});
  Frames(25);
  EXPECT_EQ(Stale(), "") << "opened";
  view_.MorvoMarker().SetTag(1);
  view_.MoveMorvoMaker(uupoint{420, 60}, 12, 0);
  view_.MoveOruMaker(1, uupoint{380, 200}, 12);
  Frames(7);
  EXPECT_EQ(Stale(), "") << "moving";
  Frames(12);
  EXPECT_EQ(Stale(), "") << "moved";
  view_.SetMorvoNumber(13);
  Frames(12);
  EXPECT_EQ(Stale(), "") << "raised tag";
  Frames(19);
  EXPECT_EQ(Stale(), "") << "raised tag gone";
  view_.SetMorvoNumber(7);
  for (int32_t t : {1, 2, 3}) {
    view_.Set7Morvo(t);
    Frames(10);
    EXPECT_EQ(Stale(), "") << "twins " << t;
    Frames(22);
    EXPECT_EQ(Stale(), "") << "twins " << t << " ended";
  }
  view_.Set7Morvo(0);
  view_.CloseMorvoMaker();
  view_.CloseOruMaker(1);
  Frames(4);
  EXPECT_EQ(Stale(), "") << "markers closed";
  view_.Close();
  while (view_.GetState() != frmbtview::kHidden) Frame();
  Frame();
  EXPECT_EQ(Stale(false), "") << "view closed";
  view_.Open();
  view_.OpenQuickMorvoMaker();
  Frames(25);
  EXPECT_EQ(Stale(), "") << "opened again";
  view_.Hide();
  Frames(3);
  EXPECT_EQ(Stale(false), "") << "hidden";
}

INSTANTIATE_TEST_SUITE_P(WindowAndFullScreen, BattleViewScreen, ::testing::Values(0, 1));

// The effects draw the map into the background and keep the markers hidden: an alternation
// shows a, b, a, ...; a shake decays back to the rest position; maps of two sizes cross-fade
// over their common part only.
TEST_F(BattleView, EffectsRedrawTheMapIntoTheBackground) {
  OpenView();
  view_.OpenQuickOruMaker(0);
  Frame();
  auto background = [] {
    return spritetest::Pixel(g_frmmenubar.GetBackground()->CurrentFrame(), 400, 300);
  };
  view_.Anime2Map(1, 2);
  std::vector<uint32_t> seen;
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Draws(view_.OruMarker(0)->Body(), [this] { Frame(); }));
    EXPECT_EQ(view_.GetState(), frmbtview::kRedraw);
    seen.push_back(background());
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{kMapA, kMapB, kMapA, kMapB}));
  view_.Anime2MapOff();
  Frames(3);
  EXPECT_EQ(view_.GetState(), frmbtview::kShown);

  view_.StartShake(8, 4, 10);
  std::vector<uupoint> at;
  while (view_.IsShaking() && at.size() < 40) {
    EXPECT_FALSE(Draws(view_.OruMarker(0)->Body(), [this] { Frame(); }));
    at.push_back(view_.Map().GetDrawPoint());
  }
  EXPECT_EQ(at.size(), 11u);
  EXPECT_NE(at[1], (uupoint{19, 89}));
  EXPECT_EQ(at.back(), (uupoint{19, 89}));
  Frame();
  EXPECT_TRUE(Draws(view_.OruMarker(0)->Body(), [this] { Frame(); }));

  testing::internal::CaptureStderr();
  view_.OverlapMap(1, 30, 100);
  testing::internal::GetCapturedStderr();
  Frame();
  EXPECT_EQ(spritetest::Pixel(view_.Map().CurrentFrame(), 99, 79), 0x102030u);
  EXPECT_EQ(spritetest::Pixel(view_.Map().CurrentFrame(), 100, 79), kMapA);
  EXPECT_EQ(spritetest::Pixel(view_.Map().CurrentFrame(), 99, 80), kMapA);
}

// The ring shows its three pictures for 4 draws each and its blank frame for 3; the radar
// turns with the heading: frame 0 for heading cell 6.
TEST_F(BattleView, RingCyclesAndRadarTurns) {
  OpenView();
  view_.OpenMorvoMaker(uupoint{300, 200}, 0);
  view_.OpenQuickMorvoMaker();
  btmorvomarker& e = view_.MorvoMarker();
  std::string sizes;
  for (int i = 0; i < 30; ++i) {
    Frame();
    const uurect r = e.Ring().drawn;
    sizes += r.right - r.left == 150 ? 'O' : r.right - r.left == 1 ? '.' : '?';
  }
  // The sprite's animation shows the first picture one draw longer, before its first step ends.
  EXPECT_EQ(sizes,
            "O"
            "OOOOOOOOOOOO..."
            "OOOOOOOOOOOO..");
  // Heading cell 6: 65 degrees, so a move whose way is 65 degrees.
  view_.MoveMorvoMaker(uupoint{300 + 906, 200 + 423}, 1, 5);
  Frame();
  EXPECT_EQ(e.GetHeadingCell(), 6);
  EXPECT_EQ(e.Radar().frame, 0);
  EXPECT_EQ(e.Radar().sprite.drawn.left, 19 + 300 + 906 + 17);
  EXPECT_EQ(e.Radar().sprite.drawn.top, 89 + 200 + 423 + 17 - 9);
}

// More draws than a frame makes (a caller that never begins a frame) are kept in one growing
// rectangle, never past the table.
TEST_F(BattleView, ExtraDrawsGrowTheLastRectangle) {
  ASSERT_EQ(view_.Create(), 0);
  btmorvomarker& e = view_.MorvoMarker();
  e.OpenQuick();
  uusprite target;
  ASSERT_EQ(target.AddBlankFrame(800, 600), 0);
  for (int32_t i = 0; i < 10; ++i) {
    e.SetPosition(uupoint{100 + 20 * i, 300});
    e.Update(&target);
  }
  ASSERT_EQ(e.DrawnCount(), btmorvomarker::kMaxDraws);
  const uurect last = e.Drawn(btmorvomarker::kMaxDraws - 1);
  EXPECT_LE(last.left, 100 + 20 * 3);
  EXPECT_GE(last.right, 100 + 20 * 9 + 35);
  e.BeginFrame();
  EXPECT_EQ(e.DrawnCount(), 0);
}
