/*
 * Keeps NUL-terminated text in a buffer that is either owned or borrowed through Attach, and cuts
 * what does not fit. The constructors allocate through Make; Set, Append and their relatives end
 * in Store or AppendBytes, which clamp the byte count and write the terminator. Two lengths live
 * side by side: length_ is what a writer recorded, GetLength scans for the NUL. Searches and
 * appends go by the scan, AppendNumber by the record, and Clear, Fill and PutPrintable change
 * bytes without touching length_, so the two may differ. Without a buffer capacity_ is 0, which
 * the bounds tests turn away.
 */
#include "engine/uustring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

namespace {

// Stays below INT32_MAX so that Make can add its 4 spare bytes without overflow.
constexpr int32_t kMaxText = INT32_MAX - 8;

int32_t TextLen(const char* s) {
  return static_cast<int32_t>(std::min<size_t>(std::strlen(s), kMaxText));
}

// Length of s, looking at no more than max bytes.
int32_t TextLenMax(const char* s, int32_t max) {
  int32_t n = 0;
  while (n < max && s[n] != '\0') ++n;
  return n;
}

// Adds up in 64 bits, so several huge texts cannot wrap around before the clamp. A negative extra
// shrinks the room.
int32_t SumLen(std::initializer_list<const char*> texts, int32_t extra) {
  int64_t n = extra;
  for (const char* t : texts) n += t ? TextLen(t) : 0;
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, kMaxText));
}

int Sign(int d) {
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

uint8_t Fold(uint8_t b) {
  return b >= 'A' && b <= 'Z' ? static_cast<uint8_t>(b + 32) : b;
}

}  // namespace

uustring::uustring(int32_t n) {
  Make(n);
}

uustring::uustring(const char* text, int32_t extra) {
  MakeJoined({text}, extra);
}

uustring::uustring(int32_t n, const char* text) {
  Make(n);
  if (!text) text = "";
  n = std::max(n, 0);
  Store(text, TextLenMax(text, n));
  // Records the requested size, not the text: n = 8 with "abc" gives Length() 8 but GetLength() 3.
  length_ = n;
}

uustring::uustring(const char* a, const char* b, int32_t extra) {
  MakeJoined({a, b}, extra);
}

uustring::uustring(const char* a, const char* b, const char* c, int32_t extra) {
  MakeJoined({a, b, c}, extra);
}

uustring::uustring(const char* a, const char* b, const char* c, const char* d, int32_t extra) {
  MakeJoined({a, b, c, d}, extra);
}

void uustring::MakeJoined(std::initializer_list<const char*> texts, int32_t extra) {
  Make(SumLen(texts, extra));
  // Terminates at 0 first, because AppendBytes finds its starting point by measuring the text.
  Store("", 0);
  for (const char* t : texts)
    if (t) AppendBytes(t, TextLen(t));
}

void uustring::Make(int32_t n) {
  const int32_t cap = std::clamp(n, 0, kMaxText) + 4;
  // The trailing () zeroes the buffer, so a new string measures as empty. A failed allocation
  // gives null instead of throwing; capacity_ then becomes 0 and later writes do nothing.
  owned_.reset(new (std::nothrow) char[cap]());
  data_ = owned_.get();
  capacity_ = data_ ? cap : 0;
  length_ = 0;
}

// Drops the old content. The result is 0 even if the allocation failed; a Capacity() of 0 tells.
int uustring::Create(int32_t n) {
  Make(n);
  return 0;
}

// Leaves an attached string as it is; Detach is the call that lets go of either kind.
void uustring::Free() {
  if (!owned_) return;
  owned_.reset();
  data_ = nullptr;
  capacity_ = 0;
  length_ = 0;
}

// Releases an owned buffer first, so memory must not point into it. The recorded length becomes
// the whole n, terminator included: attaching the 4 bytes of "abc" gives Length() 4 and
// GetLength() 3.
void uustring::Attach(char* memory, int32_t n) {
  owned_.reset();
  data_ = memory;
  capacity_ = memory ? std::max(n, 0) : 0;
  length_ = capacity_;
}

