/*
 * Pins the integer output of the motion records frame by frame. Set fixes the path, a step call
 * writes the current point, Peek shows the next step's point without advancing, and Finish jumps
 * to the end. The easing, line and shake records show their first point on the first call, so a
 * path of n steps ends on call n + 1, where finished becomes 1 and the point stays. Orbits wrap
 * round and sways restart instead. A sway draws its path from the shared random generator, so
 * those tests seed it first.
 */
#include "engine/uumotion.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/myrandom.h"

namespace {

struct Frame {
  int32_t x, y, finished;
};

// Steps the record once per frame and compares each frame's point and finished flag.
template <typename Record, typename StepFn>
void ExpectFrames(Record& r, StepFn step, const std::vector<Frame>& frames) {
  // The step is passed in because uusinmove has two, StepOut and StepIn. The record keeps its
  // state between rows, so rows must stand in call order; rows after the end check that the point
  // no longer changes.
  for (size_t i = 0; i < frames.size(); ++i) {
    step(r);
    EXPECT_EQ(r.x, frames[i].x) << "frame " << i + 1;
    EXPECT_EQ(r.y, frames[i].y) << "frame " << i + 1;
    EXPECT_EQ(r.finished, frames[i].finished) << "frame " << i + 1;
  }
}

struct SwayFrame {
  int32_t x, y, count;
};

void ExpectSwayFrames(uusway& w, const std::vector<SwayFrame>& frames, bool peek = false) {
  for (size_t i = 0; i < frames.size(); ++i) {
    int32_t px = 0, py = 0;
    if (peek) {
      // Peek writes to the same x and y as Step, so its point is copied before Step overwrites it.
      w.Peek();
      px = w.x;
      py = w.y;
    }
    w.Step();
    EXPECT_EQ(w.x, frames[i].x) << "frame " << i + 1;
    EXPECT_EQ(w.y, frames[i].y) << "frame " << i + 1;
    // A peek that restarts the path leaves the counter at 0, so the step after it counts 1.
    if (!peek) {
      EXPECT_EQ(w.count, frames[i].count) << "frame " << i + 1;
    } else {
      EXPECT_EQ(px, w.x) << "peek " << i + 1;
      EXPECT_EQ(py, w.y) << "peek " << i + 1;
    }
  }
}

}  // namespace

