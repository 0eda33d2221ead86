// A game folder of shared interface pictures for the loader and widget tests: bin/ as the current
// directory beside imgfrm/, on the sprite tests' 32-bit display.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/uuini.h"
#include "screens/frmuiimage.h"
#include "tests/unit/sprite_fixture.h"
#include "tests/unit/temp_folder.h"

namespace uiimagetest {

using spritetest::BmpFile;

// Every picture the loader reads, in its order.
inline std::vector<std::string> AllNames() {
  std::vector<std::string> n = {
      "stgauge1", "btgauge1", "stniku1",  "stchino1", "stseisn1", "stph1",   "stgoi1",  "stsyak1",
      "stdotok1", "stkanju1", "sthiro1",  "stsync1",  "stkv1",    "stbar1",  "stbar2",  "stbar2m",
      "btbar1",   "btbar2",   "btbar2m",  "btbas1",   "btbas2",   "btbas2m", "stsuji1", "scbase01",
      "scbasm01", "scbase02", "scbasm02", "star1",    "star1m",   "star2",   "star2m",  "star3",
      "star3b",   "star4",    "star5",    "star6a",   "star6b",   "star6c",  "star6d",  "scicoa0m"};
  auto numbered = [&n](const char* base, std::vector<int> numbers, int digits) {
    for (int k : numbers) {
      char name[32];
      std::snprintf(name, sizeof name, "%s%0*d", base, digits, k);
      n.push_back(name);
    }
  };
  numbered("scicoa", {1, 2, 3}, 2);
  numbered("scicob", {1, 2, 3}, 2);
  numbered("scday", {1, 2}, 2);
  numbered("scmon", {1, 2}, 2);
  n.insert(n.end(), {"scikoy1", "scicont1"});
  numbered("frmldsj", {1, 2, 3, 7, 8, 9, 4, 5, 6}, 1);
  n.insert(n.end(), {"frmldcs1", "frmldcs2", "frmldcs3"});
  numbered("frmldrt", {1, 2, 3}, 1);
  n.insert(n.end(), {"btmrvmk", "btmrvnm", "frmfacem"});
  numbered("frmface", {0, 1, 2}, 1);
  numbered("frmfcb0", {0, 1, 2}, 1);
  n.insert(n.end(), {"clnd1sj1", "clnd1sj2", "clnd1wek", "alb1msk", "it00", "ig000"});
  for (int k = 1; k <= 91; ++k) {
    numbered("ic", {k}, 3);
    numbered("is", {k}, 3);
  }
  n.insert(n.end(),
           {"itsul", "itsum", "itsus", "itsmj1", "itshoji", "btem01", "heart1", "heart1m"});
  return n;
}

// A picture whose pixel (x, y) tells where it lies (x and y below 4096): red the low byte of y,
// green that of x, blue their high bits.
inline uint32_t Where(int32_t x, int32_t y) {
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  return (uy & 0xFF) << 16 | (ux & 0xFF) << 8 | (uy >> 8) << 4 | ux >> 8;
}

// Every picture into dir, 4 x 4 of one colour, but those given their own drawing and those left
// out.
inline void WriteSet(const std::filesystem::path& dir, const std::vector<std::string>& missing = {},
                     const std::map<std::string, std::function<void()>>& own = {}) {
  const std::string plain = BmpFile(4, 4, [](int32_t, int32_t) { return 0x336699; });
  for (const std::string& name : AllNames()) {
    if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
    if (auto it = own.find(name); it != own.end()) {
      it->second();
    } else {
      WriteBytes(dir / (name + ".bmp"), plain);
    }
  }
}

class UiImageTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    PATHLIBREAD_SET = 0;
    std::filesystem::create_directories(folder_.root() / "bin");
    std::filesystem::create_directories(folder_.root() / "imgfrm");
    cwd_ = std::make_unique<CurrentDirectoryGuard>(folder_.root() / "bin");
  }
  void TearDown() override {
    g_frmuiimage.Release();
    cwd_.reset();
    SpriteTest::TearDown();
  }
  void Write(const std::string& name, int32_t w, int32_t h,
             const std::function<uint32_t(int32_t, int32_t)>& colour) {
    WriteBytes(folder_.root() / "imgfrm" / (name + ".bmp"), BmpFile(w, h, colour));
  }
  void WriteSet(const std::vector<std::string>& missing = {},
                const std::map<std::string, std::function<void()>>& own = {}) {
    uiimagetest::WriteSet(folder_.root() / "imgfrm", missing, own);
  }

  std::unique_ptr<CurrentDirectoryGuard> cwd_;
};

}  // namespace uiimagetest
