// The room tests' fixture: a 32-bit display, the work buffer, the built-in script variables and a
// game folder whose imgfrm/ holds a solid picture, in a colour of its own, for every picture the
// room and the menu bar load. Each mask is black with a white first column, so a picture drawn
// through its mask keeps the column under it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "platform/pf_system.h"
#include "script/myparameter.h"
#include "tests/bmp_file.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/temp_folder.h"
#include "tests/unit/test_display.h"

namespace roomtest {

struct Picture {
  int32_t w, h;
  uint32_t colour;
};

// Small stand-ins at the room's sizes where overlaps matter: the wall reaches over the
// curtain's corner, the bed over the plant beside it, the bear over the third fixed item.
inline const std::map<std::string, Picture>& Pictures() {
  static const std::map<std::string, Picture> pictures = [] {
    std::map<std::string, Picture> p;
    uint32_t colour = 0x102030;
    auto add = [&](const std::string& name, int32_t w, int32_t h) {
      colour += 0x0B1D07;
      p[name] = Picture{w, h, colour & 0xFFFFFF};
    };
    for (const char* n : {"rm1kp1", "rm1kp2", "rm1kp3"}) add(n, 60, 40);
    for (const char* n : {"rm1kt01", "rm1kt02", "rm1kt03"}) add(n, 40, 40);
    for (const char* n : {"rm1kb01", "rm1kb02", "rm1kb03"}) add(n, 200, 200);
    for (const char* n : {"rm1kg1", "rm1kg2", "rm1kg3", "rm1kg4", "rm1kg5"}) add(n, 40, 40);
    for (const char* n : {"rm1hna1", "rm1hna2", "rm1kma1", "rm1e1"}) add(n, 40, 40);
    for (const char* n : {"rm1bd00", "rm1bd01", "rm1bd02", "rm1bd03"}) add(n, 60, 40);
    add("frmbar1", 800, 20);
    add("frmbar2", 800, 20);
    return p;
  }();
  return pictures;
}

constexpr uint32_t kBase = 0x405060;

class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EVENTBMP = 0;
    PATHLIBREAD_SET = 0;
    testdisplay::Open("800x600x32", &hwnd_);
    ASSERT_EQ(uubmp02_global_init(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    WritePictures();
  }
  void WritePictures() const {
    WriteBytes(Path("mainbg"), testbmp::BmpFile(800, 600, [](int32_t, int32_t) { return kBase; }));
    for (const auto& [name, p] : Pictures()) {
      const uint32_t c = p.colour;
      WriteBytes(Path(name), testbmp::BmpFile(p.w, p.h, [c](int32_t, int32_t) { return c; }));
      WriteBytes(Path(name + "m"), testbmp::BmpFile(p.w, p.h, [](int32_t x, int32_t) {
                   return x == 0 ? 0xFFFFFFu : 0u;
                 }));
    }
  }
  void TearDown() override {
    uubmp02_global_release();
    testdisplay::Close(&hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }

  std::filesystem::path Path(const std::string& name) const {
    return folder_.root() / "imgfrm" / (name + ".bmp");
  }
  void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }
  void SetRoom(const char* name, int32_t v) {
    ASSERT_EQ(g_myparameter.Find(name), 1) << name;
    g_myparameter.SetInt(v, 0);
  }

  // base painted over by each (name, x, y), in order, as masked through the fixture's masks.
  static std::vector<uint32_t> Compose(
      uint32_t base, const std::vector<std::tuple<std::string, int, int>>& items) {
    std::vector<uint32_t> img(800 * 600, base);
    for (const auto& [name, x, y] : items) {
      const Picture& p = Pictures().at(name);
      for (int32_t j = 0; j < p.h; ++j) {
        for (int32_t i = 1; i < p.w; ++i) {
          if (x + i < 800 && y + j < 600) img[(y + j) * 800 + x + i] = p.colour;
        }
      }
    }
    return img;
  }
  static std::vector<uint32_t> Pixels(pf::Surface* s) {
    std::vector<uint32_t> out;
    if (!s) return out;
    const pixtest::Image img = pixtest::Read(*s);
    for (int32_t y = 0; y < img.h; ++y) {
      for (int32_t x = 0; x < img.w; ++x) {
        out.push_back(img.At(x, y) & 0xFFFFFF);
      }
    }
    return out;
  }

  TempFolder folder_;
  CurrentDirectoryGuard here_{[this] {
    std::filesystem::create_directories(folder_.root() / "bin");
    return folder_.root() / "bin";
  }()};
  pf::Hwnd hwnd_ = nullptr;
};

}  // namespace roomtest
