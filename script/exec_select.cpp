// The choice window's words. "select" opens the window through the run loop (result 8);
// "select.goto" jumps by the last choice. An assignment to "select.number" lands here too and
// does nothing.
#include <algorithm>

#include "screens/frmselect.h"
#include "script/mycalculate.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecSelect() {
  mytext01& text = g_mytext01;
  frmselect& select = g_frmselect;
  if (text.IsCommand("select.locate")) {
    select.Locate(text.GetNumber(1), text.GetNumber(2));
    return kResultNext;
  }
  if (text.IsCommand("select.goto")) {
    const int32_t chosen = select.GetIndex();
    // The label in the chosen item's position; none there goes on with the next line.
    if (chosen < 0 || chosen + 1 >= text.GetTokenCount()) return kResultNext;
    return JumpTo(chosen + 1);
  }
  if (!text.IsCommand("select")) return kResultNext;
  select.Clear();
  const int32_t items = std::min(text.GetTokenCount() - 1, frmselect::kItems);
  for (int32_t i = 1; i <= items; ++i) select.AddItem(text.GetString(i));
  if (select.GetCount() == 0) {
    // A window without a line to choose could never be left.
    myerror::Parameter();
    select.SetSelected(-1);
    g_mycalculate.SetValue("select.number", 0);
    return kResultNext;
  }
  select.RenderItems();
  return kResultSelect;
}
