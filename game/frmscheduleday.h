// One day cell of the schedule strip: its date with the month and day numbers and a mark, and
// the command planned for it as an icon or an empty slot, blinking on demand.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"
#include "game/uudate.h"

class frmscheduleday {
 public:
  // day + add days, rolled into the following months.
  void SetDate(int32_t month, int32_t day, int32_t add = 0) { date.Set(month, day, add); }
  void SetIcon(int32_t n) { icon = n; }
  // Blinks for n draws, then reports done on the next one.
  void StartBlink(int32_t n);
  int IsBlinking() const { return blinking; }
  int IsBlinkDone() const { return blink_done; }
  // The done flag stays.
  void StopBlink();
  // The cell with its top-left at (x, y); each draw is one blink step.
  void Draw(uusprite* target, int32_t x, int32_t y);

  int32_t icon = -1;  // command 0..17, -1 empty
  int32_t blinking = 0;
  int32_t blink_done = 0;
  int32_t blink_counter = 0;
  uudate date;

 private:
  // One blink step: 1 when this draw shows the highlight (the empty slot: shows at all).
  int32_t BlinkStep();
};
