/*
 * Checks a list of text cells that view memory owned by the caller: appending, splitting and
 * tokenizing write zero bytes into that memory and hang the pieces on reserved cells. A fill takes
 * cells from the head and adds new ones when the reserve runs out, which Overflow counts. Reading
 * moves one shared cursor, so a lookup by index changes what GetCurrent gives next. Small helpers
 * join a list into one string for comparison with the table rows.
 */
#include "engine/uustrlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A null string becomes a dash, which keeps a missing text apart from a present but empty one.
std::string Spell(uustring* s) {
  return s ? std::string(s->Data()) : std::string("-");
}

}  // namespace

TEST(StrList, CellsViewTheCallersBufferAndAreReused) {
  uustrlist list;
  list.Reserve(3);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetFirst(), nullptr) << "reserved cells hold no text";
  list.Clear();  // filling starts at the head

  // The bytes form slots of three: two letters and a byte that Append overwrites with a
  // terminator. For the last piece that byte, index 11, is the literal's own terminator.
  char buf[] = "ab cd ef gh";
  EXPECT_EQ(list.Append(buf, 2), 1);
  EXPECT_EQ(list.Append(buf + 3, 2), 2);
  EXPECT_EQ(list.Append(buf + 6, 2), 3);
  EXPECT_EQ(list.Overflow(), 0);
  EXPECT_EQ(list.Append(buf + 9, 2), 4) << "no free cell: one is added";
  EXPECT_EQ(list.Overflow(), 1);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(std::memcmp(buf, "ab\0cd\0ef\0gh", 12), 0) << "terminators written into the buffer";

  uustring* first = list.GetFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Data(), buf) << "a view, not a copy";
  EXPECT_EQ(first->Capacity(), 3);
  EXPECT_EQ(first->IsOwned(), 0);
  std::string all = Spell(first);
  for (uustring* s = list.GetNext(); s; s = list.GetNext()) all += "," + Spell(s);
  EXPECT_EQ(all, "ab,cd,ef,gh");
  EXPECT_EQ(list.GetCurrent(), nullptr) << "past the end the cursor is empty";
  EXPECT_EQ(list.GetNext(), nullptr);

  list.Clear();
  EXPECT_EQ(list.Used(), 0);
  EXPECT_EQ(list.Overflow(), 0);
  EXPECT_EQ(list.GetAt(2), nullptr) << "cleared cells are detached";
  char again[] = "xyz";
  list.Clear();
  // A zero-length piece still takes a cell, and its terminator lands on its first byte. Offsets 0
  // to 3 therefore wipe x, y and z and rewrite the final zero.
  for (int i = 0; i < 4; ++i) list.Append(again + i, 0);
  EXPECT_EQ(list.Overflow(), 0) << "four cells are reserved now";
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Used(), 4);
  EXPECT_EQ(std::string(again, 4), std::string(4, '\0'));
}

TEST(StrList, PositioningByIndex) {
  uustrlist list;
  list.Reserve(4);
  list.Clear();
  char buf[] = "a b c";
  for (int i = 0; i < 3; ++i) list.Append(buf + 2 * i, 1);  // the fourth cell stays empty
  struct Case {
    const char* op;
    int32_t n;
    std::string result, current;  // what the call gives; the text at the cursor afterwards
  } cases[] = {
      {"GetAt", 1, "b", "b"},   {"GetAt", 0, "a", "a"},
      {"GetAt", -3, "a", "a"},  {"GetAt", 9, "a", "a"},
      {"GetAt", 3, "-", "-"},   {"SeekTo", 2, "c", "c"},
      {"SeekTo", 3, "-", "-"},  {"SeekTo", 0, "a", "a"},
      {"SeekTo", 4, "-", "-"},   // runs out: the cursor parks on the (empty) tail cell
      {"SeekTo", -1, "-", "b"},  // the cursor stays where GetAt(1) left it
  };
  for (const auto& c : cases) {
    // Starting from cell 1 in each round shows whether the call moved the cursor: GetAt(9) falls
    // back to the first cell and leaves it on a, while SeekTo(-1) leaves it on b.
    list.GetAt(1);
    uustring* got = nullptr;
    // GetAt hands out the text, SeekTo the cell around it. SeekTo gives null for cell 3, which
    // exists but holds no text, as well as for 4, past the end.
    if (std::string(c.op) == "GetAt") {
      got = list.GetAt(c.n);
    } else if (uustrcell* cell = list.SeekTo(c.n)) {
      got = &cell->text;
    }
    EXPECT_EQ(Spell(got), c.result) << c.op << " " << c.n;
    EXPECT_EQ(Spell(list.GetCurrent()), c.current) << c.op << " " << c.n;
  }
  list.SeekTo(4);
  EXPECT_EQ(list.GetNext(), nullptr);
  EXPECT_EQ(list.GetCurrent(), nullptr);

  uustrlist empty;
  EXPECT_EQ(empty.GetAt(0), nullptr);
  EXPECT_EQ(empty.SeekTo(0), nullptr);
  EXPECT_EQ(empty.GetFirst(), nullptr);
  EXPECT_EQ(empty.NextToken(), nullptr);
  EXPECT_EQ(empty.GetCurrentKind(), 0);
}

