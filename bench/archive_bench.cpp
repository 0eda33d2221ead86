// Decoding an 800x600 compressed picture, with every block in one coding, beside the floor: a
// memcpy of the decoded image.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/uubmp02pls.h"
#include "tests/archive_file.h"

namespace {

constexpr int32_t kW = 800, kH = 600;

// Random pixels: every coding then carries what its bits allow.
std::string Entry(uint8_t type) {
  testlib::Pixels p{kW, kH, std::vector<uint8_t>(size_t(kW) * kH * 3)};
  std::mt19937 rng(7);
  for (uint8_t& b : p.bytes) b = static_cast<uint8_t>(rng() % 4);
  return testlib::Compress(p, [type](int32_t) { return type; });
}

void BM_DecodePicture(benchmark::State& state) {
  const std::string entry = Entry(static_cast<uint8_t>(state.range(0)));
  uububffer source, target;
  source.create(static_cast<int32_t>(entry.size()));
  std::memcpy(source.Data(), entry.data(), entry.size());
  target.create(kW * kH * 3 + 54);
  for (auto _ : state) {
    uubmp02pls decoder;
    benchmark::DoNotOptimize(decoder.Decode(source, source.Size(), target, 0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodePicture)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_CopyPicture(benchmark::State& state) {
  std::vector<uint8_t> from(size_t(kW) * kH * 3 + 54), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
