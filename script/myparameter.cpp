/*
 * Keeps the script's named variables in fixed arrays: the built-ins first, then the variables that
 * the script's dotted lines declare. A hash table turns a name into a slot, and the selected slot
 * is shared state that the getters and setters work on, so a Find or Select comes before them.
 * Integer arrays and string arrays take runs of the same int cells, while texts lie in two byte
 * pools handed out front to back. LoadBuiltins has to run before DeclareFromText, which resets
 * everything above the marks that the built-ins left.
 */
#include "script/myparameter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/uucomplemented.h"
#include "engine/uufile.h"
#include "engine/uustring.h"
#include "engine/uustrlist.h"
#include "script/myerror.h"
#include "script/mytext01.h"

// Defined above the adapter that refers to it: objects of one source file are constructed in this
// order, so the store is ready when the adapter is registered.
myparameter g_myparameter;

namespace {
myparametervars g_myparametervars(g_myparameter);
// Before main, so the settings and the screens find the store however the program starts.
[[maybe_unused]] const bool g_registered = (RegisterScriptVars(&g_myparametervars), true);
}  // namespace

namespace {

enum Kind : int8_t { kInt, kIntArray, kString };

// One row of the table from which DefineBuiltins lays out the first slots, in row order.
struct Builtin {
  const char* name;
  Kind kind;
  // Number of cells for an array, capacity in bytes for a string; not read for a plain integer.
  int16_t size;
  // Read for plain integers only; array cells start at 0 and strings start empty.
  int32_t initial;
};

constexpr int16_t kStringSize = 256;

// clang-format off
constexpr Builtin kBuiltinTable[myparameter::kBuiltins] = {
    {"select.number", kInt, 0, 0}, {"schedule.count", kInt, 0, 0},
    {"schedule.table", kIntArray, 8, 0}, {"schedule.date", kString, kStringSize, 0},
    {"schedule.mm", kInt, 0, 0}, {"schedule.dd", kInt, 0, 0}, {"schedule.ww", kInt, 0, 0},
    {"schedule.flagVacation", kInt, 0, 0}, {"schedule.dayHoliday", kInt, 0, 0},
    {"schedule.dayLoveEvent", kInt, 0, 0}, {"schedule.current", kInt, 0, 0},
    {"schedule.now", kInt, 0, 0}, {"saveload.date", kString, kStringSize, 0},
    {"keyin.word", kString, kStringSize, 0}, {"cancel", kInt, 0, 0}, {"overwrite", kInt, 0, 0},
    {"flag", kInt, 0, 0}, {"endoffile", kInt, 0, 0}, {"recordmax", kInt, 0, 0},
    {"recrec", kInt, 0, 0}, {"command.number", kInt, 0, 0}, {"title.number", kInt, 0, 0},
    {"album.number", kInt, 0, 0}, {"item.number", kInt, 0, 0}, {"item.count", kInt, 0, 0},
    {"item.table", kIntArray, 1003, 0}, {"item.icon", kInt, 0, 0}, {"item.gold", kInt, 0, 0},
    {"item.num1", kIntArray, 4, 0}, {"item.add1", kIntArray, 4, 0},
    {"item.nokori.count", kInt, 0, 0}, {"shop.number", kInt, 0, 0}, {"month", kInt, 0, 4},
    {"day", kInt, 0, 1}, {"week", kInt, 0, 0}, {"gold", kInt, 0, 0},
    {"param", kIntArray, 30, 0}, {"flags", kIntArray, 100, 0}, {"eventflag", kIntArray, 41, 0},
    {"scount", kIntArray, 30, 0}, {"user", kString, kStringSize, 0},
    {"firstname", kString, kStringSize, 0}, {"family", kString, kStringSize, 0},
    {"monster.day", kIntArray, 22, 0}, {"eiga.playguide.flag", kInt, 0, 0},
    {"eiga.playguide.title", kString, kStringSize, 0}, {"debug.flag", kInt, 0, 0},
    {"room.Bed", kInt, 0, 0}, {"room.TurushiShokubutu", kInt, 0, 0},
    {"room.HachiueHana", kInt, 0, 0}, {"room.Kabe", kInt, 0, 0}, {"room.Kuma", kInt, 0, 0},
    {"room.Carpet", kInt, 0, 0}, {"room.Curtain", kInt, 0, 0}, {"room.Kaiga", kInt, 0, 0},
    {"corvane.ini", kIntArray, 5, 0},
    {"s1", kString, kStringSize, 0}, {"s2", kString, kStringSize, 0},
    {"s3", kString, kStringSize, 0}, {"s4", kString, kStringSize, 0},
    {"s5", kString, kStringSize, 0}, {"s6", kString, kStringSize, 0},
    {"s7", kString, kStringSize, 0}, {"s8", kString, kStringSize, 0},
    {"str1", kString, kStringSize, 0}, {"str2", kString, kStringSize, 0},
    {"str3", kString, kStringSize, 0}, {"str4", kString, kStringSize, 0},
    {"str5", kString, kStringSize, 0}, {"str6", kString, kStringSize, 0},
    {"str7", kString, kStringSize, 0}, {"str8", kString, kStringSize, 0},
    {"c1", kInt, 0, 0}, {"c2", kInt, 0, 0}, {"c3", kInt, 0, 0}, {"c4", kInt, 0, 0},
    {"c5", kInt, 0, 0}, {"c6", kInt, 0, 0}, {"c7", kInt, 0, 0}, {"c8", kInt, 0, 0},
    {"c9", kInt, 0, 0}, {"c10", kInt, 0, 0}, {"c11", kInt, 0, 0}, {"c12", kInt, 0, 0},
    {"c13", kInt, 0, 0}, {"c14", kInt, 0, 0},
    {"d1", kInt, 0, 0}, {"d2", kInt, 0, 0}, {"d3", kInt, 0, 0}, {"d4", kInt, 0, 0},
    {"d5", kInt, 0, 0}, {"d6", kInt, 0, 0}, {"d7", kInt, 0, 0}, {"d8", kInt, 0, 0},
};
// clang-format on

constexpr const char* kWeekdays[7] = {
    "\xacP\xb4\xc1\xa4\xe9",  // 星期日
    "\xacP\xb4\xc1\xa4@",     // 星期一
    "\xacP\xb4\xc1\xa4G",     // 星期二
    "\xacP\xb4\xc1\xa4T",     // 星期三
    "\xacP\xb4\xc1\xa5|",     // 星期四
    "\xacP\xb4\xc1\xa4\xad",  // 星期五
    "\xacP\xb4\xc1\xa4\xbb",  // 星期六
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Works on A to Z alone, whatever the locale, so bytes of two-byte characters are not altered by a
// language setting.
char Fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Equal names, A to Z in any case; the second byte of a two-byte character is never folded.
bool SameName(const char* a, const char* b) {
  for (;;) {
    // A lead byte right before the terminator counts as a single character, so the step of two
    // never jumps over the end of a. If b ends first, its terminator differs from a[1] and the
    // loop returns before b is passed.
    if (uustring::IsLead(static_cast<uint8_t>(*a)) && a[1] != '\0') {
      if (a[0] != b[0] || a[1] != b[1]) return false;
      a += 2;
      b += 2;
      continue;
    }
    if (Fold(*a) != Fold(*b)) return false;
    if (*a == '\0') return true;
    ++a;
    ++b;
  }
}

// FNV-1a over the name as SameName sees it: A-Z folded, two-byte characters whole.
uint32_t FoldedHash(const char* p) {
  // Must treat characters exactly as SameName does: two names that compare equal but hashed
  // differently would be missed by LookUp.
  uint32_t h = 2166136261u;
  const auto mix = [&h](char c) { h = (h ^ static_cast<uint8_t>(c)) * 16777619u; };
  while (*p != '\0') {
    if (uustring::IsLead(static_cast<uint8_t>(*p)) && p[1] != '\0') {
      mix(p[0]);
      mix(p[1]);
      p += 2;
      continue;
    }
    mix(Fold(*p++));
  }
  return h;
}

// The first c in [from, to) that is not the second byte of a two-byte character; to if none.
int32_t FindChar(const char* p, int32_t from, int32_t to, char c) {
  // The second byte of a Big5 character can have the value of "[" or "]", so the scan steps over
  // whole characters instead of testing every byte.
  for (int32_t i = from; i < to; ++i) {
    if (p[i] == c) return i;
    if (uustring::IsLead(static_cast<uint8_t>(p[i])) && i + 1 < to) ++i;
  }
  return to;
}

// A plain byte search is enough for "=" and the double quote: second bytes in Big5 start at 0x40,
// above both. A miss returns to, which callers use as the end of the text.
int32_t FindByte(const char* p, int32_t from, int32_t to, char c) {
  const void* hit = from < to ? std::memchr(p + from, c, static_cast<size_t>(to - from)) : nullptr;
  return hit ? static_cast<int32_t>(static_cast<const char*>(hit) - p) : to;
}

// An i already past n comes back unchanged. The value loops depend on this: after a text without a
// closing quote they continue at n + 1 and must stop.
int32_t SkipBlanks(const char* p, int32_t i, int32_t n) {
  while (i < n && IsBlank(p[i])) ++i;
  return i;
}

// A decimal number with an optional sign, as far as it goes; 0 without digits. Saturates.
int32_t ParseDecimal(const char* p, int32_t n) {
  int32_t i = 0;
  bool negative = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  int64_t v = 0;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
    // The running value is held at 2147483648, one above INT32_MAX, so that "-2147483648" still
    // comes out exact, while "9999999999" ends as 2147483647 and no digit count can overflow the
    // 64-bit value.
    v = std::min<int64_t>(v * 10 + (p[i] - '0'), int64_t{INT32_MAX} + 1);
  }
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The "[" of an array line comes before its "=": a bracket in a quoted value is text.
int32_t FindOpenBracket(const char* p, int32_t from, int32_t n) {
  // For .s1 = "[x]" the search ends at the "=", so the result is -1 and the line is read as a
  // plain variable.
  const int32_t eq = FindByte(p, from, n, '=');
  const int32_t open = FindChar(p, from, eq, '[');
  return open < eq ? open : -1;
}

// Appends one CR LF line of any length as it is in the file; false at the end of the file.
bool ReadRawLine(uufile& file, std::string& out) {
  uustring piece(4096);
  // A stored count below this means the piece was not filled, which ends the line even when no
  // line end was taken.
  const int32_t room = piece.Capacity() - 1;
  bool any = false;
  for (;;) {
    int32_t consumed = 0;
    const int32_t stored = file.ReadLine(piece, &consumed);
    // Once a piece has been read, the end of the file only ends the line, so a last line without
    // CR LF is still delivered; the call after it returns false.
    if (stored < 0) return any;
    any = true;
    out.append(piece.Data(), static_cast<size_t>(stored));
    // A piece that filled the string without taking a line end goes on in the next one.
    if (consumed > stored || stored < room) return true;
  }
}

}  // namespace

// Both pools are allocated once, zero-filled, and reused by every load; later resets only move the
// used marks back.
myparameter::myparameter()
    : string_pool_(new char[kStringPoolBytes]()),
      text_pool_(new char[mytext01::kTextBytes + 1]()),
      text_pool_bytes_(mytext01::kTextBytes + 1) {
  for (Descriptor& d : vars_) d.name.Create(256);
}

int myparameter::Init() {
  return LoadBuiltins();
}

// Frees no text: the buffer belongs to a pool, so the descriptor just forgets it. The cells of an
// array are reset by the callers.
void myparameter::ClearDescriptor(Descriptor& d) {
  d.name.Clear();
  d.value = d.is_array = d.first = d.count = d.is_string = d.owns_buffer = 0;
  d.text = nullptr;
  d.capacity = d.room = 0;
}

int myparameter::LoadBuiltins() {
  const int result = DefineBuiltins();
  // The finished table is kept apart from names_, so each script load can start from a copy
  // instead of entering the built-ins again.
  builtin_names_.fill(0);
  for (int32_t i = 0; i < count_; ++i) Enter(builtin_names_, i);
  names_ = builtin_names_;
  ++generation_;
  return result;
}

// Everything is emptied before the first row is placed, because rows take cells and pool bytes
// from the used marks upward. For example schedule.table gets cells 0 to 7 and item.table cells 8
// to 1010.
int myparameter::DefineBuiltins() {
  std::fill(std::begin(ints_), std::end(ints_), 0);
  std::fill(std::begin(cell_texts_), std::end(cell_texts_), nullptr);
  std::fill(std::begin(cell_rooms_), std::end(cell_rooms_), 0);
  ints_used_ = 0;
  std::memset(string_pool_.get(), 0, kStringPoolBytes);
  string_used_ = 0;
  text_used_ = 0;
  for (Descriptor& d : vars_) ClearDescriptor(d);
  count_ = 0;
  selected_ = -1;

  for (const Builtin& row : kBuiltinTable) {
    Descriptor& d = vars_[count_];
    d.name.Set(row.name);
    if (row.kind == kInt) {
      d.value = row.initial;
    } else if (row.kind == kIntArray) {
      // Compares against what is left instead of adding to the mark, so the test itself cannot
      // overflow.
      if (kIntCells - ints_used_ < row.size) {
        myerror::ParameterLimit(kIntCells);
        return -2;
      }
      d.is_array = 1;
      d.first = ints_used_;
      d.count = row.size;
      ints_used_ += row.size;
    } else {
      // One byte more than the capacity: a full value still ends inside its own buffer.
      if (kStringPoolBytes - string_used_ < row.size + 1) {
        myerror::ParameterLimit(kStringPoolBytes);
        return -3;
      }
      d.text = string_pool_.get() + string_used_;
      d.capacity = row.size;
      d.room = row.size + 1;
      d.owns_buffer = d.is_string = 1;
      string_used_ += row.size + 1;
    }
    ++count_;
  }
  // The rows above use 1247 of the 1500 cells, so a script's own arrays share the 253 from this
  // mark on. DeclareFromText returns to the two marks set here.
  int_mark_ = ints_used_;
  builtin_count_ = count_;
  return 0;
}

uint32_t myparameter::HashName(const char* name) {
  return FoldedHash(name);
}

// Starts at the hash and walks to the next cell until it meets the name or an empty cell. The mask
// needs a power of two as table size, and 200 variables in 512 cells leave empty cells, so the
// walk ends. Comparing the stored hash first spares most name comparisons.
int32_t myparameter::LookUp(const HashTable& table, const char* name, uint32_t hash) const {
  for (uint32_t k = hash;; ++k) {
    const int32_t cell = table[k & (kHashCells - 1)];
    if (cell == 0) return -1;
    const int32_t slot = cell - 1;
    if (hashes_[slot] == hash && SameName(vars_[slot].name.Data(), name)) return slot;
  }
}

bool myparameter::Enter(HashTable& table, int32_t slot) {
  const char* name = vars_[slot].name.Data();
  const uint32_t hash = FoldedHash(name);
  // Stored for a duplicate name as well. The table needs no second copy, since the walk below puts
  // the slot into the first empty cell, just where LookUp will pass.
  hashes_[slot] = hash;
  if (LookUp(table, name, hash) >= 0) return false;
  uint32_t k = hash;
  while (table[k & (kHashCells - 1)] != 0) ++k;
  table[k & (kHashCells - 1)] = static_cast<int16_t>(slot + 1);
  return true;
}

// Affects built-ins that a script turned into strings: plain integers without a buffer of their
// own, and integer arrays. They stay strings but become empty, because their old text would
// otherwise share bytes with the texts of the new load.
void myparameter::DropPoolTexts() {
  for (int32_t i = 0; i < builtin_count_; ++i) {
    Descriptor& d = vars_[i];
    if (d.is_string && !d.owns_buffer && !d.is_array) {
      d.text = nullptr;
      d.capacity = d.room = 0;
    }
    if (d.is_string && d.is_array) {
      for (int32_t c = d.first; c < d.first + d.count; ++c) {
        ints_[c] = cell_rooms_[c] = 0;
        cell_texts_[c] = nullptr;
      }
    }
  }
  text_used_ = 0;
}

// The cells above the mark and the pool texts are released before any line is read, since
// declarations take both again from the start. Integer values of built-ins are not touched, except
// where a line assigned them a text.
int myparameter::DeclareFromText(uustrlist& lines) {
  std::fill(ints_ + int_mark_, std::end(ints_), 0);
  std::fill(cell_texts_ + int_mark_, std::end(cell_texts_), nullptr);
  std::fill(cell_rooms_ + int_mark_, std::end(cell_rooms_), 0);
  ints_used_ = int_mark_;
  DropPoolTexts();
  for (int32_t i = builtin_count_; i < kVariables; ++i) ClearDescriptor(vars_[i]);
  count_ = builtin_count_;
  names_ = builtin_names_;
  selected_ = -1;

  int result = 0;
  int32_t seen = 0;
  // The list keeps its own position and seen counts along with it. Declare moves both when values
  // run over several lines, so the loop goes on after the last line it used.
  for (uustring* line = lines.GetFirst(); line && seen < lines.Used();
       line = lines.GetNext(), ++seen) {
    const int32_t d = line->SkipBlank(0);
    // At least two characters have to follow the dot: ".a" is passed over, ".a=" is taken.
    if (d >= line->GetLength() - 2 || line->Data()[d] != '.') continue;
    if (!Declare(lines, seen, *line, d, result)) break;
  }
  // Also enters the new names into the lookup table, so it runs even after declaring stopped
  // early; without it Find would know only the built-ins. A duplicate does not change the result
  // returned here.
  CheckDuplicates();
  return result;
}

// In "item.table[5] = 1" read from 0, name_end and open are 10 and close is 12. With a bracket the
// name runs right up to it, so a blank in front of the bracket belongs to the name.
myparameter::Target myparameter::ParseTarget(const char* p, int32_t from, int32_t n) {
  Target t;
  t.open = FindOpenBracket(p, from, n);
  if (t.open >= 0) {
    t.name_end = t.open;
    const int32_t close = FindChar(p, t.open + 1, n, ']');
    t.close = close < n ? close : -1;
    return t;
  }
  t.name_end = from;
  while (t.name_end < n && p[t.name_end] != '=' && !IsBlank(p[t.name_end])) ++t.name_end;
  return t;
}

bool myparameter::Declare(uustrlist& lines, int32_t& seen, uustring& line, int32_t start,
                          int& result) {
  if (count_ >= kVariables) {
    myerror::ParameterLimit(kVariables);
    result = 1;
    return false;
  }
  const char* p = line.Data();
  int32_t n = line.GetLength();
  // The slot is filled before count_ includes it. A declaration that fails clears it again, so no
  // half-made array is left behind.
  Descriptor& d = vars_[count_];
  int32_t values;
  const Target target = ParseTarget(p, start + 1, n);
  const int32_t open = target.open;
  if (open < 0) {
    d.name.SetLeft(p + start + 1, target.name_end - start - 1);
    values = target.name_end;
  } else {
    const int32_t name = SkipBlanks(p, start + 1, open);
    int32_t i = SkipBlanks(p, open + 1, n);
    // "[ 12 ]" gives 12 cells and "[]" an array without elements. The number is held at 1501,
    // which is still too large for the check below, so a long row of digits cannot overflow. A
    // missing "]" leaves close at -1, which no position equals.
    int64_t cells = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
      cells = std::min<int64_t>(cells * 10 + (p[i] - '0'), kIntCells + 1);
    }
    // Only blanks and one number lie between the brackets.
    if (SkipBlanks(p, i, n) != target.close) {
      ClearDescriptor(d);
      myerror::CellCountBad();
      result = -2;
      return false;
    }
    if (kIntCells - ints_used_ < cells) {
      ClearDescriptor(d);
      myerror::ParameterLimit(kIntCells);
      result = -2;
      return false;
    }
    d.name.SetLeft(p + name, open - name);
    d.is_array = 1;
    d.first = ints_used_;
    d.count = static_cast<int32_t>(cells);
    ints_used_ += d.count;
    values = target.close + 1;
  }
  ++count_;

