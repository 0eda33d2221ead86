// One frame of a busy screen: a full background, masked sprites in motion, blended ones, and
// the composition put on the back surface. Args: the desktop's bits per pixel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uusprite.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"

static void BM_SpriteSceneFrame(benchmark::State& state) {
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
  {
    uusprite screen, background;
    screen.AddBlankFrame(800, 600);
    background.AddBlankFrame(800, 600);
    background.Fill(0x203040);
    std::vector<std::unique_ptr<uusprite>> sprites;
    for (int i = 0; i < 28; ++i) {
      auto s = std::make_unique<uusprite>();
      s->AddBlankFrameAndMask(96, 96);
      s->Fill(0x10101 * static_cast<uint32_t>(i * 9));
      s->ClearWithMask();
      s->FillMaskRect(16, 16, 64, 64, 0x404040);
      s->SetPosition(30 * i, 20 * (i % 24));
      s->MoveCircle(0, 0, 40, 30, 60);
      if (i >= 24) {
        s->blend = 1;
        s->blend_mode = 8;
        s->blend_param = 50;
      }
      sprites.push_back(std::move(s));
    }
    for (auto _ : state) {
      background.Draw(&screen);
      for (auto& s : sprites) s->DrawAuto(&screen);
      screen.DrawToScreen();
    }
  }
  uubmp02_global_release();
  g_uuddraw.Release();
  pf::DestroyWindow(hwnd);
  pf::Shutdown();
}
BENCHMARK(BM_SpriteSceneFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