TEST(StrList, TokenCellsCarryTheirKind) {
  uustrlist tokens;
  tokens.ReserveTokens(2);
  tokens.ClearTokens();
  char line[] = "set \"hi\" 1+2";
  tokens.AppendToken(line, 3, 1);
  tokens.AddToken(line + 5, 2, 2);
  tokens.AppendToken(line + 9, 3, 3);
  EXPECT_EQ(tokens.Overflow(), 1);

  std::string seen;
  // After the tail NextToken returns null but keeps the cursor there, whereas GetNext empties it.
  for (uustring* t = tokens.GetFirst(); t; t = tokens.NextToken()) {
    seen += Spell(t);
    seen += std::to_string(tokens.GetCurrentKind());
  }
  EXPECT_EQ(seen, "set1hi21+23");
  EXPECT_EQ(Spell(tokens.GetCurrent()), "1+2") << "past the end the cursor parks on the tail";
  EXPECT_EQ(tokens.NextToken(), nullptr);

  tokens.ClearTokens();
  EXPECT_EQ(tokens.GetFirst(), nullptr);
  EXPECT_EQ(tokens.GetCurrentKind(), 0);
  // The third cell carried kind 3 before the clear, so a stale kind would show here.
  tokens.SeekTo(2);
  EXPECT_EQ(tokens.GetCurrentKind(), 0);
}

TEST(StrList, DeleteAllEmptiesUnlessNotOwning) {
  uustrlist list;
  list.Reserve(2);
  list.Clear();
  char buf[] = "ab";
  // The three cells view the same start of buf, so the terminator the shorter pieces write at
  // index 1 also shortens the first view.
  list.Append(buf, 2);
  list.Append(buf, 1);
  list.Append(buf, 1);  // overflow
  list.SetNotOwner(1);
  EXPECT_EQ(list.DeleteAll(), 1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Used(), 3);
  list.SetNotOwner(0);
  EXPECT_EQ(list.DeleteAll(), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Used(), 0);
  EXPECT_EQ(list.Overflow(), 0);
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.Append(buf, 1), 1) << "an emptied list fills again";
  EXPECT_EQ(list.Count(), 1);
}

namespace {

// A buffer of exactly the text and its spare byte, so that a stray access past it is caught.
void Fill(uububffer& b, const std::string& text) {
  b.create(static_cast<int32_t>(text.size()) + 1);
  std::memcpy(b.Data(), text.data(), text.size());
}

// Reads through GetAt, so the cursor moves. An empty list and a list of one empty entry both give
// an empty string; the count tells them apart.
std::string Lines(uustrlist& list) {
  std::string all;
  for (int32_t i = 0; i < list.Used(); ++i) {
    all += (i ? "|" : "") + Spell(list.GetAt(i));
  }
  return all;
}

// Tokenizes a copy of line in memory holding nothing but the line and its terminator.
std::string Lex(uustrlist& tokens, const std::string& line) {
  // The length leaves out the terminator that the copy brings along. The cells view this copy,
  // which is freed on return, so afterwards a caller can read the list's counters but not its
  // texts.
  const auto n = static_cast<int32_t>(line.size());
  auto memory = std::make_unique<char[]>(line.size() + 1);
  std::memcpy(memory.get(), line.data(), line.size() + 1);
  const int32_t count = tokens.Tokenize(memory.get(), n);
  std::string all;
  for (int32_t i = 0; i < count; ++i) {
    uustrcell* cell = tokens.SeekTo(i);
    all += (i ? "|" : "") + Spell(&cell->text) + "(" + std::to_string(cell->kind) + ")";
  }
  return all;
}

}  // namespace

