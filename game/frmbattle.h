// The battle screen controller.
#pragma once

class frmbattle {
 public:
  int Load();
  void Release();
};

extern frmbattle g_frmbattle;
