// Arbitrary bytes as the boot script of the demo game, run through the dispatcher and the run
// loop as the game thread runs it, with every module loaded on a headless display. Frames are
// stubbed (each wait ends at once) and each input gets a budget of lines, frames and time, so
// scripts that loop for ever still end: the time, because a line that builds the room again
// costs as much as thousands of plain ones.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uuinput.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "screens/frmuiimage.h"
#include "script/gamedriver.h"
#include "script/linenumberstack.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

constexpr int kLineBudget = 5000;
constexpr int kFrameBudget = 200;
constexpr auto kTimeBudget = std::chrono::seconds(1);
int g_frames = 0;

int StubFrame() {
  return ++g_frames > kFrameBudget ? 1 : 0;
}

// A copy of the demo game, since scripts may save games and write the settings file.
void Setup() {
  setenv("VELL02_HEADLESS", "1", 1);
  setenv("VELL02_DESKTOP", "800x600x32", 1);
  myerror::SetBoxes(&fuzzutil::kQuiet);
  const std::filesystem::path game = fuzzutil::MakeFolder() / "game";
  std::filesystem::copy(VELL02_FUZZ_GAME_DIR, game, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(game / "bin");
  ReadIniSettings();
  g_uuinput.Init();
  if (!pf::Init()) std::abort();
  pf::Hwnd hwnd =
      pf::CreateMainWindow("fuzz", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
  if (!hwnd || g_uuddraw.Init(hwnd, 0) != 0 || uubmp02_global_init() != 0 ||
      g_mytext01.Init() != 0 || g_frmuiimage.Load() != 0 || InitGameModules() != 0) {
    std::abort();
  }
  g_mygameloop.PlaceWindows();
  g_mygameloop.StubFrames(StubFrame);
}

}  // namespace

// Loading every module takes seconds under the sanitizers, so it runs before the first input
// and outside its time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(mytext01::kTextBytes)) return 0;
  std::ofstream("samp1.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  g_LineNumberStack.Clear();
  g_frames = 0;
  SetIniToScript();
  if (g_myscript.Start() != 0) return 0;
  const auto end = std::chrono::steady_clock::now() + kTimeBudget;
  for (int line = 0; line < kLineBudget && std::chrono::steady_clock::now() < end; ++line) {
    if (g_mygameloop.ActOn(g_myscript.ExecLine()) != 0) break;
  }
  return 0;
}
