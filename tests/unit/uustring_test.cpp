/*
 * Checks uustring, a byte string kept in a buffer of fixed capacity that is either owned or
 * attached from outside. Two lengths run through the tests: GetLength measures the bytes up to the
 * first zero or the end of the buffer, while Length is a stored number that some writes leave
 * alone. Most tests walk a table of cases, build a fresh string for each, run one operation and
 * compare the return value, the text and often the stored length. Later groups use attached memory
 * without a spare byte, or without a terminator, to show that reads and writes stay inside the
 * capacity.
 */
#include "engine/uustring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// Reads up to the first zero, so the buffer must hold a terminator; tests that fill a buffer
// completely compare with an explicit length instead. The null check is needed because a
// std::string cannot be built from a null pointer.
std::string Text(const uustring& s) {
  return s.Data() ? std::string(s.Data()) : std::string();
}

// The buffer, zeros included, to see that nothing was written past the terminator.
std::string Raw(const uustring& s) {
  return std::string(s.Data(), s.Capacity());
}

}  // namespace

// In these cases the capacity is the text bytes plus the extra room plus 4: "zzzcor" with 10 extra
// gives 6 + 10 + 4 = 20. A negative size counts as 0 and null text as empty. Only the default
// constructor leaves the string without a buffer.
TEST(String, ConstructorsSizeTheBuffer) {
  struct Case {
    const char* name;
    std::function<uustring*()> make;
    // The stored length can differ from the text. Length 5 with "ab" keeps 5 although the text
    // ends after two bytes, and length 3 with "abcdef" keeps just "abc".
    int32_t capacity, length;
    std::string text;
  } cases[] = {
      {"default", [] { return new uustring; }, 0, 0, ""},
      {"size", [] { return new uustring(256); }, 260, 0, ""},
      {"negative size", [] { return new uustring(-7); }, 4, 0, ""},
      {"text+extra", [] { return new uustring("zzzcor", 10); }, 20, 6, "zzzcor"},
      {"null text", [] { return new uustring(nullptr, 2); }, 6, 0, ""},
      {"length+text", [] { return new uustring(3, "abcdef"); }, 7, 3, "abc"},
      {"length+short text", [] { return new uustring(5, "ab"); }, 9, 5, "ab"},
      {"two", [] { return new uustring("ab", "cd", 1); }, 9, 4, "abcd"},
      {"three", [] { return new uustring("a", nullptr, "c", 0); }, 6, 2, "ac"},
      {"four", [] { return new uustring("a", "b", "c", "d", 0); }, 8, 4, "abcd"},
  };
  for (const auto& c : cases) {
    // The factory returns a raw pointer from new, so the unique_ptr takes it over and each object
    // is destroyed at the end of its round.
    std::unique_ptr<uustring> s(c.make());
    EXPECT_EQ(s->Capacity(), c.capacity) << c.name;
    EXPECT_EQ(s->Length(), c.length) << c.name;
    EXPECT_EQ(Text(*s), c.text) << c.name;
    EXPECT_EQ(s->IsOwned(), c.capacity > 0 ? 1 : 0) << c.name;
    // The default string has no bytes to look at, so the zero check runs only where a buffer
    // exists. It starts right after the text and thus covers the terminator as well.
    if (s->Capacity() > 0) {
      EXPECT_EQ(Raw(*s).substr(c.text.size()), std::string(s->Capacity() - c.text.size(), '\0'))
          << c.name << ": the rest of the buffer is zero";
    }
  }
}

