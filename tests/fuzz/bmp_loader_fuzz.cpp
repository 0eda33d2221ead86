// Arbitrary bytes as a ".bmp" file: loaded, read pixel by pixel at its edges and beyond, then
// taken over in the way the last byte picks: a 32-bit surface (the direct copy), a 16-bit GDI
// bitmap through a private copy, or a stretched GDI draw straight from the waiting picture.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "platform/pf_gdi.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

pf::Hwnd g_window = nullptr;
std::unique_ptr<pf::Dc> g_ref16;
// A 16-bit memory bitmap that pictures are drawn into, as thumbnails are.
uubmp02* g_canvas = nullptr;

void TearDown() {
  delete g_canvas;
  g_ref16.reset();
  uubmp02_global_release();
  g_uuddraw.Release();
  if (g_window) pf::DestroyWindow(g_window);
  pf::Shutdown();
}

std::string Setup() {
  setenv("VELL02_HEADLESS", "1", 1);
  setenv("VELL02_DESKTOP", "800x600x32", 1);
  if (!pf::Init()) std::abort();
  g_window = pf::CreateMainWindow("fuzz", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
  if (!g_window || g_uuddraw.Init(g_window, 0) != 0 || uubmp02_global_init() != 0) std::abort();
  std::atexit(TearDown);
  EVENTBMP = 0;
  g_ref16 = pf::Dc::CreateReference(pf::Format565());
  g_canvas = new uubmp02;
  if (g_canvas->CreateBlank(7, 5, 3) != 0) std::abort();
  g_canvas->SetHiSpeedBMP(g_ref16.get());
  return (fuzzutil::MakeFolder() / "fuzz.bmp").string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = Setup();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  uubmp02 bmp;
  if (bmp.Open(path.c_str()) != 0) {
    if (uubmp01::IsPending()) std::abort();
    return 0;
  }
  const uupoint s = bmp.Size();
  if (s.x <= 0 || s.y <= 0) std::abort();
  uint32_t sum = 0;
  for (int32_t y : {-1, 0, s.y / 2, s.y - 1, s.y}) {
    for (int32_t x : {-1, 0, s.x / 2, s.x - 1, s.x}) sum += bmp.GetPoint(x, y);
  }
  (void)sum;
  switch (size > 0 ? data[size - 1] % 3 : 0) {
    case 0:
      if (bmp.CreateDirectXsurface() == 0) bmp.Put(-s.x / 2, 590);
      break;
    case 1: {
      uububffer copy;
      bmp.SetHiSpeedBMP(g_ref16.get(), copy);
      bmp.FillWhiteRect(1, 1, s.x, s.y);
      break;
    }
    default:
      bmp.StretchDraw(g_canvas->GetMemoryDc(), -1, -1, 9, 3);
      break;
  }
  bmp.Close();
  if (uubmp01::IsPending()) std::abort();
  return 0;
}
