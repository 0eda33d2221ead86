/*
 * Confirm stores the choice and starts a blink, StepBlink counts it down, then Confirm reports its
 * end once.
 */
#include "game/frmbuttonchoice.h"

#include "engine/scriptvars.h"

int frmbuttonchoice::Confirm(int confirm, const char* parameter, int32_t frames) {
  if (confirming) return TakeBlinkDone();
  if (selecting && confirm && cursor != -1) {
    ScriptVars().SetInt(parameter, cursor + 1, 0);
    StartBlink(frames);
  }
  return 0;
}

void frmbuttonchoice::StartBlink(int32_t frames) {
  selecting = 0;
  blink = frames;
  confirming = 1;
  confirm_done = 0;
}

int frmbuttonchoice::TakeBlinkDone() {
  if (!confirm_done) return 0;
  blink = 0;
  confirming = 0;
  confirm_done = 0;
  return 1;
}

int32_t frmbuttonchoice::StepBlink() {
  // A blink of 6 sets confirm_done on the seventh call, which returns -1.
  if (blink <= 0) confirm_done = 1;
  return --blink;
}