  values = SkipBlanks(p, values, n);
  // The "=" may be absent; values are then read from where the name or the bracket ended.
  if (values < n && p[values] == '=') ++values;
  // Counts the values stored, not the commas. A plain variable ignores it, so its last value wins.
  int32_t k = 0;
  int32_t i = values;
  for (;;) {
    i = SkipBlanks(p, i, n);
    if (i >= n) break;
    if (p[i] == '"') {
      const int32_t close = FindByte(p, i + 1, n, '"');
      // The first quoted value makes the variable a string. Without a closing quote, close is n
      // and the text runs to the end of the line.
      SetTextOf(d, p + i + 1, close - i - 1, k++);
      i = close + 1;
      if (i < n && p[i] == '&') {
        // The values go on with the next line, which is no declaration of its own.
        uustring* next = seen + 1 < lines.Used() ? lines.GetNext() : nullptr;
        if (!next) break;
        // seen belongs to the caller, which thereby counts the continuation line as used. Values
        // taken so far were copied, so p may move to the new line.
        ++seen;
        p = next->Data();
        n = next->GetLength();
        i = 0;
      }
      continue;
    }
    int32_t end = i;
    while (end < n && p[end] != ',' && !IsBlank(p[end])) ++end;
    // Anything that does not start like a number is passed over without using up an element:
    // "1,,2" fills elements 0 and 1. The comma after a quoted value is also consumed this way, as
    // an empty item.
    if (p[i] == '-' || p[i] == '+' || (p[i] >= '0' && p[i] <= '9')) {
      SetIntOf(d, ParseDecimal(p + i, end - i), k++);
    }
    i = end < n && p[end] == ',' ? end + 1 : end;
  }
  return true;
}