TEST(Motion, EaseSequences) {
  // The "out" rows follow a quarter sine: with n = 8 the second frame is -600 + 600 * sin(11.25
  // degrees) = -600 + 117 = -483. The bounce does not approach its end steadily: x reaches 65,
  // falls back to 57 and 52, and then takes the end value 100.
  struct Case {
    const char* name;
    int kind;  // 0 out, 1 in, 2 S-curve, 3 bounce
    int32_t x0, y0, x1, y1, n;
    std::vector<Frame> frames;
  } cases[] = {
      {"out",
       0,
       0,
       -600,
       0,
       0,
       8,
       {{0, -600, 0},
        {0, -483, 0},
        {0, -371, 0},
        {0, -267, 0},
        {0, -176, 0},
        {0, -102, 0},
        {0, -46, 0},
        {0, -12, 0},
        {0, 0, 1},
        {0, 0, 1}}},
      // Negative deltas truncate toward zero: -1, not -2, on the second frame.
      {"in",
       1,
       0,
       0,
       100,
       -50,
       6,
       {{0, 0, 0},
        {3, -1, 0},
        {13, -6, 0},
        {29, -14, 0},
        {49, -24, 0},
        {74, -37, 0},
        {100, -50, 1},
        {100, -50, 1}}},
      {"in, one step", 1, 0, 0, 100, 0, 1, {{0, 0, 0}, {100, 0, 1}, {100, 0, 1}}},
      {"S-curve",
       2,
       10,
       0,
       -90,
       40,
       6,
       {{10, 0, 0},
        {4, 2, 0},
        {-14, 9, 0},
        {-39, 19, 0},
        {-64, 29, 0},
        {-83, 37, 0},
        {-90, 40, 1},
        {-90, 40, 1}}},
      {"bounce",
       3,
       0,
       0,
       100,
       -40,
       6,
       {{0, 0, 0},
        {12, -5, 0},
        {24, -9, 0},
        {65, -26, 0},
        {57, -23, 0},
        {52, -21, 0},
        {100, -40, 1},
        {100, -40, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.kind == 2) {
      uuhalfsin m;
      m.Set(c.x0, c.y0, c.x1, c.y1, c.n);
      ExpectFrames(
          m, [](uuhalfsin& r) { r.Step(); }, c.frames);
    } else if (c.kind == 3) {
      uubounce m;
      m.Set(c.x0, c.y0, c.x1, c.y1, c.n);
      ExpectFrames(
          m, [](uubounce& r) { r.Step(); }, c.frames);
    } else {
      uusinmove m;
      m.Set(c.x0, c.y0, c.x1, c.y1, c.n);
      if (c.kind == 0)
        ExpectFrames(
            m, [](uusinmove& r) { r.StepOut(); }, c.frames);
      if (c.kind == 1)
        ExpectFrames(
            m, [](uusinmove& r) { r.StepIn(); }, c.frames);
    }
  }
}

TEST(Motion, EaseStepCountsAreClamped) {
  // The count is clamped to 1..1024 and the step is 102400 / n: 2000 becomes 1024 and gives 100, 8
  // gives 12800, and 0 or -3 becomes 1. uuhalfsin covers twice the range in the same count, so its
  // step is double.
  struct Case {
    int32_t n, used, step, half_step;
  } cases[] = {
      {2000, 1024, 100, 200}, {1024, 1024, 100, 200},  {8, 8, 12800, 25600},
      {0, 1, 102400, 204800}, {-3, 1, 102400, 204800},
  };
  for (const Case& c : cases) {
    uusinmove m;
    m.Set(0, 0, 1, 1, c.n);
    EXPECT_EQ(m.n, c.used) << c.n;
    EXPECT_EQ(m.step, c.step) << c.n;
    uuhalfsin h;
    h.Set(0, 0, 1, 1, c.n);
    EXPECT_EQ(h.step, c.half_step) << c.n;
    uucosmove k;
    k.Set(0, 1, c.n);
    EXPECT_EQ(k.n, c.used) << c.n;
    uushake s;
    s.Set(0, 0, 1, 1, c.n);
    EXPECT_EQ(s.n, c.used) << c.n;
  }
}

TEST(Motion, PeekShowsTheNextStepWithoutAdvancing) {
  uusinmove m;
  m.Set(0, -600, 0, 0, 8);
  // Ten rounds on an 8-step move go past the end, so Peek is also checked on a finished record.
  // Here it previews StepOut, and the second Peek shows that repeating it leaves the count alone.
  for (int i = 0; i < 10; ++i) {
    m.Peek();
    const int32_t peeked = m.y;
    const int32_t count = m.count;
    m.Peek();
    EXPECT_EQ(m.count, count);
    m.StepOut();
    EXPECT_EQ(m.y, peeked) << "frame " << i + 1;
  }

  uuline l;
  l.Set(0, 0, 10, 0, 3);
  uushake s;
  s.Set(100, 50, 20, -10, 5);
  for (int i = 0; i < 7; ++i) {
    l.Peek();
    const int32_t lx = l.x;
    l.Step();
    EXPECT_EQ(l.x, lx) << "line frame " << i + 1;
    s.Peek();
    const int32_t sx = s.x, sy = s.y;
    s.Step();
    EXPECT_EQ(s.x, sx) << "shake frame " << i + 1;
    EXPECT_EQ(s.y, sy) << "shake frame " << i + 1;
  }
}

TEST(Motion, Finish) {
  uusinmove m;
  m.Set(5, 6, 70, 80, 8);
  m.StepOut();
  m.Finish();
  EXPECT_EQ(m.x, 70);
  EXPECT_EQ(m.y, 80);
  EXPECT_EQ(m.count, 8);
  EXPECT_EQ(m.finished, 1);
  m.StepIn();
  EXPECT_EQ(m.x, 70);

  uuline l;
  l.Set(5, 6, 70, 80, 8);
  l.Finish();
  EXPECT_EQ(l.x, 70);
  EXPECT_EQ(l.y, 80);
  EXPECT_EQ(l.finished, 1);
  l.Step();
  EXPECT_EQ(l.y, 80);

  uushake s;
  s.Set(100, 50, 20, -10, 5);
  s.Step();
  // A shake ends on its centre, so Finish gives (100, 50) and not the displaced point (120, 40)
  // that the first step showed.
  s.Finish();
  EXPECT_EQ(s.x, 100);
  EXPECT_EQ(s.y, 50);
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(s.finished, 1);

  uucosmove k;
  k.Set(0, 100, 4);
  k.Finish();
  EXPECT_EQ(k.value, 100);
  EXPECT_EQ(k.finished, 1);
  EXPECT_EQ(k.Step(), 100);
}

TEST(Motion, LineSequences) {
  // The line adds whole hundredths: 10 over 3 steps adds 333 a time, so 3.33 and 6.66 show as 3
  // and 6. A third addition would give 9.99 and show 9, so the last frame takes the end point
  // itself.
  struct Case {
    int32_t x0, y0, x1, y1, n;
    std::vector<Frame> frames;
  } cases[] = {
      {0, 0, 10, 0, 3, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {10, 0, 1}, {10, 0, 1}}},
      // A count of 0 or less is one step: the start, then the exact end.
      {0, 0, 10, -7, 0, {{0, 0, 0}, {10, -7, 1}}},
      {0, 0, 10, -7, -5, {{0, 0, 0}, {10, -7, 1}}},
      // Accumulated hundredths truncate toward zero on both sides of 0.
      {1, 1, -2, -2, 4, {{1, 1, 0}, {0, 0, 0}, {0, 0, 0}, {-1, -1, 0}, {-2, -2, 1}}},
  };
  for (const Case& c : cases) {
    uuline l;
    l.Set(c.x0, c.y0, c.x1, c.y1, c.n);
    ExpectFrames(
        l, [](uuline& r) { r.Step(); }, c.frames);
  }
}

TEST(Motion, CosineSequences) {
  struct Case {
    int32_t p, q, n;
    std::vector<int32_t> values;
  } cases[] = {
      {0, 100, 4, {0, 0, 38, 70, 100, 100}},
      {250, -50, 6, {250, 250, 173, 101, 39, -9, -50, -50}},
  };
  for (const Case& c : cases) {
    uucosmove k;
    k.Set(c.p, c.q, c.n);
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(k.Step(), c.values[i]) << "call " << i + 1;
      EXPECT_EQ(k.value, c.values[i]);
      // Call n + 1 finishes, so for n = 4 that is the fifth call, i = 4. The first two calls both
      // return the start; then 100 * sin(22.5 degrees) gives 38, sin(45 degrees) gives 70, and the
      // last call jumps to 100.
      EXPECT_EQ(k.finished, i >= static_cast<size_t>(c.n) ? 1 : 0) << "call " << i + 1;
    }
  }
}

