// Start-up's reading of the settings file: every key of a small file, and of one padded with
// comment lines to 1 MB (a file grown by hand or by a tool), in a folder of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/uuini.h"

namespace {

void BM_ReadSettings(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path here = fs::current_path();
  const fs::path dir =
      fs::temp_directory_path() / ("vell02-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "corvane.ini", std::ios::binary);
    const std::string pad = "; " + std::string(62, 'x') + "\r\n";
    for (int64_t n = 0; n < state.range(0); n += static_cast<int64_t>(pad.size())) out << pad;
    out << "[Quillmere for windows98]\r\nFONTNAME=MingLiU\r\nALBUM1=5\r\nKINSOKU=abc\r\n";
  }
  fs::current_path(dir);
  for (auto _ : state) ReadIniSettings();
  fs::current_path(here);
  fs::remove_all(dir);
  ReadIniSettings();
}
BENCHMARK(BM_ReadSettings)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
