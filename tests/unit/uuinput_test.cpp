/*
 * Plays both sides of the input code: key and button events are pushed as the window thread would
 * push them, Poll turns what is waiting into a snapshot for one frame, and Tick moves the repeat
 * counters on. Most tests do this by hand on a local uuinput, so timing is exact and no real clock
 * matters. The last two bring in threads: one races two writers against the reader, the other
 * sends events through a real window queue into the global g_uuinput.
 */
#include "engine/uuinput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "engine/myrandom.h"
#include "engine/shell.h"
#include "engine/uuinputreader.h"
#include "platform/pf_input.h"
#include "platform/pf_window.h"
#include "shell_scenario.h"

namespace {

// One field of the snapshot, a number or a key, read as a number.
class Field {
 public:
  // Neither constructor is explicit, so a test can pass a member pointer such as &Snapshot::decide
  // straight to Frames or into a table, whichever of the two types the member has.
  Field(int32_t uuinput::Snapshot::*number)
      : read_([number](const uuinput::Snapshot& s) { return s.*number; }) {}
  Field(uulogicalkey uuinput::Snapshot::*key)
      : read_([key](const uuinput::Snapshot& s) { return static_cast<int32_t>(s.*key); }) {}
  int32_t operator()(const uuinput::Snapshot& s) const { return read_(s); }

 private:
  std::function<int32_t(const uuinput::Snapshot&)> read_;
};

// One field of the snapshot over n frames of one tick each; before each frame, feed(frame)
// runs as the window thread would.
std::vector<int32_t> Frames(uuinput& in, int n, Field field, const std::function<void(int)>& feed) {
  std::vector<int32_t> values;
  for (int frame = 0; frame < n; ++frame) {
    // The order sets the numbering: what is fed in frame i can show in the snapshot of frame i,
    // and since Tick comes last, frame i is polled after exactly i ticks.
    feed(frame);
    in.Poll();
    values.push_back(field(in.GetSnapshot()));
    in.Tick();
  }
  return values;
}

std::vector<int> NonZeroFrames(const std::vector<int32_t>& values) {
  std::vector<int> frames;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] != 0) frames.push_back(static_cast<int>(i));
  }
  return frames;
}

// The wheel message's whole wParam for a delta, as the window pushes it.
int32_t WheelValue(int delta) {
  // The delta sits in the high 16 bits, sign included: -240 becomes 0xFF10 there, and 0xFF100000
  // read as signed is -240 * 65536.
  return static_cast<int32_t>(pf::MakeWParam(0, static_cast<uint32_t>(delta)));
}

}  // namespace

TEST(Input, AFullDecideRingDropsTheEighthAndTheRestComeSixTicksApart) {
  uuinput in;
  // All eight are pushed before the first Poll, so nothing drains in between and the ring keeps
  // seven. The 60 frames run well past 42, where an eighth decide would have shown.
  for (int i = 0; i < 8; ++i) in.KeyDown(kKeyDecide);
  const auto decides = Frames(in, 60, &uuinput::Snapshot::decide, [](int) {});
  EXPECT_EQ(NonZeroFrames(decides), (std::vector<int>{0, 6, 12, 18, 24, 30, 36}));
}

TEST(Input, AKeyUpOfDecideOrCancelOpensTheGateAtOnce) {
  uuinput in;
  in.KeyDown(kKeyDecide);
  in.Poll();
  EXPECT_EQ(in.GetSnapshot().decide, 1);
  in.KeyDown(kKeyCancel);
  // Cancel is held back, not lost: it stays queued and comes out of the Poll after the key-up. No
  // Tick runs in this test, so only the release can have opened the gate.
  in.Poll();
  EXPECT_EQ(in.GetSnapshot().cancel, 0) << "within six ticks of the decide";
  in.KeyUp(kKeyDecide);
  in.Poll();
  EXPECT_EQ(in.GetSnapshot().cancel, 1);
  EXPECT_EQ(in.GetSnapshot().decide, 0);
}

TEST(Input, AHeldDirectionStepsAtOnceThenAfterSixTicksThenEveryThree) {
  uuinput in;
  // The system's key repeat: a key-down every frame while Right is held.
  const auto steps =
      Frames(in, 16, &uuinput::Snapshot::leftright, [&](int) { in.KeyDown(kKeyRight); });
  // The first step at frame 0 starts a wait of six, giving frame 6; from then on the wait is
  // three, giving 9, 12 and 15.
  EXPECT_EQ(steps, (std::vector<int32_t>{2, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0, 2}));
}

