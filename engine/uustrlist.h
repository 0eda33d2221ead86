// A list of reusable text cells. A cell owns no text: its string views a piece of some caller's
// buffer, and filling it writes a terminator into that buffer right after the piece. Clearing
// only detaches the cells, so a list reserved once is refilled without allocating.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/uububffer.h"
#include "engine/uulist.h"
#include "engine/uustring.h"

// What a token cell holds; text cells leave the kind at kNone.
enum uutokenkind : int32_t {
  kTokenNone = 0,
  kTokenWord = 1,
  kTokenQuoted = 2,  // the text between the quotes
  kTokenExpression = 3,
};

// One layout serves both text cells and token cells.
struct uustrcell {
  uustring text;
  int32_t kind = kTokenNone;
};

class uustrlist : public uulist<uustrcell> {
 public:
  // 1 when a fill found no free cell since the last clear and a cell had to be added.
  int Overflow() const { return overflow_; }
  // Cells filled since the last clear.
  int32_t Used() const { return used_; }

  // Unless not-owning (then the flag): deletes every cell and empties the list; 0.
  int DeleteAll();
  void Reserve(int32_t n);
  void AddEmptyCells(int32_t n) { Reserve(n); }
  void ReserveTokens(int32_t n) { Reserve(n); }
  void AddEmptyTokenCells(int32_t n) { Reserve(n); }
  // Detaches every cell, sets its kind to 0 and starts filling again at the head.
  void Clear();
  void ClearTokens() { Clear(); }
  // Fills the next free cell (the one at the cursor: Clear starts filling at the head) with the n
  // bytes at piece and writes piece[n] = 0; returns the used count.
  int32_t Append(char* piece, int32_t n) { return AppendToken(piece, n, 0); }
  int32_t AppendToken(char* piece, int32_t n, int32_t kind);
  int32_t AddToken(char* piece, int32_t n, int32_t kind) { return AppendToken(piece, n, kind); }

  // Navigation: the cell's string, none for a cell without text.
  uustring* GetFirst();
  // Past the end the cursor becomes empty.
  uustring* GetNext();
  uustring* GetCurrent();
  int32_t GetCurrentKind();
  // Past the end the cursor parks on the tail.
  uustring* NextToken();
  // n of 0 or less, or past the end: the first cell.
  uustring* GetAt(int32_t n);
  // Cell n; none when n is negative (cursor unchanged) or past the end (cursor on the tail).
  uustrcell* SeekTo(int32_t n);

  // Cuts the buffer's text into lines: CR (with an LF right after it) ends a line, a lone LF is
  // text, NUL or 0x1A ends the text. The buffer's last byte is kept as the spare terminator, so
  // the text is the bytes before it and a text that fills them still ends inside the buffer.
  // Returns the number of lines.
  int32_t SplitLines(uububffer& buffer);
  // Cuts a text into words at TAB, blank and comma; "(", ")" and ";" end it. text[n] must be
  // writable (it is the terminator). Returns the number of words.
  int32_t SplitWords(char* text, int32_t n);
  int32_t SplitWords(uustring& text);
  // The script lexer: fills token cells with the words, quoted texts and the trailing
  // expression of a line of n bytes. Nothing at or past line[n] is read, and only
  // its terminator line[n] is written there. Returns the number of tokens.
  int32_t Tokenize(char* line, int32_t n);
  int32_t Tokenize(uustring& line);
  // How the lexer sees a byte.
  enum ByteClass : int32_t {
    kByteWord = 0,  // word bytes and everything not named below
    kByteComma = 1,
    kByteEnd = 3,  // NUL
    kByteSemicolon = 4,
    kByteQuote = 5,  // " and '
    kByteOpen = 6,
    kByteClose = 7,
    kByteBracketOpen = 8,
    kByteBracketClose = 9,
    kByteCompare = 10,     // ! & < = > |
    kByteArithmetic = 11,  // % * + - /
    kByteBlank = 12,       // TAB and blank
  };
  static int32_t CharClass(uint8_t byte);

  // A word directly followed by a "(" group cannot be terminated in place without losing the
  // "(", so its text is copied. Tokenize drops the copies of the line before unless they are
  // kept (a token cache refers to them); DropCopies then frees them.
  void KeepCopies(int flag) { keep_copies_ = flag; }
  void DropCopies() { copies_.clear(); }

 private:
  static uustring* TextOf(const uulistnode* node);
  // Appends a copy of the n bytes at piece as a token of that kind.
  void AppendCopy(const char* piece, int32_t n, int32_t kind);
  // Removes the last filled cell.
  void TakeBackLast();

  int32_t overflow_ = 0;
  int32_t used_ = 0;
  int32_t keep_copies_ = 0;
  std::vector<std::unique_ptr<char[]>> copies_;
};
