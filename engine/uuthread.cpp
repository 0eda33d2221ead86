#include "engine/uuthread.h"

#include "engine/errorbox.h"
#include "script/gamedriver.h"

uuthread g_tickworker;
uuthread g_gameworker;

int uuthread::Start(Proc proc) {
  if (thread_.Running()) return 1;
  request_ = std::make_unique<pf::Event>(false);
  done_ = std::make_unique<pf::Event>(true);
  stop_ = 0;
  quit_ = false;
  return thread_.Start(proc) ? 0 : 1;
}

void uuthread::Trigger() {
  if (!done_ || stop_.load()) return;
  if (!done_->Poll()) return;  // busy: the trigger is lost
  if (stop_.load()) {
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
  request_.reset();
  done_.reset();
}

int uuthread::WaitRequest() {
  request_->Wait(pf::kInfinite);
  return quit_.load() ? 0 : 1;
}

void uuthread::SignalDone() { done_->Set(); }

void TickThreadProc() {
  while (g_tickworker.WaitRequest()) g_tickworker.SignalDone();
}

void GameThreadProc() {
  while (g_gameworker.WaitRequest()) {
    RunGame();
    g_gameworker.SignalDone();
  }
}

int StartThreads() {
  if (g_tickworker.Start(TickThreadProc) != 0 || g_gameworker.Start(GameThreadProc) != 0) {
    ErrorBox("スレッドの生成に失敗しました。");
    return 1;
  }
  return 0;
}

void StopThreads() {
  g_gameworker.RequestStop();
  g_tickworker.RequestStop();
  g_gameworker.Shutdown();
  g_tickworker.Shutdown();
}

void RunGameThread() { g_gameworker.Trigger(); }

void TriggerTickThread() { g_tickworker.Trigger(); }
