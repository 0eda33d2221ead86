#include "platform/pf_sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/pf_env.h"

namespace pf {
namespace {

// The buffers and everything they share with the mixing thread. Never destroyed: buffers of
// global objects unregister during the exit's destructors.
struct Mixer {
  std::mutex mu;
  std::vector<SoundBuffer*> buffers;
};
Mixer& TheMixer() {
  static Mixer* mixer = new Mixer;
  return *mixer;
}

// The device; never held while the mixer's lock is, since closing waits for the callback.
std::mutex g_device_mu;
SDL_AudioDeviceID g_device = 0;
enum class Opened { kNone, kSubsystem, kDummy } g_opened = Opened::kNone;

void SDLCALL MixCallback(void*, Uint8* stream, int len) {
  MixSound(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 2);
}

SDL_AudioDeviceID OpenDevice() {
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kSoundRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = MixCallback;
  // No changes allowed: SDL converts, so a disk driver's file holds exactly this format.
  return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library writes its own failures to standard error, eight lines
// of them, before SDL reports the one the program tells the player about. SDL loads the library
// when its ALSA driver starts; from then on its errors are dropped.
void QuietAlsa() {
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (void* set = dlsym(lib, "snd_lib_error_set_handler")) {
    reinterpret_cast<int (*)(Handler)>(set)(IgnoreAlsaError);
  }
  dlclose(lib);
}

}  // namespace

SoundBuffer::SoundBuffer(size_t bytes) : size_(bytes / 2 * 2), samples_(bytes / 2, 0) {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  TheMixer().buffers.push_back(this);
}

SoundBuffer::~SoundBuffer() {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  std::erase(TheMixer().buffers, this);
}

bool SoundBuffer::Lock(size_t offset, size_t bytes, void** part1, size_t* bytes1, void** part2,
                       size_t* bytes2) {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  if (locked_ || offset >= size_ || bytes > size_ || bytes == 0) return false;
  staging_.resize(bytes);
  staging_offset_ = offset;
  const size_t first = std::min(bytes, size_ - offset);
  const auto* raw = reinterpret_cast<const uint8_t*>(samples_.data());
  std::memcpy(staging_.data(), raw + offset, first);
  std::memcpy(staging_.data() + first, raw, bytes - first);
  *part1 = staging_.data();
  *bytes1 = first;
  *part2 = bytes > first ? staging_.data() + first : nullptr;
  *bytes2 = bytes - first;
  locked_ = true;
  return true;
}

void SoundBuffer::Unlock() {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  if (!locked_) return;
  const size_t bytes = staging_.size();
  const size_t first = std::min(bytes, size_ - staging_offset_);
  auto* raw = reinterpret_cast<uint8_t*>(samples_.data());
  std::memcpy(raw + staging_offset_, staging_.data(), first);
  std::memcpy(raw, staging_.data() + first, bytes - first);
  locked_ = false;
}

int16_t SoundBuffer::SampleAt(size_t i) const {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  return i < samples_.size() ? samples_[i] : 0;
}

void SoundBuffer::Play() {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  if (size_ > 0) playing_ = true;
}

void SoundBuffer::Stop() {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  playing_ = false;
  for (const SoundNotify& n : notify_) {
    if (n.offset == kSoundOffsetStop) n.event->Set();
  }
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  return playing_;
}

size_t SoundBuffer::PlayCursor() const {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  return cursor_ * 2;
}

void SoundBuffer::SetPlayCursor(size_t offset) {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  if (offset < size_) cursor_ = offset / 2;
}

bool SoundBuffer::SetNotifications(const std::vector<SoundNotify>& positions) {
  for (const SoundNotify& n : positions) {
    if (n.offset != kSoundOffsetStop && n.offset >= size_) return false;
    if (!n.event) return false;
  }
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  notify_ = positions;
  return true;
}

void MixSound(int16_t* out, size_t frames) {
  std::vector<int32_t> sum(frames, 0);
  {
    std::lock_guard<std::mutex> lock(TheMixer().mu);
    for (SoundBuffer* b : TheMixer().buffers) {
      if (!b->playing_ || b->samples_.empty()) continue;
      const size_t count = b->samples_.size();
      size_t done = 0;
      while (done < frames) {
        const size_t from = b->cursor_;
        const size_t run = std::min(frames - done, count - from);
        for (const SoundNotify& n : b->notify_) {
          if (n.offset == kSoundOffsetStop) continue;
          const size_t at = n.offset / 2;
          // Set under the lock: once a buffer is gone, its owner's events may be too.
          if (at >= from && at < from + run) n.event->Set();
        }
        const int16_t* src = b->samples_.data() + from;
        for (size_t i = 0; i < run; ++i) sum[done + i] += src[i];
        done += run;
        b->cursor_ = from + run == count ? 0 : from + run;
      }
    }
  }
  for (size_t i = 0; i < frames; ++i) {
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum[i], INT16_MIN, INT16_MAX));
  }
}

bool OpenSoundOutput() {
  std::lock_guard<std::mutex> lock(g_device_mu);
  if (g_opened != Opened::kNone) return true;
  const bool named = std::getenv("SDL_AUDIODRIVER") != nullptr;
  if (Headless() && !named) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    QuietAlsa();
    g_device = OpenDevice();
    if (g_device != 0) {
      g_opened = Opened::kSubsystem;
    } else {
      std::fprintf(stderr, "vell02: no sound device (%s); playing silently\n", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (g_opened == Opened::kNone) {
    // The dummy driver pulls the mix in real time and plays nothing, so the game runs as
    // with sound.
    if (SDL_AudioInit("dummy") != 0) return false;
    g_device = OpenDevice();
    if (g_device == 0) {
      SDL_AudioQuit();
      return false;
    }
    g_opened = Opened::kDummy;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseSoundOutput() {
  std::lock_guard<std::mutex> lock(g_device_mu);
  if (g_opened == Opened::kNone) return;
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  if (g_opened == Opened::kSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    SDL_AudioQuit();
  }
  g_opened = Opened::kNone;
}

bool SoundOutputRunning() {
  std::lock_guard<std::mutex> lock(g_device_mu);
  return g_opened != Opened::kNone;
}

}  // namespace pf