TEST(String, WritesAreCutToTheCapacity) {
  const std::string long300(300, 'x');
  uustring s(256);
  // Capacity is 256 + 4 = 260. One byte stays reserved for the terminator, so 259 of the 300 bytes
  // fit and the zero lands at index 259.
  s.Set(long300.c_str());
  EXPECT_EQ(s.GetLength(), 259);
  EXPECT_EQ(s.Length(), 259);
  EXPECT_EQ(s.Data()[259], '\0');

  uustring e(256);
  e.Append(std::string(200, 'y').c_str());
  EXPECT_EQ(e.GetLength(), 200) << "an empty string of capacity 260 takes 200 bytes whole";
  // 200 bytes are in use and 259 is the limit, so this append takes 59 of the 300 bytes and drops
  // the rest.
  e.Append(long300.c_str());
  EXPECT_EQ(e.GetLength(), 259);
  EXPECT_EQ(e.Length(), 259);
  e.AppendChar('z');
  EXPECT_EQ(e.GetLength(), 259) << "no room for the byte and a terminator";

  uustring f(0);  // capacity 4: three bytes and the terminator
  f.AppendChar('a');
  f.AppendChar('b');
  f.AppendChar('c');
  f.AppendChar('d');
  // The explicit length 4 brings the terminator into the comparison. Built from the literal alone,
  // the expected string would stop at the zero and have three bytes.
  EXPECT_EQ(Raw(f), std::string("abc\0", 4));
  // With three bytes stored there is no room left, so the append changes nothing. The setters
  // below start again at the front and are cut to three bytes: "23456" becomes "234".
  f.AppendMid("0123456789", 2, 5);
  EXPECT_EQ(Text(f), "abc");
  f.SetMid("0123456789", 2, 5);
  EXPECT_EQ(Text(f), "234");
  f.SetLeft("0123456789", 9);
  EXPECT_EQ(Text(f), "012");
  f.Set2("ab", "cd");
  EXPECT_EQ(Text(f), "abc");
  // After a cut the stored length counts the bytes kept, 3, and not the 4 that were asked for.
  EXPECT_EQ(f.Length(), 3);

  uustring none;  // no buffer: every write is a no-op
  none.Set("abc");
  none.Append("abc");
  none.AppendChar('a');
  none.Fill(0, 0, 10);
  none.Clear();
  // Unlike the quiet writes above, this one reports the lack of room with -2. AppendNumber still
  // returns an empty C string here instead of null, so its result can be read as text.
  EXPECT_EQ(none.PutPrintable("a", 0, 1), -2);
  EXPECT_STREQ(none.AppendNumber(1, 2, ".txt"), "");
  EXPECT_EQ(none.GetLength(), 0);
  EXPECT_EQ(none.Data(), nullptr);
}

