// The screen manager: back buffer, dirty rectangles, screen modes and the menu bar.
#pragma once

class frmmenubar {
 public:
  int Load();
  void Release();
  // The background mode and its transition; the result of applying it.
  int SetScreenMode(int mode);
};

extern frmmenubar g_frmmenubar;
