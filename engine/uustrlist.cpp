/*
 * Cuts a caller's text into pieces in place and hangs them on reusable list cells, as lines, words
 * or script tokens. The splitters first clear the list, then pass pieces to AppendToken, which
 * terminates the piece inside the caller's buffer and attaches a cell to it; that buffer must
 * therefore outlive the cells' use. cursor_ has two roles: during a fill it is the next free cell,
 * afterwards the navigation position, so navigating in the middle of a fill changes where the next
 * piece goes. Words that cannot be terminated in place live in copies_.
 */
#include "engine/uustrlist.h"

#include <algorithm>
#include <array>
#include <cstring>

uustring* uustrlist::TextOf(const uulistnode* node) {
  if (!node || !node->element) return nullptr;
  uustring& text = static_cast<uustrcell*>(node->element)->text;
  // A detached cell counts as having no text, so reserved but unfilled cells look like the end to
  // a caller.
  return text.Data() ? &text : nullptr;
}

int uustrlist::DeleteAll() {
  const int r = uulist::DeleteAll();
  // When the base class refuses, the cells remain and may still view the copies, so these are
  // kept.
  if (r == 0) {
    overflow_ = used_ = 0;
    copies_.clear();
  }
  return r;
}

void uustrlist::Reserve(int32_t n) {
  for (int32_t i = 0; i < n; ++i) AddNew();
}

void uustrlist::Clear() {
  // Goes through the whole list rather than the used cells, so no cell keeps a view of an earlier
  // text. The copies are not freed here; Tokenize and DropCopies do that.
  for (uulistnode* node = head_; node; node = node->next) {
    if (!node->element) continue;
    auto* cell = static_cast<uustrcell*>(node->element);
    cell->text.Detach();
    cell->kind = kTokenNone;
  }
  cursor_ = head_;
  overflow_ = used_ = 0;
}

int32_t uustrlist::AppendToken(char* piece, int32_t n, int32_t kind) {
  if (!piece) return used_;
  // Leaves room for the n + 1 below.
  n = std::clamp(n, 0, INT32_MAX - 1);
  uulistnode* node = cursor_;
  if (!node || !node->element) {
    AddNew();
    // Relies on AddNew putting the new cell at the tail.
    node = tail_;
    overflow_ = 1;
  }
  auto* cell = static_cast<uustrcell*>(node->element);
  // Overwrites the byte after the piece, so a caller must have looked at that byte before.
  piece[n] = '\0';
  // The terminator is part of the view, which makes Length() n + 1 while GetLength() gives at most
  // n.
  cell->text.Attach(piece, n + 1);
  cell->kind = kind;
  // Null after the tail, which makes the next append add a cell.
  cursor_ = node->next;
  return ++used_;
}

uustring* uustrlist::GetFirst() {
  cursor_ = head_;
  return TextOf(cursor_);
}

uustring* uustrlist::GetNext() {
  if (!cursor_) return nullptr;
  cursor_ = cursor_->next;
  return TextOf(cursor_);
}

uustring* uustrlist::GetCurrent() {
  return TextOf(cursor_);
}

int32_t uustrlist::GetCurrentKind() {
  return cursor_ && cursor_->element ? static_cast<uustrcell*>(cursor_->element)->kind : kTokenNone;
}

uustring* uustrlist::NextToken() {
  if (!cursor_) return nullptr;
  if (!cursor_->next) {
    // Staying on the tail keeps GetCurrent usable after the end, unlike GetNext, which leaves no
    // current cell.
    cursor_ = tail_;
    return nullptr;
  }
  cursor_ = cursor_->next;
  return TextOf(cursor_);
}

uustring* uustrlist::GetAt(int32_t n) {
  cursor_ = head_;
  for (int32_t i = 0; i < n && cursor_; ++i) cursor_ = cursor_->next;
  if (!cursor_) cursor_ = head_;
  return TextOf(cursor_);
}

uustrcell* uustrlist::SeekTo(int32_t n) {
  if (n < 0) return nullptr;
  cursor_ = head_;
  for (int32_t i = 0; i < n && cursor_; ++i) {
    if (!cursor_->next) return nullptr;  // parked on the tail
    cursor_ = cursor_->next;
  }
  // An existing but unfilled cell gives null as well, with the cursor left on it.
  return TextOf(cursor_) ? static_cast<uustrcell*>(cursor_->element) : nullptr;
}