TEST(Motion, ShakeAlternatesAndSettles) {
  uushake s;
  s.Set(100, 50, 20, -10, 5);
  // The x offsets from the centre are 20, -19, 16, -11, 6 and then 0. They are 20 times the cosine
  // of 0, 18, 36, 54 and 72 degrees, cut to whole numbers, with the sign switching on each frame.
  ExpectFrames(s, [](uushake& r) { r.Step(); },
               {{120, 40, 0},
                {81, 59, 0},
                {116, 42, 0},
                {89, 55, 0},
                {106, 47, 0},
                {100, 50, 1},
                {100, 50, 1}});
}

TEST(Motion, OrbitQuarterPoints) {
  // Angle 0 lies at the centre plus the vertical radius, (400, 350). An angle of 5120 is an eighth
  // of a turn: 400 + 70 and 300 + 35. In reverse the angle falls and wraps by adding 40847, so
  // 5007 - 5120 becomes 40734 and a backward turn does not return exactly to 0.
  struct Case {
    int32_t reverse;
    std::vector<Frame> frames;  // the finished column holds the angle after the wrap check
  } cases[] = {
      // A quarter turn falls just short of the radius: 499, not 500.
      {0,
       {{400, 350, 0},
        {470, 335, 5120},
        {499, 300, 10240},
        {470, 265, 15360},
        {400, 251, 20480},
        {330, 265, 25600},
        {301, 300, 30720},
        {330, 335, 35840},
        {400, 350, 0},
        {470, 335, 5120}}},
      {1,
       {{400, 350, 0},
        {329, 334, 35727},
        {301, 300, 30607},
        {331, 265, 25487},
        {401, 251, 20367},
        {471, 266, 15247},
        {499, 300, 10127},
        {469, 335, 5007},
        {397, 349, 40734},
        {327, 334, 35614}}},
  };
  for (const Case& c : cases) {
    uuorbit o;
    o.reverse = c.reverse;
    o.Set(400, 300, 100, 50, 8);
    EXPECT_EQ(o.reverse, c.reverse);
    EXPECT_EQ(o.x, 400);
    EXPECT_EQ(o.y, 300);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      o.Peek();
      EXPECT_EQ(o.x, c.frames[i].x) << "peek " << i + 1;
      EXPECT_EQ(o.y, c.frames[i].y) << "peek " << i + 1;
      // After eight forward steps the stored angle is 40960, past the wrap value, and the record
      // wraps it on the next call. The same wrap here gives the angle that the coming Step uses;
      // it has to be read before Step changes it.
      const int32_t used = o.angle >= 40847 ? 0 : o.angle;
      EXPECT_EQ(used, c.frames[i].finished) << "frame " << i + 1;
      o.Step();
      EXPECT_EQ(o.x, c.frames[i].x) << "frame " << i + 1;
      EXPECT_EQ(o.y, c.frames[i].y) << "frame " << i + 1;
    }
  }
}

