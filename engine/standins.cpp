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
#include "game/frmbattle.h"
#include "game/frmcommand.h"
#include "game/frmitem01.h"
#include "game/frmroom.h"
#include "game/frmsaveload.h"
#include "game/frmshopbotton.h"
#include "game/frmstatus02.h"
#include "screens/frmevent.h"
#include "screens/frmkanapad01.h"
#include "screens/frmkeyin01.h"
#include "screens/frmmenubar.h"
#include "screens/frmtitle.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

void mygameloop::PlaceWindows() {
  g_frmevent1.Locate(400, 100);
  g_frmevent2.Locate(400, 100);
  g_frmevent1e.Locate(200, 160);
  g_frmevent3.Locate(80, 30);
}

// --- the command families of screens and services not built yet: every word does nothing,
// and the families that pass unknown words on pass them all.
int myscript::ExecEvent() {
  return 0;
}
int myscript::ExecEvent2() {
  return 0;
}
int myscript::ExecEvent3() {
  return 0;
}
int myscript::ExecEvent1e() {
  return 0;
}
int myscript::ExecSaveload() {
  return 0;
}
int myscript::ExecBattle() {
  return 0;
}
int myscript::ExecText() {
  return 0;
}
int myscript::ExecPrint() {
  return 0;
}
int myscript::ExecKeyin() {
  return 0;
}
int myscript::ExecShopbotton() {
  return 0;
}
int myscript::ExecItem() {
  return ExecOther();
}
frmstatus02 g_frmstatus02;
int frmstatus02::Command() {
  return 0;
}

// --- the modules of the game driver: every Load succeeds and loads nothing.
#define VELL02_STANDIN_MODULE(cls, ...) \
  cls __VA_ARGS__;                      \
  int cls::Load() {                     \
    return 0;                           \
  }                                     \
  void cls::Release() {}
VELL02_STANDIN_MODULE(frmtitle, g_frmtitle)
VELL02_STANDIN_MODULE(frmbattle, g_frmbattle)
VELL02_STANDIN_MODULE(frmsaveload, g_frmsaveload)
VELL02_STANDIN_MODULE(frmcommand, g_frmcommand)
VELL02_STANDIN_MODULE(frmitem01, g_frmitem01)
VELL02_STANDIN_MODULE(frmshopbotton, g_frmshopbotton)
#undef VELL02_STANDIN_MODULE

// What the dispatcher asks of those modules.
void frmbattle::ForceQuickClose() {}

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
VELL02_STANDIN_ANSWER(frmbattle, IsActive)
VELL02_STANDIN_PASSES(frmbattle)
void frmbattle::CutOpaqueArea() {}
VELL02_STANDIN_ANSWER(frmcommand, IsSelecting)
VELL02_STANDIN_ANSWER(frmcommand, Confirm, int)
VELL02_STANDIN_PASSES(frmcommand)
void frmcommand::MoveCursor(const uupoint&, int32_t) {}
VELL02_STANDIN_ANSWER(frmitem01, IsOpen)
VELL02_STANDIN_ANSWER(frmitem01, IsSelecting)
VELL02_STANDIN_ANSWER(frmitem01, Confirm, int)
VELL02_STANDIN_PASSES(frmitem01)
void frmitem01::MoveCursor(const uupoint&, int32_t, int32_t) {}
void frmitem01::Cancel() {}
void frmitem01::AddRepaintRect(const uurect&) {}
void frmitem01::RepaintRects() {}
void frmitem01::ResetRepaintList() {}
VELL02_STANDIN_ANSWER(frmsaveload, IsOpen)
VELL02_STANDIN_ANSWER(frmsaveload, IsListSelecting)
VELL02_STANDIN_ANSWER(frmsaveload, IsBlinkRunning)
VELL02_STANDIN_ANSWER(frmsaveload, ConfirmStep, int)
VELL02_STANDIN_PASSES(frmsaveload)
void frmsaveload::MoveCursor(const uupoint&, int32_t, int32_t) {}
void frmsaveload::CancelSelect() {}
void frmsaveload::CutOpaqueArea() {}
VELL02_STANDIN_ANSWER(frmshopbotton, IsOpen)
VELL02_STANDIN_ANSWER(frmshopbotton, IsVisible)
VELL02_STANDIN_ANSWER(frmshopbotton, IsSelecting)
VELL02_STANDIN_ANSWER(frmshopbotton, Confirm, int)
VELL02_STANDIN_PASSES(frmshopbotton)
void frmshopbotton::MoveCursor(const uupoint&, int32_t) {}
void frmshopbotton::Cancel() {}
void frmshopbotton::CutOpaqueArea() {}
VELL02_STANDIN_ANSWER(frmevent, GetState)
void frmevent::Update() {}
uurect frmevent::GetDirtyRect() {
  return {};
}
uurect frmevent::GetDrawnRect() {
  return {};
}
VELL02_STANDIN_ANSWER(frmkanapad01, IsOpen)
VELL02_STANDIN_ANSWER(frmkanapad01, IsSelecting)
VELL02_STANDIN_ANSWER(frmkanapad01, Click, int32_t, int32_t, int32_t, int32_t)
VELL02_STANDIN_PASSES(frmkanapad01)
void frmkanapad01::HitTest(const uupoint&, int32_t, int32_t) {}
// The text entry can open already: it takes part with empty passes.
VELL02_STANDIN_PASSES(frmkeyin01)
VELL02_STANDIN_ANSWER(frmtitle, IsOpen)
VELL02_STANDIN_ANSWER(frmtitle, IsSelecting)
VELL02_STANDIN_ANSWER(frmtitle, Confirm, int)
VELL02_STANDIN_PASSES(frmtitle)
void frmtitle::Input(const uupoint&, int32_t) {}
#undef VELL02_STANDIN_PASSES
#undef VELL02_STANDIN_ANSWER
void frmcommand::Open() {}
void frmcommand::Close() {}
int frmcommand::IsOpen() {
  return 0;
}
void frmcommand::Select() {}
void frmtitle::Open() {}
void frmtitle::Close() {}
void frmtitle::Select() {}

frmevent g_frmevent1, g_frmevent2, g_frmevent1e, g_frmevent3;
int frmevent::LoadEvent1() {
  return 0;
}
int frmevent::LoadEvent2() {
  return 0;
}
int frmevent::LoadEvent1e() {
  return 0;
}
int frmevent::LoadEvent3() {
  return 0;
}
void frmevent::Release() {}
void frmevent::Locate(int, int) {}

frmkeyin01 g_frmkeyin01;
int frmkeyin01::Load() {
  return 0;
}
void frmkeyin01::Release() {
  state_ = 0;
}
void frmkeyin01::Open() {
  state_ = 2;
  KeyinMove(uupoint{372, 340});
}
void frmkeyin01::Close() {
  state_ = 0;
}
int frmkeyin01::IsOpen() {
  return state_.load() != 0 ? 1 : 0;
}

frmkanapad01 g_frmkanapad01;
int frmkanapad01::LoadIfEnabled() {
  return 0;
}
void frmkanapad01::Release() {}
