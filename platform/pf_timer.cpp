/*
 * Gives two ways to keep a periodic tick. PeriodicTimer calls back on its own thread, while
 * TickDeadline lets the waiting caller sleep and returns the number of deadlines passed. After a
 * long stall the first restarts its grid from the current time; the second stays on its original
 * grid.
 */
#include "platform/pf_timer.h"

#include <time.h>

#include <cerrno>
#include <chrono>

#include "platform/pf_env.h"

namespace pf {

bool PeriodicTimer::Start(int period_ms, std::function<void()> tick) {
  if (running_ || period_ms <= 0) return false;
  // Cleared before the thread exists, so a timer that was stopped can start again.
  quit_ = false;
  bool ok = thread_.Start([this, period_ms, tick = std::move(tick)] {
    using clock = std::chrono::steady_clock;
    auto next = clock::now() + std::chrono::milliseconds(period_ms);
    std::unique_lock<std::mutex> lock(mu_);
    // False means the deadline came without quit_, so a tick is due.
    while (!cv_.wait_until(lock, next, [this] { return quit_; })) {
      // Unlocked during tick, so Stop can set quit_ while it runs.
      lock.unlock();
      tick();
      lock.lock();
      next += std::chrono::milliseconds(period_ms);
      // After a long stall, skip the missed deadlines instead of firing a burst.
      auto now = clock::now();
      if (next < now) next = now + std::chrono::milliseconds(period_ms);
    }
  });
  running_ = ok;
  return ok;
}

void PeriodicTimer::Stop() {
  if (!running_) return;
  {
    // Under mu_, quit_ cannot change between the thread's check and its sleep, which would lose
    // the wake-up.
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = true;
  }
  cv_.notify_all();
  thread_.Join(kInfinite);
  running_ = false;
}

namespace {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// An absolute sleep: a wake-up that comes late does not push the deadlines after it.
void SleepUntilNs(int64_t at_ns) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(at_ns / 1000000000);
  ts.tv_nsec = static_cast<long>(at_ns % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace

void TickDeadline::Start(int period_ms) {
  // At least 1 ms, so Wait never divides by zero.
  const int64_t period = static_cast<int64_t>(period_ms > 0 ? period_ms : 1) * 1000000;
  period_ns_ = period;
  next_ns_ = MonotonicNs() + period;
}

int TickDeadline::Wait(int timeout_ms) {
  const int64_t next = next_ns_.load();
  int64_t now = MonotonicNs();
  if (now < next) {
    if (timeout_ms == 0) return 0;
    const int64_t limit = timeout_ms < 0 ? next : now + static_cast<int64_t>(timeout_ms) * 1000000;
    SleepUntilNs(limit < next ? limit : next);
    now = MonotonicNs();
    if (now < next) return 0;
  }
  const int64_t period = period_ns_.load();
  // With period 30, next 100 and now 165 (in ms), 65 / 30 + 1 = 3 deadlines passed and the next is
  // 190.
  const int64_t passed = (now - next) / period + 1;
  next_ns_ = next + passed * period;
  return passed > INT32_MAX ? INT32_MAX : static_cast<int>(passed);
}

int TickPeriodMs() {
  int ms = EnvInt("VELL02_TICK_MS", 30);
  return ms > 0 ? ms : 30;
}

}  // namespace pf
