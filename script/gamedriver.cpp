#include "script/gamedriver.h"

#include <atomic>

#include "engine/errorbox.h"
#include "engine/mypath.h"
#include "engine/shell.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uusprite.h"
#include "engine/uutimer.h"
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
#include "screens/frmvisual.h"
#include "script/mygameloop.h"
#include "script/myscript.h"

namespace {

std::atomic<int> g_modules_ready{0};

// ゲームモジュールの初期化に失敗しました。
constexpr char kModuleLoadFailed[] =
    "\x83Q\x81[\x83\x80\x83\x82\x83W\x83\x85\x81[\x83\x8b\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x82\xc9"
    "\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";

struct Module {
  int (*load)();
  int error;
};

// Start-up order; the error is what InitGameModules returns when that Load fails.
constexpr Module kModules[] = {
    {[] { return g_frmroom.Load(); }, 27},
    {[] { return g_frmmenubar.Load(); }, 1},
    {[] { return g_frmbattle.Load(); }, 2},
    {[] { return g_frmmes01.Load(); }, 3},
    {[] { return g_frmselect.Load(); }, 4},
    {[] { return g_frmstatus.Load(); }, 5},
    {[] { return g_myscript.Init(); }, 6},
    {[] { return g_frmsaveload.Load(); }, 7},
    {[] { return g_frmschedule.Load(); }, 8},
    {[] { return g_frmgirl.Load(); }, 9},
    {[] { return g_frmeffect_snow.LoadSnow(); }, 10},
    {[] { return g_frmeffect_fireball.LoadFireball(); }, 11},
    {[] { return g_frmeffect_nebula.LoadNebula(); }, 12},
    {[] { return g_frmeffect_matsuri.LoadMatsuri(); }, 13},
    {[] { return g_frmevent1.LoadEvent1(); }, 14},
    {[] { return g_frmevent2.LoadEvent2(); }, 15},
    {[] { return g_frmevent1e.LoadEvent1e(); }, 16},
    {[] { return g_frmevent3.LoadEvent3(); }, 162},
    {[] { return g_frmface.Load(); }, 18},
    {[] { return g_frmkeyin01.Load(); }, 19},
    {[] { return g_frmkanapad01.LoadIfEnabled(); }, 29},
    {[] { return g_frmcommand.Load(); }, 20},
    {[] { return g_frmcalendar.Load(); }, 21},
    {[] { return g_frmtitle.Load(); }, 22},
    {[] { return g_frmalbum.Load(); }, 23},
    {[] { return g_frmitem01.Load(); }, 25},
    {[] { return g_frmshopbotton.Load(); }, 26},
    {[] { return g_vvsound.Init(MainWindow()); }, 28},
    {[] { return g_frmstaffroll.Load(); }, 30},
};
constexpr int kModuleCount = static_cast<int>(sizeof kModules / sizeof kModules[0]);
// The item board gets the loading picture shown twice before its load.
constexpr int kItemBoardModule = 26;

void ClearScreen() {
  g_uuddraw.FillBack(uuddraw::WindowVramRect, 0);
}

}  // namespace

void RunGame() {
  RunGameWith(InitGameModules);
}

void RunGameWith(int (*init_modules)()) {
  int failed = init_modules();
  if (failed != 0) {
    // The script would run on modules that never loaded: report which, and end the game.
    ErrorBoxNum(kModuleLoadFailed, failed);
    SetExitFailure();
    ReleaseGameModules();
    PostQuit();
    return;
  }
  g_uutimer.EndStartUp();
  if (INSTALLMODE == 1) CheckVoiceDisc();
  g_mygameloop.PlaceWindows();
  g_mygameloop.Run();
  ReleaseGameModules();
  PostQuit();
}

void mygameloop::PlaceWindows() {
  g_frmevent1.Locate(400, 100);
  g_frmevent2.Locate(400, 100);
  g_frmevent1e.Locate(200, 160);
  g_frmevent3.Locate(80, 30);
}

int InitGameModules() {
  uusprite loading;
  loading.AddFrame(g_mypath.ImgFrm("nowload1"));
  loading.center = 1;
  loading.SetOffset(400, 300);
  auto show = [&] {
    loading.DrawToScreen();
    g_uuddraw.Present();
  };
  auto clear = [] {
    ClearScreen();
    g_uuddraw.Present();
  };
  int result = 0;
  for (int i = 0; i < kModuleCount && result == 0; ++i) {
    int order = i + 1;
    if (order <= 2) {
      clear();
    } else {
      if (order == kItemBoardModule) show();
      show();
    }
    if (kModules[i].load() != 0) result = kModules[i].error;
  }
  if (result == 0) {
    clear();
    ClearScreen();
    g_modules_ready = 1;
  }
  loading.Release();
  return result;
}

void ReleaseGameModules() {
  g_modules_ready = 0;
  g_frmroom.Release();
  g_frmmenubar.Release();
  g_frmbattle.Release();
  g_frmmes01.Release();
  g_frmselect.Release();
  g_frmstatus.Release();
  g_myscript.Term();
  g_frmsaveload.Release();
  g_frmschedule.Release();
  g_frmgirl.Release();
  g_frmeffect_snow.Release();
  g_frmeffect_fireball.Release();
  g_frmeffect_nebula.Release();
  g_frmeffect_matsuri.Release();
  g_frmevent1.Release();
  g_frmevent2.Release();
  g_frmevent1e.Release();
  g_frmevent3.Release();
  g_frmface.Release();
  g_frmkeyin01.Release();
  g_frmkanapad01.Release();
  g_frmcommand.Release();
  g_frmcalendar.Release();
  g_frmtitle.Release();
  g_frmalbum.Release();
  g_frmvisual.Release();
  g_frmitem01.Release();
  g_frmshopbotton.Release();
  g_vvsound.Release();
  g_frmstaffroll.Release();
}

int GameModulesReady() {
  return g_modules_ready.load();
}
