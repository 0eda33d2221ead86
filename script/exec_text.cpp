// The "text." words and "print": scripts open, move and close the message window and queue
// their text into it; "text.wait" hands the run loop its wait for the typed text and a click.
#include <cstdio>

#include "screens/frmmes01.h"
#include "script/mycalculate.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecText() {
  mytext01& text = g_mytext01;
  frmmes01& mes = g_frmmes01;
  if (text.IsCommand("text.open")) {
    mes.SetStyle(frmmes01::kPlain);
    mes.SetWindowBlend(0);
    mes.Open();
  } else if (text.IsCommand("text.open.battle")) {
    mes.SetStyle(frmmes01::kBattle);
    mes.SetWindowBlend(1);
    mes.Open();
  } else if (text.IsCommand("text.open.crystal") || text.IsCommand("text.open.crystal2")) {
    mes.SetStyle(frmmes01::kCrystal);
    mes.SetWindowBlend(0);
    // Both crystal words open with target 20; "text.open.crystal2" puts its own number in only
    // after Open has run.
    mes.SetCrystalTarget(20);
    mes.Open();
    if (text.IsCommand("text.open.crystal2")) mes.SetCrystalTarget(text.GetNumber(1));
  } else if (text.IsCommand("text.close")) {
    mes.Close();
    // Closing also resets the position that belongs to the current style, so a place set by
    // "text.locate" lasts until a close in a style other than battle. Crystal shares the plain
    // position.
    if (mes.GetStyle() == frmmes01::kBattle) {
      mes.SetBattlePosition(70, 376);
    } else {
      mes.SetPlainPosition(80, 400);
    }
  } else if (text.IsCommand("text.move")) {
    mes.Move(text.GetNumber(1), text.GetNumber(2), text.GetNumber(3));
  } else if (text.IsCommand("text.wait")) {
    return kResultTextWait;
  } else if (text.IsCommand("text.flash")) {
    mes.ShowAll();
  } else if (text.IsCommand("text.locate")) {
    // Locating also switches to the plain style and blend 0, even after a battle or crystal
    // window, but does not open the window.
    mes.SetStyle(frmmes01::kPlain);
    mes.SetWindowBlend(0);
    mes.SetPlainPosition(text.GetNumber(1), text.GetNumber(2));
  } else if (text.IsCommand("text.flash.on")) {
    return kResultTextFlashOn;
  } else if (text.IsCommand("text.flash.off")) {
    return kResultTextFlashOff;
  } else if (text.IsCommand("text.hidden.sw")) {
    mes.SetHidden(text.GetNumber(1) != 0 ? 1 : 0);
  }
  return kResultNext;
}

// Queues tokens 1 and up in line order, so one print can mix quoted texts, variables and
// expressions; tokens of other kinds are skipped.
int myscript::ExecPrint() {
  mytext01& text = g_mytext01;
  frmmes01& mes = g_frmmes01;
  const int32_t count = text.GetTokenCount();
  for (int32_t i = 1; i < count; ++i) {
    const char* token = text.GetToken(i)->Data();
    switch (text.GetTokenKind(i)) {
      case kTokenWord: {
        const int32_t value = g_mycalculate.GetValue(token);
        // The calculator's Last calls describe the GetValue just made, so nothing else may be
        // evaluated in between.
        if (g_mycalculate.LastIsString()) {
          mes.AddText(g_mycalculate.LastText(), g_mycalculate.LastLength());
        } else {
          mes.AddNumber(value);
        }
        break;
      }
      case kTokenQuoted:
        mes.AddText(token);
        break;
      case kTokenExpression: {
        // The widest value, -2147483648, takes 11 characters, and with the blank and the NUL 13 of
        // the 16 bytes. The blank is queued too: 2+3 gives "5 ".
        char number[16];
        std::snprintf(number, sizeof number, "%d ", text.GetNumber(i));
        mes.AddText(number);
        break;
      }
      default:
        break;
    }
  }
  return kResultNext;
}
