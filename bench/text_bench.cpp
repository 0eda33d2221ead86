// Typing text into the message window and painting a text line, with the glyph cache warm, cold
// and switched off (every glyph rendered by FreeType as it is drawn). Flash mode types a whole
// window in one frame, so the full window is the figure that matters.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uutextline.h"
#include "platform/pf_font.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "screens/frmmes01.h"
#include "screens/frmuiimage.h"

namespace {

// 歡迎來到學園今天天氣很好我們一起去圖書館看書吧這是第三行的文字測試一水晶之窗半透明的文字二
// 戰鬥開始敵人出現了快跑
constexpr char kPool[] =
    "\xc5w\xaa\xef\xa8\xd3\xa8\xec\xbe\xc7\xb6\xe9\xa4\xb5\xa4\xd1\xa4\xd1\xae\xf0\xab\xdc\xa6n"
    "\xa7\xda\xad\xcc\xa4@\xb0_\xa5h\xb9\xcf\xae\xd1\xc0]\xac\xdd\xae\xd1\xa7"
    "a"
    "\xb3o\xacO\xb2\xc4\xa4T\xa6\xe6\xaa\xba\xa4\xe5\xa6r\xb4\xfa\xb8\xd5\xa4@"
    "\xa4\xf4\xb4\xb9\xa4\xa7\xb5\xa1\xa5"
    "b\xb3z\xa9\xfa\xaa\xba\xa4\xe5\xa6r\xa4G"
    "\xbe\xd4\xb0\xab\xb6}\xa9l\xbc\xc4\xa4H\xa5X\xb2{\xa4"
    "F\xa7\xd6\xb6]";

// Line i of a full window: 7 one-byte characters and 12 two-byte ones, 31 bytes.
std::string WindowLine(int i) {
  const std::string pool(kPool);
  return "Line " + std::to_string(i) + " " + pool.substr(static_cast<size_t>(i % 5) * 20, 24);
}

void Queue(const std::string& text) {
  g_frmmes01.AddText(text.c_str());
}

void QueueWindow() {
  for (int i = 0; i < 5; ++i) Queue(WindowLine(i));
}

// The display, the shared pictures and the message window of the demo game.
class TextBench {
 public:
  TextBench() {
    setenv("VELL02_HEADLESS", "1", 1);
    setenv("VELL02_DESKTOP", "800x600x32", 1);
    if (!pf::Init()) return;
    hwnd_ = pf::CreateMainWindow("bench", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
    if (!hwnd_ || g_uuddraw.Init(hwnd_, 0) != 0 || uubmp02_global_init() != 0) return;
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(VELL02_BENCH_GAME_DIR "/bin");
    ReadIniSettings();
    ok_ = g_frmuiimage.Load() == 0 && g_frmmes01.Load() == 0;
    if (ok_) g_frmmes01.Open();
  }
  ~TextBench() {
    g_frmmes01.Release();
    g_frmuiimage.Release();
    if (!saved_.empty()) std::filesystem::current_path(saved_);
    uubmp02_global_release();
    g_uuddraw.Release();
    if (hwnd_) pf::DestroyWindow(hwnd_);
    pf::Shutdown();
    pf::SetGlyphCache(true);
  }
  bool Ok(benchmark::State& state) const {
    if (!ok_) state.SkipWithError("no display or no demo pictures");
    return ok_;
  }

 private:
  pf::Hwnd hwnd_ = nullptr;
  std::filesystem::path saved_;
  bool ok_ = false;
};

// Arg: 0 warm cache, 1 cold (emptied before each window), 2 no cache.
void BM_TextFullWindow(benchmark::State& state) {
  TextBench bench;
  if (!bench.Ok(state)) return;
  const int64_t mode = state.range(0);
  pf::SetGlyphCache(mode != 2);
  QueueWindow();
  g_frmmes01.ShowAll();
  for (auto _ : state) {
    state.PauseTiming();
    if (mode == 1) pf::ClearGlyphCache();
    g_frmmes01.Open();
    QueueWindow();
    state.ResumeTiming();
    g_frmmes01.ShowAll();
  }
  state.SetLabel(mode == 0 ? "warm" : mode == 1 ? "cold" : "uncached");
}
BENCHMARK(BM_TextFullWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One two-byte character typed by one step (a new window when the last one is full).
void BM_TextOneCharacter(benchmark::State& state) {
  TextBench bench;
  if (!bench.Ok(state)) return;
  pf::SetGlyphCache(state.range(0) == 0);
  int typed = 0;
  for (auto _ : state) {
    if (++typed == 70) {
      state.PauseTiming();
      g_frmmes01.Open();
      typed = 0;
      state.ResumeTiming();
    }
    g_frmmes01.AddText("\xa4\xa4");
    g_frmmes01.Step();
  }
  state.SetLabel(state.range(0) == 0 ? "warm" : "uncached");
}
BENCHMARK(BM_TextOneCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A line break at the last line of a full window: the layers cleared and five lines redrawn.
void BM_TextScroll(benchmark::State& state) {
  TextBench bench;
  if (!bench.Ok(state)) return;
  pf::SetGlyphCache(state.range(0) == 0);
  QueueWindow();
  g_frmmes01.ShowAll();
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Queue(WindowLine(i++ % 5));
    state.ResumeTiming();
    g_frmmes01.Step();  // the line's first character scrolls
    state.PauseTiming();
    g_frmmes01.ShowAll();
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) == 0 ? "warm" : "uncached");
}
BENCHMARK(BM_TextScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A choice line of 40 bytes painted into its sprite, as the choice window makes its items.
void BM_TextLineSetText(benchmark::State& state) {
  TextBench bench;
  if (!bench.Ok(state)) return;
  pf::SetGlyphCache(state.range(0) == 0);
  uutextline line(0xE6FF, 0xA8A8, 16, 25, 16, 29);
  line.Create(40, 1);
  const std::string text = WindowLine(1) + "ABCDEFGHI";  // 40 bytes
  for (auto _ : state) line.SetText(text.c_str());
  state.SetLabel(state.range(0) == 0 ? "warm" : "uncached");
}
BENCHMARK(BM_TextLineSetText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
