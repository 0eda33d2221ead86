#include "platform/pf_sync.h"

#include <algorithm>
#include <chrono>

namespace pf {

Event::Event(bool signalled) : signalled_(signalled) {}

bool Event::Wait(int timeout_ms) {
  std::unique_lock<std::mutex> lock(mu_);
  if (signalled_) {
    signalled_ = false;
    return true;
  }
  if (timeout_ms == 0) return false;
  Waiter self;
  waiters_.push_back(&self);
  if (timeout_ms < 0) {
    cv_.wait(lock, [&] { return self.granted; });
  } else {
    cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return self.granted; });
  }
  if (!self.granted) {
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &self));
    return false;
  }
  return true;
}

void Event::Set() {
  std::lock_guard<std::mutex> lock(mu_);
  if (waiters_.empty()) {
    signalled_ = true;
    return;
  }
  waiters_.front()->granted = true;
  waiters_.pop_front();
  cv_.notify_all();
}

void Event::Reset() {
  std::lock_guard<std::mutex> lock(mu_);
  signalled_ = false;
}

Thread::~Thread() {
  Join(kInfinite);
}

bool Thread::Start(std::function<void()> body) {
  if (thread_.joinable()) return false;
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