// Rebuilds the lookup table from the built-ins' copy while it checks. "Gold" beside the built-in
// "gold" is not reported, but every lookup of either spelling finds the built-in.
int myparameter::CheckDuplicates() {
  int found = 0;
  names_ = builtin_names_;
  for (int32_t j = builtin_count_; j < count_; ++j) {
    if (Enter(names_, j)) continue;
    // Lookups ignore case and keep finding the first; only a name spelt byte for byte like an
    // earlier one is declared twice.
    const char* name = vars_[j].name.Data();
    for (int32_t i = 0; i < j; ++i) {
      if (std::strcmp(vars_[i].name.Data(), name) == 0) {
        myerror::VariableRedefined(name);
        found = 1;
        break;
      }
    }
  }
  // Raised only after the table is complete, so that holders of old slots look them up in the new
  // one.
  ++generation_;
  return found;
}

int32_t myparameter::Slot(const char* name) const {
  return name ? LookUp(names_, name, FoldedHash(name)) : -1;
}

int myparameter::Find(const char* name) {
  // A failed search also drops the previous selection, so a setter called after it does nothing.
  selected_ = Slot(name);
  return selected_ >= 0 ? 1 : 0;
}

// Select takes any number and a new load can lower count_, so the slot is checked at each use.
myparameter::Descriptor* myparameter::Selected() {
  return selected_ >= 0 && selected_ < count_ ? &vars_[selected_] : nullptr;
}

