// The display: the one 800x600 screen, in a window or full screen, presented once a frame.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "platform/pf_window.h"

class uuddraw {
 public:
  static constexpr int WindowVramWidth = 800;
  static constexpr int WindowVramHeight = 600;
  static constexpr uurect WindowVramRect = {0, 0, 800, 600};

  // Creates the display for the window in the given mode (1 full screen); 0, or 1 after an
  // error box.
  int Init(pf::Hwnd window, int full_screen);
  void Release();
  // Re-creates the display for the other mode; 0 or 1.
  int SwitchMode(int full_screen);
  // Shows the back surface; nothing while suspended or not ready.
  void Present();
  // 1 stops presentation so that controls drawn by the window (the text-entry EDIT) show; 0
  // resumes it.
  void Suspend(int flag);
  int IsReady();
  // Fills a rectangle of the back surface with a 0x00RRGGBB colour.
  void FillBack(const uurect& rect, uint32_t colour);
  // The window's client area in screen coordinates, kept up to date by the shell.
  void SetClientRect(const uurect& rect);
};

extern uuddraw g_uuddraw;
