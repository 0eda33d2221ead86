// Arbitrary bytes as the two settings whose texts the game uses as they are: up to the first
// line end FONTNAME, the rest KINSOKU. The message window makes its fonts by that name and types
// a text of every hanging mark and of the KINSOKU bytes themselves, wrapping by them, on a
// headless display with the demo game's pictures. No line holds more than 32 bytes (31 and a
// hanging mark).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "screens/frmmes01.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

// Big5 text with marks that commonly hang (，。、！？」) between letters, long enough to wrap.
constexpr char kText[] =
    "\xa4\xa4\xa1\x41\xa4\xa4\xa1\x43\xa4\xa4\xa1\x42\xa4\xa4\xa1\x49\xa4\xa4\xa1\x48\xa4\xa4"
    "\xa1\x76"
    "abcdefghijklmnopqrstuvwxyz\xa1\x41\xa1\x43@nx";

bool Setup() {
  setenv("VELL02_HEADLESS", "1", 1);
  setenv("VELL02_DESKTOP", "800x600x32", 1);
  std::filesystem::current_path(std::filesystem::path(VELL02_FUZZ_GAME_DIR) / "bin");
  pf::Hwnd hwnd = nullptr;
  if (!pf::Init() ||
      !(hwnd =
            pf::CreateMainWindow("fuzz", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600)) ||
      g_uuddraw.Init(hwnd, 0) != 0 || uubmp02_global_init() != 0 || g_frmmes01.Load() != 0) {
    std::abort();
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t eol = std::min(bytes.find('\n'), bytes.size());
  FONTNAME.Set(std::string(bytes.substr(0, eol)).c_str());
  KINSOKU.Set(std::string(bytes.substr(std::min(eol + 1, bytes.size()))).c_str());
  g_frmmes01.CreateTextLayers();
  g_frmmes01.Open();
  g_frmmes01.AddText(kText);
  g_frmmes01.AddText(KINSOKU.Data());
  g_frmmes01.AddText(kText);
  g_frmmes01.ShowAll();
  for (int32_t i = 0; i < frmmes01::kLines; ++i) {
    if (std::strlen(g_frmmes01.Line(i)) > 32) std::abort();
  }
  g_frmmes01.Close();
  return 0;
}