void uustring::Detach() {
  owned_.reset();  // nothing to forget for the usual attached string; an owned one is released
  data_ = nullptr;
  capacity_ = 0;
  length_ = 0;
}

void uustring::Store(const char* src, int32_t n) {
  // Also keeps the clamp below valid, as its upper bound must not fall under 0.
  if (capacity_ < 1) return;
  const int32_t k = std::clamp(n, 0, capacity_ - 1);
  // memmove, since src may be a part of this same buffer. One byte is kept for the terminator: a
  // capacity of 12 holds 11 bytes of text. The cut counts bytes and may fall within a two-byte
  // character.
  std::memmove(data_, src, static_cast<size_t>(k));
  data_[k] = '\0';
  length_ = k;
}

void uustring::AppendBytes(const char* src, int32_t n) {
  // Starts at the measured end rather than at length_, which may be stale after a fill.
  const int32_t pos = GetLength();
  if (pos >= capacity_) return;  // no terminator inside: no room at all
  const int32_t k = std::clamp(n, 0, capacity_ - 1 - pos);
  std::memmove(data_ + pos, src, static_cast<size_t>(k));
  data_[pos + k] = '\0';
  length_ = pos + k;
}

int uustring::Set(const char* text) {
  if (text) Store(text, TextLen(text));
  return 0;
}

int uustring::SetMid(const char* text, int32_t start, int32_t count) {
  if (!text || count < 1) return 0;
  const int32_t len = TextLen(text);
  // An out-of-range start is handed back as the result and the string stays unchanged.
  if (start < 0 || start >= len) return start;
  // The count is cut to what text has left: start 3, count 5 on "hello" stores "lo".
  Store(text + start, std::min(count, len - start));
  return 0;
}

void uustring::SetLeft(const char* text, int32_t n) {
  // An empty text changes nothing here, whereas Set would empty the string.
  if (!text || text[0] == '\0' || n < 1) return;
  Store(text, TextLenMax(text, n));
}

void uustring::Set2(const char* a, const char* b) {
  if (!a || !b) return;
  const std::string tail(b);  // b may lie inside this string's own buffer
  Store(a, TextLen(a));
  AppendBytes(tail.data(), static_cast<int32_t>(tail.size()));
}

void uustring::Append(const char* text) {
  if (text) AppendBytes(text, TextLen(text));
}

void uustring::AppendChar(uint8_t byte) {
  const int32_t pos = GetLength();
  // Room is needed for the byte and its terminator; a byte that does not fit is dropped.
  if (static_cast<int64_t>(pos) + 2 > capacity_) return;
  data_[pos] = static_cast<char>(byte);
  data_[pos + 1] = '\0';
  // Measured again instead of pos + 1, because appending a 0 byte does not lengthen the text.
  length_ = GetLength();
}

void uustring::AppendMid(const char* text, int32_t start, int32_t n) {
  if (!text) return;
  const int32_t len = TextLen(text);
  if (start >= 0 && start < len && n > 0) AppendBytes(text + start, std::min(n, len - start));
  // Brings the recorded length up to date even when the range was empty and nothing was appended.
  length_ = GetLength();
}

void uustring::Clear() {
  if (data_) std::memset(data_, 0, static_cast<size_t>(capacity_));
}

void uustring::Fill(uint8_t byte, int32_t offset, int32_t count) {
  if (!data_ || offset < 0 || offset >= capacity_ || count < 1) return;
  // May run over the terminator up to the last byte of the buffer; GetLength then reports the full
  // capacity. Subtracting the offset avoids the overflow that offset + count could cause.
  std::memset(data_ + offset, byte, static_cast<size_t>(std::min(count, capacity_ - offset)));
}

void uustring::FillFrom(uint8_t byte, int32_t offset) {
  if (!data_ || offset < 0 || offset >= capacity_) return;
  std::memset(data_ + offset, byte, static_cast<size_t>(capacity_ - offset));
}

