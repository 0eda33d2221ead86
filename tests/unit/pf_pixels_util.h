// Helpers for the pixel tests: every surface gets a pitch wider than its rows, and results are
// compared as whole memory images so that writes into the row padding are caught too.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/pf_surface.h"

namespace pixtest {

struct Fmt {
  std::string name;
  pf::PixelFormat f;
};

inline std::vector<Fmt> AllFormats() {
  return {{"8", pf::Format8()},
          {"565", pf::Format565()},
          {"555", pf::Format555()},
          {"24", pf::Format24()},
          {"32", pf::Format32()}};
}

inline int Bytes(const pf::PixelFormat& f) {
  return f.bits / 8;
}

inline int32_t WidePitch(int32_t w, const pf::PixelFormat& f) {
  return (w * Bytes(f) + 3) / 4 * 4 + 12;
}

inline std::unique_ptr<pf::Surface> MakeWide(int32_t w, int32_t h, const pf::PixelFormat& f) {
  auto s = pf::Surface::Create(w, h, f, WidePitch(w, f));
  EXPECT_TRUE(s);
  return s;
}

struct Image {
  int32_t w = 0, h = 0, pitch = 0, bytes = 0;
  std::vector<uint8_t> mem;  // pitch x h, padding included

  uint32_t At(int64_t x, int64_t y) const {
    return pf::LoadPixel(&mem[static_cast<size_t>(y * pitch + x * bytes)], bytes);
  }
  void Set(int64_t x, int64_t y, uint32_t v) {
    pf::StorePixel(&mem[static_cast<size_t>(y * pitch + x * bytes)], bytes, v);
  }
  bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

// One pixel as the surface stores it.
inline uint32_t ReadPixel(pf::Surface& s, int64_t x, int64_t y) {
  pf::SurfaceDesc d;
  EXPECT_EQ(s.Lock(&d), pf::kDdOk);
  const int bytes = d.format.bits / 8;
  const uint32_t v = pf::LoadPixel(d.bits + y * d.pitch + x * bytes, bytes);
  EXPECT_EQ(s.Unlock(), pf::kDdOk);
  return v;
}

inline Image Read(pf::Surface& s) {
  pf::SurfaceDesc d;
  EXPECT_EQ(s.Lock(&d), pf::kDdOk);
  Image img{d.width, d.height, d.pitch, Bytes(d.format), {}};
  img.mem.assign(d.bits, d.bits + static_cast<size_t>(d.pitch) * d.height);
  EXPECT_EQ(s.Unlock(), pf::kDdOk);
  return img;
}

inline void Write(pf::Surface& s, const Image& img) {
  pf::SurfaceDesc d;
  ASSERT_EQ(s.Lock(&d), pf::kDdOk);
  std::copy(img.mem.begin(), img.mem.end(), d.bits);
  ASSERT_EQ(s.Unlock(), pf::kDdOk);
}

// Fills every byte, padding included, with noise from a fixed seed.
inline Image Noise(pf::Surface& s, uint32_t seed) {
  Image img = Read(s);
  std::mt19937 rng(seed);
  for (uint8_t& b : img.mem) b = static_cast<uint8_t>(rng());
  Write(s, img);
  return img;
}

}  // namespace pixtest
