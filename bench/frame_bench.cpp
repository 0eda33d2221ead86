// Whole frames of the frame loop on the demo game's room. A busy frame: 24 masked and 4
// blended 96x96 sprites moving, an opaque 480x190 window cut from the table, the menu bar
// sliding, through the restore, the presentation, the bar and the display's present; the same
// frame restored and presented whole for comparison. One frame of each transition. And the idle
// cost of the real RunFrames on a still screen at the real tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/bench_display.h"
#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuinput.h"
#include "engine/uusprite.h"
#include "engine/uutimer.h"
#include "game/frmroom.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"
#include "script/mygameloop.h"

namespace {

// The display, the room and the screen manager loaded from the demo game.
class Stage {
 public:
  Stage(int depth, int full_screen) {
    setenv("VELL02_HEADLESS", "1", 1);
    setenv("VELL02_DESKTOP", ("800x600x" + std::to_string(depth)).c_str(), 1);
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(VELL02_BENCH_GAME_DIR "/bin");
    if (!pf::Init()) return;
    hwnd_ = pf::CreateMainWindow("bench", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
    ok_ = hwnd_ && g_uuddraw.Init(hwnd_, full_screen) == 0 && uubmp02_global_init() == 0 &&
          g_frmroom.Load() == 0 && g_frmmenubar.Load() == 0 && g_frmuiimage.Load() == 0;
  }
  ~Stage() {
    g_frmuiimage.Release();
    g_frmmenubar.Release();
    g_frmroom.Release();
    uubmp02_global_release();
    g_uuddraw.Release();
    if (hwnd_) pf::DestroyWindow(hwnd_);
    pf::Shutdown();
    std::filesystem::current_path(saved_);
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path saved_;
  pf::Hwnd hwnd_ = nullptr;
  bool ok_ = false;
};

void Point(int x, int y) {
  g_uuinput.SetMousePos(x, y);
  g_uuinput.Tick();
  g_uuinput.Poll();
}

// args: depth, full screen, whole (1: restore and present the whole screen every frame).
void BM_BusyFrame(benchmark::State& state) {
  Stage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!stage.ok()) {
    state.SkipWithError("no display or demo game");
    return;
  }
  frmmenubar& m = g_frmmenubar;
  uusprite* back = m.GetBackBuffer();
  const auto sprites = MovingSprites(4, 28, 18);
  uusprite window;
  window.AddBlankFrame(480, 190);
  window.Fill(0x304050);
  window.SetPosition(160, 400);
  const uurect opaque{160, 400, 640, 590};
  int frame = 0;
  for (auto _ : state) {
    // The pointer enters and leaves the bar's band: it slides all the time.
    if (frame++ % 6 == 0) Point(400, frame % 12 < 6 ? 10 : 300);
    m.BeginFrame();
    if (state.range(2)) m.InsertRectToTable(frmmenubar::kScreen);
    for (auto& s : sprites) m.InsertRectToTable(s->GetDirtyRect());
    m.InsertRectToTable(window.GetDirtyRect());
    m.CutRectFromTable(opaque, frmmenubar::kPainted);
    m.RestoreBackground();
    for (auto& s : sprites) {
      s->DrawAuto(back);
      m.InsertRectToTable(s->drawn);
    }
    window.Draw(back);
    m.InsertRectToTable(window.drawn);
    m.Present();
    m.UpdateBar();
    g_uuddraw.Present();
  }
}
BENCHMARK(BM_BusyFrame)
    ->ArgsProduct({{16, 32}, {0, 1}, {0, 1}})
    ->ArgNames({"depth", "full", "whole"})
    ->Unit(benchmark::kMicrosecond);

// One frame of a transition, restarted (untimed) when it ends: 0 fade, 1 dissolve, 2 wipe.
void BM_TransitionFrame(benchmark::State& state) {
  Stage stage(32, 0);
  if (!stage.ok()) {
    state.SkipWithError("no display or demo game");
    return;
  }
  frmmenubar& m = g_frmmenubar;
  const int64_t kind = state.range(0);
  auto running = [&] {
    return kind == 0 ? m.IsFading() : kind == 1 ? m.IsDissolving() : m.IsWiping();
  };
  for (auto _ : state) {
    if (!running()) {
      state.PauseTiming();
      if (kind == 0) m.SetScreenMode(9);
      if (kind == 1) m.BgOverlap2("ev001", 1);
      if (kind == 2) m.SetScreenMode(14);
      state.ResumeTiming();
    }
    m.BeginFrame();
    m.RestoreBackground();
    m.Present();
    g_uuddraw.Present();
  }
}
BENCHMARK(BM_TransitionFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("fade_dissolve_wipe")
    ->Unit(benchmark::kMicrosecond);

// The real frame loop waiting 34 frames (about a second) on a still screen: the share of a core
// it takes, as process CPU time over wall time.
// arg: full screen.
void BM_IdleRunFrames(benchmark::State& state) {
  Stage stage(32, static_cast<int>(state.range(0)));
  if (!stage.ok() || g_uutimer.Start() != 0) {
    state.SkipWithError("no display, demo game or timer");
    return;
  }
  Point(400, 300);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const std::clock_t c0 = std::clock();
    const auto w0 = std::chrono::steady_clock::now();
    g_mygameloop.SetWait(34);
    g_mygameloop.RunFrames();
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
  g_uutimer.Stop();
  state.counters["core_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_IdleRunFrames)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("full")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
