// Speed mode (F3) through which the screens pass the frame counts of their slides.
#pragma once

#include <atomic>

class uuwaitscale {
 public:
  // Mode 2 normal, 1 two thirds, 0 instant.
  int Scale(int n) const;
  int Mode() const { return mode_.load(); }
  void SetMode(int mode) { mode_.store(mode); }
  // F3: 2 -> 0 -> 1 -> 2.
  void NextMode();

 private:
  std::atomic<int> mode_{2};
};

extern uuwaitscale g_uuwaitscale;
