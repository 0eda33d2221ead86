// The interpreter's speed: two counting loops, each the boot script of the real run loop and
// dispatcher, with no window and no frames. The counter is script lines a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/uuini.h"
#include "script/linenumberstack.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/mytext01.h"
#include "tests/unit/temp_folder.h"

namespace {

constexpr int32_t kRounds = 1000000;

void RunBootScript(benchmark::State& state, const std::string& script, int64_t lines_a_round) {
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
    if (g_mygameloop.Run() != kResultEnd || g_myparameter.GetIntIfExists("i", 0) != kRounds) {
      state.SkipWithError("the loop did not count to its end");
      break;
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines_a_round * kRounds * state.iterations()),
                         benchmark::Counter::kIsRate);
  g_mytext01.Release();
  g_LineNumberStack.Clear();
  g_myparameter.LoadBuiltins();
  TEXT = saved_text;
}

// Two lines a round: the statement and the loop test.
void BM_InterpreterLoop(benchmark::State& state) {
  RunBootScript(state, ".i = 0\r\n    i = i + 1\r\nloop i<1000000\r\nend\r\n", 2);
}
BENCHMARK(BM_InterpreterLoop)->Unit(benchmark::kMillisecond);

// Four lines a round: the label, the statement, the test and the jump.
void BM_InterpreterJump(benchmark::State& state) {
  RunBootScript(state, ".i = 0\r\n#top\r\ni = i + 1\r\nif i<1000000\r\n    jump top\r\nend\r\n", 4);
}
BENCHMARK(BM_InterpreterJump)->Unit(benchmark::kMillisecond);

// Calls nested 80,000 deep, each level four lines, ended without a return: the call stack's
// push stays constant in time however deep it is.
void BM_InterpreterNestedCalls(benchmark::State& state) {
  TempFolder folder;
  CurrentDirectoryGuard cwd(folder.root());
  WriteBytes(
      folder.root() / "samp1.txt",
      ".d = 0\r\n.c = 0\r\n#deeper\r\nd = d + 1\r\nc = d<80000\r\non.call c deeper\r\nend\r\n");
  const int32_t saved_text = TEXT;
  TEXT = 0;
  if (g_mytext01.Init() != 0 || g_myparameter.LoadBuiltins() != 0) {
    state.SkipWithError("no script store");
    return;
  }
  for (auto _ : state) {
    if (g_mygameloop.Run() != kResultEnd || g_LineNumberStack.Depth() != 79999) {
      state.SkipWithError("the calls did not nest to their end");
      break;
    }
  }
  g_mytext01.Release();
  g_LineNumberStack.Clear();
  g_myparameter.LoadBuiltins();
  TEXT = saved_text;
}
BENCHMARK(BM_InterpreterNestedCalls)->Unit(benchmark::kMillisecond);

}  // namespace
