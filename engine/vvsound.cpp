/*
 * Opens the sound output, builds four streaming channels on it and passes each play or stop call
 * to one of them. Every channel has its own buffer and its own thread running ThreadLoop, so
 * sounds on different channels overlap while a new file on one channel replaces the old. Init must
 * succeed before anything can be heard, and Release takes the channels down before the output they
 * play on.
 */
#include "engine/vvsound.h"

#include "engine/errorbox.h"
#include "engine/uuini.h"
#include "platform/pf_sound.h"

vvsound g_vvsound;

namespace {

// DirectSoundCreateが実行できない
constexpr char kOutputFailed[] =
    "DirectSoundCreate\x82\xaa\x8e\xc0\x8ds\x82\xc5\x82\xab\x82\xc8\x82\xa2";

void VoiceThreadProc(vvStreamBufferBlock& channel) {
  channel.ThreadLoop();
}
void SeThreadProc(vvStreamBufferBlock& channel) {
  channel.ThreadLoop();
}
void MusicThreadProc(vvStreamBufferBlock& channel) {
  channel.ThreadLoop();
}
void Se2ThreadProc(vvStreamBufferBlock& channel) {
  channel.ThreadLoop();
}

}  // namespace

// For example 0 gives the fallback, 2 gives 3, 127 stays and 200 becomes 128.
int32_t SoundRingBlocks(int32_t value, int32_t fallback) {
  if (value < 1) return fallback;
  if (value > 127) return 128;
  return value < 3 ? 3 : value;
}

int vvsound::Init(pf::Hwnd) {
  if (initialised_) Release();
  if (!pf::OpenSoundOutput()) {
    ErrorBox(kOutputFailed);
    return 1;
  }
  SOUNDRINGBUFBLOCK01 = SoundRingBlocks(SOUNDRINGBUFBLOCK01, 28);
  SOUNDRINGBUFBLOCK02 = SoundRingBlocks(SOUNDRINGBUFBLOCK02, 12);
  SOUNDRINGBUFBLOCK03 = SoundRingBlocks(SOUNDRINGBUFBLOCK03, 12);
  SOUNDRINGBUFBLOCK04 = SoundRingBlocks(SOUNDRINGBUFBLOCK04, 12);
  const struct {
    vvStreamBufferBlock::ThreadProc proc;
    int32_t blocks;
    int32_t spare;
  } made[] = {{VoiceThreadProc, SOUNDRINGBUFBLOCK01, 0},
              {SeThreadProc, SOUNDRINGBUFBLOCK02, 0},
              {MusicThreadProc, SOUNDRINGBUFBLOCK03, 1},
              {Se2ThreadProc, SOUNDRINGBUFBLOCK04, 0}};
  for (int i = 0; i < 4; ++i) {
    // A failure leaves the channels made so far in place and initialised_ at 0; Release destroys
    // them, and a new Init rebuilds each one, because Create starts with Destroy.
    if (channels_[i].Create(this, made[i].proc, made[i].blocks, made[i].spare) != 0) return i + 1;
  }
  initialised_ = 1;
  return 0;
}

void vvsound::Release() {
  for (vvStreamBufferBlock& channel : channels_) channel.Destroy();
  pf::CloseSoundOutput();
  initialised_ = 0;
}

void vvsound::PlayVoice(const char* file, int loop) {
  // Play takes over the loop request when it opens the file, so the request has to be set first.
  // The other channels keep the same order.
  channels_[0].Reader().SetLoop(loop);
  channels_[0].Play(file);
}

void vvsound::PlaySe(const char* file, int loop) {
  channels_[1].Reader().SetLoop(loop);
  channels_[1].Play(file);
}

void vvsound::PlayMusic(const char* file, int loop) {
  channels_[2].Reader().SetLoop(loop);
  channels_[2].Play(file);
}

void vvsound::PlaySe2(const char* file, int loop) {
  channels_[3].Reader().SetLoop(loop);
  channels_[3].Play(file);
}

void vvsound::StopVoice() {
  channels_[0].Stop();
}

void vvsound::StopSe() {
  channels_[1].Stop();
}

void vvsound::StopMusic() {
  channels_[2].Stop();
}

void vvsound::StopSe2() {
  channels_[3].Stop();
}

void vvsound::StopAll() {
  for (vvStreamBufferBlock& channel : channels_) channel.Stop();
}

void vvsound::StopVoiceSe() {
  channels_[0].Stop();
  channels_[1].Stop();
}

int vvsound::IsMusicSilent() {
  return channels_[2].Reader().IsSilent();
}
