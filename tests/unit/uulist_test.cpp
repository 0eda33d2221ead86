/*
 * Builds small lists from strings, moves through or reorders them, and compares the spelled-out
 * result with a table. Fill makes the nodes, RunOps and Order produce the strings, and Tracked's
 * shared counter shows which elements have been destroyed. A list carries its own cursor and
 * walking moves it, so checks of where an operation left the cursor come before Order, which ends
 * with it on the head of a non-empty list. The closing counter checks follow the lists' scope,
 * because the destructor deletes what a list still owns.
 */
#include "engine/uulist.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/uulimitlist.h"

namespace {

// An element that counts the live ones, to see what teardown destroys.
struct Tracked {
  static inline int live = 0;
  char name;
  explicit Tracked(char n) : name(n) { ++live; }
  ~Tracked() { --live; }
};

template <class List>
void Fill(List& list, const std::string& names) {
  for (char c : names) list.AddTail(c == '-' ? nullptr : new Tracked(c));
}

// The elements from the head by next links and from the tail by prev links; both must agree.
template <class List>
std::string Order(List& list) {
  std::string fwd, back;
  // The walk stops at the first null, which may be the end or an empty element, so a list with a
  // hole would be spelled only up to that hole. Callers pass lists without one.
  for (Tracked* e = list.Top(); e; e = list.Next()) fwd += e->name;
  for (Tracked* e = list.Last(); e; e = list.StepBack()) back.insert(back.begin(), e->name);
  EXPECT_EQ(fwd, back) << "next and prev links disagree";
  return fwd;
}

// Runs ops such as "T N N o5 P" (C the cursor's element, e ElementAt) and spells each result: the
// element's name, or '-' for none.
std::string RunOps(uulist<Tracked>& list, const std::string& ops) {
  std::string out;
  for (size_t i = 0; i < ops.size(); ++i) {
    const char op = ops[i];
    if (op == ' ') continue;
    size_t used = 0;
    int n = 0;
    // stoi reports through used how many characters it read, sign included, and the next line
    // skips them. In "g-1 N" used is 2, so i moves from the g to the 1 and the loop's own
    // increment goes on to the space.
    if (op == 'g' || op == 'o' || op == 'e') n = std::stoi(ops.substr(i + 1), &used);
    i += used;
    Tracked* e = nullptr;
    switch (op) {
      case 'T':
        e = list.Top();
        break;
      case 'L':
        e = list.Last();
        break;
      case 'N':
        e = list.Next();
        break;
      case 'A':
        e = list.Advance();
        break;
      case 'P':
        e = list.StepBack();
        break;
      case 'g':
        e = list.GetAt(n);
        break;
      case 'o':
        e = list.GetAtOrNull(n);
        break;
      case 'e':
        e = list.ElementAt(n);
        break;
      case 'C':
        e = list.Current();
        break;
      default:
        ADD_FAILURE() << "bad op " << op;
    }
    out += e ? e->name : '-';
  }
  return out;
}

}  // namespace

