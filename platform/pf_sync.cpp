/*
 * Signals pass between threads under two levels of lock: an event's mutex is taken first, then the
 * mutex of a waiter's shared state, and this order must hold everywhere to avoid deadlock. A
 * signal either goes straight to one queued waiter or stays in the event's flag until a wait or a
 * reset clears it. Threads build on this, with an event set after the body returns giving the join
 * its time-out.
 */
#include "platform/pf_sync.h"

#include <algorithm>
#include <chrono>

namespace pf {

Event::Event(bool signalled) : signalled_(signalled) {}

bool Event::Wait(int timeout_ms) {
  Event* const self[] = {this};
  return WaitAny(self, timeout_ms) == 0;
}

void Event::Set() {
  std::shared_ptr<WaitState> woken;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Stale waiters are dropped until one accepts. If a wait on A and B was granted by B (granted
    // is 1), A's Set skips its entry and keeps the signal in A.
    while (!waiters_.empty() && !woken) {
      Waiter w = std::move(waiters_.front());
      waiters_.pop_front();
      std::lock_guard<std::mutex> granted_lock(w.state->mu);
      // A waiter on several events may have been granted by another one, or timed out.
      if (w.state->granted == -1) {
        w.state->granted = w.index;
        woken = std::move(w.state);
      }
    }
    if (!woken) signalled_ = true;
  }
  if (woken) woken->cv.notify_one();
}

void Event::Reset() {
  std::lock_guard<std::mutex> lock(mu_);
  signalled_ = false;
}

int WaitAny(std::span<Event* const> events, int timeout_ms) {
  for (size_t i = 0; i < events.size(); ++i) {
    std::lock_guard<std::mutex> lock(events[i]->mu_);
    if (events[i]->signalled_) {
      events[i]->signalled_ = false;
      return static_cast<int>(i);
    }
  }
  if (timeout_ms == 0 || events.empty()) return -1;
  auto state = std::make_shared<Event::WaitState>();
  for (size_t i = 0; i < events.size(); ++i) {
    Event& ev = *events[i];
    std::lock_guard<std::mutex> lock(ev.mu_);
    if (ev.signalled_) {
      // Set between the first pass and here: take it unless an earlier event already granted.
      std::lock_guard<std::mutex> granted_lock(state->mu);
      if (state->granted == -1) {
        ev.signalled_ = false;
        state->granted = static_cast<int>(i);
      }
      // Later events need no entry, since a grant now exists; the sweep below removes the earlier
      // ones.
      break;
    }
    ev.waiters_.push_back({state, static_cast<int>(i)});
  }
  int result;
  {
    std::unique_lock<std::mutex> lock(state->mu);
    if (timeout_ms < 0) {
      state->cv.wait(lock, [&] { return state->granted != -1; });
    } else {
      state->cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                         [&] { return state->granted != -1; });
    }
    // Marked under the state's mutex, so a Set arriving after the time-out passes this waiter over
    // instead of losing its signal to it.
    if (state->granted == -1) state->granted = -2;
    result = state->granted;
  }
  // Every event must outlive the wait, because even those that did not grant are locked here.
  for (Event* ev : events) {
    std::lock_guard<std::mutex> lock(ev->mu_);
    std::erase_if(ev->waiters_, [&](const Event::Waiter& w) { return w.state == state; });
  }
  return result >= 0 ? result : -1;
}

Thread::~Thread() {
  Join(kInfinite);
}

bool Thread::Start(std::function<void()> body) {
  if (thread_.joinable()) return false;
  // Shared with the body, which may still set it after a detach and the end of this object.
  auto exited = std::make_shared<Event>(false);
  try {
    thread_ = std::thread([body = std::move(body), exited] {
      body();
      exited->Set();
    });
  } catch (const std::system_error&) {
    return false;
  }
  exited_ = std::move(exited);
  return true;
}

bool Thread::Join(int timeout_ms) {
  if (!thread_.joinable()) return true;
  // A thread cannot join itself, so it is let go.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
    return false;
  }
  if (timeout_ms < 0 || exited_->Wait(timeout_ms)) {
    thread_.join();
    return true;
  }
  thread_.detach();
  return false;
}

void SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace pf
