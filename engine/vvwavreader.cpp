/*
 * Parses a WAVE header and hands out the data chunk in pieces of the size the caller asks for,
 * followed by silence. The order is OpenForPlay, ReadHeader, Rewind, then Fill for every block.
 * Fill moves position_ through the data, and ended_ switches it over to FillSilent, which counts
 * blocks until the caller's whole ring is silent. Read errors during playback end the sound
 * instead of being reported. Nothing here locks, so the caller must keep Fill apart from opening
 * and rewinding.
 */
#include "engine/vvwavreader.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p) {
  // Each byte is widened first: a top byte of 128 or more shifted by 24 as an int would reach the
  // sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool IsId(const char* id, const char* want) {
  return std::memcmp(id, want, 4) == 0;
}

}  // namespace

void vvwavreader::ClearHandle() {
  handle_.Close();
  open_ = 0;
  data_start_ = 0;
}

int vvwavreader::Open(const char* file) {
  if (open_) CloseFile();
  if (!file || !handle_.Open(file, pf::File::Mode::kRead)) {
    ClearHandle();
    return 1;
  }
  open_ = 1;
  file_size_ = std::max<int64_t>(handle_.Size(), 0);
  return 0;
}

void vvwavreader::CloseFile() {
  ClearHandle();
}

int vvwavreader::Read(void* buffer, size_t n, size_t* count) {
  *count = 0;
  if (n == 0) return 0;
  // All or nothing: a short read counts as a failure and leaves the count at 0.
  if (!open_ || handle_.Read(buffer, n) != static_cast<int64_t>(n)) return 1;
  *count = n;
  return 0;
}

int vvwavreader::Seek(int64_t offset) {
  return open_ && offset >= 0 && handle_.Seek(offset) ? 0 : 1;
}

int vvwavreader::SeekData(int64_t position) {
  return Seek(data_start_ + position);
}

// Gives 0 for a usable file, 1 for a failed read or seek and 2 for an unsuitable layout. With a
// 16-byte format chunk the next chunk header is at 36, so data that follows directly starts at 44.
int vvwavreader::ReadHeader(vvwavformat* format) {
  uint8_t head[20];
  size_t got;
  if (Read(head, sizeof head, &got) != 0) return 1;
  std::memcpy(riff_id_, head, 4);
  riff_size_ = Le32(head + 4);
  std::memcpy(wave_id_, head + 8, 4);
  std::memcpy(fmt_id_, head + 12, 4);
  fmt_size_ = Le32(head + 16);
  // Trusting these sizes would read the format from the chunks after it or walk past the end.
  if (fmt_size_ < 16 || 20 + int64_t{fmt_size_} > file_size_) return 2;
  uint8_t fmt[16];
  if (Read(fmt, sizeof fmt, &got) != 0) return 1;
  tag_ = Le16(fmt);
  format_.channels = Le16(fmt + 2);
  format_.rate = static_cast<int32_t>(Le32(fmt + 4));
  average_bytes_ = static_cast<int32_t>(Le32(fmt + 8));
  format_.block_align = Le16(fmt + 12);
  format_.bits = Le16(fmt + 14);
  int64_t offset = 20 + int64_t{fmt_size_};
  if (fmt_size_ > 16 && Seek(offset) != 0) return 1;
  for (;;) {
    // No room left for a chunk header: there is no data chunk.
    if (offset + 8 > file_size_) return 2;
    uint8_t chunk[8];
    if (Read(chunk, sizeof chunk, &got) != 0) return 1;
    std::memcpy(chunk_id_, chunk, 4);
    // Kept in 64 bits, so a size near 4 GB cannot overflow when added to the offset.
    const int64_t size = Le32(chunk + 4);
    offset += 8;
    if (IsId(chunk_id_, "data")) {
      data_start_ = offset;
      // Cut to what the file holds: a size of 100000 at offset 44 of a 50044-byte file becomes
      // 50000.
      data_size_ = std::min(size, file_size_ - offset);
      if (format) *format = format_;
      return IsId(riff_id_, "RIFF") && IsId(wave_id_, "WAVE") && IsId(fmt_id_, "fmt ") ? 0 : 2;
    }
    // Odd sizes are taken as they are: no pad byte.
    if (offset + size > file_size_) return 2;
    offset += size;
    if (Seek(offset) != 0) return 1;
  }
}

