#include "app/startup.h"

#include <cstdint>

#include "engine/shell.h"
#include "screens/frmkeyin01.h"
#include "screens/frmuiimage.h"
#include "script/gamedriver.h"
#include "script/mytext01.h"

namespace {

// Once the workers have stopped, what StartUp loaded for the game.
void ReleaseProgram() {
  g_frmuiimage.Release();
  g_mytext01.Release();
}

constexpr shellprogram kProgram = {
    ReleaseProgram,
    GameModulesReady,
    [] { return g_frmkeyin01.IsOpen(); },
    [](char* out, int32_t size) { g_mytext01.CopyScriptName(out, size); },
};

// Registered before main, so that a shell started by other means (tests) has it too.
[[maybe_unused]] const bool g_registered = (RegisterShellProgram(&kProgram), true);

}  // namespace

int WinMain() {
  return WinMainWith(StartUp);
}

int StartUp() {
  if (int failed = StartEngine(); failed != 0) return failed;
  if (g_mytext01.Init() != 0) return 1;
  if (g_frmuiimage.Load() != 0) return 4;
  return StartGame(RunGame);
}
