// The four interpreter loops that tools/interp_compare.py sets beside Lua 5.4 and Python 3: each
// script in bench/loops is the boot script of the real run loop and dispatcher, with no window
// and no frames, and is timed here, inside the program, so the start-up is not in the figure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/uuini.h"
#include "script/linenumberstack.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/mytext01.h"
#include "tests/unit/temp_folder.h"

namespace {

constexpr int32_t kRounds = 1000000;

// The loop's script with CR LF line ends, as the game's scripts have them.
std::string LoopScript(const char* name) {
  std::ifstream in(std::string(VELL02_BENCH_LOOPS_DIR) + "/" + name + ".txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string out;
  for (const char c : text.str()) {
    if (c == '\n') out += '\r';
    if (c != '\r') out += c;
  }
  return out;
}

// Runs the loop's script to its end once an iteration; ended tells whether it counted right.
void RunLoop(benchmark::State& state, const char* name, const std::function<bool()>& ended) {
  const std::string script = LoopScript(name);
  if (script.empty()) {
    state.SkipWithError("no loop script");
    return;
  }
  TempFolder folder;
  CurrentDirectoryGuard cwd(folder.root());
  WriteBytes(folder.root() / "samp1.txt", script);
  const int32_t saved_text = TEXT;
  TEXT = 0;
  if (g_mytext01.Init() != 0 || g_myparameter.LoadBuiltins() != 0) {
    state.SkipWithError("no script store");
    return;
  }
  for (auto _ : state) {
    if (g_mygameloop.Run() != kResultEnd || g_myparameter.GetIntIfExists("i", 0) != kRounds ||
        !ended()) {
      state.SkipWithError("the loop did not count to its end");
      break;
    }
  }
  state.counters["rounds/s"] =
      benchmark::Counter(static_cast<double>(kRounds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  g_mytext01.Release();
  g_LineNumberStack.Clear();
  g_myparameter.LoadBuiltins();
  TEXT = saved_text;
}

void BM_LoopGoto(benchmark::State& state) {
  RunLoop(state, "goto", [] { return true; });
}
BENCHMARK(BM_LoopGoto)->Unit(benchmark::kMillisecond);

void BM_LoopCall(benchmark::State& state) {
  RunLoop(state, "call", [] { return g_LineNumberStack.Depth() == 0; });
}
BENCHMARK(BM_LoopCall)->Unit(benchmark::kMillisecond);

void BM_LoopString(benchmark::State& state) {
  RunLoop(state, "string", [] {
    if (g_myparameter.GetIntIfExists("flag", 0) != 0 || !g_myparameter.Find("a")) return false;
    return std::string(g_myparameter.GetString(0)) == "hello world";
  });
}
BENCHMARK(BM_LoopString)->Unit(benchmark::kMillisecond);

void BM_LoopArith(benchmark::State& state) {
  // The last value the Lua and Python loops print too.
  RunLoop(state, "arith", [] { return g_myparameter.GetIntIfExists("y", 0) == 9090; });
}
BENCHMARK(BM_LoopArith)->Unit(benchmark::kMillisecond);

}  // namespace
