// Threads, events and clocks: the few synchronisation primitives the engine is written against.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace pf {

inline constexpr int kInfinite = -1;

// Auto-reset event with Win32 semantics. A Set() that finds threads waiting hands the signal to
// the oldest of them directly, so a setter that waits again at once cannot take it back.
class Event {
 public:
  explicit Event(bool signalled);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns true when the signal was taken, false on time-out. timeout_ms < 0 waits forever.
  bool Wait(int timeout_ms);
  // Takes a pending signal without waiting.
  bool Poll() { return Wait(0); }
  void Set();
  void Reset();

 private:
  struct Waiter {
    bool granted = false;
  };
  std::mutex mu_;
  std::condition_variable cv_;
  bool signalled_;
  std::deque<Waiter*> waiters_;
};

// A thread that is only ever asked to stop and joined, never killed.
class Thread {
 public:
  Thread() = default;
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool Start(std::function<void()> body);
  bool Running() const { return thread_.joinable(); }
  // Joins when the body ends within timeout_ms (forever when negative). A body that is still
  // running after that is detached so the caller can go on; returns false then.
  bool Join(int timeout_ms);

 private:
  std::thread thread_;
  std::shared_ptr<Event> exited_;
};

void SleepMs(int ms);
// Milliseconds on a monotonic clock.
uint64_t NowMs();

}  // namespace pf