// A source that is null or yields no bytes leaves the old text and length in place; it does not
// empty the string. SetMid returns the start offset when that lies outside the source, as with 3
// for "abc", and 0 otherwise. The last two cases read from the string's own buffer, so the source
// bytes must survive until they are copied: Set2 of "x" and "old" has to give "xold".
TEST(String, Setters) {
  struct Case {
    const char* name;
    // Where the result of a call is not under test, the lambda uses the comma operator to drop it
    // and return 0, so one signature serves the whole table.
    std::function<int(uustring&)> op;
    int result;
    std::string text;
    int32_t length;
  } cases[] = {
      {"Set", [](uustring& s) { return s.Set("hello"); }, 0, "hello", 5},
      {"Set null", [](uustring& s) { return s.Set(nullptr); }, 0, "old", 3},
      {"SetMid", [](uustring& s) { return s.SetMid("abcdef", 2, 3); }, 0, "cde", 3},
      {"SetMid cut at end", [](uustring& s) { return s.SetMid("abcdef", 4, 9); }, 0, "ef", 2},
      {"SetMid count 0", [](uustring& s) { return s.SetMid("abcdef", 1, 0); }, 0, "old", 3},
      {"SetMid start at end", [](uustring& s) { return s.SetMid("abc", 3, 2); }, 3, "old", 3},
      {"SetMid start past", [](uustring& s) { return s.SetMid("abc", 9, 2); }, 9, "old", 3},
      {"SetMid start negative", [](uustring& s) { return s.SetMid("abc", -1, 2); }, -1, "old", 3},
      {"SetLeft", [](uustring& s) { return s.SetLeft("abcdef", 2), 0; }, 0, "ab", 2},
      {"SetLeft past end", [](uustring& s) { return s.SetLeft("ab", 7), 0; }, 0, "ab", 2},
      {"SetLeft empty", [](uustring& s) { return s.SetLeft("", 7), 0; }, 0, "old", 3},
      {"SetLeft n 0", [](uustring& s) { return s.SetLeft("ab", 0), 0; }, 0, "old", 3},
      {"Set2", [](uustring& s) { return s.Set2("ab", "cd"), 0; }, 0, "abcd", 4},
      {"Set2 null", [](uustring& s) { return s.Set2("ab", nullptr), 0; }, 0, "old", 3},
      {"Append", [](uustring& s) { return s.Append("er"), 0; }, 0, "older", 5},
      {"AppendChar", [](uustring& s) { return s.AppendChar(0xA4), 0; }, 0, "old\xa4", 4},
      {"AppendMid", [](uustring& s) { return s.AppendMid("abcdef", 3, 2), 0; }, 0, "oldde", 5},
      {"AppendMid past", [](uustring& s) { return s.AppendMid("abc", 5, 2), 0; }, 0, "old", 3},
      {"Clear keeps length", [](uustring& s) { return s.Clear(), 0; }, 0, "", 3},
      {"Fill keeps length", [](uustring& s) { return s.Fill(0, 1, 1), 0; }, 0, "o", 3},
      {"FillFrom", [](uustring& s) { return s.FillFrom(0, 2), 0; }, 0, "ol", 3},
      {"FillFrom past", [](uustring& s) { return s.FillFrom(0, 16), 0; }, 0, "old", 3},
      {"Set own text", [](uustring& s) { return s.Set(s.Data() + 1); }, 0, "ld", 2},
      {"Set2 own text", [](uustring& s) { return s.Set2("x", s.Data()), 0; }, 0, "xold", 4},
  };
  for (const auto& c : cases) {
    uustring s(12);  // capacity 16
    s.Set("old");
    EXPECT_EQ(c.op(s), c.result) << c.name;
    EXPECT_EQ(Text(s), c.text) << c.name;
    // Clear, Fill and FillFrom change bytes but not the stored length. Zeroing byte 1 of "old"
    // leaves the text "o" while Length stays 3.
    EXPECT_EQ(s.Length(), c.length) << c.name;
  }
  uustring s(12);
  s.Fill('a', 10, 100);  // cut at the buffer's end
  EXPECT_EQ(Raw(s), std::string(10, '\0') + "aaaaaa");
  EXPECT_EQ(s.GetLength(), 0);
  // Fill may overwrite the last byte too, as it reserves nothing for a terminator. The measured
  // length is then the full 16, and the following Append finds no room.
  s.Fill('a', 0, 16);
  EXPECT_EQ(s.GetLength(), 16) << "no terminator: the capacity";
  s.Append("x");
  EXPECT_EQ(s.GetLength(), 16);
}

TEST(String, AppendNumberRebuildsFromTheBase) {
  uustring s("zzzcor", 10);
  // The number goes in at the stored length, 6, and not at the end of the current text. That
  // length stays unchanged, so the next call replaces "07.txt" where an ordinary append would give
  // "zzzcor07.txt08.txt".
  EXPECT_STREQ(s.AppendNumber(7, 2, ".txt"), "zzzcor07.txt");
  EXPECT_STREQ(s.AppendNumber(8, 2, ".txt"), "zzzcor08.txt");
  EXPECT_EQ(s.Length(), 6);
  struct Case {
    int32_t value, digits;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {123, 2, "", "zzzcor23"},
      {1000, 2, "", "zzzcor100"},
      {5, 4, nullptr, "zzzcor0005"},
      {0, 0, ".x", "zzzcor.x"},
      {-5, 2, "", "zzzcor5"},
      {INT32_MAX, 9, "", "zzzcor147483647"},            // no overflow
      {1, 3, ".toolongsuffix", "zzzcor001.toolongsu"},  // cut to fit
  };
  // All cases share one string, so a short result after a longer one also shows that no old tail
  // remains. In the last case 6 base bytes and 3 digits leave 10 of the 19 usable bytes, which
  // holds ".toolongsu".
  for (const auto& c : cases)
    EXPECT_STREQ(s.AppendNumber(c.value, c.digits, c.suffix), c.expected) << c.value;
}

