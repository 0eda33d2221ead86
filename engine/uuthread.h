// Worker threads that run one job per trigger, and the two workers of the program.
#pragma once

#include <atomic>
#include <memory>

#include "platform/pf_sync.h"

class uuthread {
 public:
  using Proc = void (*)();

  uuthread() = default;
  ~uuthread() { Shutdown(); }
  uuthread(const uuthread&) = delete;
  uuthread& operator=(const uuthread&) = delete;

  // 0 when the thread runs, 1 when it cannot be created. A worker whose job is empty runs it in
  // place at each trigger: its thread is not woken for nothing, only asked to end.
  int Start(Proc proc, bool empty_job = false);
  // Runs the job once when the worker is idle; dropped while it is busy or stopping.
  void Trigger();
  // No trigger starts a job after this; waits for the running job to end. timeout_ms < 0
  // waits without limit; false when the job was still running at the time-out.
  bool RequestStop(int timeout_ms = pf::kInfinite);
  // Waits up to 100 ms for the idle token, then asks the thread to end and joins it.
  void Shutdown();

  // Worker side: 1 for a request to run the job, 0 when the thread is asked to end.
  int WaitRequest();
  void SignalDone();

  bool IsStopping() const { return stop_.load() != 0; }

 private:
  pf::Thread thread_;
  std::unique_ptr<pf::Event> request_;  // created clear
  std::unique_ptr<pf::Event> done_;     // the idle token, created set
  std::atomic<int> stop_{0};
  std::atomic<bool> quit_{false};
  bool empty_job_ = false;
};

extern uuthread g_tickworker;
extern uuthread g_gameworker;

// How long StopThreads waits for each worker's job before it carries on without it.
inline constexpr int kStopWaitMs = 30000;

// The game worker runs game_job at each trigger.
int StartThreads(uuthread::Proc game_job);
// Stops both workers; a job still running after kStopWaitMs is left behind.
void StopThreads();
void RunGameThread();
void TriggerTickThread();
void TickThreadProc();
void GameThreadProc();