TEST(List, NavigationMovesTheCursor) {
  // Each op gives one character of expected. For "T N N N N P" on ABC these are A, B, C, then '-'
  // twice while the cursor stays parked on C, and StepBack from C gives B.
  struct Case {
    std::string elements, ops, expected;
  } cases[] = {
      {"ABC", "T N N N N P", "ABC--B"},  // Next past the end parks on the tail
      {"ABC", "T N N A A N", "ABC---"},  // Advance past the end empties the cursor
      {"ABC", "T N N A P", "ABC--"},
      {"ABC", "L P P P N", "CBA-B"},  // StepBack before the start parks on the head
      {"ABC", "g5 N", "AB"},          // runs out: the head, cursor on the head
      {"ABC", "o5 P", "-B"},          // runs out: none, cursor on the tail
      {"ABC", "o3 P", "-B"},
      {"ABC", "g-1 N", "AB"},
      {"ABC", "L o-1 P", "C-B"},  // a negative index leaves the cursor alone
      {"ABC", "g0 g2 N", "AC-"},
      {"ABC", "o0 o2 P", "ACB"},
      {"A-C", "T N", "A-"},   // an empty element ends the walk
      {"A-C", "g2 N", "A-"},  // and sends GetAt back to the head
      {"A-C", "o2 o1", "--"},
      {"-BC", "g1 o1 T", "---"},
      {"", "T L N A P g0 g3 o0 o3", "---------"},
      {"ABC", "T e2 C e-1 e3 C", "ACA--A"},  // ElementAt leaves the cursor alone
      {"A-C", "L e2 C", "C-C"},
      {"AB", "L A C", "B--"},
      {"", "C e0", "--"},
  };
  for (const auto& c : cases) {
    uulist<Tracked> list;
    Fill(list, c.elements);
    EXPECT_EQ(RunOps(list, c.ops), c.expected) << c.elements << ": " << c.ops;
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(List, AddingLeavesTailAndCursorOnTheLastNewNode) {
  uulist<int32_t> ints;
  int32_t* first = ints.AddIntCell();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 0);
  *first = 7;
  ints.AddIntCells(3);
  EXPECT_EQ(ints.Count(), 4);
  // Next finds nothing and parks the cursor on the tail, index 3 of the four cells, so the
  // StepBack below lands on index 2.
  EXPECT_EQ(ints.Next(), nullptr) << "cursor on the last new node";
  int32_t* before_last = ints.StepBack();
  EXPECT_EQ(before_last, ints.GetAt(2));
  EXPECT_EQ(*ints.Top(), 7);
  // Top has just put the cursor on the head, so the loop starts at the second cell and checks the
  // three that AddIntCells made; the first still holds 7.
  for (int32_t* v = ints.Next(); v; v = ints.Next()) EXPECT_EQ(*v, 0);

  uulist<uutriple> triples;
  triples.ReserveTriples(2);
  EXPECT_EQ(triples.Count(), 2);
  EXPECT_EQ(triples.Top()->c, 0);

  uulist<uustring> strings;
  strings.AddNewStrings(3, 10);
  EXPECT_EQ(strings.Count(), 3);
  EXPECT_EQ(strings.Last()->Capacity(), 14);
  EXPECT_EQ(strings.DeleteAllStrings(), 0);
  EXPECT_EQ(strings.Top(), nullptr);

  uulist<uurect> rects;
  uurect* r = rects.AppendNewRect();
  EXPECT_EQ(*r, uurect{});
  r->Set(1, 2, 3, 4);
  rects.AppendRawRect()->Set(5, 6, 7, 8);
  EXPECT_EQ(rects.Top()->left, 1);
  EXPECT_EQ(rects.Next()->left, 5);
}

TEST(List, RotateAndMoveTail) {
  // Rotate makes the node at index n, modulo the count, the new head: 7 on three elements acts as
  // 1 and gives BCA. MoveTailTo puts the tail element at index n, so 1 turns ABCD into ADBC. An
  // index that is negative, past the end or behind an empty element returns none.
  struct Case {
    std::string elements;
    bool rotate;  // else MoveTailTo
    int n;
    std::string order;
    char returned;  // MoveTailTo's result, or the element at the cursor after Rotate
  } cases[] = {
      {"ABC", true, 2, "CAB", 'A'},     {"ABC", true, 1, "BCA", 'A'},
      {"ABC", true, 0, "ABC", 'A'},     {"ABC", true, 3, "ABC", 'A'},
      {"ABC", true, 7, "BCA", 'A'},     {"A", true, 5, "A", 'A'},
      {"", true, 1, "", '-'},           {"ABC", false, 0, "CAB", 'C'},
      {"ABCD", false, 1, "ADBC", 'D'},  {"ABCD", false, 2, "ABDC", 'D'},
      {"ABCD", false, 3, "ABCD", 'D'},  {"ABCD", false, 4, "ABCD", '-'},
      {"ABCD", false, -1, "ABCD", '-'}, {"A-CD", false, 2, "A-CD", '-'},
  };
  for (const auto& c : cases) {
    const std::string at =
        c.elements + (c.rotate ? " rotate " : " move tail to ") + std::to_string(c.n);
    uulist<Tracked> list;
    Fill(list, c.elements);
    Tracked* e = nullptr;
    if (c.rotate) {
      list.Rotate(c.n);
      if (!c.elements.empty()) {
        e = list.Advance();  // the cursor stays on the old head
        // Advance followed by StepBack returns to the old head and reads its element. With n = 1
        // the order is BCA and A is the tail, so Advance runs off the end and empties the cursor;
        // Last then fetches A.
        e = e ? list.StepBack() : list.Last();
      }
    } else {
      e = list.MoveTailTo(c.n);
      if (e && c.n < static_cast<int>(c.elements.size()) - 1) {
        Tracked* after = list.Next();
        // Next has to run before GetAtOrNull, which moves the cursor itself. The condition above
        // leaves out the last index, where the moved node has no successor.
        EXPECT_EQ(after, list.GetAtOrNull(c.n + 1)) << at << ": cursor on the moved node";
      }
    }
    EXPECT_EQ(e ? e->name : '-', c.returned) << at;
    if (c.elements.find('-') == std::string::npos) {
      EXPECT_EQ(Order(list), c.order) << at;
    }
    EXPECT_EQ(list.Count(), static_cast<int32_t>(c.elements.size())) << at;
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(List, MoveToTail) {
  struct Case {
    std::string elements;
    int n;
    std::string order;
    char returned;
  } cases[] = {
      {"ABCD", 0, "BCDA", 'A'}, {"ABCD", 1, "ACDB", 'B'}, {"ABCD", 2, "ABDC", 'C'},
      {"ABCD", 3, "ABCD", 'D'}, {"ABCD", 4, "ABCD", '-'}, {"ABCD", -1, "ABCD", '-'},
      {"A", 0, "A", 'A'},       {"", 0, "", '-'},
  };
  for (const auto& c : cases) {
    const std::string at = c.elements + " move to tail " + std::to_string(c.n);
    uulist<Tracked> list;
    Fill(list, c.elements);
    Tracked* e = list.MoveToTail(c.n);
    EXPECT_EQ(e ? e->name : '-', c.returned) << at;
    if (e) {
      EXPECT_EQ(list.Current(), e) << at << ": cursor on the moved node";
    }
    EXPECT_EQ(Order(list), c.order) << at;
    std::string backwards;
    for (Tracked* t = list.Last(); t; t = list.StepBack()) backwards.insert(0, 1, t->name);
    EXPECT_EQ(backwards, c.order) << at << ": the links back";
    EXPECT_EQ(list.Count(), static_cast<int32_t>(c.elements.size())) << at;
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(List, TeardownAndOwnership) {
  {
    uulist<Tracked> list;
    EXPECT_EQ(list.DeleteAll(), 0) << "an empty list is left as it is";
    Fill(list, "ABC");
    list.Top();
    list.Next();
    EXPECT_EQ(list.DeleteAll(), 0);  // in the middle of a walk
    EXPECT_EQ(Tracked::live, 0);
    // The cursor stood on B when DeleteAll ran. Next must return none instead of following a link
    // out of a deleted node.
    EXPECT_EQ(list.Next(), nullptr) << "the walk ends: no cursor is left behind";
    EXPECT_EQ(list.Top(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IsEmpty(), 1);
    Fill(list, "DE");  // the list can be filled again
    EXPECT_EQ(Order(list), "DE");
    EXPECT_EQ(list.Count(), 2);
  }
  EXPECT_EQ(Tracked::live, 0) << "the destructor deletes the elements";

  std::vector<Tracked> kept;
  // Growing the vector would copy X with the implicit copy constructor, which does not count up,
  // and then destroy the old X, which counts down. The total would end at 1 instead of 2.
  kept.reserve(2);
  kept.emplace_back('X');
  kept.emplace_back('Y');
  {
    uulist<Tracked> view;
    view.SetNotOwner(1);
    view.AddTail(&kept[0]);
    view.AddTail(&kept[1]);
    // The elements live inside the vector, so a delete by the list would be invalid. With the flag
    // set, DeleteAll returns 1 and keeps the nodes, and the destructor frees the nodes alone.
    EXPECT_EQ(view.DeleteAll(), 1) << "a not-owning list reports its flag";
    EXPECT_EQ(Order(view), "XY") << "and keeps its nodes";
    EXPECT_EQ(view.Count(), 2);
  }  // the nodes go (LeakSanitizer watches), the elements stay
  EXPECT_EQ(Tracked::live, 2);
  EXPECT_EQ(kept[1].name, 'Y');
}

TEST(List, DeleteTailTakesTheLastElement) {
  const std::string cases[] = {"ABC", "A", ""};
  for (const std::string& elements : cases) {
    uulist<Tracked> list;
    Fill(list, elements);
    list.DeleteTail();
    const std::string rest = elements.empty() ? "" : elements.substr(0, elements.size() - 1);
    EXPECT_EQ(Order(list), rest) << elements;
    EXPECT_EQ(list.Count(), static_cast<int32_t>(rest.size())) << elements;
    EXPECT_EQ(Tracked::live, static_cast<int>(rest.size())) << elements;
    // Order's backward walk ran past the start and parked the cursor on the head, so Current
    // matches element 0. From "A" or "" nothing is left, and Current is null.
    EXPECT_EQ(list.Current(), rest.empty() ? nullptr : list.ElementAt(0)) << elements;
    Fill(list, "Z");  // the list stays usable at both ends
    EXPECT_EQ(Order(list), rest + "Z") << elements;
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(List, LimitListVisitsTheLeadingElements) {
  uulimitlist<uurect> list;
  EXPECT_EQ(list.Limit(), -1);
  for (int i = 0; i < 4; ++i) list.AppendNewRect()->left = i;
  // A negative limit means no limit, 0 visits nothing, and 9 on four elements visits them all. The
  // loop passes its own position to Visits, so limit 2 lets positions 0 and 1 through and stops at
  // 2.
  struct Case {
    int32_t limit;
    std::string visited;
  } cases[] = {{-1, "0123"}, {-2, "0123"}, {2, "01"}, {0, ""}, {9, "0123"}};
  for (const auto& c : cases) {
    list.SetLimit(c.limit);
    std::string visited;
    int32_t i = 0;
    for (uurect* r = list.Top(); r && list.Visits(i); r = list.Next(), ++i)
      visited += static_cast<char>('0' + r->left);
    EXPECT_EQ(visited, c.visited) << c.limit;
  }
  EXPECT_EQ(list.DeleteAll(), 0);
  EXPECT_EQ(list.Limit(), 9) << "clearing leaves the limit";
}
