// The sound output and its four streamed channels: 1 voice, 2 sound effects, 3 music, 4 second
// sound effects. Every channel's buffer plays from Init on, sound or silence.
#pragma once

#include <cstdint>

#include "engine/vvstreambufferblock.h"
#include "platform/pf_window.h"

class vvsound {
 public:
  vvsound() = default;
  ~vvsound() { Release(); }
  vvsound(const vvsound&) = delete;
  vvsound& operator=(const vvsound&) = delete;

  // Module start-up: 0; 1 when the output cannot be opened; else the number (1 to 4) of the
  // channel that could not be made. Corrects the block counts in the settings.
  int Init(pf::Hwnd window);
  void Release();

  // A file on its channel; loop non-zero repeats it.
  void PlayVoice(const char* file, int loop);
  void PlaySe(const char* file, int loop);
  void PlayMusic(const char* file, int loop);
  void PlaySe2(const char* file, int loop);
  void StopVoice();
  void StopSe();
  void StopMusic();
  void StopSe2();
  void StopAll();
  void StopVoiceSe();
  // 1 while the music channel plays silence (nothing started, finished, or stopped).
  int IsMusicSilent();

  // Channel 1 to 4.
  vvStreamBufferBlock& Channel(int n) { return channels_[n - 1]; }

 private:
  int32_t initialised_ = 0;
  vvwavformat format_{1, 22050, 2, 16};
  vvStreamBufferBlock channels_[4];
};

extern vvsound g_vvsound;

// The settings' block count of a channel made usable: below 1 the default, above 127 128, and
// at least 3 so that the block being refilled is never the one playing.
int32_t SoundRingBlocks(int32_t value, int32_t fallback);
