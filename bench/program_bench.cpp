// Whole runs of the program on the demo game beside their yardsticks (build/vell02-yardstick):
// idle CPU on a screen that waits for a click, the first presented frame, start-up until the
// boot script runs, and peak memory, the last three also on painted art (tools/painted_art.py:
// every picture's pixels noise but for its key colours). Each run is a child process, so these
// lines are slow (idle takes 20 s and more each); run them alone:
//   vell02-bench --benchmark_filter='Program|Yardstick' --benchmark_repetitions=5
// tools/perf_compare.py runs the same figures interleaved and prints their ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pf_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIdleS = 20;          // the idle CPU is taken over this much wall time
constexpr int kSettleMaxS = 15;     // settled by then, or the run is marked
constexpr double kSettleRatio = 2;  // a settled second's CPU is within this of the level after
constexpr double kBoundS = 30.0;

const std::vector<std::string> kUnset = {"VELL02_INPUT",   "VELL02_CAPTURE", "VELL02_TRACE",
                                         "VELL02_DESKTOP", "VELL02_TICK_MS", "SDL_AUDIODRIVER"};

enum class Art { kDemo, kPainted };

// A copy of the demo game whose bin/ holds its own boot script (script: a file of bin/ copied
// over samp1.txt, or text written as it); the other folders are linked, or with painted art
// written by tools/painted_art.py.
struct GameCopy {
  fs::path root;
  fs::path bin;
  bool ok = true;
  GameCopy(const std::string& name, const std::string& script, const std::string& text,
           Art art = Art::kDemo) {
    root = fs::temp_directory_path() / ("vell02-bench-" + name);
    fs::remove_all(root);
    bin = root / "bin";
    if (art == Art::kPainted) {
      pf::ChildProcess tool;
      ok = tool.Start(
          {VELL02_BENCH_PYTHON, VELL02_BENCH_PAINTED_ART, VELL02_BENCH_GAME_DIR, root.string()},
          fs::temp_directory_path().string(), {});
      while (ok && tool.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ok = ok && tool.ExitStatus() == 0;
      tool.Finish();
    } else {
      Link();
    }
    if (!script.empty()) {
      fs::copy_file(bin / script, bin / "samp1.txt", fs::copy_options::overwrite_existing);
    }
    if (!text.empty()) std::ofstream(bin / "samp1.txt", std::ios::binary) << text;
  }
  void Link() {
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(VELL02_BENCH_GAME_DIR)) {
      const fs::path to = root / entry.path().filename();
      if (entry.path().filename() == "bin") {
        fs::copy(entry.path(), to, fs::copy_options::recursive);
      } else {
        fs::create_directory_symlink(entry.path(), to);
      }
    }
  }
  ~GameCopy() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

void Sleep(double s) {
  std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Percent of a core over kIdleS from the first second whose CPU is within kSettleRatio of the
// level of the kIdleS that follow (a loaded machine stretches start-up over seconds); past
// kSettleMaxS the run counts as unsettled.
void IdleCpu(benchmark::State& state, const std::vector<std::string>& argv, const fs::path& dir,
             const std::vector<std::string>& env) {
  double total = 0;
  int unsettled = 0;
  for (auto _ : state) {
    pf::ChildProcess child;
    const auto t0 = Clock::now();
    if (!child.Start(argv, dir.string(), env, kUnset)) {
      state.SkipWithError("cannot start");
      return;
    }
    std::vector<std::pair<double, double>> samples = {{0.0, 0.0}};  // (wall s, CPU s)
    double level = -1, wall = 0;
    while (level < 0) {
      std::this_thread::sleep_until(t0 + std::chrono::seconds(samples.size()));
      const double cpu = child.RunSeconds();
      if (cpu < 0 || !child.Running()) {
        state.SkipWithError("ended early");
        return;
      }
      samples.emplace_back(Seconds(t0), cpu);
      for (size_t i = 1; i + kIdleS < samples.size(); ++i) {
        const auto& [w0, c0] = samples[i];
        const auto& [w1, c1] = samples[i + kIdleS];
        const double after = (c1 - c0) / (w1 - w0);
        const double second = (c0 - samples[i - 1].second) / (w0 - samples[i - 1].first);
        const bool late = i >= kSettleMaxS;
        if (late || (second <= after * kSettleRatio && second * kSettleRatio >= after)) {
          level = after;
          wall = w1 - w0;
          unsettled += late;
          break;
        }
      }
    }
    child.Finish();
    total += 100.0 * level;
    state.SetIterationTime(wall);
  }
  state.counters["cpu_pct"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["unsettled"] = unsettled;
}

// Seconds from the start until the file exists.
void UntilFile(benchmark::State& state, const std::vector<std::string>& argv, const fs::path& dir,
               const std::vector<std::string>& env, const fs::path& file) {
  for (auto _ : state) {
    fs::remove(file);
    pf::ChildProcess child;
    const auto t0 = Clock::now();
    if (!child.Start(argv, dir.string(), env, kUnset)) {
      state.SkipWithError("cannot start");
      return;
    }
    while (!fs::exists(file)) {
      if (Seconds(t0) > kBoundS || (!child.Running() && !fs::exists(file))) {
        state.SkipWithError("no file");
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.SetIterationTime(Seconds(t0));
    child.Finish();
  }
}

const std::string kProgram = VELL02_BENCH_PROGRAM;
const std::string kYardstick = VELL02_BENCH_YARDSTICK;

// Title: the demo's own boot script; message and schedule: the scripts that wait there.
void Program_IdleCpu(benchmark::State& state, const char* script, const char* desktop) {
  GameCopy game("idle", script, "");
  IdleCpu(state, {kProgram}, game.bin,
          {"VELL02_HEADLESS=1", std::string("VELL02_DESKTOP=") + desktop});
}
void Yardstick_IdleCpu(benchmark::State& state) {
  IdleCpu(state, {kYardstick, "sleep", "60"}, fs::temp_directory_path(), {});
}
BENCHMARK_CAPTURE(Program_IdleCpu, title_flip, "", "800x600x32")->UseManualTime();
BENCHMARK_CAPTURE(Program_IdleCpu, title_window, "", "1024x768x32")->UseManualTime();
BENCHMARK_CAPTURE(Program_IdleCpu, message_flip, "story.txt", "800x600x32")->UseManualTime();
BENCHMARK_CAPTURE(Program_IdleCpu, schedule_flip, "week.txt", "800x600x32")->UseManualTime();
BENCHMARK(Yardstick_IdleCpu)->UseManualTime();

// Headless: the window is SDL's dummy one in both, so the two differ only in what runs first.
void Program_FirstFrame(benchmark::State& state, Art art) {
  GameCopy game("first", "", "", art);
  if (!game.ok) {
    state.SkipWithError("no painted copy");
    return;
  }
  const fs::path dir = game.root / "capture";
  fs::create_directories(dir);
  UntilFile(state, {kProgram}, game.bin, {"VELL02_HEADLESS=1", "VELL02_CAPTURE=" + dir.string()},
            dir / "000001.bmp");
}
void Yardstick_FirstFrame(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "vell02-bench-present";
  fs::create_directories(dir);
  UntilFile(state, {kYardstick, "present", dir.string()}, dir, {"SDL_VIDEODRIVER=dummy"},
            dir / "000001.bmp");
  fs::remove_all(dir);
}
BENCHMARK_CAPTURE(Program_FirstFrame, demo, Art::kDemo)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(Program_FirstFrame, painted, Art::kPainted)->UseManualTime()->Iterations(5);
BENCHMARK(Yardstick_FirstFrame)->UseManualTime()->Iterations(5);

// Until the boot script's first line has written the trace: every module is loaded by then.
void Program_StartUp(benchmark::State& state, Art art) {
  GameCopy game("boot", "", "dump \"booted\"\r\nend\r\n", art);
  if (!game.ok) {
    state.SkipWithError("no painted copy");
    return;
  }
  const fs::path trace = game.root / "trace.txt";
  UntilFile(state, {kProgram}, game.bin, {"VELL02_HEADLESS=1", "VELL02_TRACE=" + trace.string()},
            trace);
}
BENCHMARK_CAPTURE(Program_StartUp, demo, Art::kDemo)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(Program_StartUp, painted, Art::kPainted)->UseManualTime()->Iterations(5);

// The scene script runs to its end by itself through the room, transitions, faces, effects, the
// girl and a battle (tools/perf_compare.py plays the whole story). Only a run that ends by
// itself with status 0 counts: one cut short by an error holds less.
void Program_PeakMemory(benchmark::State& state, const char* desktop, Art art) {
  GameCopy game("scene", "scene.txt", "", art);
  if (!game.ok) {
    state.SkipWithError("no painted copy");
    return;
  }
  double peak_mb = 0;
  for (auto _ : state) {
    pf::ChildProcess child;
    const auto t0 = Clock::now();
    if (!child.Start({kProgram}, game.bin.string(),
                     {"VELL02_HEADLESS=1", "VELL02_TICK_MS=2", "VELL02_SEED=1",
                      std::string("VELL02_DESKTOP=") + desktop},
                     kUnset)) {
      state.SkipWithError("cannot start");
      return;
    }
    while (child.Running() && Seconds(t0) < 120) Sleep(0.01);
    const int status = child.ExitStatus();
    const double mb = static_cast<double>(child.Finish()) / 1024.0;
    if (status != 0) {
      state.SkipWithError("the scene did not reach its end");
      return;
    }
    peak_mb = std::max(peak_mb, mb);
    state.SetIterationTime(Seconds(t0));
  }
  state.counters["peak_mb"] = peak_mb;
}
BENCHMARK_CAPTURE(Program_PeakMemory, scene32, "1024x768x32", Art::kDemo)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(Program_PeakMemory, scene16, "1024x768x16", Art::kDemo)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(Program_PeakMemory, scene32_painted, "1024x768x32", Art::kPainted)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
