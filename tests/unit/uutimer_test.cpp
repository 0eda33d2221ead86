#include "engine/uutimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/uuinput.h"
#include "engine/uuwaitscale.h"
#include "platform/pf_sync.h"
#include "platform/pf_window_internal.h"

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

TEST(TimerThreads, UnpacedTicksWakeNoThreadButTheWaiterAndCountWhileItWorks) {
  // Long enough that a loaded machine does not stretch one frame past the first repeat's wait.
  constexpr int kTickMs = 20;
  setenv("VELL02_TICK_MS", std::to_string(kTickMs).c_str(), 1);
  auto threads = [] {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks));
  };
  const auto before = threads();
  uutimer t;
  ASSERT_EQ(t.Start(), 0);
  EXPECT_LE(threads(), before) << "the clock runs a thread that wakes the frame loop";
  // Right held with the system's key repeat, and a frame that works past the first repeat's
  // wait: the ticks that passed meanwhile still count down the repeat, as a clock running
  // beside the frame loop would have, so the frame after it repeats.
  g_uuinput.KeyUp(kKeyRight);
  for (int i = 0; i < 8; ++i) g_uuinput.Poll();
  t.PollTick();
  std::vector<int32_t> steps;
  for (int frame = 0; frame < 3; ++frame) {
    g_uuinput.KeyDown(kKeyRight);
    g_uuinput.Poll();
    steps.push_back(g_uuinput.GetSnapshot().leftright);
    if (frame == 1) pf::SleepMs(kTickMs * 8);
    EXPECT_TRUE(t.WaitTick(2000));
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{2, 0, 2}));
  t.Stop();
  g_uuinput.KeyUp(kKeyRight);
  for (int i = 0; i < 8; ++i) g_uuinput.Poll();
  unsetenv("VELL02_TICK_MS");
}

TEST(Timer, EachTickDrivesTheInputRepeat) {
  // Right held with the system's key repeat: the timer's ticks alone let the repeats through.
  g_uuinput.KeyUp(kKeyRight);
  for (int i = 0; i < 8; ++i) g_uuinput.Poll();
  uutimer t;
  std::vector<int32_t> steps;
  for (int frame = 0; frame < 10; ++frame) {
    g_uuinput.KeyDown(kKeyRight);
    g_uuinput.Poll();
    steps.push_back(g_uuinput.GetSnapshot().leftright);
    t.OnTick();
  }
  g_uuinput.KeyUp(kKeyRight);
  for (int i = 0; i < 8; ++i) g_uuinput.Poll();
  EXPECT_EQ(steps, (std::vector<int32_t>{2, 0, 0, 0, 0, 0, 2, 0, 0, 2}));
}

TEST(TimerThreads, PacedTicksReachTheSameFramesWhenAFrameLagsOrTheStartIsSlow) {
  // Past the clock's 3 s bound for a frame loop that takes no tick, with room to spare.
  constexpr int kLoadMs = 3600;
  // A scripted input file paces the clock; its one line never feeds, there is no window.
  const std::string path = ::testing::TempDir() + "uutimer_test_input.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("100000 key 13\n", f);
  std::fclose(f);
  setenv("VELL02_INPUT", path.c_str(), 1);
  setenv("VELL02_TICK_MS", "5", 1);
  pf::StartInputFeeder(nullptr);
  // Right held as in the test above, on the frame loop's own thread: a frame reads its input,
  // then waits for its tick; the lagging frame works a while after its tick, as a slow step of
  // the script would.
  auto play = [](int lagging, bool slow_start = false) {
    g_uuinput.KeyUp(kKeyRight);
    for (int i = 0; i < 8; ++i) g_uuinput.Poll();
    uutimer t;
    std::vector<int32_t> steps;
    if (t.Start() != 0) return steps;
    if (slow_start) {
      // Loading longer than the bound for a stalled frame loop: the clock waits for the first
      // frame all the same, and no tick comes before it.
      EXPECT_FALSE(t.WaitTick(kLoadMs)) << "the clock ran free before the frames started";
      t.EndStartUp();
    }
    for (int frame = 0; frame < 10; ++frame) {
      g_uuinput.KeyDown(kKeyRight);
      g_uuinput.Poll();
      t.InputTaken();
      steps.push_back(g_uuinput.GetSnapshot().leftright);
      if (!t.WaitTick(2000)) steps.push_back(-1);
      if (frame == lagging) pf::SleepMs(40);
    }
    t.Stop();
    g_uuinput.KeyUp(kKeyRight);
    for (int i = 0; i < 8; ++i) g_uuinput.Poll();
    return steps;
  };
  const std::vector<int32_t> expected{2, 0, 0, 0, 0, 0, 2, 0, 0, 2};
  EXPECT_EQ(play(-1), expected);
  EXPECT_EQ(play(3), expected) << "the frame after the lag got a tick early";
  EXPECT_EQ(play(-1, true), expected) << "the first frames after a slow start";
  pf::StopInputFeeder();
  unsetenv("VELL02_TICK_MS");
  unsetenv("VELL02_INPUT");
  std::remove(path.c_str());
}