int vvwavreader::OpenForPlay(const char* file) {
  if (Open(file) != 0) return 1;
  loop_ = loop_requested_.load();
  ended_ = 0;
  // A stop asked of the previous file must not silence the new one.
  stop_request_ = 0;
  return 0;
}

void vvwavreader::Rewind() {
  position_ = 0;
  silent_blocks_ = 0;
}

void vvwavreader::FailRest(uint8_t* target, size_t from, size_t n) {
  std::memset(target + from, 0, n - from);
  ended_ = 1;
  silent_blocks_ = 0;
}

// Writes silence until the count passes the limit, then leaves the buffer alone. If the sound
// ended in the first part of a block, the second part takes the count from 0 to -1 and back, so
// that mixed block is not counted.
void vvwavreader::FillSilent(uint8_t* target, size_t n, bool second_part) {
  // The two parts of one block count as one block.
  if (second_part) --silent_blocks_;
  if (silent_blocks_ > silent_block_limit_) return;  // it already holds silence
  std::memset(target, 0, n);
  silent_ = 1;
  ++silent_blocks_;
}

int vvwavreader::ReadData(uint8_t* target, int64_t bytes) {
  size_t got;
  // Seeks every time, so reading depends on position_ alone; the callers advance it.
  if (SeekData(position_) != 0 || Read(target, static_cast<size_t>(bytes), &got) != 0) return 1;
  if (bytes > 0) silent_ = 0;
  return 0;
}

int vvwavreader::Fill(uint8_t* target, size_t n, bool second_part) {
  if (stop_request_) {
    stop_request_ = 0;
    ended_ = 1;
    silent_blocks_ = 0;
  }
  // Empty data would never fill a looping block.
  if (!ended_ && data_size_ <= 0) {
    ended_ = 1;
    silent_blocks_ = 0;
  }
  if (ended_) {
    FillSilent(target, n, second_part);
    return 0;
  }
  const int64_t wanted = static_cast<int64_t>(n);
  if (loop_) {
    int64_t done = 0;
    // A block can span the loop point, even several times for short data. With 10000 bytes and
    // 8192-byte blocks, the second block takes the last 1808 bytes and then 6384 from the start.
    while (done < wanted) {
      const int64_t remaining = data_size_ - position_;
      const int64_t take = std::min(remaining, wanted - done);
      if (ReadData(target + done, take) != 0) {
        FailRest(target, static_cast<size_t>(done), n);
        return 0;
      }
      done += take;
      position_ += take;
      if (position_ >= data_size_) {
        position_ = 0;
        silent_ = 0;
      }
    }
    return 0;
  }
  if (silent_blocks_ != 0) return 0;
  const int64_t remaining = data_size_ - position_;
  // The last piece is padded with zeros: with the same sizes, 1808 bytes of sound and 6384 of
  // silence. ended_ makes the following blocks silent.
  if (remaining < wanted) {
    ended_ = 1;
    silent_blocks_ = 0;
    if (ReadData(target, remaining) != 0) {
      FailRest(target, 0, n);
      return 0;
    }
    position_ = 0;
    silent_ = 0;
    std::memset(target + remaining, 0, n - static_cast<size_t>(remaining));
    return 0;
  }
  if (ReadData(target, wanted) != 0) {
    FailRest(target, 0, n);
    return 0;
  }
  position_ += wanted;
  // Data that ends exactly with the block is marked ended now, so the next block already counts as
  // silence.
  if (position_ == data_size_) {
    position_ = 0;
    silent_ = 0;
    ended_ = 1;
    silent_blocks_ = 0;
  }
  return 0;
}