bool myparameter::InRange(const Descriptor& d, int32_t i) {
  if (i >= 0 && i < d.count) return true;
  myerror::ParameterCode(i);
  return false;
}

// Hands out pointers into the store, so callers change the capacity and room in place. For a
// string array the int cell of an element is its capacity.
bool myparameter::TextOf(Descriptor& d, int32_t i, Text& out) {
  if (!d.is_string) return false;
  if (!d.is_array) {
    out = {&d.text, &d.capacity, &d.room};
    return true;
  }
  if (!InRange(d, i)) return false;
  const int32_t c = d.first + i;
  out = {&cell_texts_[c], &ints_[c], &cell_rooms_[c]};
  return true;
}

int32_t myparameter::GetInt(int32_t i) {
  Descriptor* d = Selected();
  if (!d) return 0;
  if (!d->is_array) return d->value;
  return InRange(*d, i) ? ints_[d->first + i] : 0;
}

// For a plain string this sets the separate value field and leaves text and capacity alone; only
// elements of a string array have their capacity changed here.
void myparameter::SetIntOf(Descriptor& d, int32_t v, int32_t i) {
  if (!d.is_array) {
    d.value = v;
  } else if (InRange(d, i)) {
    const int32_t c = d.first + i;
    if (!d.is_string) {
      ints_[c] = v;
      return;
    }
    // A string element's capacity stays within its buffer, and its text within the capacity.
    ints_[c] = std::clamp(v, 0, std::max(cell_rooms_[c] - 1, 0));
    if (cell_texts_[c]) {
      // With a buffer of 6 bytes holding "hello", a value of 2 leaves "he" and clears the other
      // four bytes; a value of 9 is held at 5 and clears just the terminator.
      std::memset(cell_texts_[c] + ints_[c], 0, static_cast<size_t>(cell_rooms_[c] - ints_[c]));
    }
  }
}

