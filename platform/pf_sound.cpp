#include "platform/pf_sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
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
SDL_AudioDeviceID g_device = 0;  // 0 while the output rests
enum class Opened { kNone, kSubsystem, kDummy } g_opened = Opened::kNone;

// The device's rest: closed while nothing sounds, so that no audio thread wakes, and opened
// again by the keeper thread when a buffer starts to sound. Never destroyed, as the mixer.
struct Rest {
  Thread keeper;
  Event wake{false};
  std::atomic<bool> quit{false};
  std::atomic<bool> kept{false};     // a keeper runs
  std::atomic<bool> resting{false};  // the device is closed for the silence
  std::atomic<size_t> after_frames{kSoundRate};
  std::atomic<uint64_t> pulled{0};
  // The callback's own, and the keeper's while no device runs.
  size_t silent_frames = 0;
  bool asked = false;
};
Rest& g_rest = *new Rest;

void SDLCALL MixCallback(void*, Uint8* stream, int len) {
  const size_t frames = static_cast<size_t>(len) / 2;
  const bool sounds = MixSound(reinterpret_cast<int16_t*>(stream), frames);
  g_rest.pulled.fetch_add(frames, std::memory_order_relaxed);
  if (sounds) {
    g_rest.silent_frames = 0;
    g_rest.asked = false;
    return;
  }
  g_rest.silent_frames += frames;
  if (!g_rest.asked && g_rest.kept.load() &&
      g_rest.silent_frames >= g_rest.after_frames.load(std::memory_order_relaxed)) {
    g_rest.asked = true;
    g_rest.wake.Set();
  }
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

// Opens the device: the system's, else the dummy driver, which pulls the mix in real time and
// plays nothing, so the game runs as with sound; once a driver runs, that driver's again.
// g_device_mu held, no device open.
bool OpenOutput() {
  if (g_opened != Opened::kNone) {
    g_device = OpenDevice();
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    QuietAlsa();
    g_device = OpenDevice();
    if (g_device != 0) {
      g_opened = Opened::kSubsystem;
    } else {
      std::fprintf(stderr, "vell02: no sound device (%s); playing silently\n", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (g_device == 0) {
    if (g_opened == Opened::kSubsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      g_opened = Opened::kNone;
    }
    if (g_opened == Opened::kNone && SDL_AudioInit("dummy") != 0) return false;
    g_opened = Opened::kDummy;
    g_device = OpenDevice();
    if (g_device == 0) {
      SDL_AudioQuit();
      g_opened = Opened::kNone;
      return false;
    }
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

}  // namespace

// Whether a playing buffer has more than silence to give; any thread.
bool AnythingSounds() {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  for (const SoundBuffer* b : TheMixer().buffers) {
    if (b->playing_ && !b->silent_ && !b->samples_.empty()) return true;
  }
  return false;
}

namespace {

// Closes the device once the callback found the mix silent long enough, and opens it again when
// a buffer sounds. Idle, it waits without waking.
void KeepDevice() {
  for (;;) {
    g_rest.wake.Wait(kInfinite);
    if (g_rest.quit.load()) return;
    std::lock_guard<std::mutex> lock(g_device_mu);
    if (g_opened == Opened::kNone) continue;
    if (!g_rest.resting.load()) {
      if (AnythingSounds()) continue;  // the callback asks again after the next silence
      SDL_CloseAudioDevice(g_device);
      g_device = 0;
      g_rest.silent_frames = 0;
      g_rest.asked = false;
      g_rest.resting = true;
    }
    // Set before this look, so a Play that the look misses sees it and wakes the keeper.
    if (AnythingSounds()) {
      if (OpenOutput()) g_rest.resting = false;
    }
  }
}

// A buffer began to sound: a resting device opens again.
void WakeRestingDevice() {
  if (g_rest.resting.load()) g_rest.wake.Set();
}

bool AllZero(const std::vector<uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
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
  {
    std::lock_guard<std::mutex> lock(TheMixer().mu);
    if (!locked_) return;
    const size_t bytes = staging_.size();
    const size_t first = std::min(bytes, size_ - staging_offset_);
    auto* raw = reinterpret_cast<uint8_t*>(samples_.data());
    std::memcpy(raw + staging_offset_, staging_.data(), first);
    std::memcpy(raw, staging_.data() + first, bytes - first);
    locked_ = false;
    if (!silent_ || AllZero(staging_)) return;
    silent_ = false;
    if (!playing_) return;
  }
  WakeRestingDevice();
}

int16_t SoundBuffer::SampleAt(size_t i) const {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  return i < samples_.size() ? samples_[i] : 0;
}

void SoundBuffer::Play() {
  {
    std::lock_guard<std::mutex> lock(TheMixer().mu);
    if (size_ == 0) return;
    playing_ = true;
    silent_ = false;
  }
  WakeRestingDevice();
}

void SoundBuffer::MarkSilent() {
  std::lock_guard<std::mutex> lock(TheMixer().mu);
  silent_ = true;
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

bool MixSound(int16_t* out, size_t frames) {
  std::vector<int32_t> sum(frames, 0);
  bool sounds = false;
  {
    std::lock_guard<std::mutex> lock(TheMixer().mu);
    for (SoundBuffer* b : TheMixer().buffers) {
      if (!b->playing_ || b->samples_.empty()) continue;
      sounds = sounds || !b->silent_;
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
  return sounds;
}

bool OpenSoundOutput() {
  std::lock_guard<std::mutex> lock(g_device_mu);
  if (g_opened != Opened::kNone) return true;
  const char* named = std::getenv("SDL_AUDIODRIVER");
  if (Headless() && !named) return true;
  g_rest.pulled = 0;
  g_rest.silent_frames = 0;
  g_rest.asked = false;
  g_rest.resting = false;
  if (!OpenOutput()) return false;
  // The disk driver's file is a recording: its silences are part of it, and a reopened device
  // would start the file anew.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "disk") != 0) {
    g_rest.quit = false;
    g_rest.wake.Reset();
    g_rest.kept = g_rest.keeper.Start(KeepDevice);
  }
  return true;
}

void CloseSoundOutput() {
  if (g_rest.kept.exchange(false)) {
    g_rest.quit = true;
    g_rest.wake.Set();
    g_rest.keeper.Join(kInfinite);
  }
  std::lock_guard<std::mutex> lock(g_device_mu);
  g_rest.resting = false;
  if (g_opened == Opened::kNone) return;
  if (g_device != 0) SDL_CloseAudioDevice(g_device);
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

uint64_t SoundFramesPulled() {
  return g_rest.pulled.load();
}

void SetSoundRestFrames(size_t frames) {
  g_rest.after_frames = frames;
}

}  // namespace pf
