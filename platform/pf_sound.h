// The sound output: one device playing signed 16-bit mono samples at 22050 Hz, into which every
// playing buffer is mixed. Buffers loop; each has a play cursor and notification positions that
// set events as playback reaches them, as a streamed channel needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pf_sync.h"

namespace pf {

inline constexpr int kSoundRate = 22050;
// The notification offset that fires when the buffer is stopped.
inline constexpr uint32_t kSoundOffsetStop = 0xFFFFFFFFu;

struct SoundNotify {
  uint32_t offset;  // a byte offset in the buffer, or kSoundOffsetStop
  Event* event;
};

// A looping buffer of samples, mixed into the output while it plays. Any thread.
class SoundBuffer {
 public:
  // bytes is rounded down to whole samples; the buffer starts silent and stopped.
  explicit SoundBuffer(size_t bytes);
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  size_t Size() const { return size_; }
  // The range of bytes from offset, wrapping round the end: part 1 up to the end, part 2 from
  // the start. The parts hold the buffer's current bytes; what is written into them reaches the
  // buffer at Unlock. False when offset or bytes lie outside the buffer, or a lock is held.
  bool Lock(size_t offset, size_t bytes, void** part1, size_t* bytes1, void** part2,
            size_t* bytes2);
  void Unlock();
  // The sample at index i as the mixer would play it, for checks: it reads under the mixer's
  // lock, not through Lock, so it never makes the owner's Lock fail.
  int16_t SampleAt(size_t i) const;
  // Starts looping playback from the play cursor.
  void Play();
  // Stops playback where it is and fires the stop notifications.
  void Stop();
  bool IsPlaying() const;
  size_t PlayCursor() const;
  void SetPlayCursor(size_t offset);
  // Replaces the notification positions; false when an offset lies outside the buffer.
  bool SetNotifications(const std::vector<SoundNotify>& positions);
  // The owner's word that the buffer holds silence alone and gets nothing more written until
  // it plays anew; Play and Unlock take it back. While every buffer that plays says so, the
  // output may close its device and reopen it at the next Play.
  void MarkSilent();

 private:
  friend bool MixSound(int16_t* out, size_t frames);
  friend bool AnythingSounds();

  const size_t size_;
  // Guarded by the mixer's lock.
  std::vector<int16_t> samples_;
  size_t cursor_ = 0;  // in samples
  bool playing_ = false;
  bool silent_ = false;  // MarkSilent's word
  std::vector<SoundNotify> notify_;
  // The locked range, owned by the locking thread.
  std::vector<uint8_t> staging_;
  size_t staging_offset_ = 0;
  bool locked_ = false;
};

// Opens the output device once (a mono 22050 Hz signed 16-bit device whose callback runs
// MixSound), falling back to the silent dummy driver when no device opens. A headless run opens
// none unless SDL_AUDIODRIVER names a driver; then only MixSound moves the buffers. False only
// when not even the dummy driver works.
// Once the mix has held no more than silence for a second (every playing buffer marked silent),
// the device closes, so that an idle game wakes no audio thread; the next Play, or a write of
// sound into a playing buffer, opens it again. SDL's disk driver records the silence too, so
// it stays open.
bool OpenSoundOutput();
void CloseSoundOutput();
// True from a successful OpenSoundOutput to CloseSoundOutput, the device resting or not.
bool SoundOutputRunning();
// Mixes the next frames of every playing buffer into out, the sum held to 16 bits, advancing
// their play cursors and setting the events of the positions they reach. True when a playing
// buffer is not marked silent.
bool MixSound(int16_t* out, size_t frames);
// For checks: the frames the device has pulled since the output opened, and how many frames of
// silence close it (a second's by default).
uint64_t SoundFramesPulled();
void SetSoundRestFrames(size_t frames);

}  // namespace pf
