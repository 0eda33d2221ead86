// The text-entry words: the frame around the EDIT, the IME entry (result 11) and the kana pad
// (its select waits with result 22).
#include "screens/frmkanapad01.h"
#include "screens/frmkeyin01.h"
#include "script/mycalculate.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecKeyin() {
  mytext01& text = g_mytext01;
  frmkanapad01& pad = g_frmkanapad01;
  if (text.IsCommand("keyin.open")) {
    g_frmkeyin01.Open();
  } else if (text.IsCommand("keyin.close")) {
    g_frmkeyin01.Close();
  } else if (text.IsCommand("keyin.input")) {
    return kResultKeyin;
  } else if (text.IsCommand("keyin.name.open")) {
    pad.Open(1);
  } else if (text.IsCommand("keyin.word.open")) {
    pad.Open(2);
  } else if (text.IsCommand("keyin.name.close") || text.IsCommand("keyin.word.close")) {
    pad.Close();
  } else if (text.IsCommand("keyin.name.select") || text.IsCommand("keyin.word.select")) {
    if (!pad.IsLoaded() || !pad.IsVisible()) {
      // No key could ever be hit, and cancel is passed on: the select ends at once, cancelled.
      if (g_myparameter.Find("keyin.word")) g_myparameter.SetString("", 0);
      g_mycalculate.SetValue("cancel", 1);
      return kResultNext;
    }
    pad.BeginSelect();
    return kResultKeyinSelect;
  }
  return kResultNext;
}
