// The two code pages of the system's text: Big5 (CP950) for what the player sees and Shift-JIS
// (CP932) for developer messages, converted to and from UTF-8 one character at a time.
//
// The system steps through text by one rule: a byte above 0x80 starts a two-byte character.
// Conversion follows the same rule, so a character never splits differently here than in the
// system, and a byte pair without a mapping becomes one replacement character instead of
// stopping the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pf {

enum class CodePage { kBig5 = 950, kShiftJis = 932 };

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Bytes of the character that starts text: 2 for a byte above 0x80 followed by a non-zero
// byte, else 1 (0 for empty text).
int CharBytes(std::string_view text);
// How many bytes of the characters starting text fit in max bytes, never splitting a character.
size_t FittingBytes(std::string_view text, size_t max);
// The code point of the character that starts text (U+FFFD when it has no mapping); bytes gets
// its length as CharBytes counts it.
char32_t DecodeChar(CodePage cp, std::string_view text, int* bytes);
// The code page's bytes for one code point: 1 or 2 bytes, or "" when the code page has no
// character for it that the system would read back as one character.
std::string EncodeChar(CodePage cp, char32_t c);

// Whole texts. ToUtf8 turns each unmapped character into U+FFFD; FromUtf8 turns each character
// without a mapping, and each byte of malformed UTF-8, into '?'.
std::string ToUtf8(CodePage cp, std::string_view text);
std::string FromUtf8(CodePage cp, std::string_view utf8);
// Text that may hold both code pages, as error messages do (a Shift-JIS message around Big5
// script text or file names). A two-byte character that reads in one code page only is taken
// in it; one that reads in both follows the nearest character of its run of two-byte characters
// that decided (before it, else after it), and lean when none did.
std::string MixedToUtf8(std::string_view text, CodePage lean);

// The first code point of UTF-8 text (U+FFFD for a malformed sequence) and its length in bytes.
char32_t DecodeUtf8(std::string_view utf8, int* bytes);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace pf
