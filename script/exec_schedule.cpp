// The "schedule." words: the schedule screen's opening, panels, plan and results view, and the
// date query. "schedule.select" and "schedule.user.set" run frames until the selection step ends
// them; "schedule.erase.oneday" runs the erase step first. Other words of the family go on as
// label calls or assignments.
#include "game/frmschedule.h"
#include "game/uudate.h"
#include "script/mycalculate.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecSchedule() {
  mytext01& text = g_mytext01;
  frmschedule& schedule = g_frmschedule;
  if (text.IsCommand("schedule.open")) {
    schedule.Open();
  } else if (text.IsCommand("schedule.close")) {
    schedule.Close();
  } else if (text.IsCommand("schedule.clear")) {
    schedule.ClearAndBlink();
  } else if (text.IsCommand("schedule.select")) {
    schedule.Select();
    return kResultSchedule;
  } else if (text.IsCommand("schedule.max")) {
    schedule.SetMax(text.GetNumber(1));
  } else if (text.IsCommand("schedule.topday")) {
    schedule.SetTopDay(text.GetNumber(1), text.GetNumber(2));
  } else if (text.IsCommand("schedule.set")) {
    const int32_t k = text.GetTokenCount() - 1;
    for (int32_t i = 1; i <= k; ++i) {
      const int64_t index = int64_t{text.GetNumber(i)} - 1;
      schedule.SetCommand(i - 1, index >= 0 && index < frmschedule::kButtons ? int32_t(index) : 0);
    }
    schedule.SetMax(k);
  } else if (text.IsCommand("schedule.kekka.open")) {
    schedule.KekkaOpen();
  } else if (text.IsCommand("schedule.kekka.close")) {
    schedule.KekkaClose();
  } else if (text.IsCommand("schedule.afterday.check")) {
    uudate d;
    d.Set(text.GetNumber(1), text.GetNumber(2), text.GetNumber(3));
    g_myparameter.SetDateText("schedule.date", d.month, d.day, d.weekday);
    mycalculate& calc = g_mycalculate;
    // The day as normalised, so a day rolled into the next month reads back as that month's.
    calc.SetValue("schedule.mm", d.month);
    calc.SetValue("schedule.dd", d.day);
    calc.SetValue("schedule.ww", d.weekday);
    calc.SetValue("schedule.flagVacation", d.vacation != 0 ? 1 : 0);
    calc.SetValue("schedule.dayHoliday", d.holiday);
    calc.SetValue("schedule.dayLoveEvent", d.love_event);
  } else if (text.IsCommand("schedule.erase.oneday")) {
    return kResultEraseDay;
  } else if (text.IsCommand("schedule.mode.change")) {
    g_mycalculate.SetValue("flag", schedule.ModeChange());
  } else if (text.IsCommand("schedule.user.set")) {
    schedule.SetDay(text.GetNumber(1));
    schedule.EndSelect();
    schedule.StartConfirmBlink();
    return kResultSchedule;
  } else {
    return ExecOther();
  }
  return kResultNext;
}
