/*
 * Draws one day cell in layers: day number, month number, at most one mark, then the planned icon
 * or the empty slot. The blink has no clock of its own; it advances inside the draw, so a cell
 * that is not drawn stays in its phase.
 */
#include "game/frmscheduleday.h"

#include "engine/wrap32.h"
#include "game/frmcalendar.h"
#include "screens/frmuiimage.h"

void frmscheduleday::StartBlink(int32_t n) {
  blinking = 1;
  blink_done = 0;
  blink_counter = n;
}

void frmscheduleday::StopBlink() {
  blink_counter = 0;
  blinking = 0;
}

int32_t frmscheduleday::BlinkStep() {
  // A count of 3 returns 0, 1, 0 over three draws; the fourth finds 0 and sets the done flag. The
  // blinking flag stays set until `StopBlink`, so an empty slot remains hidden until then.
  if (blink_counter == 0) {
    blink_done = 1;
    return 0;
  }
  blink_counter = Wrap32(int64_t{blink_counter} - 1);
  return blink_counter & 1;
}

void frmscheduleday::Draw(uusprite* target, int32_t x, int32_t y) {
  frmuiimage& ui = g_frmuiimage;
  const uupoint p{x, y};
  const int32_t variant = date.holiday == 0 ? 0 : 1;
  // A day below 1 or a month outside the year has no number on the sheets.
  if (date.day >= 1 && date.day <= 31) {
    if (frmuicellset* days = ui.scday.ElementAt(variant)) {
      DrawFrameAt(&days->sprite, date.day - 1, target, p);
    }
  }
  if (date.month >= 1 && date.month <= 12) {
    if (frmuicellset* months = ui.scmon.ElementAt(variant)) {
      DrawFrameAt(&months->sprite, date.month - 1, target, p);
    }
  }
  // One mark at most, by rank: a holiday value of 2 hides a love event, which in turn hides a
  // vacation.
  const int32_t mark = date.holiday == 2      ? 0
                       : date.love_event != 0 ? 2
                       : date.vacation != 0   ? 1
                                              : -1;
  if (mark >= 0) DrawFrameAt(&ui.scikoy1.sprite, mark, target, p);

  if (icon == -1) {
    if (blinking && BlinkStep() == 0) return;
    const uupoint size = ui.scicont1.GetSize();
    ui.scicont1.DrawPartAuto(target, uurect{0, 0, size.x, size.y}, uupoint{x - 1, y + 66});
    return;
  }
  // An icon stays visible while it blinks, switching between sheets 0 and 2, whereas the empty
  // slot disappears.
  const int32_t sheet = blinking && BlinkStep() != 0 ? 2 : 0;
  if (frmuicellset* icons = ui.scicoa.ElementAt(sheet)) {
    DrawFrameAt(&icons->sprite, icon, target, uupoint{x + 1, y + 69});
  }
}
