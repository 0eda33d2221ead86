// The one text type: NUL-terminated 8-bit multibyte text in a buffer of fixed capacity.
// Nothing grows: every write is cut to the capacity. Bytes above 0x80 lead two-byte characters
// (Big5, Shift-JIS), which the character searches step over as a whole.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

class uustring {
 public:
  uustring() = default;
  // A buffer of n + 4 zero bytes.
  explicit uustring(int32_t n);
  // A copy of text with room for extra more bytes.
  uustring(const char* text, int32_t extra);
  // Capacity n + 4, at most n bytes of text; the recorded length is n.
  uustring(int32_t n, const char* text);
  uustring(const char* a, const char* b, int32_t extra);
  uustring(const char* a, const char* b, const char* c, int32_t extra);
  uustring(const char* a, const char* b, const char* c, const char* d, int32_t extra);
  uustring(const uustring&) = delete;
  uustring& operator=(const uustring&) = delete;

  // Buffer management.
  int Create(int32_t n);
  void Free();
  // Uses n bytes of someone else's memory; they are never released by this string.
  void Attach(char* memory, int32_t n);
  void Detach();

  // Setters: a missing text (null) leaves the string unchanged.
  int Set(const char* text);
  int SetMid(const char* text, int32_t start, int32_t count);
  void SetLeft(const char* text, int32_t n);
  void Set2(const char* a, const char* b);
  void Append(const char* text);
  void AppendChar(uint8_t byte);
  void AppendMid(const char* text, int32_t start, int32_t n);
  // Zeroes the whole buffer; the recorded length stays.
  void Clear();
  void Fill(uint8_t byte, int32_t offset, int32_t count);
  void FillFrom(uint8_t byte, int32_t offset);
  // Writes n raw bytes at offset with control bytes shown as '.' and NUL as a blank; -2 (and
  // nothing written) unless offset + n + 1 lies below the capacity.
  int PutPrintable(const char* source, int32_t offset, int32_t n);
  // Cuts the text at the recorded length and appends value as digits digits (the decimal text
  // of value + 10^digits without its first character) and the suffix: base + number + suffix
  // afresh on every call.
  const char* AppendNumber(int32_t value, int32_t digits, const char* suffix);

  // Reading. GetLength measures the text (up to the capacity); it ignores the recorded length.
  int32_t GetLength() const;
  int32_t ToInt() const { return ToIntAt(0); }
  int32_t ToIntAt(int32_t offset) const;

  // Comparisons: -1, 0 or 1; -2 for a missing text or an offset outside the buffer.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  int CompareNAt(const char* text, int32_t n, int32_t offset) const;
  int CompareAt(const char* text, int32_t offset) const;

  // Searches: byte positions, -1 for none. Find, FindChar and FindDelimiter never stop inside a
  // two-byte character; a lead byte just before the terminator counts as one byte.
  int32_t Find(const char* text) const;
  int32_t FindChar(uint8_t byte, int32_t offset) const;
  // Byte by byte backwards from pos; pos 0 or past the text means from the last byte.
  int32_t FindLastChar(uint8_t byte, int32_t pos) const;
  // Skips blanks, control bytes and the full-width space 0x81 0x40.
  int32_t SkipBlank(int32_t offset) const;
  // The first byte from offset that is d1, d2, a blank or a control byte; the length when none.
  int32_t FindDelimiter(uint8_t d1, uint8_t d2, int32_t offset) const;
  // dir\lib\entry into its three parts: 0 done, -1 no backslash, -2 the only one leads.
  int SplitPath(uustring& dir, uustring& lib, uustring& entry) const;

  // A byte that leads a two-byte character.
  static constexpr bool IsLead(uint8_t byte) { return byte > 0x80; }

  int IsOwned() const { return owned_ ? 1 : 0; }
  char* Data() { return data_; }
  const char* Data() const { return data_; }
  int32_t Capacity() const { return capacity_; }
  // The recorded length (see GetLength for the measured one).
  int32_t Length() const { return length_; }

 private:
  void Make(int32_t n);
  // Room for the texts (a null one counts as empty) and extra more bytes, holding them joined.
  void MakeJoined(std::initializer_list<const char*> texts, int32_t extra);
  // Stores n bytes of src as the whole text, cut to fit; the recorded length follows.
  void Store(const char* src, int32_t n);
  // Appends n bytes of src after the measured text, cut to the room left.
  void AppendBytes(const char* src, int32_t n);
  // Start of the character after the one at i, within a text of length len.
  int32_t NextChar(int32_t i, int32_t len) const;

  std::unique_ptr<char[]> owned_;
  char* data_ = nullptr;
  int32_t capacity_ = 0;
  int32_t length_ = 0;
};
