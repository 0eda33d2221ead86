// The save/load screen.
#pragma once

class frmsaveload {
 public:
  int Load();
  void Release();
};

extern frmsaveload g_frmsaveload;
