// Threads, events and clocks: the few synchronisation primitives the engine is written against.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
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
  friend int WaitAny(std::span<Event* const> events, int timeout_ms);
  // What one thread waiting on one or more events waits on; the first event to grant it wins.
  // Shared with the setter, which wakes it after letting go of every lock (a waiter woken under
  // the setter's lock would only block on it again) and so may still hold it after the waiter
  // has returned.
  struct WaitState {
    std::mutex mu;  // guards granted
    std::condition_variable cv;
    int granted = -1;  // the index of the granting event, -2 after a time-out
  };
  struct Waiter {
    std::shared_ptr<WaitState> state;
    int index;
  };
  std::mutex mu_;
  bool signalled_;
  std::deque<Waiter> waiters_;
};

// Waits until one of the events is signalled and takes that signal: the event's index (the
// first in order among those already signalled), or -1 on time-out.
int WaitAny(std::span<Event* const> events, int timeout_ms);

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
