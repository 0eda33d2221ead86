/*
 * Converts between the code pages and UTF-8 by way of single code points; the whole-text functions
 * are loops over the one-character ones. DecodeChar and EncodeChar hand iconv one character at a
 * time as UTF-32LE, through descriptors kept per thread. CharBytes alone decides how code page
 * text is split, and DecodeUtf8 does the same for UTF-8. Both report at least one byte for
 * non-empty text, which is what makes the loops end. A failed character travels as
 * kReplacementChar or an empty string.
 */
#include "platform/pf_codepage.h"

#include <iconv.h>

#include <cstdint>
#include <vector>

namespace pf {
namespace {

const char* IconvName(CodePage cp) {
  return cp == CodePage::kBig5 ? "CP950" : "CP932";
}

// iconv descriptors keep conversion state, so each thread has its own, opened on first use.
class Converters {
 public:
  ~Converters() {
    for (auto& per_cp : cd_) {
      for (iconv_t cd : per_cp) {
        if (cd != kNone) iconv_close(cd);
      }
    }
  }
  // dir 0: code page to UTF-32LE; dir 1: UTF-32LE to code page.
  iconv_t Get(CodePage cp, int dir) {
    // A failed open leaves the slot at kNone, so the next call tries again.
    iconv_t& cd = cd_[cp == CodePage::kBig5 ? 0 : 1][dir];
    if (cd == kNone) {
      cd = dir == 0 ? iconv_open("UTF-32LE", IconvName(cp)) : iconv_open(IconvName(cp), "UTF-32LE");
      if (cd == kNone) return kNone;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd;
  }
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

 private:
  iconv_t cd_[2][2] = {{kNone, kNone}, {kNone, kNone}};
};

thread_local Converters t_converters;

// Converts in_len bytes completely into out; the number of bytes written, or -1.
int Convert(iconv_t cd, const char* in, size_t in_len, char* out, size_t out_cap) {
  if (cd == Converters::kNone) return -1;
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t src_left = in_len;
  size_t dst_left = out_cap;
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0) {
    return -1;
  }
  // Without input, iconv writes out whatever it still holds back, so the count below covers the
  // complete result.
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) return -1;
  return static_cast<int>(out_cap - dst_left);
}

}  // namespace

int CharBytes(std::string_view text) {
  if (text.empty()) return 0;
  // A lead byte at the end of the text or before a zero byte counts alone, so the terminator is
  // never swallowed: 0xA4 0x40 gives 2, 0xA4 0x00 gives 1.
  if (static_cast<uint8_t>(text[0]) > 0x80 && text.size() >= 2 && text[1] != '\0') return 2;
  return 1;
}

size_t FittingBytes(std::string_view text, size_t max) {
  size_t used = 0;
  while (used < text.size()) {
    const size_t n = static_cast<size_t>(CharBytes(text.substr(used)));
    if (used + n > max) break;
    used += n;
  }
  return used;
}

char32_t DecodeChar(CodePage cp, std::string_view text, int* bytes) {
  int n = CharBytes(text);
  if (bytes) *bytes = n;
  if (n == 0) return kReplacementChar;
  if (n == 1 && static_cast<uint8_t>(text[0]) < 0x80) return static_cast<uint8_t>(text[0]);
  char out[16];
  int got = Convert(t_converters.Get(cp, 0), text.data(), static_cast<size_t>(n), out, sizeof out);
  // Four bytes are exactly one code point. In Shift-JIS the pair 0xB1 0xB2 converts to two
  // half-width kana, eight bytes, and so is refused.
  if (got != 4) {
    // Big5 has no characters at lead bytes 0x81 to 0x83, where the kana pad's Shift-JIS kana
    // and marks lie: those read as Shift-JIS.
    const auto lead = static_cast<uint8_t>(text[0]);
    if (cp == CodePage::kBig5 && n == 2 && lead >= 0x81 && lead <= 0x83) {
      return DecodeChar(CodePage::kShiftJis, text, bytes);
    }
    return kReplacementChar;
  }
  const auto* u = reinterpret_cast<const uint8_t*>(out);
  return static_cast<char32_t>(u[0] | u[1] << 8 | u[2] << 16 | static_cast<uint32_t>(u[3]) << 24);
}

std::string EncodeChar(CodePage cp, char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
  char out[16];
  int got = Convert(t_converters.Get(cp, 1), in, sizeof in, out, sizeof out);
  if (got < 1 || got > 2) return {};
  // Only what the system reads back as this one character: a single byte up to 0x80 (Shift-JIS
  // half-width kana would be taken for a lead byte) or a lead byte above 0x80 with a trail.
  bool lead = static_cast<uint8_t>(out[0]) > 0x80;
  // U+FF71 becomes the single byte 0xB1 in Shift-JIS: lead is true but got is 1, so the result is
  // empty.
  if (lead != (got == 2) || (got == 2 && out[1] == '\0')) return {};
  return std::string(out, static_cast<size_t>(got));
}

