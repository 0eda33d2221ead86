// Start-up's load of the shared interface pictures from the demo game (every run pays it once),
// and their release. Args: the desktop's bits per pixel.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_display.h"
#include "engine/uuini.h"
#include "screens/frmuiimage.h"

static void BM_SharedPicturesLoad(benchmark::State& state) {
  BenchDisplay display(state.range(0));
  if (!display.Ready(state)) return;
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
}
BENCHMARK(BM_SharedPicturesLoad)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
