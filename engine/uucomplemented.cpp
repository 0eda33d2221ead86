/*
 * Writes and reads lines whose bytes are complemented, with an escape that keeps CR and LF out of
 * the body.
 */
#include "engine/uucomplemented.h"

#include <algorithm>
#include <string>

#include "engine/uufile.h"

namespace {

constexpr uint8_t kEscape = 0xFF;

}  // namespace

int WriteComplementedLine(uufile& file, const char* text, int32_t n) {
  std::string raw;
  raw.reserve(static_cast<size_t>(std::max(n, 0)) + 2);
  for (int32_t i = 0; i < n; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    const auto c = static_cast<uint8_t>(~b);
    // Text byte 0xF2 complements to 0x0D (CR), so it goes out as 0xFF 0xF2.
    if (c == '\r' || c == '\n' || c == kEscape) {
      raw += static_cast<char>(kEscape);
      raw += static_cast<char>(b);
    } else {
      raw += static_cast<char>(c);
    }
  }
  raw += "\r\n";
  const auto size = static_cast<int32_t>(raw.size());
  return file.Write(raw.data(), size) == size ? 0 : 1;
}

void DecodeComplementedLine(std::string_view raw, std::string& text) {
  text.clear();
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const auto c = static_cast<uint8_t>(raw[i]);
    if (c == kEscape && i + 1 < raw.size()) {
      const auto b = static_cast<uint8_t>(raw[i + 1]);
      // Only 0xF2, 0xF5 and 0x00 can follow an escape; before anything else, or at the end, 0xFF
      // is an ordinary byte and decodes to NUL.
      if (b == static_cast<uint8_t>(~'\r') || b == static_cast<uint8_t>(~'\n') ||
          b == static_cast<uint8_t>(~kEscape)) {
        text += static_cast<char>(b);
        ++i;
        continue;
      }
    }
    text += static_cast<char>(~c);
  }
}