void myparameter::SetInt(int32_t v, int32_t i) {
  if (Descriptor* d = Selected()) SetIntOf(*d, v, i);
}

const char* myparameter::GetString(int32_t i) {
  Descriptor* d = Selected();
  Text t;
  // Never null, so callers can read the result without a test. Otherwise it points into the
  // store's own buffer and shows later changes to it.
  if (!d || !TextOf(*d, i, t) || !*t.text) return "";
  return *t.text;
}

int32_t myparameter::GetSize(int32_t i) {
  Descriptor* d = Selected();
  if (!d || (!d->is_string && !d->is_array)) return 0;
  if (!d->is_string) return InRange(*d, i) ? ints_[d->first + i] : 0;
  Text t;
  return TextOf(*d, i, t) ? *t.capacity : 0;
}

int myparameter::IsString() {
  Descriptor* d = Selected();
  return d && d->is_string ? 1 : 0;
}

int myparameter::HasElement(int32_t i) {
  const Descriptor* d = Selected();
  // Repeats the range test of InRange because that one reports a failure, and here a missing
  // element is an ordinary answer.
  return d && (!d->is_array || (i >= 0 && i < d->count)) ? 1 : 0;
}

void myparameter::CopyText(Text t, const char* text, int32_t n) {
  if (!*t.text) return;
  // Clearing the whole buffer first supplies the terminator, as the capacity is always smaller
  // than the room. The source must therefore not lie in the same buffer: it would be wiped before
  // it is copied.
  std::memset(*t.text, 0, static_cast<size_t>(*t.room));
  if (text && n > 0) std::memcpy(*t.text, text, static_cast<size_t>(std::min(n, *t.capacity)));
}

