// The sprite tests' fixture: a 32-bit display in a window, the work buffer, and pictures made
// in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uusprite.h"
#include "platform/pf_ddraw.h"
#include "platform/pf_surface.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "tests/unit/temp_folder.h"

namespace spritetest {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
inline const std::string kNotFound = "ファイルが見つからない";

inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A 24-bit file of w x h pixels; colour(x, y) with y downwards.
inline std::string BmpFile(int32_t w, int32_t h,
                           const std::function<uint32_t(int32_t, int32_t)>& colour) {
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  std::string s(54 + stride * h, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(w));
  Put32(s, 22, static_cast<uint32_t>(h));
  s[26] = 1;
  s[28] = 24;
  for (int32_t row = 0; row < h; ++row) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t c = colour(x, h - 1 - row);
      char* px = &s[54 + stride * row + 3 * x];
      px[0] = static_cast<char>(c);
      px[1] = static_cast<char>(c >> 8);
      px[2] = static_cast<char>(c >> 16);
    }
  }
  return s;
}

inline uint32_t Pixel(uubmp02* bmp, int32_t x, int32_t y) {
  pf::Surface* s = bmp ? bmp->GetSurface() : nullptr;
  if (!s) return 0xDEAD;
  pf::SurfaceDesc d;
  EXPECT_EQ(s->Lock(&d), pf::kDdOk);
  const int bytes = d.format.bits / 8;
  const uint32_t v = pf::LoadPixel(d.bits + y * d.pitch + x * bytes, bytes) & 0xFFFFFF;
  s->Unlock();
  return v;
}

// The index of the sprite's current frame; -1 without one.
inline int32_t Shown(const uusprite& s) {
  for (int32_t i = 0; i < s.frames.Count(); ++i) {
    if (s.frames.ElementAt(i) == s.CurrentFrame()) return i;
  }
  return -1;
}

// A 32-bit display in a window, the work buffer and a folder for the pictures.
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EVENTBMP = 0;
    setenv("VELL02_DESKTOP", "800x600x32", 1);
    ASSERT_TRUE(pf::Init());
    hwnd_ = pf::CreateMainWindow("test", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
    ASSERT_NE(hwnd_, nullptr);
    ASSERT_EQ(g_uuddraw.Init(hwnd_, 0), 0);
    ASSERT_EQ(uubmp02_global_init(), 0);
  }
  void TearDown() override {
    uubmp02 any;
    any.Close();
    uubmp02_global_release();
    g_uuddraw.Release();
    if (hwnd_) pf::DestroyWindow(hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  std::string Picture(const std::string& name, int32_t w, int32_t h,
                      const std::function<uint32_t(int32_t, int32_t)>& colour) {
    const std::filesystem::path p = folder_.root() / (name + ".bmp");
    std::ofstream(p, std::ios::binary) << BmpFile(w, h, colour);
    return p.string();
  }
  std::string Solid(const std::string& name, uint32_t colour, int32_t w = 3, int32_t h = 2) {
    return Picture(name, w, h, [colour](int32_t, int32_t) { return colour; });
  }
  std::string Missing() const { return (folder_.root() / "missing.bmp").string(); }

  TempFolder folder_;
  pf::Hwnd hwnd_ = nullptr;
};

}  // namespace spritetest
