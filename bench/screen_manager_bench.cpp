// The screen manager's share of a frame. The table alone: overlapping rectangles queued and an
// opaque area cut, as a busy frame does. A whole frame over the room: 28 moving sprites
// restored, drawn and presented through the dirty rectangles (compare BM_SpriteSceneFrame,
// which redraws the whole screen).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uusprite.h"
#include "game/frmroom.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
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
  setenv("VELL02_HEADLESS", "1", 1);
  setenv("VELL02_DESKTOP", "800x600x32", 1);
  if (!pf::Init()) {
    state.SkipWithError("no platform");
    return;
  }
  pf::Hwnd hwnd =
      pf::CreateMainWindow("bench", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
  if (!hwnd || g_uuddraw.Init(hwnd, 0) != 0 || uubmp02_global_init() != 0 ||
      g_frmroom.Load() != 0) {
    state.SkipWithError("no display");
    return;
  }
  {
    frmmenubar m;
    uusprite* back = m.GetBackBuffer();
    back->AddBlankFrame(800, 600);
    m.GetBackground()->Fill(0x203040);
    std::vector<std::unique_ptr<uusprite>> sprites;
    for (int i = 0; i < 28; ++i) {
      auto s = std::make_unique<uusprite>();
      s->AddBlankFrameAndMask(96, 96);
      s->Fill(0x10101 * static_cast<uint32_t>(i * 9));
      s->ClearWithMask();
      s->FillMaskRect(16, 16, 64, 64, 0x404040);
      s->SetPosition(30 * i, 20 * (i % 24));
      s->MoveCircle(0, 0, 40, 30, 60);
      sprites.push_back(std::move(s));
    }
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
  uubmp02_global_release();
  g_uuddraw.Release();
  pf::DestroyWindow(hwnd);
  pf::Shutdown();
}
BENCHMARK(BM_DirtyFrameOverTheRoom)->Unit(benchmark::kMicrosecond);