void myparameter::SetString(const char* text, int32_t i) {
  Descriptor* d = Selected();
  Text t;
  if (d && TextOf(*d, i, t)) CopyText(t, text, text ? static_cast<int32_t>(std::strlen(text)) : 0);
}

void myparameter::ClearString(int32_t i) {
  Descriptor* d = Selected();
  Text t;
  if (d && TextOf(*d, i, t) && *t.text) std::memset(*t.text, 0, static_cast<size_t>(*t.room));
}

// Buffers only grow. A text that fits reuses its buffer; a longer one takes n + 1 fresh bytes and
// the old ones stay unused until the pool is reset. On failure the string is left as it was.
bool myparameter::Reserve(Text t, int32_t n) {
  if (*t.room > n) return true;
  if (text_pool_bytes_ - text_used_ <= n) {
    myerror::ParameterLimit(text_pool_bytes_);
    return false;
  }
  *t.text = text_pool_.get() + text_used_;
  *t.room = n + 1;
  std::memset(*t.text, 0, static_cast<size_t>(*t.room));
  text_used_ += n + 1;
  return true;
}

void myparameter::SetTextOf(Descriptor& d, const char* text, int32_t n, int32_t i) {
  n = std::max(n, 0);
  if (d.is_array && !InRange(d, i)) return;  // reported; the array keeps its kind and values
  if (d.is_array && !d.is_string) {
    // An integer array that becomes a string array: its elements hold no text yet.
    for (int32_t c = d.first; c < d.first + d.count; ++c) ints_[c] = 0;
  }
  d.is_string = 1;
  Text t;
  if (!TextOf(d, i, t)) return;
  // Here the value sets the capacity: "hello" gives capacity 5, and a later SetString of "goodbye"
  // keeps "goodb". A built-in string skips this and stays at 256.
  if (!d.owns_buffer) {
    // A pool that ran out keeps the buffer there is: the value is cut to it.
    Reserve(t, n);
    *t.capacity = std::min(n, std::max(*t.room - 1, 0));
  }
  CopyText(t, text, n);
}

