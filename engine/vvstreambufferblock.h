// One streamed sound channel: a looping buffer of 8192-byte blocks that never stops for good,
// a thread that refills the blocks playback has left from the channel's WAVE reader, and the
// notifications that wake it. Stopping a sound fills the buffer with silence and lets it run.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/uuevent.h"
#include "engine/vvwavreader.h"
#include "platform/pf_sound.h"
#include "platform/pf_sync.h"

class vvsound;

class vvStreamBufferBlock {
 public:
  static constexpr int32_t kBlockSize = 8192;
  using ThreadProc = void (*)(vvStreamBufferBlock& channel);

  vvStreamBufferBlock();
  ~vvStreamBufferBlock() { Destroy(); }
  vvStreamBufferBlock(const vvStreamBufferBlock&) = delete;
  vvStreamBufferBlock& operator=(const vvStreamBufferBlock&) = delete;

  void SetBlocks(int32_t n);
  // 0; 1 when the buffer cannot be made, 2 when the thread cannot be started.
  int Create(vvsound* sound, ThreadProc proc, int32_t n, int32_t spare);
  int CreateBuffer(vvsound* sound);
  int SetNotifications();
  void FillSilence(size_t offset, size_t bytes);
  // 0, or 1 when the range cannot be locked.
  int FillBlock(size_t offset, size_t bytes);
  // 0 started, 1 failed, 2 a format the channel does not play.
  int Play(const char* file);
  int Stop();
  // Asks the thread to end, joins it and releases the buffer.
  void Destroy();
  void ThreadLoop();

  vvwavreader& Reader() { return reader_; }
  pf::SoundBuffer* Buffer() { return buffer_.get(); }
  int32_t Blocks() const { return blocks_; }

 private:
  // Refills, for every block boundary playback passed since the last look, the block two
  // behind it.
  void RefillFromCursor();

  int32_t blocks_ = 0;
  int32_t event_count_ = 0;
  int32_t last_wait_ = 0;
  // The block playback was in at the last refill.
  int32_t block_counter_ = 0;
  int32_t spare_ = 0;
  std::unique_ptr<pf::SoundBuffer> buffer_;
  pf::Thread thread_;
  // Block starts, and the buffer's stop; only these two are ever signalled.
  pf::Event block_event_{false};
  pf::Event stop_event_{false};
  pf::Event quit_event_{false};
  std::atomic<int32_t> quit_{0};
  int32_t block_size_ = kBlockSize;
  uuevent stopped_;
  vvwavreader reader_;
  vvwavformat format_{1, 22050, 2, 16};
  ThreadProc proc_ = nullptr;
  std::atomic<int32_t> playing_{0};
  // Held by the refill and by Play and Stop, which move the reader and the buffer under it.
  std::mutex mu_;
};
