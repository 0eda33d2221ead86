// The sound output and its four streamed channels.
#pragma once

#include "platform/pf_window.h"

class vvsound {
 public:
  // 0, or non-zero when the sound output cannot be made.
  int Init(pf::Hwnd window);
  void Release();
};

extern vvsound g_vvsound;
