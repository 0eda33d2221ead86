// The frame clock: a periodic tick (30 ms) that paces the frames and drives the input repeat.
#pragma once

#include <atomic>

#include "engine/uuevent.h"
#include "platform/pf_sync.h"
#include "platform/pf_timer.h"

class uutimer {
 public:
  // 0 on success, 1 (after an error box) when the timer cannot be made.
  int Start();
  // Takes the lock for good, so no tick touches input afterwards, and ends the timer.
  void Stop();
  // Runs on the timer thread every tick of a paced clock.
  void OnTick();
  // True once per tick that passed since the last poll; missed ticks collapse into one.
  bool PollTick() { return WaitTick(0); }
  // Like PollTick, but sleeps up to timeout_ms for the tick instead of spinning. The frame loop's
  // thread alone waits.
  bool WaitTick(int timeout_ms);
  // The frame loop, once a frame, right after it has read the input: the next tick may come.
  void InputTaken() {
    if (paced_) taken_.Set();
    if (taken_hook_) taken_hook_();
  }
  // For tests: runs on the frame loop's thread right after InputTaken, where a paced clock's
  // next tick may already be feeding its input; a test feeds there what the quickest tick would
  // bring. Null for none.
  using TakenHook = void (*)();
  static void SetTakenHook(TakenHook hook) { taken_hook_ = hook; }
  int PeriodMs() const { return period_ms_; }
  // The game thread, once the modules are loaded: from here on a frame loop that takes no tick
  // for a while counts as stalled. Loading may take as long as it needs.
  void EndStartUp() { started_ = true; }

 private:
  uuevent lock_;  // set = free
  uuevent tick_;
  // Scripted input keeps the clock in step with the frames: a tick waits until the frame loop
  // has read its input, and is given only once its own input is in place, so a tick's input
  // lands on the frame after the one that takes the tick, however slow the build or the thread.
  std::atomic<bool> paced_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> started_{false};
  bool stalled_ = false;  // timer thread
  bool WaitTaken();
  // Unpaced, the waiting frame loop sleeps to the tick's deadline and runs the tick itself: an
  // idle tick wakes one thread, not a timer thread that wakes the frame loop.
  std::atomic<bool> deadline_running_{false};
  pf::TickDeadline deadline_;
  void TickOnWaiter(int ticks);
  pf::Event taken_{false};
  pf::PeriodicTimer timer_;
  int period_ms_ = 30;
  inline static TakenHook taken_hook_ = nullptr;
};

extern uutimer g_uutimer;