// A CR ends a line and takes one LF after it along, so in CR, LF, LF the second LF begins the next
// line. A zero byte or 0x1A ends the text. A line end at the very end opens no further line: two
// CRs give two empty lines, not three.
TEST(StrList, SplitLinesAtCrAndTextEnds) {
  const struct {
    std::string text;
    std::string lines;
    int32_t count;
  } cases[] = {
      {"a\r\nb\r\n\r\nc", "a|b||c", 4},
      {"x = 1\r\n\r\nend", "x = 1||end", 3},
      {"a\rb\nc\r", "a|b\nc", 2},  // a lone LF is text
      {"a\nb", "a\nb", 1},
      {"\r\n\r\n", "|", 2},
      {"\r\r", "|", 2},
      {"a\x1az\r\nc", "a", 1},  // 0x1A ends the text
      {std::string("a\0b\r", 4), "a", 1},
      {"a\r\n\nb", "a|\nb", 2},
      {"", "", 0},
      {"\x1a", "", 0},
      {"last", "last", 1},  // no line end: the last line reaches the spare byte
  };
  uustrlist list;
  list.Reserve(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uububffer b;
    Fill(b, c.text);
    EXPECT_EQ(list.SplitLines(b), c.count);
    EXPECT_EQ(Lines(list), c.lines);
  }

  // The buffer's last byte is the spare terminator, whatever the caller left in it.
  uububffer full;
  full.create(4);
  std::memcpy(full.Data(), "abcd", 4);
  EXPECT_EQ(list.SplitLines(full), 1);
  EXPECT_EQ(Lines(list), "abc");
  EXPECT_EQ(full.Data()[3], 0);
  uububffer none;
  EXPECT_EQ(list.SplitLines(none), 0);
}

// Blanks, tabs and commas separate words, and a run of them counts once. A bracket or semicolon
// ends the scan, so the c in "a(b) c" is not reached.
TEST(StrList, SplitWordsAtBlanksAndCommas) {
  const struct {
    std::string text;
    std::string words;
  } cases[] = {
      {"s7,s8,1,2,3", "s7|s8|1|2|3"},
      {"a(b) c", "a"},
      {"a,,b", "a|b"},
      {" \t,x\ty , z ", "x|y|z"},
      {"a;b", "a"},
      {"a )b", "a"},
      {"(a b", ""},
      {" ,\t", ""},
      {"", ""},
  };
  uustrlist list;
  list.Reserve(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uustring text(static_cast<int32_t>(c.text.size()), c.text.c_str());
    list.SplitWords(text);
    EXPECT_EQ(Lines(list), c.words);
  }
  uustring five(16, "s7,s8,1,2,3");
  EXPECT_EQ(list.SplitWords(five), 5);
  EXPECT_EQ(list.Overflow(), 0) << "the cells added by the first table row are reused";
  uustrlist four;
  four.Reserve(4);
  uustring again(16, "s7,s8,1,2,3");  // splitting cut the first one
  EXPECT_EQ(four.SplitWords(again), 5);
  EXPECT_EQ(four.Overflow(), 1);
}

