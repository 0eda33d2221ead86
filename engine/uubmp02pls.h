// Compressed picture entries of the archives: 8 x 8 blocks, each a base colour and one of eight
// codings, decoded back into a whole ".bmp" file image.
#pragma once

#include <cstdint>

#include "engine/uububffer.h"

class uubmp02pls {
 public:
  static constexpr uint32_t kMagic = 0x88888888;
  // Magic, width, height and decoded size, then the 54 ".bmp" header bytes.
  static constexpr int32_t kHeaderBytes = 70;
  static constexpr int32_t kBmpHeaderBytes = 54;

  // Decode results.
  static constexpr int kBadMagic = 2;
  static constexpr int kMalformed = 3;
  static constexpr int kNoRoom = 4;

  uubmp02pls() = default;
  ~uubmp02pls() { source_.Release(); }
  uubmp02pls(const uubmp02pls&) = delete;
  uubmp02pls& operator=(const uubmp02pls&) = delete;

  // Decodes the entry held in the first length bytes of source into target, keeping at least
  // reserve spare bytes after the image (target grows, after the enlargement box, when it is
  // smaller). 0; kBadMagic; kMalformed (an entry that does not hold what its header promises);
  // kNoRoom. On failure nothing is written to target.
  int Decode(uububffer& source, int32_t length, uububffer& target, int32_t reserve);
  // Reads and checks the header of the attached entry: 0 (with the decoded size, 0 taken as
  // the default), 1 wrong magic, 2 malformed.
  int ReadHeader(int32_t length, int64_t* decoded_size);
  // Decodes every block into the pixel array at out (byte 54 of the target).
  void DecodeBlocks(uint8_t* out);
  // One block of w x h pixels into scratch (3 bytes a pixel, row by row).
  static void DecodeBlock(int32_t w, int32_t h, uint8_t type, const uint8_t* data,
                          const uint8_t* base, uint8_t* scratch);
  // Bytes of pixel data that a block of n pixels of that type uses.
  static int32_t DataBytes(uint8_t type, int32_t n);
  // Copies scratch into the pixel array at out with its left-top pixel at (x, y).
  void PutBlock(uint8_t* out, int32_t x, int32_t y, int32_t w, int32_t h,
                const uint8_t* scratch) const;

 private:
  uububffer source_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int64_t blocks_ = 0;
  int64_t types_at_ = 0;
  int64_t bases_at_ = 0;
  int64_t data_at_ = 0;
  int64_t stride_ = 0;
};
