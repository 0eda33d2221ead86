// What the drawing benchmarks share: a headless display in an 800 x 600 window with the work
// buffer, and a crowd of moving sprites.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uusprite.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"

// Set up on construction, all of it released on destruction.
class BenchDisplay {
 public:
  explicit BenchDisplay(int64_t depth) {
    setenv("VELL02_HEADLESS", "1", 1);
    setenv("VELL02_DESKTOP", ("800x600x" + std::to_string(depth)).c_str(), 1);
    if (!pf::Init()) {
      error_ = "no platform";
      return;
    }
    hwnd_ = pf::CreateMainWindow("bench", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
    if (!hwnd_ || g_uuddraw.Init(hwnd_, 0) != 0 || uubmp02_global_init() != 0) {
      error_ = "no display";
    }
  }
  ~BenchDisplay() {
    uubmp02_global_release();
    g_uuddraw.Release();
    if (hwnd_) pf::DestroyWindow(hwnd_);
    pf::Shutdown();
  }
  BenchDisplay(const BenchDisplay&) = delete;
  BenchDisplay& operator=(const BenchDisplay&) = delete;

  // Whether the display is up; if not, the benchmark is skipped with the reason.
  bool Ready(benchmark::State& state) const {
    if (error_) state.SkipWithError(error_);
    return !error_;
  }

 private:
  pf::Hwnd hwnd_ = nullptr;
  const char* error_ = nullptr;
};

// 28 masked 96 x 96 sprites of distinct colours circling all over the screen, dx and dy apart,
// the last blended of them blended.
inline std::vector<std::unique_ptr<uusprite>> MovingSprites(int blended, int32_t dx = 30,
                                                            int32_t dy = 20) {
  std::vector<std::unique_ptr<uusprite>> sprites;
  for (int i = 0; i < 28; ++i) {
    auto s = std::make_unique<uusprite>();
    s->AddBlankFrameAndMask(96, 96);
    s->Fill(0x10101 * static_cast<uint32_t>(i * 9));
    s->ClearWithMask();
    s->FillMaskRect(16, 16, 64, 64, 0x404040);
    s->SetPosition(dx * i, dy * (i % 24));
    s->MoveCircle(0, 0, 40, 30, 60);
    if (i >= 28 - blended) {
      s->blend = 1;
      s->blend_mode = 8;
      s->blend_param = 50;
    }
    sprites.push_back(std::move(s));
  }
  return sprites;
}
