// Periodic timer: a thread that sleeps to absolute deadlines, so ticks do not drift.
#pragma once

#include <atomic>
#include <condition_variable>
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

// The tick period in milliseconds: 30, or VELL02_TICK_MS for tests.
int TickPeriodMs();

}  // namespace pf
