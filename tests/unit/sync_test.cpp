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