std::string ToUtf8(CodePage cp, std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  while (!text.empty()) {
    int n = 0;
    AppendUtf8(out, DecodeChar(cp, text, &n));
    text.remove_prefix(static_cast<size_t>(n));
  }
  return out;
}

std::string FromUtf8(CodePage cp, std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    int n = 0;
    char32_t c = DecodeUtf8(utf8, &n);
    // A real U+FFFD in the input looks the same as a malformed byte here, and both become '?'.
    std::string enc = c == kReplacementChar ? std::string() : EncodeChar(cp, c);
    out += enc.empty() ? std::string("?") : enc;
    utf8.remove_prefix(static_cast<size_t>(n));
  }
  return out;
}

std::string MixedToUtf8(std::string_view text, CodePage lean) {
  struct Read {
    char32_t big5;
    char32_t sjis;
    bool two_bytes;
  };
  // Two passes: each character is first read in both code pages, then each run of two-byte
  // characters is settled using its neighbours.
  std::vector<Read> reads;
  while (!text.empty()) {
    int n = 0;
    char32_t big5 = DecodeChar(CodePage::kBig5, text, &n);
    char32_t sjis = n == 2 ? DecodeChar(CodePage::kShiftJis, text, nullptr) : big5;
    // Big5 proper has nothing at lead bytes 0x81 to 0x83: such a pair still decides Shift-JIS.
    const auto lead = static_cast<uint8_t>(text[0]);
    // DecodeChar's fallback already gave such a pair its Shift-JIS reading; left in place, both
    // readings would look valid and the pair would decide nothing.
    if (n == 2 && lead >= 0x81 && lead <= 0x83) big5 = kReplacementChar;
    reads.push_back({big5, sjis, n == 2});
    text.remove_prefix(static_cast<size_t>(n));
  }
  auto decided = [](const Read& r, CodePage* cp) {
    bool big5 = r.big5 != kReplacementChar, sjis = r.sjis != kReplacementChar;
    // Readable in both or in neither decides nothing and leaves cp untouched, which both loops
    // below rely on.
    if (big5 == sjis) return false;
    *cp = big5 ? CodePage::kBig5 : CodePage::kShiftJis;
    return true;
  };
  std::string out;
  out.reserve(reads.size() * 3);
  for (size_t i = 0; i < reads.size();) {
    if (!reads[i].two_bytes) {
      AppendUtf8(out, reads[i++].big5);
      continue;
    }
    size_t end = i;
    while (end < reads.size() && reads[end].two_bytes) ++end;
    CodePage cp = lean;
    // Looks ahead to the first deciding character, so that undecided ones at the start of the run
    // follow it instead of lean.
    for (size_t k = i; k < end && !decided(reads[k], &cp); ++k) {
    }
    for (; i < end; ++i) {
      // The choice holds until another character decides otherwise, so one run can switch code
      // pages midway.
      decided(reads[i], &cp);
      AppendUtf8(out, cp == CodePage::kBig5 ? reads[i].big5 : reads[i].sjis);
    }
  }
  return out;
}

char32_t DecodeUtf8(std::string_view s, int* bytes) {
  if (s.empty()) {
    if (bytes) *bytes = 0;
    return kReplacementChar;
  }
  auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t lead = b(0);
  int len = lead < 0x80             ? 1
            : (lead & 0xE0) == 0xC0 ? 2
            : (lead & 0xF0) == 0xE0 ? 3
            : (lead & 0xF8) == 0xF0 ? 4
                                    : 0;
  // Set before the checks, so every malformed sequence advances by one byte and decoding can
  // resume at the next.
  if (bytes) *bytes = 1;
  if (len == 1) return lead;
  if (len == 0 || s.size() < static_cast<size_t>(len)) return kReplacementChar;
  // Keeps the lead byte's payload bits: for 0xE3 0x81 0x82 the mask is 0x0F, and c goes 0x3, 0xC1,
  // 0x3042.
  char32_t c = lead & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    if ((b(static_cast<size_t>(i)) & 0xC0) != 0x80) return kReplacementChar;
    c = c << 6 | (b(static_cast<size_t>(i)) & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The minimum per length rejects overlong forms: 0xC0 0x80 yields 0, below 0x80.
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacementChar;
  if (bytes) *bytes = len;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Substituting first keeps the output valid UTF-8; U+FFFD then takes the three-byte branch.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace pf
