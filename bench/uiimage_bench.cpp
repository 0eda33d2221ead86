// Start-up's load of the shared interface pictures from the demo game (every run pays it once),
// and their release. Args: the desktop's bits per pixel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "screens/frmuiimage.h"

static void BM_SharedPicturesLoad(benchmark::State& state) {
  const std::string desktop = "800x600x" + std::to_string(state.range(0));
  setenv("VELL02_HEADLESS", "1", 1);
  setenv("VELL02_DESKTOP", desktop.c_str(), 1);
  if (!pf::Init()) {
    state.SkipWithError("no platform");
    return;
  }
  pf::Hwnd hwnd =
      pf::CreateMainWindow("bench", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
  if (!hwnd || g_uuddraw.Init(hwnd, 0) != 0 || uubmp02_global_init() != 0) {
    state.SkipWithError("no display");
    return;
  }
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(VELL02_BENCH_GAME_DIR "/bin");
  EVENTBMP = 0;
  for (auto _ : state) {
    if (g_frmuiimage.Load() != 0) {
      state.SkipWithError("the demo's shared pictures do not load");
      break;
    }
    g_frmuiimage.Release();
  }
  std::filesystem::current_path(saved);
  uubmp02_global_release();
  g_uuddraw.Release();
  pf::DestroyWindow(hwnd);
  pf::Shutdown();
}
BENCHMARK(BM_SharedPicturesLoad)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
