// The shared interface pictures and cell sheets, loaded once at start-up.
#pragma once

class frmuiimage {
 public:
  // 0, or the number of the picture that failed.
  int Load();
  void Release();
};

extern frmuiimage g_frmuiimage;