TEST(Motion, OrbitTurnLengthAndWrap) {
  // The step is 40960 / period with the period held to at most 4096, so 5000 gives 10 too. The
  // division drops the remainder: period 240 gives 170, 240 steps reach 40800, and it takes the
  // 241st to pass 40847.
  struct Case {
    int32_t period, step, calls_per_turn, last_angle;
  } cases[] = {
      {4096, 10, 4085, 40840}, {5000, 10, 4085, 40840}, {240, 170, 241, 40800},
      {256, 160, 256, 40800},  {8, 5120, 8, 35840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    uuorbit o;
    o.Set(0, 0, 1000, 1000, c.period);
    EXPECT_EQ(o.step, c.step);
    for (int i = 1; i < c.calls_per_turn; ++i) o.Step();
    EXPECT_EQ(o.angle, c.last_angle);
    o.Step();
    EXPECT_GE(o.angle, 40847);  // past the wrap, kept until the next call
    o.Peek();
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 1000);
    EXPECT_GE(o.angle, 40847);  // Peek leaves the stored angle alone
    o.Step();
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 1000);
    EXPECT_EQ(o.angle, c.step);
  }

  // Backwards from 0 the angle goes to the wrap value less one step.
  uuorbit o;
  o.reverse = 1;
  o.Set(0, 0, 10, 10, 240);
  o.Step();
  EXPECT_EQ(o.angle, 40847 - 170);
}

TEST(Motion, OrbitPeriodZeroStaysAtTheStart) {
  for (int32_t period : {0, -5, 1}) {
    uuorbit o;
    o.Set(30, 40, 7, 9, period);
    // Periods below 1 count as 1, which makes the step 40960. That is already past the wrap at
    // 40847, so each call starts again from angle 0 and shows (30, 40 + 9).
    EXPECT_EQ(o.step, 40960);
    for (int i = 0; i < 5; ++i) {
      o.Step();
      EXPECT_EQ(o.x, 30);
      EXPECT_EQ(o.y, 49);
    }
  }
}

TEST(Motion, SwayFixedSeed) {
  // Frame 12 ends the first path's duration and restarts on a new random path.
  const std::vector<SwayFrame> frames = {
      {237, 224, 1},  {243, 222, 2}, {250, 220, 3}, {257, 218, 4}, {264, 217, 5},
      {271, 215, 6},  {277, 213, 7}, {283, 211, 8}, {289, 210, 9}, {295, 208, 10},
      {301, 206, 11}, {71, 232, 0},  {76, 229, 1},  {83, 227, 2},
  };
  // Peeking first must show the same frames and draw nothing more.
  for (bool peek : {false, true}) {
    SCOPED_TRACE(peek ? "peek before each step" : "steps only");
    // Seeding inside the loop gives both runs the same draws. Without it the peeking run would
    // start where the first run left the generator.
    SeedRandom(12345);
    uusway w;
    w.Set(100, 200, 300, 260, 30, -20, 8, 5);
    EXPECT_EQ(w.x0, 284);
    EXPECT_EQ(w.y0, 224);
    EXPECT_EQ(w.x1, 284 + 30 + 1);
    EXPECT_EQ(w.y1, 224 - 20 + 1);
    EXPECT_EQ(w.duration, 11);
    EXPECT_EQ(w.speed, 584);
    EXPECT_EQ(w.amplitude, 47);
    ExpectSwayFrames(w, frames, peek);
    EXPECT_EQ(w.x0, 113);
    EXPECT_EQ(w.duration, 8);
    EXPECT_EQ(w.speed, 438);
    EXPECT_EQ(w.amplitude, 42);
  }
}

TEST(Motion, SwayWithZeroRangesStaysOnItsStart) {
  // Seven draws per path whatever the ranges, so later draws keep their places.
  SeedRandom(7);
  for (int i = 0; i < 7; ++i) Random();
  const int32_t eighth = Random();

  SeedRandom(7);
  uusway w;
  w.Set(50, 60, 50, 60, 12, -7, 3, 0);
  EXPECT_EQ(Random(), eighth);
  // The check above used up the eighth draw, so the seed and Set are repeated; otherwise the paths
  // that restart below would draw different numbers.
  SeedRandom(7);
  w.Set(50, 60, 50, 60, 12, -7, 3, 0);
  EXPECT_EQ(w.x0, 50);
  EXPECT_EQ(w.y0, 60);
  EXPECT_EQ(w.duration, 3);
  ExpectSwayFrames(w, {{8, 60, 1},
                       {13, 57, 2},
                       {19, 55, 3},
                       {9, 60, 0},
                       {15, 57, 1},
                       {22, 55, 2},
                       {29, 53, 3},
                       {10, 60, 0},
                       {17, 58, 1}});
  EXPECT_EQ(w.x0, 50);
  EXPECT_EQ(w.y0, 60);
  EXPECT_EQ(w.duration, 3);

  // One axis empty, the other and the duration still random.
  SeedRandom(7);
  w.Set(0, 60, 1000, 60, 0, 0, 1, 1000);
  EXPECT_EQ(w.x0, 61);
  EXPECT_EQ(w.y0, 60);
  EXPECT_EQ(w.duration, 522);
}
