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
#include "tests/bmp_file.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/temp_folder.h"
#include "tests/unit/test_display.h"

namespace spritetest {

using testbmp::BmpFile;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
inline const std::string kNotFound = "ファイルが見つからない";

inline uint32_t Pixel(uubmp02* bmp, int32_t x, int32_t y) {
  pf::Surface* s = bmp ? bmp->GetSurface() : nullptr;
  return s ? pixtest::ReadPixel(*s, x, y) & 0xFFFFFF : 0xDEAD;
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
    testdisplay::Open("800x600x32", &hwnd_);
    ASSERT_EQ(uubmp02_global_init(), 0);
  }
  void TearDown() override {
    uubmp02_global_release();
    testdisplay::Close(&hwnd_);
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
