// One frame of a busy screen: a full background, masked sprites in motion, blended ones, and
// the composition put on the back surface. Args: the desktop's bits per pixel.
#include <benchmark/benchmark.h>

#include "bench/bench_display.h"
#include "engine/uusprite.h"

static void BM_SpriteSceneFrame(benchmark::State& state) {
  BenchDisplay display(state.range(0));
  if (!display.Ready(state)) return;
  uusprite screen, background;
  screen.AddBlankFrame(800, 600);
  background.AddBlankFrame(800, 600);
  background.Fill(0x203040);
  const auto sprites = MovingSprites(4);
  for (auto _ : state) {
    background.Draw(&screen);
    for (auto& s : sprites) s->DrawAuto(&screen);
    screen.DrawToScreen();
  }
}
BENCHMARK(BM_SpriteSceneFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
