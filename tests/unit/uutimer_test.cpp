#include "engine/uutimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/uuinput.h"
#include "engine/uuwaitscale.h"

TEST(WaitScale, ModesScaleFrameCounts) {
  struct Case {
    int mode, n, expected;
  } cases[] = {
      {2, 8, 8}, {1, 8, 5}, {0, 8, 0}, {2, 0, 0}, {1, 0, 0},
      {0, 0, 0}, {1, 1, 0}, {1, 3, 2}, {7, 8, 8},  // any other mode leaves the count
  };
  uuwaitscale ws;
  for (const auto& c : cases) {
    ws.SetMode(c.mode);
    EXPECT_EQ(ws.Scale(c.n), c.expected) << "mode " << c.mode << " n " << c.n;
  }
}

TEST(WaitScale, F3CyclesTwoZeroOne) {
  uuwaitscale ws;
  EXPECT_EQ(ws.Mode(), 2);
  int seen[4];
  for (int& m : seen) {
    ws.NextMode();
    m = ws.Mode();
  }
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 2);
  EXPECT_EQ(seen[3], 0);
}

TEST(Timer, FirstPollSucceedsAndMissedTicksCollapse) {
  uutimer t;
  EXPECT_TRUE(t.PollTick()) << "the tick event starts signalled";
  EXPECT_FALSE(t.PollTick());
  t.OnTick();
  t.OnTick();
  t.OnTick();
  EXPECT_TRUE(t.PollTick());
  EXPECT_FALSE(t.PollTick()) << "three missed ticks give one free frame, not three";
}

TEST(TimerThreads, TicksArriveAndStopEndsThem) {
  setenv("VELL02_TICK_MS", "5", 1);
  uutimer t;
  ASSERT_EQ(t.Start(), 0);
  EXPECT_EQ(t.PeriodMs(), 5);
  t.PollTick();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(t.WaitTick(2000));
  t.Stop();
  t.PollTick();
  EXPECT_FALSE(t.WaitTick(50)) << "no tick after Stop";
  t.Stop();  // a second stop is harmless
  ASSERT_EQ(t.Start(), 0) << "the timer can start again";
  EXPECT_TRUE(t.WaitTick(2000));
  t.Stop();
  unsetenv("VELL02_TICK_MS");
}

TEST(Timer, EachTickDrivesTheInputRepeat) {
  // Right held with the system's key repeat: the timer's ticks alone let the repeats through.
  g_uuinput.KeyUp(2);
  for (int i = 0; i < 8; ++i) g_uuinput.Poll();
  uutimer t;
  std::vector<int32_t> steps;
  for (int frame = 0; frame < 10; ++frame) {
    g_uuinput.KeyDown(2);
    g_uuinput.Poll();
    steps.push_back(g_uuinput.GetSnapshot().leftright);
    t.OnTick();
  }
  g_uuinput.KeyUp(2);
  for (int i = 0; i < 8; ++i) g_uuinput.Poll();
  EXPECT_EQ(steps, (std::vector<int32_t>{2, 0, 0, 0, 0, 0, 2, 0, 0, 2}));
}
