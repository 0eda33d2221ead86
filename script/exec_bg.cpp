// The "bg." words: background pictures from the event folder shown at once, behind a dissolve,
// or until "bg.close" brings the mode before them back.
#include "game/frmalbum.h"
#include "game/frmgirl.h"
#include "screens/frmmenubar.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// The picture of token 1; an album picture shown as a background counts as seen.
const char* MarkedPicture() {
  const char* name = g_mytext01.GetString(1);
  if (const int32_t n = frmmenubar::AlbumMark(name); n >= 0) g_frmalbum.SetFlag(n, 1);
  return name;
}

}  // namespace

// The loader has reported a picture that failed; the words go on as if it had loaded.
int myscript::ExecBg() {
  if (g_mytext01.IsCommand("bg.open")) {
    const char* name = MarkedPicture();
    g_frmgirl.Redraw();
    g_frmmenubar.BgOpen(name);
    return kResultBgOpen;
  }
  if (g_mytext01.IsCommand("bg.close")) {
    g_frmgirl.Redraw();
    g_frmmenubar.BgClose();
  } else if (g_mytext01.IsCommand("bg.load")) {
    g_frmmenubar.BgLoad(MarkedPicture());
  } else if (g_mytext01.IsCommand("bg.overlap")) {
    g_frmmenubar.BgOverlap(MarkedPicture());
  } else if (g_mytext01.IsCommand("bg.overlap2")) {
    const char* name = MarkedPicture();
    g_frmmenubar.BgOverlap2(name, g_mytext01.GetNumber(2));
  }
  return kResultNext;
}
