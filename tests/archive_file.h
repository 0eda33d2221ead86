// Archives made in code for tests: index and data files, complemented texts, and compressed
// pictures with the coding of each block chosen by the test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/bmp_file.h"

namespace testlib {

inline void Add32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

// One index entry as the file holds it; name takes at most 15 bytes (no NUL when it has 15).
struct IndexEntry {
  int32_t offset = 0;
  int32_t size = 0;
  std::string name;
};

inline std::string IndexFile(const std::vector<IndexEntry>& entries, int32_t count) {
  std::string s;
  Add32(s, static_cast<uint32_t>(count));
  for (const IndexEntry& e : entries) {
    Add32(s, static_cast<uint32_t>(e.offset));
    Add32(s, static_cast<uint32_t>(e.size));
    s += '\x5A';  // a byte the reader never looks at
    std::string name = e.name.substr(0, 15);
    name.resize(15, '\0');
    s += name;
  }
  return s;
}

struct Stored {
  std::string name;
  std::string bytes;
};

struct Files {
  std::string idx, lb5;
};

// The entries one after another, listed in order.
inline Files Pack(const std::vector<Stored>& entries) {
  Files f;
  std::vector<IndexEntry> index;
  for (const Stored& e : entries) {
    index.push_back(
        {static_cast<int32_t>(f.lb5.size()), static_cast<int32_t>(e.bytes.size()), e.name});
    f.lb5 += e.bytes;
  }
  f.idx = IndexFile(index, static_cast<int32_t>(index.size()));
  return f;
}

// A text entry as stored: every byte complemented.
inline std::string Complement(std::string s) {
  for (char& c : s) c = static_cast<char>(~static_cast<uint8_t>(c));
  return s;
}

// A picture in pixel-array terms: rows in stored order, three bytes a pixel, no row padding.
struct Pixels {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> bytes;
  const uint8_t* At(int32_t x, int32_t y) const { return &bytes[(size_t(y) * w + x) * 3]; }
};

// The decoded ".bmp" file image of p (row padding 0).
inline std::string BmpImage(const Pixels& p) {
  return testbmp::BmpFile(p.w, p.h, [&p](int32_t x, int32_t y) {
    const uint8_t* px = p.At(x, p.h - 1 - y);
    return uint32_t{px[0]} | uint32_t{px[1]} << 8 | uint32_t{px[2]} << 16;
  });
}

// Compresses p with type_of(block number) as each block's coding; the pixels must fit it.
// decoded_size is written as it is (0: the default).
inline std::string Compress(const Pixels& p, const std::function<uint8_t(int32_t)>& type_of,
                            int32_t decoded_size = 0) {
  std::string types, bases, data;
  int32_t block = 0;
  for (int32_t by = 0; by < p.h; by += 8) {
    for (int32_t bx = 0; bx < p.w; bx += 8, ++block) {
      std::vector<const uint8_t*> px;
      for (int32_t y = by; y < std::min(by + 8, p.h); ++y)
        for (int32_t x = bx; x < std::min(bx + 8, p.w); ++x) px.push_back(p.At(x, y));
      const uint8_t type = type_of(block);
      uint8_t base[3] = {255, 255, 255};
      for (const uint8_t* q : px)
        for (int c = 0; c < 3; ++c) base[c] = std::min(base[c], q[c]);
      const auto d = [&base](const uint8_t* q, int c) { return uint32_t(q[c] - base[c]); };
      switch (type) {
        case 1:
          for (const uint8_t* q : px) data += char(d(q, 0) | d(q, 1) << 3 | d(q, 2) << 6);
          break;
        case 2:
          for (const uint8_t* q : px) data += char(d(q, 0) | d(q, 1) << 2 | d(q, 2) << 5);
          break;
        case 3:
          for (const uint8_t* q : px) data += char(d(q, 0) | d(q, 1) << 3 | d(q, 2) << 5);
          break;
        case 4:
          base[1] = base[2] = base[0];
          for (size_t i = 0; i < px.size(); i += 2) {
            const uint32_t lo = d(px[i], 0), hi = i + 1 < px.size() ? d(px[i + 1], 0) : 0;
            data += char(lo | hi << 4);
          }
          break;
        case 5:
          base[0] = 0x5A, base[1] = 0xA5, base[2] = 0x3C;  // unused by the coding
          for (const uint8_t* q : px) data += char(q[0]);
          break;
        case 6:
          for (const uint8_t* q : px) {
            const uint32_t e = d(q, 0) | d(q, 1) << 5 | d(q, 2) << 10;
            data += char(e);
            data += char(e >> 8);
          }
          break;
        case 7:
          for (const uint8_t* q : px) data.append(reinterpret_cast<const char*>(q), 3);
          break;
        default:  // 0 and the types above 7 show the base colour
          std::copy(px[0], px[0] + 3, base);
          break;
      }
      types += char(type);
      bases.append(reinterpret_cast<const char*>(base), 3);
    }
  }
  std::string s;
  Add32(s, 0x88888888u);
  Add32(s, static_cast<uint32_t>(p.w));
  Add32(s, static_cast<uint32_t>(p.h));
  Add32(s, static_cast<uint32_t>(decoded_size));
  s += BmpImage(p).substr(0, 54);
  return s + types + bases + data;
}

}  // namespace testlib
