// The sound output and its four streamed channels.
#pragma once

#include "platform/pf_window.h"

class vvsound {
 public:
  // 0, or non-zero when the sound output cannot be made.
  int Init(pf::Hwnd window);
  void Release();

  // A file on its channel; loop 1 repeats it.
  void PlayVoice(const char* file, int loop);
  void PlaySe(const char* file, int loop);
  void PlaySe2(const char* file, int loop);
  void PlayMusic(const char* file, int loop);
  void StopVoice();
  void StopSe();
  void StopSe2();
  void StopMusic();
  // 1 when the music channel plays nothing.
  int IsMusicSilent();
};

extern vvsound g_vvsound;
