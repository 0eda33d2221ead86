// The sample data of one RIFF WAVE file, handed out block by block to a sound channel: looping
// when asked, and after the end (or a stop request) blocks of silence up to a limit, with a
// flag that tells whether the channel is silent. Every method but SetLoop and IsSilent runs
// under the owning channel's lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/pf_file.h"

// What a channel compares: channels, samples per second, block align, bits.
struct vvwavformat {
  int32_t channels = 0;
  int32_t rate = 0;
  int32_t block_align = 0;
  int32_t bits = 0;
  bool operator==(const vvwavformat&) const = default;
};

class vvwavreader {
 public:
  vvwavreader() = default;
  vvwavreader(const vvwavreader&) = delete;
  vvwavreader& operator=(const vvwavreader&) = delete;

  void ClearHandle();
  // Closes an open file first; 0, or 1 when the file cannot be opened.
  int Open(const char* file);
  void CloseFile();
  // All n bytes or nothing: 0, or 1 on a failed or short read (count 0).
  int Read(void* buffer, size_t n, size_t* count);
  // Absolute; 0, or 1 on failure.
  int Seek(int64_t offset);
  int SeekData(int64_t position);
  // 0 with the format; 1 when a read or seek failed (the file may be worth another try); 2 when
  // the ids are wrong or the chunks do not fit the file.
  int ReadHeader(vvwavformat* format);
  void SetLoop(int flag) { loop_requested_ = flag; }
  int OpenForPlay(const char* file);
  void Rewind();
  // Fills n bytes of one part of a locked buffer block; second_part for the part after the
  // buffer's end. 0.
  int Fill(uint8_t* target, size_t n, bool second_part);

  // The channel's block count + 1: how many blocks of silence are written after the end.
  void SetSilentBlockLimit(int32_t limit) { silent_block_limit_ = limit; }
  // The next Fill starts the silence.
  void RequestStop() { stop_request_ = 1; }
  // 1 while the reader produces silence. Any thread.
  int IsSilent() const { return silent_.load(); }
  // The sound has ended and its silence fills every block: Fill writes nothing more until the
  // next play.
  bool HoldsSilence() const {
    return ended_ && !stop_request_ && silent_blocks_ > silent_block_limit_;
  }
  int64_t DataSize() const { return data_size_; }

 private:
  // The rest of the target after a failed read: zeros, and the sound ends.
  void FailRest(uint8_t* target, size_t from, size_t n);
  // A block of silence, up to the limit.
  void FillSilent(uint8_t* target, size_t n, bool second_part);
  int ReadData(uint8_t* target, int64_t bytes);

  pf::File handle_;
  int32_t open_ = 0;
  int64_t file_size_ = 0;
  uint16_t tag_ = 0;
  vvwavformat format_;
  int32_t average_bytes_ = 0;
  char riff_id_[4] = {}, wave_id_[4] = {}, fmt_id_[4] = {}, chunk_id_[4] = {};
  uint32_t riff_size_ = 0;
  uint32_t fmt_size_ = 0;
  // After the header: the data chunk's size, cut to what the file holds.
  int64_t data_size_ = 0;
  int64_t data_start_ = 0;
  int64_t position_ = 0;
  int32_t loop_ = 0;
  std::atomic<int32_t> loop_requested_{0};
  int32_t ended_ = 0;
  int32_t stop_request_ = 0;
  std::atomic<int32_t> silent_{1};
  int32_t silent_blocks_ = 1;
  int32_t silent_block_limit_ = 2;
};
