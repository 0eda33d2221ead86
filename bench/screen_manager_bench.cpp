// The screen manager's share of a frame. The table alone: overlapping rectangles queued and an
// opaque area cut, as a busy frame does. A whole frame over the room: 28 moving sprites
// restored, drawn and presented through the dirty rectangles (compare BM_SpriteSceneFrame,
// which redraws the whole screen).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_display.h"
#include "engine/uusprite.h"
#include "game/frmroom.h"
#include "screens/frmmenubar.h"

static void BM_DirtyTable(benchmark::State& state) {
  std::mt19937 rng(7);
  std::vector<uurect> rects;
  for (int i = 0; i < state.range(0); ++i) {
    const int32_t x = static_cast<int32_t>(rng() % 760), y = static_cast<int32_t>(rng() % 560);
    rects.push_back({x, y, x + 20 + static_cast<int32_t>(rng() % 100),
                     y + 20 + static_cast<int32_t>(rng() % 80)});
  }
  frmmenubar m;
  for (auto _ : state) {
    m.BeginFrame();
    for (const uurect& r : rects) m.InsertRectToTable(r);
    m.CutRectFromTable({200, 400, 600, 560});
    benchmark::DoNotOptimize(m.LiveCount());
  }
}
BENCHMARK(BM_DirtyTable)->Arg(8)->Arg(32)->Arg(128);

static void BM_DirtyFrameOverTheRoom(benchmark::State& state) {
  BenchDisplay display(32);
  if (!display.Ready(state)) return;
  if (g_frmroom.Load() != 0) {
    state.SkipWithError("no room");
    return;
  }
  {
    frmmenubar m;
    uusprite* back = m.GetBackBuffer();
    back->AddBlankFrame(800, 600);
    m.GetBackground()->Fill(0x203040);
    const auto sprites = MovingSprites(0);
    for (auto _ : state) {
      m.BeginFrame();
      for (auto& s : sprites) m.InsertRectToTable(s->GetDirtyRect());
      m.RestoreBackground();
      for (auto& s : sprites) {
        s->DrawAuto(back);
        m.InsertRectToTable(s->drawn);
      }
      m.Present();
    }
  }
  g_frmroom.Release();
}
BENCHMARK(BM_DirtyFrameOverTheRoom)->Unit(benchmark::kMicrosecond);
