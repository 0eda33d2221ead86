// The battle tests' fixture: a 32-bit display with the room, the menu bar in screen mode 2 and
// the shared pictures loaded, from a game folder whose imgfrm/ each test fills with solid
// pictures first. The room's masks are black, so the room never shows through them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/uubmp02.h"
#include "engine/uuini.h"
#include "game/frmroom.h"
#include "platform/pf_system.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"
#include "script/myparameter.h"
#include "tests/bmp_file.h"
#include "tests/unit/room_fixture.h"
#include "tests/unit/temp_folder.h"
#include "tests/unit/test_display.h"

namespace battletest {

// base followed by n in two digits, as the battle's picture names number.
inline std::string Two(const char* base, int32_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d", base, n);
  return name;
}

class BattleTest : public ::testing::Test {
 protected:
  // The display, then the screens loaded from imgfrm/ with the room's pictures added.
  void OpenScreens(int full_screen) {
    EVENTBMP = 0;
    PATHLIBREAD_SET = 0;
    testdisplay::Open("800x600x32", &hwnd_, full_screen);
    ASSERT_EQ(uubmp02_global_init(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    for (const auto& [name, p] : roomtest::Pictures()) {
      Solid(name, p.w, p.h, p.colour);
      Solid(name + "m", p.w, p.h, 0);
    }
    Solid("mainbg", 800, 600, roomtest::kBase);
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(g_frmroom.Load(), 0);
    ASSERT_EQ(g_frmmenubar.Load(), 0);
    ASSERT_EQ(g_frmmenubar.SetScreenMode(2), 0);
  }
  void TearDown() override {
    g_frmmenubar.Release();
    g_frmroom.Release();
    g_frmuiimage.Release();
    uubmp02_global_release();
    testdisplay::Close(&hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }

  void Solid(const std::string& name, int32_t w, int32_t h, uint32_t c) const {
    WriteBytes(folder_.root() / "imgfrm" / (name + ".bmp"),
               testbmp::BmpFile(w, h, [c](int32_t, int32_t) { return c; }));
  }
  // Every marker's pictures in colour c: the enemy's tags, rings ring wide and high, the radar's
  // cells and the units' rings and tags.
  void MarkerPictures(int32_t ring, uint32_t c) const {
    for (const char* tag : {"btmrv3rd", "btmrv4th", "btmrv13"}) Solid(tag, 120, 24, c);
    for (int32_t n = 1; n <= 3; ++n) Solid("btring" + std::to_string(n), ring, ring, c);
    for (int32_t n = 1; n <= 18; ++n) Solid(Two("btrad", n), 20, 20, c);
    for (int32_t n = 0; n < 3; ++n) {
      Solid(Two("btoru", n) + "r", 20, 20, c);
      Solid(Two("btoru", n) + "t", 76, 20, c);
    }
  }

  TempFolder folder_;
  CurrentDirectoryGuard here_{[this] {
    std::filesystem::create_directories(folder_.root() / "bin");
    std::filesystem::create_directories(folder_.root() / "imgfrm");
    return folder_.root() / "bin";
  }()};
  pf::Hwnd hwnd_ = nullptr;
};

}  // namespace battletest
