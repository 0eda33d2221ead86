// The item tables and their script words.
#include "game/itemtable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "script/myparameter.h"
#include "script/myscript.h"
#include "script_fixture.h"

namespace {

using Values = std::array<int32_t, itementry::kValues>;

// Makes an entry recognisable by its number: every value from position 3 on is number * 100 + its
// position, so Item(8)[10] is 810. A value that lands in the wrong position or comes from another
// item then fails the comparison.
Values Item(int32_t number, int32_t icon = 1, int32_t gold = 0) {
  Values v{};
  v[0] = number;
  v[1] = icon;
  v[2] = gold;
  for (size_t k = 3; k < v.size(); ++k) v[k] = number * 100 + static_cast<int32_t>(k);
  return v;
}

// The item numbers of positions 0 .. n - 1 of the storage.
std::vector<int32_t> Numbers(const itemtable& t, int32_t n) {
  // Reads the storage and not just the used entries, so n may exceed Count() but not the capacity:
  // At() gives null from there on, and the result is dereferenced unchecked.
  std::vector<int32_t> out;
  for (int32_t i = 0; i < n; ++i) out.push_back(t.At(i)->Number());
  return out;
}

std::vector<int32_t> Used(const itemtable& t) {
  return Numbers(t, t.Count());
}

}  // namespace

