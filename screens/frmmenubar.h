// The screen manager: back buffer, dirty rectangles, screen modes and the menu bar.
#pragma once

class frmmenubar {
 public:
  int Load();
  void Release();
};

extern frmmenubar g_frmmenubar;
