// The "calendar." words: every one goes on with the next line; other words of the family do
// nothing.
#include "game/frmcalendar.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecCalendar() {
  frmcalendar& calendar = g_frmcalendar;
  if (g_mytext01.IsCommand("calendar.open")) {
    if (!calendar.IsShownOrOpening()) calendar.Open();
  } else if (g_mytext01.IsCommand("calendar.close")) {
    calendar.Close();
  } else if (g_mytext01.IsCommand("calendar.demo")) {
    calendar.SetDemo(g_mytext01.GetNumber(1));
  } else if (g_mytext01.IsCommand("calendar.update")) {
    calendar.Refresh();
  } else if (g_mytext01.IsCommand("calendar.increment")) {
    calendar.Increment();
  }
  return kResultNext;
}
