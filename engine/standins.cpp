// Minimal stand-ins for modules that are not built yet, kept in one place. Each goes when the
// module it stands for lands.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/errorbox.h"
#include "engine/shell.h"
#include "engine/uubmp02.h"
#include "engine/uuinput.h"
#include "engine/uulibfile.h"
#include "engine/uusprite.h"
#include "engine/vvsound.h"
#include "game/frmalbum.h"
#include "game/frmbattle.h"
#include "game/frmcalendar.h"
#include "game/frmcommand.h"
#include "game/frmgirl.h"
#include "game/frmitem01.h"
#include "game/frmroom.h"
#include "game/frmsaveload.h"
#include "game/frmschedule.h"
#include "game/frmshopbotton.h"
#include "game/frmstatus.h"
#include "screens/frmeffect.h"
#include "screens/frmevent.h"
#include "screens/frmface.h"
#include "screens/frmkanapad01.h"
#include "screens/frmkeyin01.h"
#include "screens/frmmenubar.h"
#include "screens/frmmes01.h"
#include "screens/frmselect.h"
#include "screens/frmstaffroll.h"
#include "screens/frmtitle.h"
#include "screens/frmuiimage.h"
#include "screens/frmvisual.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myrandom.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// --- archives: not read yet, so no entry can be loaded.
int uulibfile::LoadParts(uububffer& buffer, const char*, const char*, const char*) {
  buffer.Zero();
  bytes_ = 0;
  return -1;
}

// --- input
uuinput g_uuinput;
int uuinput::Init() {
  return 0;
}
void uuinput::Tick() {}
void uuinput::KeyDown(int) {}
void uuinput::KeyUp(int) {}
void uuinput::SetMousePos(int, int) {}
void uuinput::PushLButton(int) {}
void uuinput::PushRButton(int) {}
void uuinput::PushMButton(int) {}
void uuinput::PushWheel(int) {}
void uuinput::ToggleAutoInput() {}

// --- bitmaps and sprites
int uubmp02_global_init() {
  return 0;
}
void uubmp02_global_release() {}
int uusprite::AddFrame(const char*) {
  return 0;
}
void uusprite::SetCenter(int) {}
void uusprite::SetOffset(int, int) {}
void uusprite::DrawToScreen() {}
void uusprite::Release() {}

// --- sound
vvsound g_vvsound;
int vvsound::Init(pf::Hwnd) {
  return 0;
}
void vvsound::Release() {}

// --- script machinery: the boot script is empty.
mygameloop g_mygameloop;
namespace {
std::atomic<int> g_abort{0};
}  // namespace
int mygameloop::Run() {
  return 0;
}
void mygameloop::Abort() {
  PostQuit();
  g_abort = 1;
}
int mygameloop::IsAborted() {
  return g_abort.load();
}
void mygameloop::PlaceWindows() {
  g_frmevent1.Locate(400, 100);
  g_frmevent2.Locate(400, 100);
  g_frmevent1e.Locate(200, 160);
  g_frmevent3.Locate(80, 30);
}
myscript g_myscript;
int myscript::Init() {
  return g_myparameter.Init();
}
void myscript::Term() {}
namespace {
uint32_t g_random_state = 0;
}  // namespace
void SeedRandom(uint32_t seed) {
  g_random_state = seed;
}

// --- the modules of the game driver: every Load succeeds and loads nothing.
#define VELL02_STANDIN_MODULE(cls, ...) \
  cls __VA_ARGS__;                      \
  int cls::Load() {                     \
    return 0;                           \
  }                                     \
  void cls::Release() {}
VELL02_STANDIN_MODULE(frmuiimage, g_frmuiimage)
VELL02_STANDIN_MODULE(frmmenubar, g_frmmenubar)
VELL02_STANDIN_MODULE(frmmes01, g_frmmes01)
VELL02_STANDIN_MODULE(frmselect, g_frmselect)
VELL02_STANDIN_MODULE(frmface, g_frmface)
VELL02_STANDIN_MODULE(frmtitle, g_frmtitle)
VELL02_STANDIN_MODULE(frmstaffroll, g_frmstaffroll)
VELL02_STANDIN_MODULE(frmroom, g_frmroom)
VELL02_STANDIN_MODULE(frmbattle, g_frmbattle)
VELL02_STANDIN_MODULE(frmstatus, g_frmstatus)
VELL02_STANDIN_MODULE(frmsaveload, g_frmsaveload)
VELL02_STANDIN_MODULE(frmschedule, g_frmschedule)
VELL02_STANDIN_MODULE(frmgirl, g_frmgirl)
VELL02_STANDIN_MODULE(frmcommand, g_frmcommand)
VELL02_STANDIN_MODULE(frmcalendar, g_frmcalendar)
VELL02_STANDIN_MODULE(frmalbum, g_frmalbum)
VELL02_STANDIN_MODULE(frmitem01, g_frmitem01)
VELL02_STANDIN_MODULE(frmshopbotton, g_frmshopbotton)
#undef VELL02_STANDIN_MODULE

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

frmeffect g_frmeffect_snow, g_frmeffect_fireball, g_frmeffect_nebula, g_frmeffect_matsuri;
int frmeffect::LoadSnow() {
  return 0;
}
int frmeffect::LoadFireball() {
  return 0;
}
int frmeffect::LoadNebula() {
  return 0;
}
int frmeffect::LoadMatsuri() {
  return 0;
}
void frmeffect::Release() {}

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

frmvisual g_frmvisual;
void frmvisual::Release() {}
