// Arbitrary bytes as the scripted input file (VELL02_INPUT): read by the feeder, fed tick by
// tick onto a headless window's queue and handled there, with the text entry shown for every
// other input so that typed text is converted into it. Nothing may crash, and the text entry
// never holds more than its buffer.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/pf_edit.h"
#include "platform/pf_input.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "platform/pf_window_internal.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

constexpr uint32_t kDrained = pf::kWmUser + 99;
// Lines due later than this are read but never fed.
constexpr int kTicks = 40;

pf::LResult Proc(pf::Hwnd hwnd, uint32_t msg, pf::WParam w, pf::LParam l) {
  switch (msg) {
    case kDrained:
      pf::PostQuitMessage(0);
      return 0;
    case pf::kWmCreate:
    case pf::kWmDestroy:
    case pf::kWmPaint:
    case pf::kWmActivate:
    case pf::kWmMove:
      return pf::DefWindowProc(hwnd, msg, w, l);
    default:
      // The close box and the rest are taken and dropped: the window stays for the next input.
      return 0;
  }
}

pf::Hwnd g_hwnd = nullptr;
pf::Edit g_edit;
std::string g_path;

void Setup() {
  setenv("VELL02_HEADLESS", "1", 1);
  if (!pf::Init()) std::abort();
  g_hwnd = pf::CreateMainWindow("fuzz", Proc, pf::kWsPopupWindow, 0, 0, 800, 600);
  if (!g_hwnd || !g_edit.Create(g_hwnd, 302, 8, 16, 240, 30)) std::abort();
  g_path = (fuzzutil::MakeFolder() / "input.txt").string();
}

// Handles everything queued so far.
void Drain() {
  if (!pf::PostMessage(g_hwnd, kDrained, 0, 0)) std::abort();
  pf::RunMessageLoop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size > 4096) return 0;
  std::ofstream(g_path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const bool entry = size > 0 && (data[0] & 1) != 0;
  g_edit.SetText("");
  g_edit.Show(entry);
  if (entry) g_edit.SetFocus();
  setenv("VELL02_INPUT", g_path.c_str(), 1);
  pf::StartInputFeeder(g_hwnd);
  unsetenv("VELL02_INPUT");
  for (int tick = 0; tick < kTicks; ++tick) {
    pf::FeedScriptedTick();
    Drain();
  }
  pf::StopInputFeeder();
  if (g_edit.Text().size() >= static_cast<size_t>(pf::Edit::kBufferBytes)) std::abort();
  return 0;
}