// Kind 1 is a plain token, 2 a closed quoted text, 3 an expression with an equals sign. At that
// sign the scan takes back the token before it and makes one token up to the line's end: "if a ==
// 1" gives "if", then "a == 1". An opening round bracket after a name starts a new token, but
// after an operator it stays inside, as in a*(b+c). A quote left open gives kind 1.
TEST(StrList, TokenizeScriptLines) {
  const struct {
    std::string line;
    std::string tokens;  // text(kind)
  } cases[] = {
      {"text.open", "text.open(1)"},
      {"wait 10", "wait(1)|10(1)"},
      {"print \"abc\", x", "print(1)|abc(2)|x(1)"},
      {"x = 5", "x = 5(3)"},
      {"x=5", "x=5(3)"},
      {"if a == 1", "if(1)|a == 1(3)"},
      {"name[i+1] = 3", "name[i+1] = 3(3)"},
      {"a*(b+c) d", "a*(b+c)(1)|d(1)"},
      {"f (a, b) c", "f(1)|(a, b)(1)|c(1)"},
      {"f(a, b) c", "f(1)|(a, b)(1)|c(1)"},
      {"f(a)=3", "f(1)|(a)=3(3)"},
      {"max 1, 2, 3", "max(1)|1(1)|2(1)|3(1)"},
      {"call label ; comment", "call(1)|label(1)"},
      {" \t, ", ""},
      {"; only a comment", ""},
      {"\"ab\" \"cd\"", "ab(2)|cd(2)"},
      {"\"ab\"xyz", "ab(2)|yz(1)"},  // the byte after the closing quote is passed over
      {"\"\"", "(2)"},
      {"x, = 5", "x  = 5(3)"},  // the comma after the taken-back token became a blank
      {"= 5", "= 5(3)"},
      {"x = \"a;b\" ; c", "x = \"a;b\" ; c(3)"},
      {"say \"it's\"", "say(1)|it's(2)"},
      {"a[1, 2] b", "a[1, 2](1)|b(1)"},
      {"a[b[1]]c d", "a[b[1]]c(1)|d(1)"},
      // Two-byte characters: the trail byte is never taken for a quote, an operator or a
      // separator.
      {"go\xa5\x7cx 1", "go\xa5\x7cx(1)|1(1)"},
      {"say \"a\xb1\"b\" c", "say(1)|a\xb1\"b(2)|c(1)"},
      {"\xb1 x y", "\xb1 x(1)|y(1)"},
      {"w\xb1; z", "w\xb1;(1)|z(1)"},
      {"(\xb1) x) y", "(\xb1) x)(1)|y(1)"},
      // Lines that end inside a quote, a group, a character or right after a quote.
      {"print \"x\"", "print(1)|x(2)"},
      {"say \"abc", "say(1)|abc(1)"},
      {"say \"", "say(1)|(1)"},
      {"say \"a\xb1", "say(1)|a\xb1(1)"},
      {"f (a b", "f(1)|(a b(1)"},
      {"n[1 2", "n[1 2(1)"},
      {"ab\xb1", "ab\xb1(1)"},
  };
  uustrlist tokens;
  tokens.ReserveTokens(14);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Lex(tokens, c.line), c.tokens);
  }
  uustrlist two;
  two.ReserveTokens(2);
  EXPECT_EQ(Lex(two, "a b c"), "a(1)|b(1)|c(1)");
  EXPECT_EQ(two.Overflow(), 1) << "more tokens than cells: cells are added";
}

TEST(StrList, TokenizingALineLeavesTheNextLineAlone) {
  uububffer b;
  Fill(b, "print \"a\"\r\nnext 1\r\nsay \"b");
  const char* text = reinterpret_cast<char*>(b.Data());
  uustrlist lines;
  ASSERT_EQ(lines.SplitLines(b), 3);
  uustrlist tokens;
  // The closing quote is this line's last byte, so the byte passed over after it is the
  // terminator. The scan has to stop there, or it would run on into the second line.
  EXPECT_EQ(tokens.Tokenize(*lines.GetAt(0)), 2);
  // The second line begins at byte 11, and its CR at byte 17 is already zero. This check comes
  // before that line is tokenized, which cuts it at the blank.
  EXPECT_EQ(std::string(text + 11, 7), std::string("next 1") + '\0');
  EXPECT_EQ(tokens.Tokenize(*lines.GetAt(1)), 2);
  EXPECT_EQ(tokens.Tokenize(*lines.GetAt(2)), 2);
  EXPECT_EQ(Spell(tokens.GetAt(1)), "b");
  EXPECT_EQ(text[b.Size() - 1], 0);
}
