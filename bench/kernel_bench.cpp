// The blend and effect loops on whole 800x600 frames at 32 and 16 bits, beside the floor (memcpy
// of the frames) and what one would otherwise reach for: pixman's nearest compositing
// operation for each kernel and SDL's blended blit.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/uukernel.h"
#include "platform/pf_blitref.h"
#include "platform/pf_surface.h"

namespace {

constexpr int32_t kW = 800, kH = 600;

pf::PixelFormat FormatOf(int bits) {
  return bits == 16 ? pf::Format565() : pf::Format32();
}

void Noise(uint8_t* p, size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(rng());
}

// Destination, source and mask (or second source) frames, locked for the whole run.
struct Frame {
  std::unique_ptr<pf::Surface> surface[3];
  pf::SurfaceDesc desc[3];
  explicit Frame(int bits) {
    for (int i = 0; i < 3; ++i) {
      surface[i] = pf::Surface::Create(kW, kH, FormatOf(bits));
      surface[i]->Lock(&desc[i]);
      Noise(desc[i].bits, static_cast<size_t>(desc[i].pitch) * kH, 11 + i);
    }
  }
  ~Frame() {
    for (auto& s : surface) s->Unlock();
  }
  const pf::SurfaceDesc& d() const { return desc[0]; }
  const pf::SurfaceDesc& s() const { return desc[1]; }
  const pf::SurfaceDesc& t() const { return desc[2]; }
};

void Bytes(benchmark::State& state, int bits) {
  state.SetBytesProcessed(state.iterations() * kW * kH * (bits / 8));
}

// The floor: memcpy of one frame into the destination, or of two frames one after the other
// into it (as many bytes as a blend that reads two pictures besides the destination moves).
void Floor(benchmark::State& state, int bits, int frames) {
  const size_t n = static_cast<size_t>(kW) * kH * (bits / 8);
  std::vector<uint8_t> a(n), b(n), dst(n);
  Noise(a.data(), n, 1);
  Noise(b.data(), n, 2);
  for (auto _ : state) {
    std::memcpy(dst.data(), a.data(), n);
    if (frames == 2) std::memcpy(dst.data(), b.data(), n);
    benchmark::ClobberMemory();
  }
  Bytes(state, bits);
}

using KernelFn = std::function<void(const Frame&, int iteration)>;

// At the loops the processor's best level picks, or capped at level (AVX2 beside AVX-512).
void Kernel(benchmark::State& state, int bits, const KernelFn& run, int level) {
  const Frame f(bits);
  const int best = uukernel::BestLevel();
  if (level >= 0) uukernel::SetLevel(level);
  int i = 0;
  for (auto _ : state) {
    run(f, i++);
    benchmark::ClobberMemory();
  }
  uukernel::SetLevel(best);
  Bytes(state, bits);
}

// MaskBlend through a mask like a sprite's: round shapes of source with a soft rim on a
// destination-white ground, so most vectors hold only the two extremes.
void MaskBlendSprite(benchmark::State& state, int bits) {
  const Frame f(bits);
  const pf::PixelFormat fmt = FormatOf(bits);
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      const int dx = x % 100 - 50, dy = y % 100 - 50;
      const int r = static_cast<int>(std::sqrt(dx * dx + dy * dy));
      const uint32_t grey = r < 38 ? 0 : r > 41 ? 255 : static_cast<uint32_t>((r - 37) * 255 / 5);
      const uint32_t rgb = grey * 0x010101u;
      pf::StorePixel(f.t().bits + y * f.t().pitch + x * (bits / 8), bits / 8,
                     pf::RgbToPixel(fmt, pf::SystemPalette(), rgb));
    }
  }
  for (auto _ : state) {
    uukernel::MaskBlend(f.d(), 0, 0, f.s(), 0, 0, f.t(), 0, 0, kW, kH, -1);
    benchmark::ClobberMemory();
  }
  Bytes(state, bits);
}

// pixman: op of src (through mask when there is one) onto dst.
struct PixmanCase {
  pixman_op_t op;
  enum Mask { kNone, kSolid, kComponent } mask;
  bool solid_source;  // a constant colour instead of a picture
  bool copy_first;    // a plain copy of a first picture before the blend (the cross-fade's A)
};