TEST(ItemTable, NewEntriesAndAppendUpToTheCapacity) {
  itemtable t(3);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.GetCurrent(), 0);
  // Position 2 is inside the capacity but not yet used, and At() still gives an entry there.
  EXPECT_EQ(t.At(2)->values, (Values{-1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.At(3), nullptr);
  for (int32_t n : {4, 5, 6}) EXPECT_EQ(t.Append(Item(n)), 1);
  EXPECT_EQ(t.Append(Item(7)), 0) << "full";
  EXPECT_EQ(Used(t), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(t.At(1)->values, Item(5));
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.At(0)->Number(), 4) << "clearing leaves the entries alone";
}

TEST(ItemTable, DeleteMovesTheStorageBehindTheLastEntry) {
  // The removed entry goes to the very end of the storage, behind the unused positions too.
  // Deleting at 0 from 1, 2, 3, -1 gives 2, 3, -1, 1. A position at or past the count is refused
  // even where the storage has an entry, as with 3 items and position 3.
  const struct {
    std::vector<int32_t> items;  // in a table of 4
    int32_t at;
    int result;
    std::vector<int32_t> storage;  // all four positions after the delete
  } cases[] = {
      {{1, 2, 3}, 0, 1, {2, 3, -1, 1}},   {{1, 2, 3}, 1, 1, {1, 3, -1, 2}},
      {{1, 2, 3}, 2, 1, {1, 2, -1, 3}},   {{1, 2, 3}, 3, 0, {1, 2, 3, -1}},
      {{1, 2, 3}, -1, 0, {1, 2, 3, -1}},  {{1, 2, 3, 4}, 3, 1, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, 0, 1, {2, 3, 4, 1}}, {{}, 0, 0, {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    itemtable t(4);
    for (int32_t n : c.items) t.Append(Item(n));
    EXPECT_EQ(t.DeleteAt(c.at), c.result) << c.items.size() << " items, at " << c.at;
    EXPECT_EQ(Numbers(t, 4), c.storage) << c.items.size() << " items, at " << c.at;
    EXPECT_EQ(t.Count(), static_cast<int32_t>(c.items.size()) - c.result);
    // A refused delete has no removed entry, and its position may be -1, which must not index
    // items.
    if (c.result) {
      EXPECT_EQ(t.At(3)->values, Item(c.items[static_cast<size_t>(c.at)]))
          << "the removed entry keeps its values";
    }
  }
}

namespace {

// The bag and the board list are globals, so both are emptied around each test and the current
// index is put back to 0. Old entries stay in the storage, so a test can't expect -1 in positions
// it hasn't filled.
class ItemWords : public LoadedScript {
 protected:
  ItemWords() {
    itembag.Clear();
    itemboardlist.Clear();
    itembag.SetCurrent(0);
    itemboardlist.SetCurrent(0);
  }
  ~ItemWords() override {
    itembag.Clear();
    itemboardlist.Clear();
  }
  // Runs the lines one after the other.
  void Run(const std::vector<std::string>& lines) {
    Load(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Line i of the loaded text is script line i. Tables and variables keep their state from one
      // Run to the next, which the tests use to check between steps.
      g_mytext01.Jump(static_cast<int32_t>(i));
      EXPECT_EQ(g_myscript.ExecLine(), 0) << lines[i];
    }
  }
  static std::string Append2(int32_t number) {
    std::string line = "item.append2";
    for (int32_t v : Item(number)) line += " " + std::to_string(v);
    return line;
  }
  static void Set(const char* name, int32_t v, int32_t i = 0) {
    // Find puts the store's cursor on the variable and SetInt writes through that cursor. A
    // missing name leaves this function before the write, though the calling test goes on.
    ASSERT_EQ(g_myparameter.Find(name), 1);
    g_myparameter.SetInt(v, i);
  }
  // The eleven item variables in entry order.
  static Values Published() {
    Values v{};
    v[0] = Int("item.number");
    v[1] = Int("item.icon");
    v[2] = Int("item.gold");
    // The last eight values are four pairs, interleaved in the entry but held in two arrays: k = 3
    // fills positions 9 and 10.
    for (int32_t k = 0; k < 4; ++k) {
      v[static_cast<size_t>(3 + 2 * k)] = Int("item.num1", k);
      v[static_cast<size_t>(4 + 2 * k)] = Int("item.add1", k);
    }
    return v;
  }
};

}  // namespace

TEST_F(ItemWords, TheBagTakesNinetyOneItems) {
  std::vector<std::string> lines;
  // The 92nd append finds the bag full, so the last entry is number 91.
  for (int32_t n = 1; n <= 92; ++n) lines.push_back(Append2(n));
  lines.push_back("item.max.check");
  Run(lines);
  EXPECT_EQ(itembag.Count(), 91);
  EXPECT_EQ(itembag.At(90)->Number(), 91);
  EXPECT_EQ(Int("item.nokori.count"), 0);
  Run({"item.DeleteCurrent2", "item.max.check", "item.count.get"});
  EXPECT_EQ(Int("item.nokori.count"), 1);
  EXPECT_EQ(Int("item.count"), 90);
  EXPECT_EQ(itembag.At(0)->Number(), 2) << "the current index was still 0";
}

TEST_F(ItemWords, SearchAndDeleteTheCurrentEntry) {
  Run({Append2(5), Append2(7), Append2(5), "item.search1 5"});
  EXPECT_EQ(Int("flag"), 1);
  EXPECT_EQ(itembag.GetCurrent(), 0);
  EXPECT_EQ(Published(), Item(5));
  Run({"item.DeleteCurrent2"});
  EXPECT_EQ(Used(itembag), (std::vector<int32_t>{7, 5}));
  Run({"item.DeleteCurrent2"});
  EXPECT_EQ(Used(itembag), (std::vector<int32_t>{5})) << "position 0 again, without a search";
  // The 9 shows that a failed search sets flag to 0 itself.
  Run({"flag = 9", "item.search1 7"});
  EXPECT_EQ(Int("flag"), 0);
  EXPECT_EQ(itembag.GetCurrent(), -1);
  EXPECT_EQ(Published(), Item(5)) << "a failed search publishes nothing";
  Run({"item.DeleteCurrent2"});
  EXPECT_EQ(Used(itembag), (std::vector<int32_t>{5})) << "nothing after a failed search";
  Run({"item.search1 5", "item.DeleteCurrent2", "item.DeleteCurrent2"});
  EXPECT_EQ(itembag.Count(), 0);
}

TEST_F(ItemWords, ClearingKeepsTheOldEntriesUnseen) {
  Run({Append2(1), Append2(2), Append2(3), "item.clear2", Append2(9), "item.count.get"});
  EXPECT_EQ(Int("item.count"), 1);
  // Number 9 took position 0 over from 1, while 2 and 3 still lie behind the count.
  EXPECT_EQ(Numbers(itembag, 3), (std::vector<int32_t>{9, 2, 3}));
  Run({"item.clear", "item.append 4 1 2", "item.append 6", "item.count2.get"});
  EXPECT_EQ(Int("item.count"), 2) << "the board list's count";
  EXPECT_EQ(itemboardlist.At(0)->values, (Values{4, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(itembag.Count(), 1);
}

TEST_F(ItemWords, TheBagThroughTheVariables) {
  Set("item.table", 77, 0);
  Set("item.count", 5);
  Run({"item.table.set"});
  EXPECT_EQ(Int("item.count"), 0);
  EXPECT_EQ(Int("item.table", 0), 77) << "an empty bag writes no element";

  Run({Append2(3), Append2(8), "item.table.set", "item.clear2"});
  EXPECT_EQ(Int("item.count"), 2);
  // Entries lie end to end, eleven elements each: the second starts at 11 and ends at 21. The
  // variables keep their copy after the bag is cleared.
  EXPECT_EQ(Int("item.table", 11), 8);
  EXPECT_EQ(Int("item.table", 21), Item(8)[10]);

  // Elements for four entries with a count of three: the last value read is 2 * 11 + 10 = 32, and
  // the marked entry at position 3 must survive.
  for (int32_t i = 0; i < 44; ++i) Set("item.table", 1000 + i, i);
  Set("item.count", 3);
  itembag.At(3)->values = Item(50);
  Run({"item.table.get"});
  EXPECT_EQ(itembag.Count(), 3);
  EXPECT_EQ(itembag.At(2)->values[10], 1032) << "elements 0 to 32";
  EXPECT_EQ(itembag.At(3)->values, Item(50));
}

TEST_F(ItemWords, ACountReadBackIsHeldInsideTheBag) {
  // The count is held to 0 to 91, and the room is 91 less the held count.
  const struct {
    int32_t count;
    int32_t held;
    int32_t room;
  } cases[] = {{200, 91, 0}, {92, 91, 0}, {91, 91, 0}, {-5, 0, 91}, {INT32_MIN, 0, 91}};
  for (const auto& c : cases) {
    Set("item.count", c.count);
    Run({"item.table.get", "item.max.check", "item.search1 12345"});
    EXPECT_EQ(itembag.Count(), c.held) << c.count;
    EXPECT_EQ(Int("item.nokori.count"), c.room) << c.count;
    // Clearing comes first because a bag held at 91 would refuse the append.
    Run({"item.clear2", Append2(4), "item.count.get"});
    EXPECT_EQ(Int("item.count"), 1) << c.count << ": the bag takes items again";
  }
}