int uustring::PutPrintable(const char* source, int32_t offset, int32_t n) {
  // Asks for one byte more than text and terminator take: 10 bytes at offset 0 need a capacity of
  // 12.
  if (!source || offset < 0 || n < 0 || static_cast<int64_t>(offset) + n + 1 >= capacity_)
    return -2;
  for (int32_t i = 0; i < n; ++i) {
    const auto b = static_cast<uint8_t>(source[i]);
    data_[offset + i] = b == 0 ? ' ' : (b < 0x20 ? '.' : static_cast<char>(b));
  }
  data_[offset + n] = '\0';
  return 0;
}

// Adding 10^digits yields the leading zeros: 7 with 3 digits becomes 1007, and dropping the first
// character leaves "007". A value too wide for digits is altered: 12345 gives 13345 and so "3345".
const char* uustring::AppendNumber(int32_t value, int32_t digits, const char* suffix) {
  if (capacity_ < 1) return "";
  const int32_t base = length_;
  // Removes the number of the call before, so that AppendBytes measures up to base again. The
  // clamp matters for an attached string, whose recorded length equals its capacity.
  data_[std::clamp(base, 0, capacity_ - 1)] = '\0';
  int64_t power = 1;
  // Up to 18 digits, so the power plus any 32-bit value still fits in 64 bits.
  for (int32_t i = 0; i < std::clamp(digits, 0, 18); ++i) power *= 10;
  char num[32];
  const int n = std::snprintf(num, sizeof num, "%lld", static_cast<long long>(value + power));
  AppendBytes(num + 1, n - 1);
  if (suffix) AppendBytes(suffix, TextLen(suffix));
  // Puts back the length before the number, which lets the next call replace it instead of adding
  // to it.
  length_ = base;
  return data_;
}

int32_t uustring::GetLength() const {
  if (!data_) return 0;
  // Bounded by the capacity, as an attached or filled buffer need not contain a NUL.
  const void* nul = std::memchr(data_, 0, static_cast<size_t>(capacity_));
  return nul ? static_cast<int32_t>(static_cast<const char*>(nul) - data_) : capacity_;
}