void Pixman(benchmark::State& state, int bits, PixmanCase c) {
  const pixman_format_code_t fmt = bits == 16 ? PIXMAN_r5g6b5 : PIXMAN_a8r8g8b8;
  auto make = [&](pixman_format_code_t f, uint32_t seed) {
    pixman_image_t* img = pixman_image_create_bits(f, kW, kH, nullptr, 0);
    Noise(reinterpret_cast<uint8_t*>(pixman_image_get_data(img)),
          static_cast<size_t>(pixman_image_get_stride(img)) * kH, seed);
    return img;
  };
  pixman_image_t* dst = make(fmt, 1);
  pixman_image_t* src = make(fmt, 2);
  pixman_image_t* first = make(fmt, 3);
  pixman_image_t* mask = nullptr;
  if (c.solid_source) {
    pixman_image_unref(src);
    const pixman_color_t colour{0x8000, 0x4000, 0xC000, 0xFFFF};
    src = pixman_image_create_solid_fill(&colour);
  }
  if (c.mask == PixmanCase::kSolid) {
    const pixman_color_t alpha{0, 0, 0, 0x6000};
    mask = pixman_image_create_solid_fill(&alpha);
  } else if (c.mask == PixmanCase::kComponent) {
    mask = make(PIXMAN_a8r8g8b8, 4);
    pixman_image_set_component_alpha(mask, 1);
  }
  for (auto _ : state) {
    if (c.copy_first)
      pixman_image_composite32(PIXMAN_OP_SRC, first, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    pixman_image_composite32(c.op, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  for (pixman_image_t* img : {dst, src, first, mask}) {
    if (img) pixman_image_unref(img);
  }
  Bytes(state, bits);
}

void Sdl(benchmark::State& state, int bits, pf::BlitReference::Mode mode) {
  auto ref = pf::BlitReference::Create(bits, mode, kW, kH);
  if (!ref) {
    state.SkipWithError("SDL surfaces unavailable");
    return;
  }
  for (auto _ : state) {
    if (!ref->Blit()) state.SkipWithError("SDL blit failed");
  }
  Bytes(state, bits);
}

struct Case {
  const char* name;
  KernelFn run;
  PixmanCase twin;  // pixman's nearest operation
};

// The percentage of the flickering mode changes from frame to frame, as in the game.
KernelFn Mode(int32_t mode, int32_t param, int32_t param2) {
  return [=](const Frame& f, int i) {
    uukernel::EffectBlt(f.d(), 0, 0, f.s(), 0, 0, kW, kH, mode, param, param2, 0x00408040,
                        (i * 7919) & 0x7FFF, -1);
  };
}

std::vector<Case> Cases() {
  using P = PixmanCase;
  return {
      {"CrossFade",
       [](const Frame& f, int) { uukernel::CrossFade(f.d(), f.s(), f.t(), 37, 0, 0, kW, kH); },
       {PIXMAN_OP_OVER, P::kSolid, false, true}},
      {"MaskBlend",
       [](const Frame& f, int) {
         uukernel::MaskBlend(f.d(), 0, 0, f.s(), 0, 0, f.t(), 0, 0, kW, kH, -1);
       },
       {PIXMAN_OP_OVER, P::kComponent, false, false}},
      {"Mode0_Add", Mode(0, 0, 0), {PIXMAN_OP_ADD, P::kNone, false, false}},
      {"Mode1_Lighten", Mode(1, 0, 0), {PIXMAN_OP_LIGHTEN, P::kNone, false, false}},
      {"Mode2_AddPercent", Mode(2, 60, 0), {PIXMAN_OP_ADD, P::kSolid, false, false}},
      {"Mode3_AddFlicker", Mode(3, 20, 100), {PIXMAN_OP_ADD, P::kSolid, false, false}},
      {"Mode4_AddFlicker", Mode(4, 20, 0), {PIXMAN_OP_ADD, P::kSolid, false, false}},
      {"Mode5_LightenPercent", Mode(5, 60, 0), {PIXMAN_OP_LIGHTEN, P::kSolid, false, false}},
      {"Mode6_LightenPercentKeyed", Mode(6, 60, 0), {PIXMAN_OP_LIGHTEN, P::kSolid, false, false}},
      {"Mode7_AddPercentKeyed", Mode(7, 60, 0), {PIXMAN_OP_ADD, P::kSolid, false, false}},
      {"Mode8_Alpha", Mode(8, 60, 0), {PIXMAN_OP_OVER, P::kSolid, false, false}},
      {"Mode9_Tint", Mode(9, 60, 0), {PIXMAN_OP_OVER, P::kSolid, true, false}},
  };
}

double Min(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

// Registered in a fixed order so that each kernel's line sits beside its pixman twin. On a
// shared machine the fastest of several repetitions is the steadiest figure:
//   vell02-bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// and read the "_min" lines.
[[maybe_unused]] const bool registered = [] {
  for (int bits : {32, 16}) {
    const std::string b = "/" + std::to_string(bits);
    std::vector<benchmark::internal::Benchmark*> all;
    all.push_back(benchmark::RegisterBenchmark(("Floor_Memcpy" + b).c_str(), Floor, bits, 1));
    all.push_back(
        benchmark::RegisterBenchmark(("Floor_Memcpy2Frames" + b).c_str(), Floor, bits, 2));
    for (const Case& c : Cases()) {
      all.push_back(benchmark::RegisterBenchmark((std::string("Kernel_") + c.name + b).c_str(),
                                                 Kernel, bits, c.run, -1));
      // Which kernels take the AVX-512 loops is decided by this pair.
      if (uukernel::BestLevel() > 2) {
        all.push_back(benchmark::RegisterBenchmark(
            (std::string("Kernel_") + c.name + b + "/AVX2").c_str(), Kernel, bits, c.run, 2));
      }
      all.push_back(benchmark::RegisterBenchmark((std::string("Pixman_") + c.name + b).c_str(),
                                                 Pixman, bits, c.twin));
    }
    all.push_back(benchmark::RegisterBenchmark(("Kernel_MaskBlend_SpriteMask" + b).c_str(),
                                               MaskBlendSprite, bits));
    all.push_back(benchmark::RegisterBenchmark(("Sdl_BlendAlpha" + b).c_str(), Sdl, bits,
                                               pf::BlitReference::kBlend));
    all.push_back(
        benchmark::RegisterBenchmark(("Sdl_Add" + b).c_str(), Sdl, bits, pf::BlitReference::kAdd));
    for (auto* bm : all) bm->ComputeStatistics("min", Min);
  }
  return true;
}();

}  // namespace