TEST(String, PutPrintable) {
  uustring s(6);  // capacity 10: offset + n + 1 must stay below it
  // The count covers the embedded zero. Byte 0x01 is stored as a dot and the zero as a space,
  // while 0x7f and 0xff pass unchanged.
  EXPECT_EQ(s.PutPrintable("a\x01\0\x7f\xff", 1, 5), 0);
  EXPECT_EQ(Raw(s).substr(0, 7), std::string("\0a. \x7f\xff\0", 7));
  // The bytes are written at an offset and the stored length is not touched.
  EXPECT_EQ(s.Length(), 0);
  // 1 + 8 + 1 is 10, which is not below the capacity of 10, so the call is refused whole and not
  // cut. The same text at offset 0 gives 9 and fits.
  EXPECT_EQ(s.PutPrintable("abcdefgh", 1, 8), -2);
  EXPECT_EQ(s.PutPrintable("abcdefgh", 0, 8), 0);
  EXPECT_EQ(s.PutPrintable("ab", -1, 2), -2);
  EXPECT_EQ(s.PutPrintable(nullptr, 0, 2), -2);
}

// Results are exactly -1, 0 or 1, with -2 for input that cannot be compared. Bytes count as
// unsigned, so 0xa4 sorts above 'A'. Folding goes to lower case: '[' is 0x5b, below 'a' at 0x61
// but above 'A' at 0x41, so folding to upper case would turn that result around.
TEST(String, Comparisons) {
  struct Case {
    const char* s;
    const char* text;
    int cmp, nocase;
  } cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"\xa4", "A", 1, 1},
      {"ABC", "abc", -1, 0},
      {"abc", "ab", 1, 1},
      {"", "", 0, 0},
      {"\xa4"
       "A",
       "\xa4"
       "a",
       -1, 0},             // trail bytes fold too
      {"[", "a", -1, -1},  // '[' lies between the letter blocks
      {"abc", nullptr, -2, -2},
  };
  for (const auto& c : cases) {
    uustring s(c.s, 0);
    EXPECT_EQ(s.Compare(c.text), c.cmp) << c.s;
    EXPECT_EQ(s.CompareNoCase(c.text), c.nocase) << c.s;
  }
  uustring none;
  // A string without a buffer compares as empty text. CompareAt returns -2 because offset 0
  // already lies outside a capacity of 0.
  EXPECT_EQ(none.Compare(""), 0);
  EXPECT_EQ(none.CompareAt("", 0), -2);

  uustring s("label:abc", 0);  // capacity 13
  // CompareAt takes no count and compares as many bytes as the given text has, so "label" matches
  // at 0 although ":abc" follows. CompareNAt also checks its range against the capacity: offset 6
  // with 7 bytes reaches 13 and gives -2.
  struct AtCase {
    const char* text;
    int32_t n, offset;
    int nat, at;
  } at_cases[] = {
      {"abc", 3, 6, 0, 0},    {"abd", 3, 6, -1, -1},  {"abcd", 4, 6, -1, -1},
      {"abc", 2, 6, 0, 0},    {"label", 5, 0, 0, 0},  {"abc", 7, 6, -2, 0},
      {"abc", 3, 13, -2, -2}, {"abc", 3, -1, -2, -2}, {nullptr, 1, 0, -2, -2},
      {"c", 3, 8, 0, 0},  // both terminators stop the n-byte comparison
  };
  for (const auto& c : at_cases) {
    const std::string at = std::string(c.text ? c.text : "null") + " @" + std::to_string(c.offset);
    EXPECT_EQ(s.CompareNAt(c.text, c.n, c.offset), c.nat) << at;
    EXPECT_EQ(s.CompareAt(c.text, c.offset), c.at) << at;
  }
}

