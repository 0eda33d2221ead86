#include "engine/uustrlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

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
    list.GetAt(1);
    uustring* got = nullptr;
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
  tokens.SeekTo(2);
  EXPECT_EQ(tokens.GetCurrentKind(), 0);
}

TEST(StrList, DeleteAllEmptiesUnlessNotOwning) {
  uustrlist list;
  list.Reserve(2);
  list.Clear();
  char buf[] = "ab";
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
