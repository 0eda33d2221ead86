#include "engine/uuthread.h"

#include "engine/errorbox.h"

uuthread g_tickworker;
uuthread g_gameworker;

namespace {

std::atomic<uuthread::Proc> g_game_job{nullptr};

}  // namespace

int uuthread::Start(Proc proc, bool empty_job) {
  if (thread_.Running()) return 1;
  empty_job_ = empty_job;
  request_ = std::make_unique<pf::Event>(false);
  done_ = std::make_unique<pf::Event>(true);
  stop_ = 0;
  quit_ = false;
  return thread_.Start(proc) ? 0 : 1;
}

void uuthread::Trigger() {
  if (stop_.load() || !done_) return;
  if (!done_->Poll()) return;  // busy: the trigger is lost
  if (stop_.load() || empty_job_) {
    done_->Set();
    return;
  }
  request_->Set();
}

bool uuthread::RequestStop(int timeout_ms) {
  stop_ = 1;
  if (!done_) return true;
  if (!done_->Wait(timeout_ms)) return false;
  done_->Set();
  return true;
}

void uuthread::Shutdown() {
  if (!done_) return;
  stop_ = 1;
  bool idle = done_->Wait(100);
  quit_ = true;
  request_->Set();
  // An idle worker ends at once; a job that never returns is left behind rather than killed.
  thread_.Join(idle ? pf::kInfinite : 1000);
  // The events stay until the next Start: the timer may still trigger the tick worker until it
  // is stopped, and a job left behind still signals its end.
  if (idle) done_->Set();
}

int uuthread::WaitRequest() {
  request_->Wait(pf::kInfinite);
  return quit_.load() ? 0 : 1;
}

void uuthread::SignalDone() {
  done_->Set();
}

// The tick worker's job is empty (it is started so, and its triggers never wake it).
void TickThreadProc() {
  while (g_tickworker.WaitRequest()) g_tickworker.SignalDone();
}

void GameThreadProc() {
  while (g_gameworker.WaitRequest()) {
    if (uuthread::Proc job = g_game_job.load()) job();
    g_gameworker.SignalDone();
  }
}

int StartThreads(uuthread::Proc game_job) {
  g_game_job = game_job;
  if (g_tickworker.Start(TickThreadProc, true) != 0 || g_gameworker.Start(GameThreadProc) != 0) {
    ErrorBox(
        "\x83X\x83\x8c\x83"
        "b\x83h\x82\xcc\x90\xb6\x90\xac\x82\xc9\x8e\xb8\x94s\x82\xb5"
        "\x82\xdc\x82\xb5\x82\xbd\x81"
        "B");  // スレッドの生成に失敗しました。
    return 1;
  }
  return 0;
}

void StopThreads() {
  // Long enough for any job that is ending, but a stuck job must not hold the window forever.
  g_gameworker.RequestStop(kStopWaitMs);
  g_tickworker.RequestStop(kStopWaitMs);
  g_gameworker.Shutdown();
  g_tickworker.Shutdown();
}

void RunGameThread() {
  g_gameworker.Trigger();
}

void TriggerTickThread() {
  g_tickworker.Trigger();
}