TEST(Input, AFreshPressAfterAReleasePassesWhileTheCounterRuns) {
  struct Case {
    bool release;
    // 3 is Up and 4 is Down. Frame 2 is only two ticks after the first step, so Down gets through
    // there only if Up was released in frame 1.
    std::vector<int32_t> expected;
  } cases[] = {
      {true, {3, 0, 4, 0}}, {false, {3, 0, 0, 0}},  // Up still held: Down waits for the counter
  };
  for (const Case& c : cases) {
    uuinput in;
    const auto steps = Frames(in, 4, &uuinput::Snapshot::updown, [&](int frame) {
      if (frame == 0) in.KeyDown(kKeyUp);
      if (frame == 1 && c.release) in.KeyUp(kKeyUp);
      if (frame == 2) in.KeyDown(kKeyDown);
    });
    EXPECT_EQ(steps, c.expected) << c.release;
  }
}

TEST(Input, OneEventOfEachKindPerFrame) {
  uuinput in;
  // Everything is queued up front and no Tick follows, so the frames below differ only by how many
  // events each Poll has taken from each queue.
  in.PushLButton(1);
  in.PushLButton(0);
  in.PushRButton(1);
  in.PushMButton(1);
  in.PushMButton(0);
  in.PushMButton(1);
  in.PushWheel(WheelValue(120));
  in.PushWheel(WheelValue(-240));
  in.KeyDown(kKeyLeft);
  in.KeyUp(kKeyLeft);
  in.KeyDown(kKeyRight);
  struct Frame {
    int32_t l, r, m, wheel;
    uulogicalkey leftright;
  } expected[] = {
      {1, 1, 1, 120 << 16, kKeyLeft},
      {0, 0, 0, -240 * 65536, kKeyRight},  // the releases are taken without a click
      {0, 0, 1, 0, kKeyNone},
      {0, 0, 0, 0, kKeyNone},
  };
  for (const Frame& e : expected) {
    in.Poll();
    const uuinput::Snapshot& s = in.GetSnapshot();
    EXPECT_EQ(s.lclick, e.l);
    EXPECT_EQ(s.rclick, e.r);
    EXPECT_EQ(s.mclick, e.m);
    EXPECT_EQ(s.wheel, e.wheel);
    // Right follows in the very next frame, with no ticks gone by, because the release of Left
    // lies between them.
    EXPECT_EQ(s.leftright, e.leftright);
  }
}

TEST(Input, ThePointerStartsOutsideThePicture) {
  uuinput in;
  in.Poll();
  // One past the last column and row of an 800 x 600 picture.
  EXPECT_EQ(in.GetSnapshot().x, 800);
  EXPECT_EQ(in.GetSnapshot().y, 600);
  in.SetMousePos(12, 34);
  in.Tick();  // no window: the position stays
  in.Poll();
  EXPECT_EQ(in.GetSnapshot().x, 12);
  EXPECT_EQ(in.GetSnapshot().y, 34);
}

TEST(Input, RandomInputMovesTenTimesBeforeItDecidesOrCancels) {
  uuinput in;
  // A fixed seed makes the run repeatable, so whether both a decide and a cancel turn up in 3000
  // frames doesn't vary.
  SeedRandom(1);
  // Queued before random input starts; the last check finds it still waiting.
  in.KeyDown(kKeyDecide);
  in.ToggleAutoInput();
  EXPECT_EQ(in.GetAutoInput(), 1);
  int moves = 0;
  bool decided = false, cancelled = false;
  for (int frame = 0; frame < 3000; ++frame) {
    in.Poll();
    const uuinput::Snapshot& s = in.GetSnapshot();
    EXPECT_FALSE(s.updown != kKeyNone && s.leftright != kKeyNone);
    // Counted before the check below, so a move in the same frame would count. The total is never
    // reset: the rule tested is ten moves before the first decide or cancel.
    if (s.updown != kKeyNone || s.leftright != kKeyNone) ++moves;
    if (s.decide != 0 || s.cancel != 0) {
      EXPECT_GE(moves, 10) << frame;
    }
    // Random input reports 5 for decide and 6 for cancel, where a key gives 1.
    EXPECT_TRUE(s.decide == 0 || s.decide == 5) << s.decide;
    EXPECT_TRUE(s.cancel == 0 || s.cancel == 6) << s.cancel;
    decided = decided || s.decide != 0;
    cancelled = cancelled || s.cancel != 0;
  }
  EXPECT_TRUE(decided);
  EXPECT_TRUE(cancelled);
  in.ToggleAutoInput();
  in.Poll();
  EXPECT_EQ(in.GetSnapshot().decide, 1) << "the key rings wait while random input runs";
}

