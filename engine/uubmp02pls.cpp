/*
 * Turns a compressed picture entry into a complete ".bmp" image in another buffer. Decode refers
 * to the entry without copying it, has ReadHeader check it and keep its dimensions and table
 * offsets as members, makes target large enough, copies the stored header and then rebuilds the
 * pixels. After the entry's own header come one type byte per block, three base bytes per block
 * and the packed block data. The checks must come first, since DecodeBlocks walks these tables
 * with no bounds tests of its own.
 */
#include "engine/uubmp02pls.h"

#include <algorithm>
#include <cstring>

#include "engine/errorbox.h"

namespace {

// (uubmp02pls) バッファの拡張を要求されました size=
constexpr char kEnlarge[] =
    "(uubmp02pls) \x83o\x83"
    "b\x83t\x83@\x82\xcc\x8ag\x92\xa3\x82\xf0\x97v\x8b\x81\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd "
    "size=";

int32_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

int64_t Pad4(int64_t n) {
  return (n + 3) / 4 * 4;
}

int64_t BlocksAcross(int64_t n) {
  // A partial block at the edge counts as a whole one: 17 pixels need (17 + 7) / 8 = 3.
  return (n + 7) / 8;
}

}  // namespace

int32_t uubmp02pls::DataBytes(uint8_t type, int32_t n) {
  switch (type) {
    case 1:
    case 2:
    case 3:
    case 5:
      return n;
    case 4:
      // Two pixels share a byte and an odd last one takes its own: a 7 x 1 edge block uses 4.
      return (n + 1) / 2;
    case 6:
      return 2 * n;
    case 7:
      return 3 * n;
    default:
      return 0;  // 0, and the types above 7, which show their base colour
  }
}

int uubmp02pls::ReadHeader(int32_t length, int64_t* decoded_size) {
  const int64_t n = std::clamp<int64_t>(length, 0, source_.Size());
  const uint8_t* s = source_.Data();
  if (n < 4 || static_cast<uint32_t>(Le32(s)) != kMagic) return 1;
  if (n < kHeaderBytes) return 2;
  width_ = Le32(s + 4);
  height_ = Le32(s + 8);
  if (width_ < 1 || height_ < 1) return 2;
  blocks_ = BlocksAcross(width_) * BlocksAcross(height_);
  types_at_ = kHeaderBytes;
  bases_at_ = types_at_ + blocks_;
  data_at_ = types_at_ + 4 * blocks_;
  stride_ = Pad4(3 * int64_t{width_});
  // Both tables must lie inside the entry before the loop below reads a type for each block. This
  // also bounds the block count by the entry's length, which keeps the later products within 64
  // bits.
  if (data_at_ > n) return 2;
  const int64_t field = Le32(s + 12);
  // For width 10 the default counts 12 * 3 = 36 bytes a row against a stride of 32, so it passes
  // the next check; a stored size that is negative or too small for the pixels does not.
  const int64_t size = field != 0 ? field : Pad4(width_) * height_ * 3 + kBmpHeaderBytes;
  if (size < kBmpHeaderBytes + stride_ * height_) return 2;

  // Every block's data must lie inside the entry; the blocks take it one after another.
  int64_t data = 0;
  const uint8_t* type = s + types_at_;
  for (int64_t by = 0; by < height_; by += 8) {
    const int32_t h = static_cast<int32_t>(std::min<int64_t>(8, height_ - by));
    for (int64_t bx = 0; bx < width_; bx += 8) {
      const int32_t w = static_cast<int32_t>(std::min<int64_t>(8, width_ - bx));
      data += DataBytes(*type++, w * h);
    }
  }
  if (data > n - data_at_) return 2;
  *decoded_size = size;
  return 0;
}

int uubmp02pls::Decode(uububffer& source, int32_t length, uububffer& target, int32_t reserve) {
  // Growing target frees its old memory, so it may not be the buffer that source_ refers to.
  if (&source == &target || source_.Attach(&source) != 0) return kMalformed;
  int64_t size = 0;
  switch (ReadHeader(length, &size)) {
    case 0:
      break;
    case 1:
      return kBadMagic;
    default:
      return kMalformed;
  }
  const int64_t need = size + std::max(reserve, 0);
  if (need > INT32_MAX) return kNoRoom;
  if (target.Size() < need) {
    ErrorBoxNum(kEnlarge, static_cast<int>(need));
    if (target.create(static_cast<int32_t>(need)) != 0) return kNoRoom;
  }
  // Four 32-bit fields come before the stored header: 16 + 54 = 70, which is kHeaderBytes.
  std::memcpy(target.Data(), source_.Data() + 16, kBmpHeaderBytes);
  DecodeBlocks(target.Data() + kBmpHeaderBytes);
  return 0;
}