// Forward searches move by whole characters, so a match must begin on a character boundary. In a4
// a4 a4 e5 the bytes a4 a4 e5 occur at index 1, but that is the middle of the first character and
// Find returns -1. FindLastChar differs: started at 2 in the path it returns the trail backslash
// there, and a start of 0 means from the end.
TEST(String, SearchesStepOverTwoByteCharacters) {
  const char* hyou = "\x95\\";  // 表: its trail byte is a backslash
  const std::string path = std::string("a") + hyou + "\\b";
  struct Case {
    // Held as std::string and not as a pointer, because the path is put together at run time.
    std::string s;
    std::function<int32_t(const uustring&)> op;
    int32_t expected;
    const char* what;
  } cases[] = {
      {"\xa4,x,", [](const uustring& s) { return s.FindChar(',', 0); }, 3, "trail comma"},
      {"a,\xa4,", [](const uustring& s) { return s.FindChar(',', 2); }, -1, "from offset"},
      {"ab", [](const uustring& s) { return s.FindChar('b', 2); }, -1, "offset at end"},
      {"ab", [](const uustring& s) { return s.FindChar('a', -1); }, -1, "negative offset"},
      {path, [](const uustring& s) { return s.FindChar('\\', 0); }, 3, "trail backslash"},
      {path, [](const uustring& s) { return s.Find("\\"); }, 3, "Find trail"},
      {"\xa4\xa4\xa4\xe5", [](const uustring& s) { return s.Find("\xa4\xe5"); }, 2, "Find char"},
      {"\xa4\xa4\xa4\xe5", [](const uustring& s) { return s.Find("\xa4\xa4\xe5"); }, -1,
       "Find across"},
      {"abcabc", [](const uustring& s) { return s.Find("ca"); }, 2, "Find"},
      {"abc", [](const uustring& s) { return s.Find("abcd"); }, -1, "Find longer"},
      {"abc", [](const uustring& s) { return s.Find(""); }, -1, "Find empty text"},
      {"", [](const uustring& s) { return s.Find("a"); }, -1, "Find in empty"},
      {"abc", [](const uustring& s) { return s.Find(nullptr); }, -1, "Find null"},
      {path, [](const uustring& s) { return s.FindLastChar('\\', 0); }, 3, "last"},
      {path, [](const uustring& s) { return s.FindLastChar('\\', 2); }, 2, "last from 2"},
      {path, [](const uustring& s) { return s.FindLastChar('\\', 99); }, 3, "last past"},
      {"\\ab", [](const uustring& s) { return s.FindLastChar('\\', 0); }, 0, "last at 0"},
      {"ab", [](const uustring& s) { return s.FindLastChar('\\', 0); }, -1, "last none"},
      {"", [](const uustring& s) { return s.FindLastChar('a', 0); }, -1, "last empty"},
      {" \t\x01\x81@x", [](const uustring& s) { return s.SkipBlank(0); }, 5, "skip"},
      {" \x80 ", [](const uustring& s) { return s.SkipBlank(0); }, 1, "skip stops at 0x80"},
      {" \x81\x41", [](const uustring& s) { return s.SkipBlank(0); }, 1, "skip other 0x81"},
      {"   ", [](const uustring& s) { return s.SkipBlank(1); }, 3, "skip to the end"},
      {"ab", [](const uustring& s) { return s.SkipBlank(7); }, 7, "skip past end"},
      {"ab,c d", [](const uustring& s) { return s.FindDelimiter(',', '=', 0); }, 2, "delim"},
      {"ab=c", [](const uustring& s) { return s.FindDelimiter(',', '=', 0); }, 2, "delim 2"},
      {"ab c", [](const uustring& s) { return s.FindDelimiter(',', ',', 0); }, 2, "blank"},
      {"ab\tc", [](const uustring& s) { return s.FindDelimiter(',', ',', 1); }, 2, "tab"},
      {"abc", [](const uustring& s) { return s.FindDelimiter(',', ',', 0); }, 3, "none"},
      {"\xa4 a,", [](const uustring& s) { return s.FindDelimiter(',', ',', 0); }, 3, "trail blank"},
      {"\xb3\\,", [](const uustring& s) { return s.FindDelimiter('\\', ',', 0); }, 2,
       "trail delimiter"},
  };
  for (const auto& c : cases) {
    uustring s(c.s.c_str(), 4);
    EXPECT_EQ(c.op(s), c.expected) << c.what;
  }
  uustring none;
  EXPECT_EQ(none.Find("a"), -1);
  EXPECT_EQ(none.FindChar('a', 0), -1);
  EXPECT_EQ(none.FindLastChar('a', 0), -1);
  // FindDelimiter and SkipBlank return a position where reading can go on, so finding nothing
  // gives the end of the text, here 0, and not -1 as in the searches above.
  EXPECT_EQ(none.FindDelimiter(',', ',', 0), 0);
  EXPECT_EQ(none.SkipBlank(0), 0);
}

