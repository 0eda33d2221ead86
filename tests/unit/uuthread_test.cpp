#include "engine/uuthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

uuthread g_worker;
std::atomic<int> g_runs{0};
pf::Event* g_gate = nullptr;
pf::Event* g_started = nullptr;

void GatedJobProc() {
  while (g_worker.WaitRequest()) {
    ++g_runs;
    if (g_started) g_started->Set();
    if (g_gate) g_gate->Wait(pf::kInfinite);
    g_worker.SignalDone();
  }
}

class WorkerThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    g_runs = 0;
    g_gate = &gate_;
    g_started = &started_;
    ASSERT_EQ(g_worker.Start(GatedJobProc), 0);
  }
  void TearDown() override {
    gate_.Set();
    g_worker.RequestStop();
    g_worker.Shutdown();
    g_gate = nullptr;
    g_started = nullptr;
  }
  pf::Event gate_{false};
  pf::Event started_{false};
};

}  // namespace

TEST_F(WorkerThreads, TriggerWhileBusyIsDropped) {
  g_worker.Trigger();
  ASSERT_TRUE(started_.Wait(5000));
  g_worker.Trigger();  // busy: lost
  g_worker.Trigger();
  gate_.Set();
  ASSERT_TRUE(g_worker.RequestStop(5000));
  EXPECT_EQ(g_runs, 1);
}

TEST_F(WorkerThreads, IdleWorkerRunsEachTrigger) {
  g_gate = nullptr;
  for (int i = 1; i <= 3; ++i) {
    // A trigger that meets the previous job still running is dropped; retry until one runs.
    while (g_runs < i) {
      g_worker.Trigger();
      pf::SleepMs(1);
    }
  }
  ASSERT_TRUE(g_worker.RequestStop(5000));
  EXPECT_EQ(g_runs, 3);
}

TEST_F(WorkerThreads, NoJobStartsAfterRequestStop) {
  g_gate = nullptr;
  ASSERT_TRUE(g_worker.RequestStop(5000));
  g_worker.Trigger();
  EXPECT_FALSE(started_.Wait(100));
  EXPECT_EQ(g_runs, 0);
}

TEST_F(WorkerThreads, RequestStopWithATimeOutGivesUpOnAStuckJob) {
  g_worker.Trigger();
  ASSERT_TRUE(started_.Wait(5000));
  EXPECT_FALSE(g_worker.RequestStop(50));
  gate_.Set();
  EXPECT_TRUE(g_worker.RequestStop(5000));
}

TEST(WorkerShutdownThreads, ShutdownEndsAnIdleWorkerAndCanRunTwice) {
  uuthread w;
  static uuthread* self = nullptr;
  self = &w;
  ASSERT_EQ(w.Start([] {
    while (self->WaitRequest()) self->SignalDone();
  }),
            0);
  w.Trigger();
  w.RequestStop();
  w.Shutdown();
  w.Shutdown();
  SUCCEED();
}

TEST(WorkerShutdownThreads, TriggersDuringAndAfterShutdownAreHarmless) {
  // The timer triggers the tick worker until it is stopped, which is after the workers are.
  uuthread w;
  static uuthread* self = nullptr;
  self = &w;
  ASSERT_EQ(w.Start([] {
    while (self->WaitRequest()) self->SignalDone();
  }),
            0);
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    while (!stop) w.Trigger();
  });
  pf::SleepMs(5);
  EXPECT_TRUE(w.RequestStop(5000));
  w.Shutdown();
  pf::SleepMs(5);
  stop = true;
  ticker.join();
  EXPECT_TRUE(w.RequestStop(5000));
}

// The tick worker's job is empty: its triggers, one a tick, must not wake its thread for
// nothing, yet it stays idle to every trigger and ends when shut down.
TEST(WorkerShutdownThreads, AnEmptyJobWorkerIsNotWokenByTriggers) {
  uuthread w;
  static uuthread* self = nullptr;
  static std::atomic<int> woken{0};
  self = &w;
  woken = 0;
  ASSERT_EQ(w.Start(
                [] {
                  while (self->WaitRequest()) {
                    ++woken;
                    self->SignalDone();
                  }
                },
                true),
            0);
  for (int i = 0; i < 50; ++i) w.Trigger();
  EXPECT_TRUE(w.RequestStop(5000));
  w.Shutdown();
  EXPECT_EQ(woken, 0);
}