int32_t uustring::ToIntAt(int32_t offset) const {
  if (offset < 0 || offset >= capacity_) return 0;
  // Past the capacity this reads as 0, which ends the loops below even without a terminator.
  const auto at = [&](int32_t i) { return i < capacity_ ? static_cast<uint8_t>(data_[i]) : 0; };
  int32_t i = offset;
  while (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r')) ++i;
  const bool negative = at(i) == '-';
  if (at(i) == '-' || at(i) == '+') ++i;
  int64_t v = 0;
  // Stops growing at 2^31, so a long run of digits cannot overflow. That value still allows
  // "-2147483648" exactly, while a positive one is clamped to 2147483647.
  for (; at(i) >= '0' && at(i) <= '9'; ++i)
    v = std::min<int64_t>(v * 10 + (at(i) - '0'), 1LL << 31);
  v = negative ? -v : v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int uustring::Compare(const char* text) const {
  if (!text) return -2;
  const int32_t len = GetLength();
  for (int32_t i = 0;; ++i) {
    // The end of the text reads as 0, so an unterminated buffer compares too. Bytes are unsigned:
    // those from 0x80 up sort after ASCII.
    const uint8_t a = i < len ? static_cast<uint8_t>(data_[i]) : 0;
    const auto b = static_cast<uint8_t>(text[i]);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

int uustring::CompareNoCase(const char* text) const {
  if (!text) return -2;
  const int32_t len = GetLength();
  for (int32_t i = 0;; ++i) {
    const uint8_t a = Fold(i < len ? static_cast<uint8_t>(data_[i]) : 0);
    const uint8_t b = Fold(static_cast<uint8_t>(text[i]));
    if (a != b) return Sign(a - b);
    if (a == 0) return 0;
  }
}

int uustring::CompareNAt(const char* text, int32_t n, int32_t offset) const {
  if (!text || offset < 0 || n < 0 || static_cast<int64_t>(offset) + n >= capacity_) return -2;
  for (int32_t i = 0; i < n; ++i) {
    const auto a = static_cast<uint8_t>(data_[offset + i]);
    const auto b = static_cast<uint8_t>(text[i]);
    if (a != b) return Sign(a - b);
    // Both texts ended together, so the bytes behind the terminators do not count.
    if (a == 0) break;
  }
  return 0;
}

// A prefix test, since it stops at the end of text: "cd" at offset 2 of "abcdef" gives 0, and so
// does an empty text.
int uustring::CompareAt(const char* text, int32_t offset) const {
  if (!text || offset < 0 || offset >= capacity_) return -2;
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    const int64_t at = static_cast<int64_t>(offset) + i;
    const uint8_t a = at < capacity_ ? static_cast<uint8_t>(data_[at]) : 0;
    const auto b = static_cast<uint8_t>(text[i]);
    if (a != b) return Sign(a - b);
  }
  return 0;
}

// i must be the start of a character; from a trail byte the steps would be out of phase.
int32_t uustring::NextChar(int32_t i, int32_t len) const {
  // A lead byte cut off by the terminator stands alone: the terminator is never a trail byte.
  return IsLead(static_cast<uint8_t>(data_[i])) && i + 1 < len ? i + 2 : i + 1;
}

int32_t uustring::Find(const char* text) const {
  if (!text || text[0] == '\0') return -1;
  const int32_t len = GetLength();
  // Measuring to len + 1 is enough to see that text is too long to occur.
  const int32_t tlen = TextLenMax(text, len + 1);
  for (int32_t i = 0; i < len && tlen <= len - i; i = NextChar(i, len))
    if (std::memcmp(data_ + i, text, static_cast<size_t>(tlen)) == 0) return i;
  return -1;
}

int32_t uustring::FindChar(uint8_t byte, int32_t offset) const {
  const int32_t len = GetLength();
  if (byte == 0 || offset < 0 || offset >= len) return -1;
  for (int32_t i = offset; i < len; i = NextChar(i, len))
    if (static_cast<uint8_t>(data_[i]) == byte) return i;
  return -1;
}

int32_t uustring::FindLastChar(uint8_t byte, int32_t pos) const {
  const int32_t len = GetLength();
  // On an empty text pos becomes -1 and the loop does not run.
  if (pos <= 0 || pos >= len) pos = len - 1;
  for (int32_t i = pos; i >= 0; --i)
    if (static_cast<uint8_t>(data_[i]) == byte) return i;
  return -1;
}

int32_t uustring::SkipBlank(int32_t offset) const {
  const int32_t len = GetLength();
  // An offset at or past the end comes back unchanged, so the result can exceed the length.
  if (offset >= len) return offset;
  int32_t i = std::max(offset, 0);
  while (i < len) {
    const auto b = static_cast<uint8_t>(data_[i]);
    if (b >= 0x01 && b <= 0x20) {
      ++i;
    } else if (b == 0x81 && i + 1 < len && static_cast<uint8_t>(data_[i + 1]) == 0x40) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

int32_t uustring::FindDelimiter(uint8_t d1, uint8_t d2, int32_t offset) const {
  const int32_t len = GetLength();
  for (int32_t i = std::max(offset, 0); i < len; i = NextChar(i, len)) {
    const auto b = static_cast<uint8_t>(data_[i]);
    if (b == d1 || b == d2 || b <= 0x20) return i;
  }
  return len;
}

int uustring::SplitPath(uustring& dir, uustring& lib, uustring& entry) const {
  // Position 0 asks for a search from the last byte.
  const int32_t last = FindLastChar('\\', 0);
  if (last < 0) return -1;
  if (last == 0) return -2;
  // A copy, so that an output may be this string itself.
  const std::string name(data_, static_cast<size_t>(GetLength()));
  int32_t prev = last - 1;
  while (prev >= 0 && name[prev] != '\\') --prev;
  const char* s = name.c_str();
  entry.Store(s + last + 1, static_cast<int32_t>(name.size()) - last - 1);
  lib.Store(s + prev + 1, last - prev - 1);
  // With a single backslash prev is -1 and dir becomes empty. "C:\x\lib\e" gives "C:\x", "lib" and
  // "e".
  dir.Store(s, std::max(prev, 0));
  return 0;
}
