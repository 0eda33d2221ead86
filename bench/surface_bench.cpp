#include <benchmark/benchmark.h>

#include "platform/pf_surface.h"

namespace {

pf::PixelFormat FormatOf(int64_t bits) {
  return bits == 16 ? pf::Format565() : pf::Format32();
}

}  // namespace

// A whole 800x600 frame copied onto the back surface: args are bits per pixel and keyed.
static void BM_SurfaceBltFast800x600(benchmark::State& state) {
  const pf::PixelFormat f = FormatOf(state.range(0));
  const bool keyed = state.range(1) != 0;
  auto src = pf::Surface::Create(800, 600, f);
  auto dst = pf::Surface::Create(800, 600, f);
  // Every other row holds the key, so the keyed loop sees both outcomes.
  src->Fill(nullptr, 0x1234);
  for (int32_t y = 0; y < 600; y += 2) {
    const pf::Rect row{0, y, 800, y + 1};
    src->Fill(&row, 0x07E0);
  }
  src->SetColorKey(0x07E0);
  const pf::Rect all{0, 0, 800, 600};
  for (auto _ : state) benchmark::DoNotOptimize(dst->BltFast(0, 0, *src, all, keyed));
  state.SetBytesProcessed(state.iterations() * 800 * 600 * (f.bits / 8));
}
BENCHMARK(BM_SurfaceBltFast800x600)->ArgsProduct({{16, 32}, {0, 1}});

static void BM_SurfaceFill800x600(benchmark::State& state) {
  const pf::PixelFormat f = FormatOf(state.range(0));
  auto dst = pf::Surface::Create(800, 600, f);
  uint32_t pixel = 0;
  for (auto _ : state) benchmark::DoNotOptimize(dst->Fill(nullptr, ++pixel));
  state.SetBytesProcessed(state.iterations() * 800 * 600 * (f.bits / 8));
}
BENCHMARK(BM_SurfaceFill800x600)->Arg(16)->Arg(32);
