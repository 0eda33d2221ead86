#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/uuevent.h"
#include "platform/pf_sync.h"

TEST(Event, PollConsumesTheSignalAndSignalsDoNotCount) {
  uuevent ev;  // created signalled
  EXPECT_TRUE(ev.Poll());
  EXPECT_FALSE(ev.Poll());
  ev.Set();
  ev.Set();
  ev.Set();
  EXPECT_TRUE(ev.Poll());
  EXPECT_FALSE(ev.Poll());
  ev.Set();
  ev.Reset();
  EXPECT_FALSE(ev.Poll());
}

TEST(Event, CreatedClearWaitTimesOut) {
  pf::Event ev(false);
  EXPECT_FALSE(ev.Poll());
  EXPECT_FALSE(ev.Wait(10));
  ev.Set();
  EXPECT_TRUE(ev.Wait(10));
}

TEST(EventThreads, SetReleasesAWaitingThread) {
  pf::Event ev(false);
  std::atomic<bool> woke{false};
  std::thread t([&] { woke = ev.Wait(pf::kInfinite); });
  pf::SleepMs(20);
  ev.Set();
  t.join();
  EXPECT_TRUE(woke);
  EXPECT_FALSE(ev.Poll()) << "the signal went to the waiter, not into the event";
}

// The screen-mode baton: one thread sets the event and waits on it again at once, for ever;
// another thread waiting for it must still get it.
TEST(EventThreads, SetterThatWaitsAgainDoesNotStarveAWaiter) {
  pf::Event baton(false);
  std::atomic<bool> taken{false};
  std::atomic<bool> gave_up{false};
  std::thread other([&] {
    if (baton.Wait(30000)) {
      taken = true;
      baton.Set();
    } else {
      gave_up = true;
    }
  });
  // Once the other thread waits, the very next hand-off must go to it.
  while (!taken && !gave_up) {
    baton.Set();
    baton.Wait(pf::kInfinite);
  }
  other.join();
  EXPECT_TRUE(taken);
}

TEST(EventThreads, OneSetReleasesOneWaiter) {
  pf::Event ev(false);
  std::atomic<int> woke{0};
  std::thread a([&] { woke += ev.Wait(2000) ? 1 : 0; });
  std::thread b([&] { woke += ev.Wait(2000) ? 1 : 0; });
  pf::SleepMs(50);
  ev.Set();
  a.join();
  b.join();
  EXPECT_EQ(woke, 1);
}

TEST(Event, WaitAnyTakesTheFirstSignalledInOrder) {
  pf::Event a(false), b(true), c(true);
  pf::Event* const all[] = {&a, &b, &c};
  EXPECT_EQ(pf::WaitAny(all, 0), 1);
  EXPECT_EQ(pf::WaitAny(all, 0), 2);
  EXPECT_EQ(pf::WaitAny(all, 10), -1);
  EXPECT_FALSE(b.Poll()) << "each signal taken once";
}

// A thread waiting on several events takes exactly one signal; the signals of the others stay
// for their next waiter, also when several are set at once.
TEST(EventThreads, WaitAnyTakesOneSignalAndLeavesTheOthers) {
  pf::Event a(false), b(false);
  pf::Event* const both[] = {&a, &b};
  for (int round = 0; round < 200; ++round) {
    std::atomic<int> got{-2};
    std::thread t([&] { got = pf::WaitAny(both, 5000); });
    if (round % 2) pf::SleepMs(1);
    b.Set();
    a.Set();
    t.join();
    ASSERT_TRUE(got == 0 || got == 1) << got;
    // The other signal is still there, and only that one.
    EXPECT_EQ(got == 0 ? b.Poll() : a.Poll(), true);
    EXPECT_FALSE(a.Poll());
    EXPECT_FALSE(b.Poll());
  }
}

TEST(EventThreads, WaitAnyTimesOutAndLeavesNoWaiterBehind) {
  pf::Event a(false), b(false);
  pf::Event* const both[] = {&a, &b};
  EXPECT_EQ(pf::WaitAny(both, 20), -1);
  a.Set();
  EXPECT_TRUE(a.Poll()) << "the set after the time-out stays in the event";
}

TEST(ThreadThreads, JoinWaitsForTheBodyOrGivesUpAfterTheTimeOut) {
  pf::Event gate(false);
  std::atomic<bool> ran{false};
  pf::Thread quick;
  ASSERT_TRUE(quick.Start([&] { ran = true; }));
  EXPECT_TRUE(quick.Join(pf::kInfinite));
  EXPECT_TRUE(ran);

  auto slow_gate = std::make_shared<pf::Event>(false);
  pf::Thread slow;
  ASSERT_TRUE(slow.Start([slow_gate] { slow_gate->Wait(pf::kInfinite); }));
  EXPECT_FALSE(slow.Join(20));
  EXPECT_FALSE(slow.Running());
  slow_gate->Set();  // the detached body ends on its own
}
