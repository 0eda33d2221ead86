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
#include <utility>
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

using Runs = std::vector<std::pair<uint32_t, int32_t>>;

// The widgets' pictures at their sizes, each of one colour (the digit strips tell where each
// pixel lies), loaded; and a target sprite of the untouched colour.
class WidgetTest : public UiImageTest {
 protected:
  static constexpr uint32_t kUntouched = 0x777777, kEmpty = 0x0000A0, kBar = 0x00A000,
                            kMarker = 0xA00000;
  static uint32_t LabelColour(int32_t n) { return 0x100000 * static_cast<uint32_t>(n + 1) + 0x55; }

  void SetUp() override {
    UiImageTest::SetUp();
    std::map<std::string, std::function<void()>> own;
    auto solid = [this, &own](const std::string& name, int32_t w, int32_t h, uint32_t c) {
      own[name] = [this, name, w, h, c] { Write(name, w, h, [c](int32_t, int32_t) { return c; }); };
    };
    solid("stgauge1", 320, 24, kEmpty);
    solid("btgauge1", 120, 12, kEmpty);
    solid("stbar1", 180, 20, kBar);
    solid("btbar1", 120, 12, kBar);
    solid("btbas1", 118, 15, kBar);
    solid("stbar2", 180, 20, kMarker);
    solid("btbar2", 120, 12, kMarker);
    solid("btbas2", 118, 15, kMarker);
    solid("stbar2m", 6, 20, 0);
    solid("btbar2m", 4, 12, 0);
    solid("btbas2m", 4, 15, 0);
    const std::vector<std::string> names = AllNames();
    for (int32_t n = 0; n < 11; ++n) solid(names[2 + n], 80, 22, LabelColour(n));
    own["stsuji1"] = [this] { Write("stsuji1", 130, 18, Where); };
    WriteSet({}, own);
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(target_.AddBlankFrame(400, 40), 0);
    target_.Fill(kUntouched);
  }

  // Row y of the target as runs of {colour, length}.
  Runs RowRuns(int32_t y) {
    Runs runs;
    for (int32_t x = 0; x < target_.GetSize().x; ++x) {
      const uint32_t c = spritetest::Pixel(target_.CurrentFrame(), x, y);
      if (runs.empty() || runs.back().first != c) {
        runs.push_back({c, 1});
      } else {
        ++runs.back().second;
      }
    }
    return runs;
  }

  // What each column of row y of the target shows: the strip column its pixel came from
  // (pictures made by Where), kShowsBlack, or kShowsUntouched.
  static constexpr int32_t kShowsUntouched = -1, kShowsBlack = -2;
  std::vector<int32_t> Sources(int32_t y, int32_t from, int32_t to) {
    std::vector<int32_t> out;
    for (int32_t x = from; x < to; ++x) {
      const uint32_t c = spritetest::Pixel(target_.CurrentFrame(), x, y);
      out.push_back(c == kUntouched ? kShowsUntouched
                    : c == 0        ? kShowsBlack
                                    : static_cast<int32_t>((c >> 8 & 0xFF) | (c & 0xF) << 8));
    }
    return out;
  }

  uusprite target_;
};

}  // namespace uiimagetest