int32_t uustrlist::SplitLines(uububffer& buffer) {
  Clear();
  if (buffer.Size() < 1) return 0;
  char* text = reinterpret_cast<char*>(buffer.Data());
  const int32_t size = buffer.Size() - 1;  // the last byte stays free for a terminator
  int32_t start = 0;
  int32_t i = 0;
  for (; i < size; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == 0x00 || b == 0x1A) break;
    if (b == '\r') {
      // Empty lines count: two CRs in a row produce an empty cell. The terminator lands on the CR,
      // so the LF test below still sees its byte.
      Append(text + start, i - start);
      if (i + 1 < size && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // A rest without CR is a line of its own, but nothing is added after a final CR: "ab\r\ncd" and
  // "ab\r\ncd\r" both give two lines.
  if (i > start) Append(text + start, i - start);
  return used_;
}

int32_t uustrlist::SplitWords(char* text, int32_t n) {
  Clear();
  if (!text) return 0;
  // These bytes and the end bytes lie below 0x40, where Big5 and Shift-JIS have no trail bytes, so
  // two-byte characters need no special step.
  auto is_separator = [](char b) { return b == '\t' || b == ' ' || b == ','; };
  auto is_end = [](char b) { return b == '(' || b == ')' || b == ';' || b == '\0'; };
  int32_t i = 0;
  for (;;) {
    while (i < n && is_separator(text[i])) ++i;
    if (i >= n || is_end(text[i])) break;
    const int32_t start = i;
    while (i < n && !is_separator(text[i]) && !is_end(text[i])) ++i;
    // Must be read before Append, which puts a NUL on text[i].
    const bool more = i < n && is_separator(text[i]);
    Append(text + start, i - start);
    if (!more) break;
    // Steps over that NUL, which would otherwise be taken for the end: "ab, cd(x" gives "ab" and
    // "cd".
    ++i;
  }
  return used_;
}

namespace {

// The usable length of a string that is to be cut in place: its text, and never its last byte
// when no terminator lies inside the capacity.
int32_t CuttableLength(const uustring& s) {
  if (!s.Data() || s.Capacity() < 1) return -1;
  // A buffer of 4 bytes without a NUL gives 3: its last byte is given up for the terminator.
  return std::min(s.GetLength(), s.Capacity() - 1);
}

constexpr std::array<uint8_t, 256> MakeClasses() {
  // Bytes not set below stay 0, which is kByteWord.
  std::array<uint8_t, 256> c{};
  c[0x00] = uustrlist::kByteEnd;
  c['\t'] = c[' '] = uustrlist::kByteBlank;
  c[','] = uustrlist::kByteComma;
  c[';'] = uustrlist::kByteSemicolon;
  c['"'] = c['\''] = uustrlist::kByteQuote;
  c['('] = uustrlist::kByteOpen;
  c[')'] = uustrlist::kByteClose;
  c['['] = uustrlist::kByteBracketOpen;
  c[']'] = uustrlist::kByteBracketClose;
  for (char b : {'!', '&', '<', '=', '>', '|'}) {
    c[static_cast<uint8_t>(b)] = uustrlist::kByteCompare;
  }
  for (char b : {'%', '*', '+', '-', '/'}) {
    c[static_cast<uint8_t>(b)] = uustrlist::kByteArithmetic;
  }
  return c;
}
constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

constexpr bool IsSeparatorClass(int32_t c) {
  // NUL is included, so one lying among blanks is skipped; directly after a word it ends the line
  // instead.
  return c == uustrlist::kByteComma || c == uustrlist::kByteEnd || c == uustrlist::kByteBlank;
}

}  // namespace

int32_t uustrlist::SplitWords(uustring& text) {
  const int32_t n = CuttableLength(text);
  if (n < 0) {
    // Without a buffer the words of the previous text must still go.
    Clear();
    return 0;
  }
  return SplitWords(text.Data(), n);
}

int32_t uustrlist::CharClass(uint8_t byte) {
  return kClasses[byte];
}

void uustrlist::AppendCopy(const char* piece, int32_t n, int32_t kind) {
  // One byte more than the piece, for the terminator AppendToken writes.
  auto copy = std::make_unique<char[]>(static_cast<size_t>(n) + 1);
  std::memcpy(copy.get(), piece, static_cast<size_t>(n));
  AppendToken(copy.get(), n, kind);
  // Moving the pointer into the vector does not move the characters, so the cell's view stays
  // valid.
  copies_.push_back(std::move(copy));
}

void uustrlist::TakeBackLast() {
  if (used_ < 1) return;
  // The last filled cell is the one before the free cell, or the tail when the list is full. This
  // holds only while nothing has moved the cursor since the last append.
  uulistnode* last = cursor_ ? cursor_->prev : tail_;
  if (!last || !last->element) return;
  auto* cell = static_cast<uustrcell*>(last->element);
  cell->text.Detach();
  cell->kind = kTokenNone;
  // Makes the emptied cell the next one to fill.
  cursor_ = last;
  --used_;
}

int32_t uustrlist::Tokenize(uustring& line) {
  const int32_t n = CuttableLength(line);
  if (n < 0) {
    ClearTokens();
    if (!keep_copies_) copies_.clear();
    return 0;
  }
  return Tokenize(line.Data(), n);
}

int32_t uustrlist::Tokenize(char* line, int32_t n) {
  // The cells are detached before the copies are freed, so none is left viewing released memory.
  ClearTokens();
  if (!keep_copies_) copies_.clear();
  if (!line || n < 1) return 0;
  auto byte = [line](int32_t i) { return static_cast<uint8_t>(line[i]); };
  int32_t i = 0;
  auto skip_separators = [&] {
    while (i < n && IsSeparatorClass(kClasses[byte(i)])) ++i;
  };
  // From the opening byte at j to just past its matching close; n when the group never closes.
  auto group_end = [&](int32_t j, uint8_t open, uint8_t close) {
    int32_t depth = 0;
    while (j < n) {
      const uint8_t b = byte(j);
      // A trail byte may equal "[" or "]", so both bytes are passed without a look.
      if (uustring::IsLead(b)) {
        j += 2;
        continue;
      }
      if (b == open) {
        ++depth;
      } else if (b == close && --depth == 0) {
        // Nested groups count: in "(a(b)c)" the first ")" brings the depth to 1, the second to 0.
        // Quotes have no meaning inside a group.
        return j + 1;
      }
      ++j;
    }
    return n;
  };

  skip_separators();
  int32_t start = i;          // the current word runs from start to i
  // Consulted at "(" to tell a group inside arithmetic from one that starts a new token.
  int32_t prev = kByteBlank;  // class of the last byte looked at
  // The last token appended, when it lies in the line: the operator case takes it back.
  int32_t last_start = -1;
  int32_t last_length = 0;
  auto append_word = [&](int32_t from, int32_t length, int32_t kind) {
    AppendToken(line + from, length, kind);
    last_start = from;
    last_length = length;
  };

  while (i < n) {
    const uint8_t b = byte(i);
    if (uustring::IsLead(b)) {
      // A lead byte as the last byte of the line must not carry i past n.
      i = std::min(i + 2, n);
      prev = 0;
      continue;
    }
    const int32_t c = kClasses[b];
    switch (c) {
      case kByteBlank:
      case kByteComma:
        if (i > start) append_word(start, i - start, kTokenWord);
        ++i;
        skip_separators();
        start = i;
        prev = c;
        break;
      case kByteEnd:
      case kByteSemicolon:
        if (i > start) append_word(start, i - start, kTokenWord);
        return used_;
      case kByteQuote: {
        // The terminator replaces the opening quote, but b still holds it for the search below.
        if (i > start) append_word(start, i - start, kTokenWord);
        int32_t j = i + 1;
        while (j < n && byte(j) != b) j += uustring::IsLead(byte(j)) ? 2 : 1;
        if (j >= n) {
          // An unclosed quote takes the rest of the line, as a plain word.
          append_word(i + 1, n - (i + 1), kTokenWord);
          return used_;
        }
        // Appended even when empty, so "" yields a token of length 0.
        append_word(i + 1, j - (i + 1), kTokenQuoted);
        i = std::min(j + 2, n);  // the byte after the closing quote is passed over
        skip_separators();
        start = i;
        prev = kByteBlank;
        break;
      }
      case kByteOpen:
        // After an arithmetic operator the group belongs to the word: "a+(b)" is one token, while
        // "f(x) y" gives "f", "(x)" and "y".
        if (prev != kByteArithmetic) {
          if (i > start) {
            AppendCopy(line + start, i - start, kTokenWord);
            // The copy does not lie in the line, so the operator case could not extend it.
            last_start = -1;
          }
          start = i;
        }
        i = group_end(i, '(', ')');
        prev = kByteClose;
        break;
      case kByteBracketOpen:
        // The group stays in the current word, so the blank in "a[1, 2]" does not split it.
        i = group_end(i, '[', ']');
        prev = kByteBracketClose;
        break;
      case kByteCompare: {
        int32_t from = start;
        // The operator starts a word, so its left side is the token before it. In "set x = 5" the
        // token "x" is taken back, leaving "set" and "x = 5".
        if (i == start) {
          from = i;
          if (used_ > 0 && last_start >= 0) {
            TakeBackLast();
            // Replaces the terminator behind that token, which would otherwise end the expression
            // after its left side.
            line[last_start + last_length] = ' ';
            from = last_start;
          }
        }
        // Runs to the end of the line, with any ";" or quotes in it left uncut.
        AppendToken(line + from, n - from, kTokenExpression);
        return used_;
      }
      default:  // word bytes, ")", "]" and arithmetic operators
        ++i;
        prev = c;
        break;
    }
  }
  if (i > start) append_word(start, i - start, kTokenWord);
  return used_;
}
