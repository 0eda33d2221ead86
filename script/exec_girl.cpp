// The "girl." words: the girl picture's loads, showing and scrolling, and her dress and jotai,
// which scripts keep in "param"[16] and "param"[17].
#include "game/frmgirl.h"
#include "script/mycalculate.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// Turns a load's failure code, where 0 means loaded, into the script result, so that ExecGirl can
// return a load's outcome directly.
int Loaded(int failed) {
  return failed != 0 ? kResultPictureFailed : kResultNext;
}

}  // namespace

// Compares the command with each word in turn; a branch that does not return, or a word that
// matches nothing, ends in kResultNext.
int myscript::ExecGirl() {
  mytext01& text = g_mytext01;
  frmgirl& girl = g_frmgirl;
  const int32_t words = text.GetTokenCount();
  if (text.IsCommand("girl.open")) {
    int failed = 0;
    // The count includes the command itself, so 3 means two picture names and 2 means one.
    if (words == 3) {
      failed = girl.LoadPicture(text.GetString(1), text.GetString(2));
    } else if (words == 2) {
      failed = girl.LoadPicture(text.GetToken(1)->Data(), nullptr);
    } else {
      // Without a name the current picture is loaded; its outcome is not taken, so failed stays 0
      // and the window opens regardless.
      girl.LoadCurrent();
    }
    // Leaving before Open keeps a failed load from showing the window.
    if (failed) return kResultPictureFailed;
    girl.Open();
  } else if (text.IsCommand("girl.close")) {
    girl.Close();
  } else if (text.IsCommand("girl.load")) {
    return Loaded(girl.LoadPicture(text.GetString(1), words == 3 ? text.GetString(2) : nullptr));
  } else if (text.IsCommand("girl.load.number")) {
    return Loaded(girl.LoadNumber(text.GetNumber(1)));
  } else if (text.IsCommand("girl.scroll.width")) {
    girl.ScrollWidth(text.GetNumber(1), text.GetNumber(2));
  } else if (text.IsCommand("girl.scroll.hight")) {
    girl.ScrollHeight(text.GetNumber(1), text.GetNumber(2));
  } else if (text.IsCommand("girl.set.icondress")) {
    girl.SetIconDress(text.GetNumber(1));
  } else if (text.IsCommand("girl.set.dress")) {
    girl.SetDress(text.GetNumber(1));
  } else if (text.IsCommand("girl.set.jotai")) {
    girl.SetJotai(text.GetNumber(1));
  } else if (text.IsCommand("girl.get.dress.and.jotai")) {
    // SetInt takes no name and writes to the variable that Find has just selected, so Find must
    // come first; without "param" nothing is written.
    if (g_myparameter.Find("param")) {
      g_myparameter.SetInt(girl.GetDress(), 16);
      g_myparameter.SetInt(girl.GetJotai(), 17);
    }
  } else if (text.IsCommand("girl.set.dress.and.jotai")) {
    girl.SetDress(g_myparameter.GetIntIfExists("param", 16));
    girl.SetJotai(g_myparameter.GetIntIfExists("param", 17));
  } else if (text.IsCommand("girl.load.current")) {
    girl.LoadCurrent();
  } else if (text.IsCommand("girl.check.put.on.icondress")) {
    // The answer goes back to the script in the variable "flag".
    g_mycalculate.SetValue("flag", girl.CheckPutOn(text.GetNumber(1)));
  } else if (text.IsCommand("girl.show.hold")) {
    girl.ShowHold(text.GetNumber(1));
  } else if (text.IsCommand("girl.dressnumber.to.itemnumber")) {
    g_mycalculate.SetValue("flag", frmgirl::DressToItem(text.GetNumber(1)));
  }
  return kResultNext;
}
