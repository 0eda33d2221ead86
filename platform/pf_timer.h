// Periodic timer: a thread that sleeps to absolute deadlines, so ticks do not drift.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/pf_sync.h"

namespace pf {

class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  ~PeriodicTimer() { Stop(); }
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Calls tick every period_ms on the timer's own thread. False when already running or the
  // thread cannot be made.
  bool Start(int period_ms, std::function<void()> tick);
  // Ends the thread and joins it; no tick runs after Stop returns.
  void Stop();
  bool Running() const { return running_; }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool quit_ = false;
  bool running_ = false;
  Thread thread_;
};

// The same grid of deadlines without a thread: whoever waits for a tick sleeps to its deadline on
// the monotonic clock, so an idle loop wakes once a tick and no other thread wakes with it.
class TickDeadline {
 public:
  // The first deadline is one period from now.
  void Start(int period_ms);
  // Sleeps until the next deadline, or timeout_ms (forever when negative) if that comes first.
  // Returns how many deadlines have passed since the last call that counted some, 0 on time-out;
  // the next deadline is then the first one still ahead, so missed ticks collapse into one wait.
  // One waiter at a time.
  int Wait(int timeout_ms);

 private:
  std::atomic<int64_t> next_ns_{0};
  std::atomic<int64_t> period_ns_{1};
};

// The tick period in milliseconds: 30, or VELL02_TICK_MS for tests.
int TickPeriodMs();

}  // namespace pf