TEST(InputThreads, TheWheelRingTakesTwoWritersAndKeepsItsOrder) {
  uuinput in;
  constexpr int32_t kWanted = 50;
  std::atomic<int32_t> seen{0};
  std::atomic<int> writing{2};
  // The writers run until the reader has seen enough values, however the threads are scheduled.
  std::thread window([&] {
    // Rising values let the reader detect a reordered or repeated one. The upper bound ends the
    // loop if the reader never sees enough, so the test fails at its last check instead of
    // hanging.
    for (int32_t v = 1; seen.load() < kWanted && v < 50000000; ++v) in.PushWheel(v);
    --writing;
  });
  std::thread scroll_reset([&] {
    while (writing.load() == 2) in.PushWheel(0);
    --writing;
  });
  int32_t last = 0;
  // Once both writers are done, eight more frames empty the ring.
  for (int after = 0; after < 8; after += writing.load() == 0 ? 1 : 0) {
    in.Poll();
    const int32_t v = in.GetSnapshot().wheel;
    if (v == 0) continue;
    // Greater, not one more: a full ring drops values, so gaps are expected.
    EXPECT_GT(v, last);
    last = v;
    ++seen;
  }
  window.join();
  scroll_reset.join();
  EXPECT_GE(seen.load(), kWanted);
}

TEST(InputThreads, EventsInTheWindowQueueReachTheSnapshot) {
  struct Case {
    const char* down;
    const char* up;  // fed after the frame
    Field field;
    int32_t expected;
  } cases[] = {
      {"keydown 38", "keyup 38", &uuinput::Snapshot::updown, kKeyUp},
      {"keydown 33", "keyup 33", &uuinput::Snapshot::updown, kKeyUp},  // Page Up
      {"keydown 40", "keyup 40", &uuinput::Snapshot::updown, kKeyDown},
      {"keydown 34", "keyup 34", &uuinput::Snapshot::updown, kKeyDown},  // Page Down
      {"keydown 37", "keyup 37", &uuinput::Snapshot::leftright, kKeyLeft},
      {"keydown 39", "keyup 39", &uuinput::Snapshot::leftright, kKeyRight},
      {"keydown 13", "keyup 13", &uuinput::Snapshot::decide, 1},
      {"keydown 32", "keyup 32", &uuinput::Snapshot::decide, 1},
      {"keydown 27", "keyup 27", &uuinput::Snapshot::cancel, 1},
      {"click 5 6", nullptr, &uuinput::Snapshot::lclick, 1},
      {"rclick 5 6", nullptr, &uuinput::Snapshot::rclick, 1},
      {"mclick 5 6", nullptr, &uuinput::Snapshot::mclick, 1},
      {"wheel 120", nullptr, &uuinput::Snapshot::wheel, 120 * 65536},  // forward
      {"wheel -240", nullptr, &uuinput::Snapshot::wheel, -240 * 65536},
      {"move 10 20", nullptr, &uuinput::Snapshot::x, 10},
      {"move 10 20", nullptr, &uuinput::Snapshot::y, 20},
  };
  // Results are collected inside the scenario and checked after it has ended; -1 marks a switch
  // that was never read.
  std::vector<int32_t> got;
  uupoint after_reset;
  int auto_input[2] = {-1, -1};
  EXPECT_EQ(RunShellScenario([&] {
              // This thread is the game thread, and the timer thread where it calls Tick.
              auto barrier = [] {
                // An empty job for the window thread: waiting for it to finish gives the input fed
                // earlier time to be handled there before the next Poll.
                return pf::RunOnWindowThread(
                    MainWindow(), [] {}, 10000);
              };
              auto settle = [] {
                // Six ticks let the repeat wait run out before each Poll, and eight Polls outlast
                // a full ring of seven. The six ticks afterwards clear the wait once more, so the
                // next case's event passes at once.
                for (int i = 0; i < 8; ++i) {
                  for (int t = 0; t < 6; ++t) g_uuinput.Tick();
                  g_uuinput.Poll();
                }
                for (int t = 0; t < 6; ++t) g_uuinput.Tick();
              };
              for (const Case& c : cases) {
                settle();
                pf::FeedInput(MainWindow(), c.down);
                barrier();
                g_uuinput.Poll();
                got.push_back(c.field(g_uuinput.GetSnapshot()));
                // Without the release, the next case would meet a direction that still counts as
                // held; 38 and 33, for instance, both mean Up.
                if (c.up) pf::FeedInput(MainWindow(), c.up);
                barrier();
              }
              // The switch of screen mode puts the pointer in the middle; the next tick reads
              // where it really is.
              g_uuinput.SetMousePos(400, 300);
              g_uuinput.Tick();
              g_uuinput.Poll();
              // Expects the 10, 20 of the last move fed, not the 400, 300 just set.
              after_reset = uuinputreader().GetMousePos();
              // Each press flips the switch, so two presses show it on, then off, and leave the
              // global object as it was.
              for (int& on : auto_input) {
                pf::FeedInput(MainWindow(), "key 120");
                barrier();
                on = g_uuinput.GetAutoInput();
              }
              PostQuit();
            }),
            0);
  // Must stop the test on a mismatch, since the loop below uses one index for both arrays.
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].expected) << cases[i].down;
  EXPECT_EQ(after_reset, (uupoint{10, 20}));
  EXPECT_EQ(auto_input[0], 1);
  EXPECT_EQ(auto_input[1], 0);
}