void uubmp02pls::DecodeBlocks(uint8_t* out) {
  const uint8_t* s = source_.Data();
  const uint8_t* type = s + types_at_;
  const uint8_t* base = s + bases_at_;
  const uint8_t* data = s + data_at_;
  uint8_t scratch[8 * 8 * 3];
  for (int32_t y = 0; y < height_; y += 8) {
    const int32_t h = std::min(8, height_ - y);
    for (int32_t x = 0; x < width_; x += 8) {
      // Edge blocks are packed at their own width: in a picture 10 wide the second block has w = 2
      // and its scratch rows take 6 bytes.
      const int32_t w = std::min(8, width_ - x);
      DecodeBlock(w, h, *type, data, base, scratch);
      data += DataBytes(*type, w * h);
      ++type;
      base += 3;
      PutBlock(out, x, y, w, h, scratch);
    }
  }
}

void uubmp02pls::DecodeBlock(int32_t w, int32_t h, uint8_t type, const uint8_t* data,
                             const uint8_t* base, uint8_t* scratch) {
  const int32_t n = w * h;
  const uint32_t b0 = base[0], b1 = base[1], b2 = base[2];
  uint8_t* o = scratch;
  // Sums are cut to a byte, so a base of 250 plus 7 is stored as 1.
  const auto put = [&o](uint32_t v0, uint32_t v1, uint32_t v2) {
    o[0] = static_cast<uint8_t>(v0);
    o[1] = static_cast<uint8_t>(v1);
    o[2] = static_cast<uint8_t>(v2);
    o += 3;
  };
  switch (type) {
    case 1:
      // Offsets of 3, 3 and 2 bits from the low end: 0xAD adds 5, 5 and 2. Types 2 and 3 move the
      // 2-bit field to the first and second channel.
      for (int32_t i = 0; i < n; ++i) {
        const uint32_t e = data[i];
        put(b0 + (e & 7), b1 + ((e >> 3) & 7), b2 + (e >> 6));
      }
      break;
    case 2:
      for (int32_t i = 0; i < n; ++i) {
        const uint32_t e = data[i];
        put(b0 + (e & 3), b1 + ((e >> 2) & 7), b2 + (e >> 5));
      }
      break;
    case 3:
      for (int32_t i = 0; i < n; ++i) {
        const uint32_t e = data[i];
        put(b0 + (e & 7), b1 + ((e >> 3) & 3), b2 + (e >> 5));
      }
      break;
    case 4:
      for (int32_t i = 0; i < n; ++i) {
        // The even pixel takes the low four bits; only the first base byte counts, and the result
        // is grey.
        const uint32_t v = b0 + ((data[i / 2] >> (i % 2 * 4)) & 15);
        put(v, v, v);
      }
      break;
    case 5:
      for (int32_t i = 0; i < n; ++i) put(data[i], data[i], data[i]);
      break;
    case 6:
      for (int32_t i = 0; i < n; ++i) {
        // Low byte first, then three 5-bit offsets; the top bit is ignored.
        const uint32_t e = uint32_t{data[2 * i]} | uint32_t{data[2 * i + 1]} << 8;
        put(b0 + (e & 31), b1 + ((e >> 5) & 31), b2 + ((e >> 10) & 31));
      }
      break;
    case 7:
      std::memcpy(scratch, data, static_cast<size_t>(3 * n));
      break;
    default:
      for (int32_t i = 0; i < n; ++i) put(b0, b1, b2);
      break;
  }
}

void uubmp02pls::PutBlock(uint8_t* out, int32_t x, int32_t y, int32_t w, int32_t h,
                          const uint8_t* scratch) const {
  const size_t row = static_cast<size_t>(w) * 3;
  for (int32_t r = 0; r < h; ++r) {
    // Rows keep their stored order, without a flip; the offset is computed in 64 bits.
    std::memcpy(out + (static_cast<int64_t>(y) + r) * stride_ + 3 * int64_t{x}, scratch + r * row,
                row);
  }
}
