// The screen effects with the generator seeded: their sprites, blends and paths, the flicker of
// the fireballs, and how opening and closing start and stop them.
#include "screens/frmeffect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/myrandom.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

using spritetest::Pixel;

// The shared pictures with the fireball frames one grey of 100 (so that an additive draw on
// black shows its percentage), the nebula pictures at two sizes and an 800 x 600 black target.
class EffectTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    std::map<std::string, std::function<void()>> own;
    for (const char* name : {"star3", "star3b"}) {
      own[name] = [this, name] { Write(name, 8, 8, [](int32_t, int32_t) { return 0x646464u; }); };
    }
    own["star4"] = [this] { Write("star4", 40, 20, [](int32_t, int32_t) { return 0x102030u; }); };
    own["star5"] = [this] { Write("star5", 30, 50, [](int32_t, int32_t) { return 0x302010u; }); };
    own["star6b"] = [this] { Write("star6b", 16, 10, [](int32_t, int32_t) { return 0x203040u; }); };
    WriteSet({}, own);
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Clear();
  }
  static std::vector<int32_t> Angles(frmeffect& fx) {
    std::vector<int32_t> a;
    fx.Sprites().ForEach([&a](uusprite* s) { a.push_back(s->orbit.angle); });
    return a;
  }

  uusprite target_;
};

}  // namespace

TEST_F(EffectTest, SpritesPicturesAndBlends) {
  const struct {
    int (frmeffect::*load)();
    int32_t sprites, frames, blend, mode, param, param2;
    uusprite* picture;
  } cases[] = {
      {&frmeffect::LoadSnow, 8, 2, 0, 3, 100, 0, &g_frmuiimage.star12},
      {&frmeffect::LoadFireball, 7, 2, 1, 3, 45, 50, &g_frmuiimage.star3},
      {&frmeffect::LoadNebula, 8, 1, 1, 2, 40, 100, nullptr},
      {&frmeffect::LoadMatsuri, 6, 1, 1, 2, 80, 100, &g_frmuiimage.star6},
  };
  for (const auto& c : cases) {
    frmeffect fx;
    SeedRandom(1);
    ASSERT_EQ((fx.*c.load)(), 0);
    EXPECT_EQ(fx.GetState(), frmeffect::kOff);
    EXPECT_EQ(fx.Sprites().Count(), c.sprites);
    int32_t i = 0;
    fx.Sprites().ForEach([&](uusprite* s) {
      EXPECT_EQ(s->frames.Count(), c.frames) << c.sprites << " " << i;
      EXPECT_EQ(s->blend, c.blend);
      if (c.blend) {
        EXPECT_EQ(s->blend_mode, c.mode);
        EXPECT_EQ(s->blend_param, c.param);
        EXPECT_EQ(s->blend_param2, c.param2);
        EXPECT_EQ(s->tint, 0u);
      }
      // Borrowed, never copied.
      uusprite* src =
          c.picture ? c.picture : (i % 2 == 0 ? &g_frmuiimage.star5 : &g_frmuiimage.star4);
      const int32_t first = c.picture == &g_frmuiimage.star6 ? (i % 2 == 0 ? 0 : (i + 1) / 2) : 0;
      EXPECT_EQ(s->frames.ElementAt(0)->GetSurface(), src->frames.ElementAt(first)->GetSurface())
          << c.sprites << " " << i;
      if (c.frames == 2) {
        EXPECT_EQ(s->frames.ElementAt(1)->GetSurface(), src->frames.ElementAt(1)->GetSurface());
      }
      ++i;
    });
    EXPECT_EQ(fx.Sprites().ElementAt(0)->masks.Count(), c.picture == &g_frmuiimage.star12 ? 2 : 0);
    fx.Release();
    EXPECT_EQ(fx.Sprites().Count(), 0);
  }
}

TEST_F(EffectTest, MissingSharedPicturesFailTheLoad) {
  g_frmuiimage.Release();
  frmeffect fx;
  EXPECT_EQ(fx.LoadSnow(), 1);
  EXPECT_EQ(fx.LoadFireball(), 1);
  EXPECT_EQ(fx.LoadNebula(), 1);
  EXPECT_EQ(fx.LoadMatsuri(), 1);
  fx.Release();
}