// A text cut byte-wise can end in a lone lead byte. The walks must take it as one byte and
// stop at the terminator: neither the stale bytes behind it nor anything past the buffer counts.
TEST(String, LoneLeadByteBeforeTheTerminator) {
  uustring s(12);
  s.Set("xx\xa4,yy,z");
  s.SetLeft("xx\xa4,yy,z", 3);  // "xx\xa4", stale ",yy,z" behind the terminator
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(s.FindChar(',', 0), -1);
  EXPECT_EQ(s.FindChar('y', 0), -1);
  EXPECT_EQ(s.Find(","), -1);
  // The lone byte is still part of the text and can be found when it is the thing searched for.
  EXPECT_EQ(s.Find("\xa4"), 2);
  EXPECT_EQ(s.FindDelimiter(',', ',', 0), 3);
  EXPECT_EQ(s.FindDelimiter(',', ',', 2), 3);

  // Attached memory that ends right after the terminator: a walk that took the terminator as a
  // trail byte would read past the allocation.
  for (const char* text : {"a\xa4", "\xa4", "ab\x81"}) {
    // Counting the terminator makes it the last byte of the block, with no slack behind it.
    const size_t n = std::strlen(text) + 1;
    auto mem = std::make_unique<char[]>(n);
    std::memcpy(mem.get(), text, n);
    uustring a;
    a.Attach(mem.get(), static_cast<int32_t>(n));
    const int32_t len = static_cast<int32_t>(n - 1);
    EXPECT_EQ(a.FindChar('z', 0), -1) << text;
    // The cast keeps the byte in the range 0 to 255; where char is signed, 0xa4 would otherwise be
    // passed as a negative number.
    EXPECT_EQ(a.FindChar(static_cast<uint8_t>(text[len - 1]), len - 1), len - 1) << text;
    EXPECT_EQ(a.Find("zz"), -1) << text;
    EXPECT_EQ(a.FindDelimiter('z', 'z', 0), len) << text;
    EXPECT_EQ(a.SkipBlank(0), 0) << text;
  }
  // And a buffer with no terminator at all: everything stays inside it.
  char full[3] = {'a', '\xa4', '\xa4'};
  uustring f;
  f.Attach(full, 3);
  EXPECT_EQ(f.GetLength(), 3);
  EXPECT_EQ(f.FindChar('z', 0), -1);
  EXPECT_EQ(f.Find("\xa4"), 1);
  EXPECT_EQ(f.FindDelimiter(',', ',', 0), 3);
  EXPECT_EQ(f.Compare("a\xa4\xa4"), 0);
  // Two bytes match, then the end of the buffer counts as a terminator and sorts below 'x'.
  EXPECT_EQ(f.CompareAt("\xa4\xa4x", 1), -1);
  f.Append("x");
  f.AppendChar('x');
  EXPECT_EQ(std::string(full, 3), "a\xa4\xa4");
}

// Leading blanks and one sign are accepted, and digits are read up to the first other byte. A sign
// must touch its digits, so "- 5" gives 0, as does an offset outside the text. Values too large
// for 32 bits stop at the nearest limit instead of wrapping.
TEST(String, ToInt) {
  struct Case {
    const char* s;
    int32_t offset, expected;
  } cases[] = {
      {"42", 0, 42},
      {"  -17x", 0, -17},
      {"+8", 0, 8},
      {"abc", 0, 0},
      {"", 0, 0},
      {"x=123", 2, 123},
      {"99", 9, 0},
      {"99", -1, 0},
      {"\t\n 5", 0, 5},
      {"99999999999", 0, INT32_MAX},
      {"-99999999999", 0, INT32_MIN},
      {"- 5", 0, 0},
  };
  for (const auto& c : cases) {
    uustring s(c.s, 0);
    EXPECT_EQ(s.ToIntAt(c.offset), c.expected) << c.s << " @" << c.offset;
    if (c.offset == 0) {
      EXPECT_EQ(s.ToInt(), c.expected) << c.s;
    }
  }
  char digits[2] = {'7', '7'};  // no terminator: the number ends with the buffer
  uustring a;
  a.Attach(digits, 2);
  EXPECT_EQ(a.ToInt(), 77);
}

