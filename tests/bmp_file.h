// Picture files made in code for tests and the scene program: 24-bit uncompressed, bottom-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace testbmp {

inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// w x h pixels; colour(x, y) is 0x00RRGGBB with y downwards; row padding holds filler.
inline std::string BmpFile(int32_t w, int32_t h,
                           const std::function<uint32_t(int32_t, int32_t)>& colour,
                           char filler = '\0') {
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  std::string s(54 + stride * h, filler);
  s.replace(0, 54, std::string(54, '\0'));
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(w));
  Put32(s, 22, static_cast<uint32_t>(h));
  s[26] = 1;
  s[28] = 24;
  for (int32_t row = 0; row < h; ++row) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t c = colour(x, h - 1 - row);
      char* px = &s[54 + stride * row + 3 * x];
      px[0] = static_cast<char>(c);
      px[1] = static_cast<char>(c >> 8);
      px[2] = static_cast<char>(c >> 16);
    }
  }
  return s;
}

}  // namespace testbmp