void myparameter::SetTextRef(const char* text, int32_t n, int32_t i) {
  if (Descriptor* d = Selected()) SetTextOf(*d, text, n, i);
}

// Works on the statement without changing it. In s1 = "abc" the name ends at 2, the "=" is at 3
// and the quotes at 5 and 9, so three bytes are assigned. Without a name, an "=", a known variable
// or an opening quote nothing is assigned.
void myparameter::AssignString(const char* statement) {
  if (!statement) return;
  const char* p = statement;
  const auto n = static_cast<int32_t>(std::strlen(p));
  int32_t s = 0;
  while (s < n && (IsBlank(p[s]) || static_cast<uint8_t>(p[s]) < 0x20)) ++s;
  int32_t index = 0;
  const Target target = ParseTarget(p, s, n);
  const int32_t name_end = target.name_end;
  int32_t after = name_end;
  if (target.open >= 0) {
    const int32_t i = SkipBlanks(p, target.open + 1, n);
    // Reading stops at the first non-digit, so the "]" needs no handling; an index without digits
    // is 0.
    index = ParseDecimal(p + i, n - i);
    after = target.close >= 0 ? target.close + 1 : target.open + 1;
  }
  // Searched from behind the bracket, so only what follows the name and index can count as the
  // value.
  const int32_t eq = FindByte(p, after, n, '=');
  if (name_end == s || eq >= n) return;
  if (!Find(std::string(p + s, static_cast<size_t>(name_end - s)).c_str())) return;
  const int32_t quote = FindByte(p, eq + 1, n, '"');
  if (quote >= n) return;
  const int32_t close = FindByte(p, quote + 1, n, '"');
  SetTextRef(p + quote + 1, close - quote - 1, index);
}

// Month 4, day 1, weekday 0 gives 4月1日(星期日). A weekday outside 0 to 6 is shown as Sunday, which
// keeps the name lookup inside its table.
const char* myparameter::FormatDate(uustring& out, int32_t month, int32_t day, int32_t weekday) {
  if (!out.Data()) out.Create(128);
  char text[64];
  // 月, 日 and the weekday name are Big5
  std::snprintf(text, sizeof text, "%d\xa4\xeb%d\xa4\xe9(%s)", month, day,
                kWeekdays[weekday >= 0 && weekday <= 6 ? weekday : 0]);
  out.Set(text);
  return out.Data();
}

void myparameter::SetDateText(const char* name, int32_t month, int32_t day, int32_t weekday) {
  // An integer of that name is left alone. The variable stays selected afterwards, and SetString
  // relies on that selection.
  if (!Find(name) || !IsString()) return;
  uustring text(128);
  SetString(FormatDate(text, month, day, weekday), 0);
}

int32_t myparameter::GetIntIfExists(const char* name, int32_t index) {
  return Find(name) ? GetInt(index) : 0;
}

void myparameter::InvertLine(uustring& string) {
  char* p = string.Data();
  if (!p) return;
  // A second call restores the text, provided it holds no 0xFF byte: that one becomes the
  // terminator.
  for (int32_t i = 0; i < string.Capacity() && p[i] != '\0'; ++i) p[i] = static_cast<char>(~p[i]);
}

int32_t myparameter::ReadPlainLine(uufile& file, std::string& text) {
  text.clear();
  // An empty line gives 0, not -1, so a blank line does not end a loading loop.
  return ReadRawLine(file, text) ? static_cast<int32_t>(text.size()) : -1;
}

