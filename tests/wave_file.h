// WAVE files made in code for tests: samples given as 16-bit values, the chunks around them
// chosen per case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testwav {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v);
  s += static_cast<char>(v >> 8);
}

inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

struct Layout {
  int tag = 1;
  int channels = 1;
  int rate = 22050;
  int bits = 16;
  uint32_t fmt_size = 16;   // bytes past 16 are zero
  std::string before_data;  // whole chunks between "fmt " and "data"
  int64_t data_size = -1;   // the size written into the data chunk; -1: the true size
  size_t cut = 0;           // bytes taken off the end of the file
  const char* riff = "RIFF";
};

inline std::string Chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  Put32(s, static_cast<uint32_t>(body.size()));
  return s + body;
}

inline std::string Samples(const std::vector<int16_t>& samples) {
  std::string s;
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

inline std::string WaveFile(const std::string& data, const Layout& l = {}) {
  std::string fmt;
  Put16(fmt, static_cast<uint32_t>(l.tag));
  Put16(fmt, static_cast<uint32_t>(l.channels));
  Put32(fmt, static_cast<uint32_t>(l.rate));
  const int align = l.channels * l.bits / 8;
  Put32(fmt, static_cast<uint32_t>(l.rate * align));
  Put16(fmt, static_cast<uint32_t>(align));
  Put16(fmt, static_cast<uint32_t>(l.bits));
  std::string s(l.riff, 4);
  Put32(s, 0);
  s += "WAVEfmt ";
  Put32(s, l.fmt_size);
  s += fmt.substr(0, l.fmt_size < 16 ? l.fmt_size : 16);
  if (l.fmt_size > 16) s += std::string(l.fmt_size - 16, '\0');
  s += l.before_data;
  s += "data";
  Put32(s, static_cast<uint32_t>(l.data_size < 0 ? data.size() : l.data_size));
  s += data;
  s.resize(s.size() - l.cut);
  return s;
}

// n samples of one value.
inline std::string Level(int16_t value, size_t n) {
  return Samples(std::vector<int16_t>(n, value));
}

}  // namespace testwav
