// A zero-filled byte buffer that owns its memory or refers to memory owned by another buffer.
// File contents, decoded pictures, script text and archive entries all travel in it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

class uububffer {
 public:
  static constexpr int32_t kDebugCheck = 54321;

  uububffer() = default;
  ~uububffer() { Release(); }
  uububffer(const uububffer&) = delete;
  uububffer& operator=(const uububffer&) = delete;

  // Drops the memory (released when owned, forgotten when attached): size 0, not attached.
  void Release();
  // Makes the buffer hold n zero bytes, dropping the old contents. 0, or 1 when the memory
  // cannot be had (the buffer is then empty).
  int create(int32_t n);
  // Zero-fills this buffer, then copies as much of other as fits; returns the count copied.
  int32_t Copy(const uububffer& other);
  // Drops its own memory and refers to the whole of other; 1 (nothing changed) without other.
  int Attach(uububffer* other);
  // The same for the part of other from offset to its end; 1 (nothing changed) without other
  // or when offset lies outside it.
  int AttachPart(uububffer* other, int32_t offset);
  void Zero();
  void ZeroFrom(int32_t offset);

  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  int32_t Size() const { return size_; }
  int IsRef() const { return is_ref_; }

  // Blocks allocated by all buffers and not yet released; a diagnostic figure.
  static int32_t LiveBlocks();

  // kDebugCheck from construction on; anything else means the buffer was overwritten.
  int32_t flagDebugCheck = kDebugCheck;

 private:
  // From calloc: memory the system hands over zeroed is not written again, so the pages of a
  // large buffer that are never used take no room.
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> owned_;
  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  int is_ref_ = 0;
};
