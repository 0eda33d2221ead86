// Minimal stand-ins for modules that are not built yet, kept in one place. Each goes when the
// module it stands for lands.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/errorbox.h"
#include "engine/shell.h"
#include "engine/uuddraw.h"
#include "engine/uuinput.h"
#include "engine/uutimer.h"
#include "game/frmitem01.h"
#include "game/frmroom.h"
#include "screens/frmmenubar.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// --- the command families of screens and services not built yet: every word does nothing,
// and the families that pass unknown words on pass them all.
// The item board's selection words do nothing yet.
int myscript::ExecItemBoard() {
  return 0;
}

// --- the modules of the game driver: every Load succeeds and loads nothing.
#define VELL02_STANDIN_MODULE(cls, ...) \
  cls __VA_ARGS__;                      \
  int cls::Load() {                     \
    return 0;                           \
  }                                     \
  void cls::Release() {}
#undef VELL02_STANDIN_MODULE

// What the dispatcher asks of those modules.

// The screens of the frame loop's passes and dispatch: none of them opens yet, so they answer 0
// to every test and never take part.
#define VELL02_STANDIN_ANSWER(cls, method, ...) \
  int cls::method(__VA_ARGS__) {                \
    return 0;                                   \
  }
#define VELL02_STANDIN_PASSES(cls) \
  void cls::AddOldRects() {}       \
  void cls::Update() {}            \
  void cls::AddNewRects() {}
VELL02_STANDIN_ANSWER(frmitem01, IsOpen)
VELL02_STANDIN_ANSWER(frmitem01, IsSelecting)
VELL02_STANDIN_ANSWER(frmitem01, Confirm, int)
VELL02_STANDIN_PASSES(frmitem01)
void frmitem01::MoveCursor(const uupoint&, int32_t, int32_t) {}
void frmitem01::Cancel() {}
void frmitem01::AddRepaintRect(const uurect&) {}
void frmitem01::RepaintRects() {}
void frmitem01::ResetRepaintList() {}
#undef VELL02_STANDIN_PASSES
#undef VELL02_STANDIN_ANSWER
