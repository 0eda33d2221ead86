/*
 * Checks how the screen manager's table of dirty rectangles splits, drops and orders them as areas
 * are queued and cut, and how the pool of nodes behind it grows. Fixed cases compare the live part
 * of the table as text, which pins the order as well as the shapes. The random test ignores order
 * and mirrors each operation in a coarse grid of cells that must cover the same area. BeginFrame
 * precedes the first insertion or cut, since it empties the table and sets its limit.
 */
#include "screens/frmmenubar.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Nodes at and beyond LiveCount are spares of the pool, so the copy stops there. The table's order
// is kept, as the fixed cases depend on it.
std::vector<uurect> Live(const frmmenubar& m) {
  std::vector<uurect> out;
  for (int32_t i = 0; i < m.LiveCount(); ++i) out.push_back(*m.Table().ElementAt(i));
  return out;
}

std::string Str(const std::vector<uurect>& rects) {
  std::string s;
  for (const uurect& r : rects) {
    s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
  }
  return s;
}

// What a coarse grid of 10-pixel cells says about a table whose edges all lie on multiples of
// 10, from -100 to 900 across and -100 to 700 down.
class GridOracle {
 public:
  static constexpr int kLeft = -100, kTop = -100, kCols = 100, kRows = 80;

  // Has to run before Paint or Check, because it also gives the cells their size.
  void Clear() { cells_.assign(kCols * kRows, 0); }
  // Takes 1 for queued and 0 for cut; an empty or inverted rectangle sets nothing.
  void Paint(const uurect& r, char v) {
    for (int y = r.top; y < r.bottom; y += 10) {
      for (int x = r.left; x < r.right; x += 10) cells_[Cell(x, y)] = v;
    }
  }
  // "" when the live rectangles are non-empty, on the grid, pairwise disjoint and cover
  // exactly the painted cells.
  std::string Check(const std::vector<uurect>& live) const {
    std::vector<int> count(cells_.size(), 0);
    for (const uurect& r : live) {
      if (uurect::IsEmpty(r)) return "empty rectangle " + Str({r});
      for (int e : {r.left, r.top, r.right, r.bottom}) {
        if (e % 10 != 0) return "an edge off the grid " + Str({r});
      }
      for (int y = r.top; y < r.bottom; y += 10) {
        for (int x = r.left; x < r.right; x += 10) {
          if (++count[Cell(x, y)] > 1)
            return "overlap at " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
    // After the overlap test a count is 0 or 1, so one comparison finds both an area missing from
    // the table and one wrongly left in it.
    for (size_t i = 0; i < cells_.size(); ++i) {
      if ((count[i] == 1) != (cells_[i] == 1)) {
        return "cell " + std::to_string(kLeft + 10 * static_cast<int>(i % kCols)) + "," +
               std::to_string(kTop + 10 * static_cast<int>(i / kCols)) +
               (count[i] ? " covered, not queued" : " queued, not covered");
      }
    }
    return "";
  }

 private:
  // Row by row from the top-left corner: (0,0) gives 10 * 100 + 10 = 1010. There is no range
  // check, so rectangles must stay within the grid.
  static int Cell(int x, int y) { return (y - kTop) / 10 * kCols + (x - kLeft) / 10; }
  std::vector<char> cells_;
};

}  // namespace

TEST(ScreenManagerTable, StartsWithThreeHundredSpareNodes) {
  frmmenubar m;
  EXPECT_EQ(m.Table().Count(), 300);
  EXPECT_EQ(m.LiveCount(), 0);
  EXPECT_EQ(m.Table().Limit(), -1);
  m.BeginFrame();
  EXPECT_EQ(m.Table().Limit(), 0) << "the limit follows the live count";
}

// A new rectangle goes to the front whole and older ones lose what it covers, unless it lies
// inside an older one or off the screen. In the cross, the bar from 0 to 100 loses 40 to 60 and
// becomes two pieces.
TEST(ScreenManagerTable, InsertionCases) {
  struct Case {
    const char* what;
    std::vector<uurect> queued;
    std::vector<uurect> live;
  } cases[] = {
      {"no width", {{0, 0, 0, 10}}, {}},
      {"no height", {{5, 5, 9, 5}}, {}},
      {"inverted", {{10, 10, 5, 5}}, {}},
      {"wholly off the screen", {{-50, -50, -10, -10}}, {}},
      {"touching the screen only at its edge", {{800, 0, 900, 50}}, {}},
      {"partly off the screen, kept unclipped", {{-50, -50, 10, 10}}, {{-50, -50, 10, 10}}},
      {"the same twice", {{10, 10, 20, 20}, {10, 10, 20, 20}}, {{10, 10, 20, 20}}},
      {"overlapping: the new one first, the old one cut",
       {{0, 0, 100, 100}, {50, 0, 150, 100}},
       {{50, 0, 150, 100}, {0, 0, 50, 100}}},
      {"a large one swallows the small ones",
       {{10, 10, 20, 20}, {30, 30, 40, 40}, {500, 500, 510, 510}, {0, 0, 100, 100}},
       {{0, 0, 100, 100}, {500, 500, 510, 510}}},
      {"a small one inside a live one changes nothing",
       {{0, 0, 100, 100}, {20, 20, 30, 30}},
       {{0, 0, 100, 100}}},
      {"a cross: the old bar keeps its two ends",
       {{0, 40, 100, 60}, {40, 0, 60, 100}},
       {{40, 0, 60, 100}, {0, 40, 40, 60}, {60, 40, 100, 60}}},
  };
  for (const Case& c : cases) {
    frmmenubar m;
    m.BeginFrame();
    for (const uurect& r : c.queued) m.InsertRectToTable(r);
    EXPECT_EQ(Str(Live(m)), Str(c.live)) << c.what;
    EXPECT_EQ(m.Table().Limit(), m.LiveCount()) << c.what;
    EXPECT_EQ(m.Table().Count(), 300) << c.what;
  }
}

// A hole leaves four bands, a cut over one corner three pieces: (700,500,900,700) loses its part
// up to (800,600) and keeps the strip below, the corner and the strip to the right.
TEST(ScreenManagerTable, CutCases) {
  struct Case {
    const char* what;
    std::vector<uurect> queued;
    uurect cut;
    std::vector<uurect> live;
  } cases[] = {
      {"an empty cut changes nothing", {{0, 0, 100, 100}}, {50, 0, 50, 100}, {{0, 0, 100, 100}}},
      {"the whole screen: only the off-screen pieces stay",
       {{10, 10, 20, 20}, {-50, -50, 10, 10}, {700, 500, 900, 700}},
       {0, 0, 800, 600},
       {{700, 600, 800, 700},
        {800, 600, 900, 700},
        {800, 500, 900, 600},
        {-50, 0, 0, 10},
        {0, -50, 10, 0},
        {-50, -50, 0, 0}}},
      {"a hole leaves the four bands",
       {{0, 0, 100, 100}},
       {40, 40, 60, 60},
       {{0, 40, 40, 60}, {0, 60, 100, 100}, {60, 40, 100, 60}, {0, 0, 100, 40}}},
      {"a side cut takes no node for the empty bands",
       {{0, 0, 100, 100}},
       {0, 0, 50, 100},
       {{50, 0, 100, 100}}},
      {"disjoint rectangles stay", {{0, 0, 10, 10}}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
  };
  for (const Case& c : cases) {
    frmmenubar m;
    m.BeginFrame();
    for (const uurect& r : c.queued) m.InsertRectToTable(r);
    m.CutRectFromTable(c.cut);
    EXPECT_EQ(Str(Live(m)), Str(c.live)) << c.what;
    EXPECT_EQ(m.Table().Limit(), m.LiveCount()) << c.what;
  }
}

TEST(ScreenManagerTable, InsertAtStoresInPlaceAndNotBeyondThePool) {
  frmmenubar m;
  m.BeginFrame();
  m.InsertRectToTable({0, 0, 10, 10});
  m.InsertRectToTable({20, 0, 30, 10});
  // New rectangles go to the front, so the one queued first is at index 1 here and moves to index
  // 2.
  m.InsertRectAt(1, {40, 0, 50, 10});
  EXPECT_EQ(Str(Live(m)), Str({{20, 0, 30, 10}, {40, 0, 50, 10}, {0, 0, 10, 10}}));
  // The nodes are 0 to 299, so 300 is the first index without one.
  m.InsertRectAt(300, {60, 0, 70, 10});
  EXPECT_EQ(m.LiveCount(), 3) << "beyond the last node nothing is stored or counted";
  EXPECT_EQ(m.Table().Count(), 300);
}

TEST(ScreenManagerTable, ThePoolGrowsByOneNodeAndKeepsIt) {
  frmmenubar m;
  m.BeginFrame();
  // Squares of 10 at a spacing of 20 never touch, so each needs its own node; the last, i = 300,
  // lies at (400,140) and takes the 301st.
  for (int32_t i = 0; i < 301; ++i) {
    const int32_t x = i % 40 * 20, y = i / 40 * 20;
    m.InsertRectToTable({x, y, x + 10, y + 10});
    EXPECT_EQ(m.Table().Count(), std::max(300, i + 1));
  }
  EXPECT_EQ(m.LiveCount(), 301);
  EXPECT_EQ(m.Table().Limit(), 301);
  for (int frame = 0; frame < 3; ++frame) {
    m.BeginFrame();
    m.InsertRectToTable({0, 0, 10, 10});
    // The full screen swallows the small square, yet neither this nor BeginFrame takes a node out
    // of the pool.
    m.InsertRectToTable({0, 0, 800, 600});
    EXPECT_EQ(m.LiveCount(), 1);
    EXPECT_EQ(m.Table().Count(), 301);
  }
}

// Random insertions and cuts, frame after frame, against the grid: after every operation the
// live rectangles are disjoint, unclipped, and cover what was queued minus what was cut.
TEST(ScreenManagerTable, RandomOperationsMatchAPixelGrid) {
  std::mt19937 rng(20240613);
  auto coord = [&](int lo, int hi) {
    return static_cast<int32_t>(std::uniform_int_distribution<int>(lo / 10, hi / 10)(rng) * 10);
  };
  auto rect = [&] {
    const int32_t l = coord(-100, 850), t = coord(-100, 650);
    // Mostly small, sometimes wide, now and then empty or inverted.
    const int32_t w = coord(-20, rng() % 4 == 0 ? 400 : 120);
    const int32_t h = coord(-20, rng() % 4 == 0 ? 300 : 120);
    // The clamp keeps the far edges within the oracle's grid. A left edge of up to 850 also yields
    // rectangles wholly to the right of the 800-pixel screen.
    return uurect{l, t, std::min(l + w, 900), std::min(t + h, 700)};
  };
  frmmenubar m;
  GridOracle oracle;
  int32_t nodes = m.Table().Count();
  for (int frame = 0; frame < 150; ++frame) {
    m.BeginFrame();
    oracle.Clear();
    const int ops = static_cast<int>(rng() % 60);
    for (int op = 0; op < ops; ++op) {
      const uurect r = rect();
      const bool cut = rng() % 5 == 0;
      if (cut) {
        m.CutRectFromTable(r);
        if (!uurect::IsEmpty(r)) oracle.Paint(r, 0);
      } else {
        m.InsertRectToTable(r);
        // Whether a rectangle is queued depends on its part on the screen, but once queued it is
        // painted whole, since the table keeps it unclipped.
        uurect on;
        on.Intersect(r, frmmenubar::kScreen);
        if (!uurect::IsEmpty(on)) oracle.Paint(r, 1);
      }
      const std::string problem = oracle.Check(Live(m));
      ASSERT_EQ(problem, "") << "frame " << frame << (cut ? " cut " : " insert ") << Str({r})
                             << "\nlive " << Str(Live(m));
      ASSERT_EQ(m.Table().Limit(), m.LiveCount());
      ASSERT_GE(m.Table().Count(), nodes) << "the pool never shrinks";
      // One node above the live count is allowed: from 300 nodes, 305 live rectangles permit 306
      // at most.
      ASSERT_LE(m.Table().Count(), std::max(nodes, m.LiveCount() + 1))
          << "it grows one node at a time";
      nodes = m.Table().Count();
    }
  }
}
