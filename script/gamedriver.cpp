/*
 * Takes the game from module start-up through the script loop to the quit request. RunGameWith
 * runs the loader it is given and starts the loop only when that returns 0; on both outcomes the
 * modules are released before the quit is posted. Loading and releasing walk the same
 * GameModules() table in the same direction, and g_modules_ready is raised after the last load and
 * lowered before the first release.
 */
#include "script/gamedriver.h"

#include <atomic>

#include "engine/errorbox.h"
#include "engine/mypath.h"
#include "engine/shell.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uusprite.h"
#include "engine/uutimer.h"
#include "screens/frmevent.h"
#include "script/mygameloop.h"

namespace {

std::atomic<int> g_modules_ready{0};

// ゲームモジュールの初期化に失敗しました。
constexpr char kModuleLoadFailed[] =
    "\x83Q\x81[\x83\x80\x83\x82\x83W\x83\x85\x81[\x83\x8b\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x82\xc9"
    "\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";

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
  for (const gamemodule& module : GameModules()) {
    // An entry may have no load step, but ReleaseGameModules calls release on every entry, so that
    // pointer must be set.
    if (!module.load) continue;
    if (module.shows == loadscreen::kCleared) {
      clear();
    } else {
      if (module.shows == loadscreen::kPictureTwice) show();
      show();
    }
    if (module.load() != 0) {
      result = module.error;
      break;
    }
  }
  if (result == 0) {
    clear();
    // clear() has already presented an empty screen; this fills the back buffer once more after
    // that Present, without showing it.
    ClearScreen();
    g_modules_ready = 1;
  }
  loading.Release();
  return result;
}

void ReleaseGameModules() {
  g_modules_ready = 0;
  for (const gamemodule& module : GameModules()) module.release();
}

int GameModulesReady() {
  return g_modules_ready.load();
}
