// The auto-reset event through which the threads hand work to each other.
#pragma once

#include "platform/pf_sync.h"

class uuevent {
 public:
  // Created signalled: the first wait or poll succeeds at once.
  uuevent() : ev_(true) {}
  uuevent(const uuevent&) = delete;
  uuevent& operator=(const uuevent&) = delete;

  // Waits up to 10 s; false when the wait timed out.
  bool WaitTimeout() { return ev_.Wait(10000); }
  int Wait() {
    ev_.Wait(pf::kInfinite);
    return 1;
  }
  // Takes a pending signal without waiting.
  bool Poll() { return ev_.Poll(); }
  // Waits up to ms milliseconds; used where a loop would otherwise spin on Poll.
  bool WaitMs(int ms) { return ev_.Wait(ms); }
  void Set() { ev_.Set(); }
  void Reset() { ev_.Reset(); }

 private:
  pf::Event ev_;
};