// The last backslash starts the entry and the one before it parts directory from library; without
// a second one the directory is empty. No backslash gives -1, and a single one at index 0 gives
// -2.
TEST(String, SplitPath) {
  struct Case {
    const char* name;
    int result;
    const char *dir, *lib, *entry;
  } cases[] = {
      {"a\\b\\c\\entry", 0, "a\\b", "c", "entry"},
      {"..\\imgfrm\\x.bmp", 0, "..", "imgfrm", "x.bmp"},
      {"lib\\entry", 0, "", "lib", "entry"},
      {"x\\entry", 0, "", "x", "entry"},
      {"\\lib\\entry", 0, "", "lib", "entry"},
      {"a\\\\entry", 0, "a", "", "entry"},
      {"a\\b\\", 0, "a", "b", ""},
      {"ww", -1, "D", "L", "E"},
      {"\\ww", -2, "D", "L", "E"},
      {"", -1, "D", "L", "E"},
  };
  for (const auto& c : cases) {
    // The outputs start with marker letters so that a part set to empty can be told from one left
    // untouched. The failing cases must leave all three markers in place.
    uustring name(c.name, 0), dir("D", 20), lib("L", 20), entry("E", 20);
    EXPECT_EQ(name.SplitPath(dir, lib, entry), c.result) << c.name;
    EXPECT_EQ(Text(dir), c.dir) << c.name;
    EXPECT_EQ(Text(lib), c.lib) << c.name;
    EXPECT_EQ(Text(entry), c.entry) << c.name;
  }
  uustring small(1);  // capacity 5: the parts are cut to fit
  uustring name("dir\\library\\entry.bmp", 0), dir(10);
  // The name is both source and output, so its directory and library parts must be taken before
  // the entry overwrites it.
  EXPECT_EQ(name.SplitPath(dir, small, name), 0) << "an output may be the name itself";
  EXPECT_EQ(Text(dir), "dir");
  EXPECT_EQ(Text(small), "libr");
  EXPECT_EQ(Text(name), "entry.bmp");
}

TEST(String, OwnershipOfTheBuffer) {
  // Declared before the strings that attach to it, so it still exists when their destructors run.
  char mem[8] = "abc";
  uustring s(10);
  s.Set("xyz");
  s.Attach(mem, 8);  // the owned buffer is released, not leaked
  EXPECT_EQ(s.IsOwned(), 0);
  EXPECT_EQ(s.Capacity(), 8);
  // Attach stores the whole capacity as the length, without measuring the text. Append still
  // continues at the terminator after "abc", and writes straight into mem.
  EXPECT_EQ(s.Length(), 8);
  EXPECT_EQ(Text(s), "abc");
  s.Append("de");
  EXPECT_STREQ(mem, "abcde");
  s.Free();  // owns nothing: unchanged
  EXPECT_EQ(s.Data(), mem);
  // Detach lets go of the memory without changing it, which is why mem can be attached again
  // below.
  s.Detach();
  EXPECT_EQ(s.Data(), nullptr);
  EXPECT_EQ(s.Capacity(), 0);
  EXPECT_EQ(s.Length(), 0);

  uustring t;
  t.Attach(mem, 8);
  EXPECT_EQ(t.Create(2), 0);  // a fresh owned buffer; mem is left alone
  EXPECT_EQ(t.IsOwned(), 1);
  EXPECT_EQ(t.Capacity(), 6);
  EXPECT_EQ(Raw(t), std::string(6, '\0'));
  t.Free();
  EXPECT_EQ(t.Data(), nullptr);
  EXPECT_EQ(t.IsOwned(), 0);
  EXPECT_STREQ(mem, "abcde");
  // The attached string on the stack goes out of scope here: freeing mem would crash.
  uustring u;
  u.Attach(mem, 8);
}