// Six lights on one ellipse a sixth of a turn apart, the odd ones running backwards; each
// direction keeps its spacing while the lights run.
TEST_F(EffectTest, MatsuriPhasesAndDirections) {
  frmeffect fx;
  ASSERT_EQ(fx.LoadMatsuri(), 0);
  EXPECT_EQ(Angles(fx), (std::vector<int32_t>{0, 6826, 13652, 20478, 27304, 34130}));
  int32_t i = 0;
  fx.Sprites().ForEach([&i](uusprite* s) {
    EXPECT_EQ(s->orbit.reverse, i % 2);
    EXPECT_EQ(s->orbit.rx, 500);
    EXPECT_EQ(s->orbit.ry, 160);
    EXPECT_EQ(s->orbit.step, 40960 / 300);
    // The centre is the picture's top-left for a light centred at (400, 280).
    EXPECT_EQ(s->orbit.cx, i == 1 ? 392 : 398) << i;
    EXPECT_EQ(s->orbit.cy, i == 1 ? 275 : 278) << i;
    ++i;
  });
  fx.Open();
  for (int frame = 0; frame < 50; ++frame) fx.Update(&target_);
  const std::vector<int32_t> a = Angles(fx);
  const int32_t step = 40960 / 300;
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t start = 6826 * k;
    EXPECT_EQ(a[k], k % 2 == 0 ? start + 50 * step : (start - 50 * step + 40847) % 40847) << k;
  }
}

// With a fixed seed the paths are the same every time, within their ranges.
TEST_F(EffectTest, RandomPathsRepeatWithTheSeedAndStayInRange) {
  auto paths = [](int (frmeffect::*load)()) {
    frmeffect fx;
    SeedRandom(99);
    EXPECT_EQ((fx.*load)(), 0);
    std::vector<std::vector<int32_t>> p;
    fx.Sprites().ForEach([&p](uusprite* s) {
      p.push_back({s->orbit.cx, s->orbit.cy, s->orbit.rx, s->orbit.ry, s->orbit.angle,
                   s->orbit.step, s->orbit.reverse, s->sway.x0, s->sway.y0, s->sway.duration});
    });
    fx.Release();
    return p;
  };
  const auto fireball = paths(&frmeffect::LoadFireball);
  EXPECT_EQ(fireball, paths(&frmeffect::LoadFireball));
  for (size_t i = 0; i < fireball.size(); ++i) {
    const std::vector<int32_t>& f = fireball[i];
    EXPECT_TRUE(f[0] >= 300 && f[0] < 400 && f[1] >= 200 && f[1] < 300) << i;
    EXPECT_TRUE(f[2] >= 500 && f[2] < 700 && f[3] >= 100 && f[3] < 300) << i;
    EXPECT_EQ(f[5], 40960 / (140 + 20 * static_cast<int32_t>(i)));
    EXPECT_EQ(f[6], 1);
    const int32_t gap = i == 0 ? f[4] : f[4] - fireball[i - 1][4];
    EXPECT_TRUE(i == 0 ? gap == 0 : gap >= 2925 && gap < 2925 + 5851) << i << " " << gap;
  }
  const auto nebula = paths(&frmeffect::LoadNebula);
  EXPECT_EQ(nebula, paths(&frmeffect::LoadNebula));
  for (size_t i = 0; i < nebula.size(); ++i) {
    const std::vector<int32_t>& n = nebula[i];
    const int32_t w = i % 2 == 0 ? 30 : 40, h = i % 2 == 0 ? 50 : 20;
    EXPECT_TRUE(n[0] >= 400 - w / 2 && n[0] < 400 - w / 2 + 120) << i;
    EXPECT_TRUE(n[1] >= 300 - h / 2 && n[1] < 300 - h / 2 + 80) << i;
    EXPECT_TRUE(n[2] >= 200 && n[2] < 500 && n[3] >= 100 && n[3] < 300) << i;
    EXPECT_EQ(n[5], 40960 / 120);
    EXPECT_EQ(n[6], 0);
    const int32_t gap = i == 0 ? n[4] : n[4] - nebula[i - 1][4];
    EXPECT_TRUE(i == 0 ? gap == 0 : gap >= 2560 && gap < 2560 + 5120) << i << " " << gap;
  }
  const auto snow = paths(&frmeffect::LoadSnow);
  EXPECT_EQ(snow, paths(&frmeffect::LoadSnow));
  for (const std::vector<int32_t>& f : snow) {
    EXPECT_TRUE(f[7] >= 30 && f[7] < 770 && f[8] >= -200 && f[8] < -30);
    EXPECT_TRUE(f[9] >= 300 && f[9] < 400);
  }
}

