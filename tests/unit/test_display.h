// The display on a headless window of a given virtual desktop, for the tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/uuddraw.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"

namespace testdisplay {

inline void Open(const char* desktop, pf::Hwnd* hwnd, int full_screen = 0) {
  setenv("VELL02_DESKTOP", desktop, 1);
  ASSERT_TRUE(pf::Init());
  *hwnd = pf::CreateMainWindow("test", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
  ASSERT_NE(*hwnd, nullptr);
  ASSERT_EQ(g_uuddraw.Init(*hwnd, full_screen), 0);
}

// The display and the window; the platform stays up.
inline void Close(pf::Hwnd* hwnd) {
  if (!*hwnd) return;
  g_uuddraw.Release();
  pf::DestroyWindow(*hwnd);
  *hwnd = nullptr;
}

}  // namespace testdisplay