int32_t myparameter::ReadComplementedLine(uufile& file, std::string& text) {
  text.clear();
  std::string raw;
  if (!ReadRawLine(file, raw)) return -1;
  // Decoded only once the pieces are joined, so the decoder sees the whole line however long it
  // is.
  DecodeComplementedLine(raw, text);
  return static_cast<int32_t>(text.size());
}

// Writes the form that AssignDumpLine reads, such as .item.num1[4] = 0, 0, 0, 0 for an array of
// zeros. A string without a buffer is written as an empty pair of quotes.
void myparameter::DumpLine(Descriptor& d, std::string& out) {
  char number[24];
  out.assign(1, '.');
  out += d.name.Data();
  if (!d.is_array) {
    out += " = ";
    if (d.is_string) {
      out += '"';
      if (d.text) out.append(d.text, strnlen(d.text, static_cast<size_t>(d.capacity)));
      out += '"';
    } else {
      std::snprintf(number, sizeof number, "%d", d.value);
      out += number;
    }
    return;
  }
  std::snprintf(number, sizeof number, "[%d] =", d.count);
  out += number;
  for (int32_t k = 0; k < d.count; ++k) {
    const int32_t c = d.first + k;
    if (k > 0) out += ',';
    if (d.is_string) {
      out += " \"";
      if (cell_texts_[c])
        out.append(cell_texts_[c], strnlen(cell_texts_[c], static_cast<size_t>(ints_[c])));
      out += '"';
    } else {
      std::snprintf(number, sizeof number, " %d", ints_[c]);
      out += number;
    }
  }
}

int myparameter::WriteDump(uufile& file) {
  char head[32];
  // For information only: it has no leading dot, so AssignDumpLine passes over it when the dump is
  // read back.
  std::snprintf(head, sizeof head, "ParamMax=%d", count_);
  if (WriteComplementedLine(file, head, static_cast<int32_t>(std::strlen(head))) != 0) return 1;
  for (int32_t i = 0; i < count_; ++i) {
    DumpLine(vars_[i], line_);
    if (WriteComplementedLine(file, line_.data(), static_cast<int32_t>(line_.size())) != 0) {
      return 1;
    }
  }
  return 0;
}

void myparameter::AssignDumpLine(const std::string& line) {
  const char* p = line.data();
  const auto n = static_cast<int32_t>(line.size());
  const int32_t s = SkipBlanks(p, 0, n);
  if (n - s < 3 || p[s] != '.') return;
  // Only the name is used. The element count in the brackets is ignored, and the variable's
  // present count decides what fits.
  const int32_t name_end = ParseTarget(p, s + 1, n).name_end;
  const int32_t eq = FindByte(p, name_end, n, '=');
  if (eq >= n) return;
  if (!Find(std::string(p + s + 1, static_cast<size_t>(name_end - s - 1)).c_str())) return;
  // Find has just succeeded, so selected_ is a valid slot here.
  Descriptor& d = vars_[selected_];

  int32_t k = 0;
  int32_t i = eq + 1;
  // A line from a hostile file may hold any number of items past the count: one box says so.
  bool reported = false;
  for (;;) {
    i = SkipBlanks(p, i, n);
    if (i >= n) break;
    if (p[i] == '"') {
      // A plain variable's text runs to the line's last quote, so a quote inside it survives.
      int32_t close = FindByte(p, i + 1, n, '"');
      // Possible only for a plain variable, since in an array the last quote belongs to the last
      // element.
      if (!d.is_array && close < n) close = static_cast<int32_t>(line.rfind('"'));
      Text t;
      if (d.is_array && (k < 0 || k >= d.count)) {
        if (!reported) myerror::ParameterCode(k);
        reported = true;
      } else if (TextOf(d, k, t)) {
        // Unlike a declaration, this changes neither kind nor capacity: a text is cut to the
        // present capacity, and a text for an integer is skipped but still counted as an item.
        CopyText(t, p + i + 1, close - i - 1);
      }
      ++k;
      i = close + 1;
    } else {
      int32_t end = i;
      while (end < n && p[end] != ',' && !IsBlank(p[end])) ++end;
      // Every item counts here, even an empty one, which reads as 0: "1,,2" sets elements 0 to 2
      // to 1, 0 and 2. Positions thus match those DumpLine wrote.
      SetIntOf(d, ParseDecimal(p + i, end - i), k++);
      i = end;
    }
    i = SkipBlanks(p, i, n);
    if (i < n && p[i] == ',') ++i;
  }
}

void myparameter::LoadDump(uufile& file, int plain) {
  // Lines that name no known variable are skipped, so a dump from a script with other variables
  // can be loaded; the selection is changed along the way.
  while ((plain ? ReadPlainLine(file, line_) : ReadComplementedLine(file, line_)) >= 0) {
    AssignDumpLine(line_);
  }
}
