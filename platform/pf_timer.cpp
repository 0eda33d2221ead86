#include "platform/pf_timer.h"

#include <chrono>

#include "platform/pf_env.h"

namespace pf {

bool PeriodicTimer::Start(int period_ms, std::function<void()> tick) {
  if (running_ || period_ms <= 0) return false;
  quit_ = false;
  bool ok = thread_.Start([this, period_ms, tick = std::move(tick)] {
    using clock = std::chrono::steady_clock;
    auto next = clock::now() + std::chrono::milliseconds(period_ms);
    std::unique_lock<std::mutex> lock(mu_);
    while (!cv_.wait_until(lock, next, [this] { return quit_; })) {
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
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = true;
  }
  cv_.notify_all();
  thread_.Join(kInfinite);
  running_ = false;
}

int TickPeriodMs() {
  int ms = EnvInt("VELL02_TICK_MS", 30);
  return ms > 0 ? ms : 30;
}

}  // namespace pf
