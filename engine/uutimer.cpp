#include "engine/uutimer.h"

#include "engine/errorbox.h"
#include "engine/uuinput.h"
#include "engine/uuthread.h"
#include "platform/pf_input.h"

uutimer g_uutimer;

namespace {
// Longer than any load a slow sanitizer build makes between two frames after start-up.
constexpr int kPaceBoundMs = 3000;
constexpr int kPaceSliceMs = 50;
}  // namespace

int uutimer::Start() {
  period_ms_ = pf::TickPeriodMs();
  paced_ = pf::InputScripted();
  stopping_ = false;
  taken_.Reset();
  stalled_ = false;
  started_ = false;
  lock_.Set();  // free again after an earlier Stop
  if (!paced_) {
    deadline_.Start(period_ms_);
    deadline_running_ = true;
    return 0;
  }
  // Paced, the first frame waits for the first tick and its input like every other frame.
  tick_.Reset();
  if (!timer_.Start(period_ms_, [this] { OnTick(); })) {
    ErrorBox(
        "\x83}\x83\x8b\x83`\x83\x81\x83"
        "f\x83"
        "B\x83"
        "A\x83^\x83"
        "C\x83}\x81[\x82\xcc\x90\xb6"
        "\x90\xac\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
        "B");  // マルチメディアタイマーの生成に失敗しました。
    return 1;
  }
  return 0;
}

void uutimer::Stop() {
  if (!timer_.Running() && !deadline_running_.load()) return;
  stopping_ = true;
  taken_.Set();
  deadline_running_ = false;
  lock_.WaitTimeout();
  timer_.Stop();
}

bool uutimer::WaitTick(int timeout_ms) {
  // A tick already given: the first one, or one from the paced clock's thread.
  if (tick_.Poll()) return true;
  if (!deadline_running_.load()) return tick_.WaitMs(timeout_ms);
  const int ticks = deadline_.Wait(timeout_ms);
  if (ticks == 0 || !deadline_running_.load()) return false;
  TickOnWaiter(ticks);
  return true;
}

void uutimer::TickOnWaiter(int ticks) {
  // The repeat counts fall by one a tick however late the frame loop comes for them; no count
  // waits longer than this many ticks.
  constexpr int kLongestRepeatWait = 8;
  if (!lock_.Poll()) return;
  TriggerTickThread();
  for (int i = 0; i < ticks && i < kLongestRepeatWait; ++i) g_uuinput.Tick();
  lock_.Set();
}

bool uutimer::WaitTaken() {
  int waited = 0;
  while (!taken_.Wait(kPaceSliceMs)) {
    if (stopping_.load()) return true;
    if (!started_.load()) continue;
    waited += kPaceSliceMs;
    if (waited >= kPaceBoundMs) return false;
  }
  return true;
}

void uutimer::OnTick() {
  if (paced_ && !stopping_.load()) {
    // A frame loop that stops taking ticks (a script looping, a wait for the disc) must not stop
    // the input that might end it: past the bound the clock runs free until a tick is taken.
    stalled_ = stalled_ ? !taken_.Poll() : !WaitTaken();
    pf::FeedScriptedTick();
  }
  // The frame that takes this tick reads its input next: the tick's repeat count goes first.
  if (lock_.Poll()) {
    TriggerTickThread();
    g_uuinput.Tick();
    lock_.Set();
  }
  tick_.Set();
}