// Each draw adds the fireball at a strength drawn anew between 6 and 50 percent.
TEST_F(EffectTest, FireballsFlickerBetweenSixAndFiftyPercent) {
  frmeffect fx;
  SeedRandom(5);
  ASSERT_EQ(fx.LoadFireball(), 0);
  fx.Open();
  std::set<uint32_t> seen;
  for (int frame = 0; frame < 300; ++frame) {
    target_.Clear();
    fx.Update(&target_);
    std::vector<uurect> drawn;
    fx.Sprites().ForEach([&drawn](uusprite* s) { drawn.push_back(s->drawn); });
    for (size_t i = 0; i < drawn.size(); ++i) {
      const uurect& r = drawn[i];
      if (r.left < 0 || r.top < 0 || r.right > 800 || r.bottom > 600) continue;
      // Where lights overlap their strengths add up.
      bool alone = true;
      for (size_t k = 0; k < drawn.size(); ++k) {
        const uurect& o = drawn[k];
        if (k != i && o.left < r.right && r.left < o.right && o.top < r.bottom &&
            r.top < o.bottom) {
          alone = false;
        }
      }
      if (!alone) continue;
      const uint32_t c = Pixel(target_.CurrentFrame(), r.left + 4, r.top + 4);
      EXPECT_EQ(c, (c & 0xFF) * 0x010101u);
      seen.insert(c & 0xFF);
    }
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_GE(*seen.begin(), 6u);
  EXPECT_LE(*seen.rbegin(), 50u);
  EXPECT_GT(seen.size(), 30u);
}

// Paths move only while the effect is drawn: closed, it stops where it was and resumes there.
// Open while closing is on at once; a close while off still counts two frames down.
TEST_F(EffectTest, OpenCloseAndPausedPaths) {
  frmeffect fx;
  SeedRandom(3);
  ASSERT_EQ(fx.LoadNebula(), 0);
  EXPECT_EQ(fx.IsOpen(), 0);
  fx.Update(&target_);
  const std::vector<int32_t> start = Angles(fx);
  fx.Open();
  fx.Open();
  EXPECT_EQ(fx.GetState(), frmeffect::kOn);
  for (int i = 0; i < 5; ++i) fx.Update(&target_);
  const std::vector<int32_t> after5 = Angles(fx);
  EXPECT_NE(after5, start);
  fx.Close();
  std::vector<int32_t> states;
  for (int i = 0; i < 3; ++i) {
    fx.Update(&target_);
    states.push_back(fx.GetState());
  }
  EXPECT_EQ(states, (std::vector<int32_t>{3, 0, 0}));
  EXPECT_EQ(Angles(fx), after5);
  fx.Close();
  fx.Update(&target_);
  fx.Open();
  EXPECT_EQ(fx.GetState(), frmeffect::kOn);
  fx.Update(&target_);
  const std::vector<int32_t> resumed = Angles(fx);
  for (size_t i = 0; i < resumed.size(); ++i) {
    // A counter at the orbit's wrap value or past it starts the next step from 0.
    EXPECT_EQ(resumed[i], (after5[i] >= 40847 ? 0 : after5[i]) + 40960 / 120) << i;
  }
  fx.Release();

  frmeffect snow;
  ASSERT_EQ(snow.LoadSnow(), 0);
  snow.Close();
  states.clear();
  for (int i = 0; i < 3; ++i) {
    states.push_back(snow.IsOpen());
    snow.Update(&target_);
  }
  EXPECT_EQ(states, (std::vector<int32_t>{1, 1, 0}));
  snow.Release();
}
