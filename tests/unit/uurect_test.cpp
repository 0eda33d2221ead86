/*
 * Checks integer rectangle and point arithmetic: cutting one rectangle out of another, clipping
 * blits to a clip rectangle, and the small edge and corner operations. Subtraction is tested
 * twice, first with exact pieces in a fixed order and then pixel by pixel on random pairs, so both
 * the layout and the covered area are held. Subtract, CompactPieces and the clip functions write
 * results into their arguments, so the tests hand them fresh copies. Covered pixels exclude the
 * right and bottom edges, while Contains includes them.
 */
#include "engine/uurect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Str(const uurect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

}  // namespace

TEST(Rect, SubtractCases) {
  const uurect none{-99, -99, -99, -99};  // marks an output that must stay untouched
  struct Case {
    // The method is called on the cut c, and b is both the rectangle being cut and the place for
    // the first piece. Result -2 means no overlap and 0 means nothing is left; b is then
    // unchanged, so pieces lists B itself. Where SubtractCore gives -1, Subtract goes on to a
    // result of its own: 4 for a hole in the middle, 1 for an empty cut.
    uurect b, c;
    int core, full;
    std::vector<uurect> pieces;  // of Subtract
  } cases[] = {
      {{10, 10, 40, 40},
       {20, 20, 30, 30},
       -1,
       4,
       {{10, 10, 40, 20}, {30, 20, 40, 30}, {10, 30, 40, 40}, {10, 20, 20, 30}}},
      {{10, 10, 40, 40},
       {0, 0, 20, 20},
       3,
       3,
       {{20, 10, 40, 20}, {20, 20, 40, 40}, {10, 20, 20, 40}}},
      {{10, 10, 40, 40}, {10, 0, 20, 20}, 2, 2, {{10, 20, 20, 40}, {20, 10, 40, 40}}},
      {{10, 10, 40, 40}, {20, 0, 30, 50}, 2, 2, {{10, 10, 20, 40}, {30, 10, 40, 40}}},
      {{10, 10, 40, 40}, {0, 20, 50, 30}, 2, 2, {{10, 10, 40, 20}, {10, 30, 40, 40}}},
      {{10, 10, 40, 40}, {0, 0, 50, 20}, 1, 1, {{10, 20, 40, 40}}},
      {{10, 10, 40, 40}, {30, 0, 50, 50}, 1, 1, {{10, 10, 30, 40}}},
      {{10, 10, 40, 40}, {10, 10, 40, 40}, 0, 0, {{10, 10, 40, 40}}},
      {{10, 10, 40, 40}, {0, 0, 50, 50}, 0, 0, {{10, 10, 40, 40}}},
      {{10, 10, 40, 40},
       {10, 10, 20, 40},
       -1,
       4,
       {{10, 10, 40, 10}, {20, 10, 40, 40}, {10, 40, 40, 40}, {10, 10, 10, 40}}},
      {{1, 1, 4, 4}, {0, 0, 1, 1}, -2, -2, {{1, 1, 4, 4}}},
      {{1, 1, 4, 4}, {5, 5, 9, 9}, -2, -2, {{1, 1, 4, 4}}},
      {{5, 5, 5, 9}, {0, 0, 9, 9}, 0, 0, {{5, 5, 5, 9}}},   // empty B
      {{1, 1, 4, 4}, {3, 3, 2, 2}, -1, 1, {{1, 1, 4, 4}}},  // empty cut leaves B whole
  };
  for (const auto& c : cases) {
    const std::string at = Str(c.b) + " minus " + Str(c.c);
    uurect b = c.b, o1 = none, o2 = none, o3 = none;
    EXPECT_EQ(c.c.SubtractCore(b, o1, o2), c.core) << at;
    if (c.core <= 0) {
      EXPECT_EQ(b, c.b) << at;
    }

    b = c.b, o1 = none, o2 = none, o3 = none;
    ASSERT_EQ(c.c.Subtract(b, o1, o2, o3), c.full) << at;
    const uurect got[] = {b, o1, o2, o3};
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(got[i], c.pieces[i]) << at << " #" << i;
    // Outputs beyond the reported pieces must keep the marker value. The first output is skipped
    // even for 0 or -2, since it holds B.
    for (size_t i = std::max<size_t>(c.pieces.size(), 1); i < 4; ++i)
      EXPECT_EQ(got[i], none) << at << " #" << i;
  }
}

// B minus C on a small grid, pixel by pixel, for many random pairs (empty and inverted
// rectangles included).
TEST(Rect, SubtractCoversExactlyTheDifference) {
  constexpr int kGrid = 10;
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> edge(-1, kGrid);
  const auto random_rect = [&] {
    uurect r;
    r.Set(edge(rng), edge(rng), edge(rng), edge(rng));
    if (rng() % 4 != 0) {  // mostly proper rectangles
      if (r.left > r.right) std::swap(r.left, r.right);
      if (r.top > r.bottom) std::swap(r.top, r.bottom);
    }
    return r;
  };
  // Right and bottom are excluded, so pieces that share an edge do not both claim its pixels. An
  // inverted or empty rectangle covers nothing.
  const auto covers = [](const uurect& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
  };
  int seen[7] = {};  // results -2 .. 4
  for (int iter = 0; iter < 20000; ++iter) {
    const uurect b0 = random_rect(), c = random_rect();
    uurect out[4] = {b0, {}, {}, {}};
    const int n = c.Subtract(out[0], out[1], out[2], out[3]);
    const std::string at = Str(b0) + " minus " + Str(c) + " -> " + std::to_string(n);
    ASSERT_TRUE(n >= -2 && n <= 4 && n != -1) << at;
    ++seen[n + 2];
    if (n <= 0) {
      EXPECT_EQ(out[0], b0) << at;
    }
    // With 0 there are no pieces, though out[0] still holds B and must not be counted. With 4 some
    // pieces may be empty, as when a cut lies along B's left edge, so the emptiness check below
    // stops at 3.
    const int pieces = n == -2 ? 1 : n;  // -2: B stays whole
    for (int i = 0; i < pieces && n >= 1 && n <= 3; ++i)
      EXPECT_FALSE(uurect::IsEmpty(out[i])) << at << " #" << i;
    for (int y = -2; y <= kGrid + 1; ++y) {
      for (int x = -2; x <= kGrid + 1; ++x) {
        int hits = 0;
        for (int i = 0; i < pieces; ++i) hits += covers(out[i], x, y);
        const bool want = covers(b0, x, y) && !covers(c, x, y);
        // Comparing the number of hits with 1 catches two pieces that overlap as well as a pixel
        // left uncovered.
        ASSERT_EQ(hits, want ? 1 : 0) << at << " at " << x << "," << y;
      }
    }
  }
  // Each result that Subtract can give must have turned up at least once, so the random pairs
  // cannot pass by missing a branch. -1 is left out because it belongs to SubtractCore.
  for (int r : {-2, 0, 1, 2, 3, 4}) EXPECT_GT(seen[r + 2], 0) << "result " << r << " never seen";
}

// r less a list of cuts, appended after what out holds, piece by piece in a fixed order; past
// the limit nothing is appended.
TEST(Rect, RemainderCutsEachPieceByEachCutInTurn) {
  constexpr size_t kAny = SIZE_MAX;
  const uurect kept{100, 100, 101, 101};  // in out before the call
  const uurect whole{0, 0, 30, 30}, inner{10, 10, 20, 20};
  const std::vector<uurect> ring{
      {0, 0, 30, 10}, {0, 20, 30, 30}, {0, 10, 10, 20}, {20, 10, 30, 20}};
  // The limit is applied at two points. At the end it counts what out already held: kept plus four
  // pieces needs 5, and 4 fails. Between cuts it counts just the working pieces: four of them pass
  // a limit of 4 and fail 3, even when the next cut would remove them all.
  struct Case {
    const char* what;
    uurect r;
    std::vector<uurect> cuts;
    size_t limit;
    bool ok;
    std::vector<uurect> pieces;
  } cases[] = {
      {"empty r", {5, 5, 5, 9}, {}, kAny, true, {}},
      {"inverted r", {9, 9, 5, 5}, {{0, 0, 1, 1}}, kAny, true, {}},
      {"no cuts", whole, {}, kAny, true, {whole}},
      {"r within a cut", inner, {whole}, kAny, true, {}},
      {"r equal to a cut", inner, {inner}, kAny, true, {}},
      {"a cut within r: above, below, left, right", whole, {inner}, kAny, true, ring},
      {"overlapping a corner",
       {0, 0, 20, 20},
       {inner},
       kAny,
       true,
       {{0, 0, 20, 10}, {0, 10, 10, 20}}},
      {"disjoint", {0, 0, 10, 10}, {{20, 20, 30, 30}}, kAny, true, {{0, 0, 10, 10}}},
      {"touching edges and a corner",
       {0, 0, 10, 10},
       {{10, 0, 20, 10}, {0, 10, 10, 20}, {-5, -5, 0, 0}, {0, -5, 10, 0}},
       kAny,
       true,
       {{0, 0, 10, 10}}},
      {"a second cut splits both pieces of the first",
       whole,
       {{10, 0, 20, 30}, {0, 10, 30, 20}},
       kAny,
       true,
       {{0, 0, 10, 10}, {0, 20, 10, 30}, {20, 0, 30, 10}, {20, 20, 30, 30}}},
      {"a second cut meets only the later piece",
       whole,
       {{10, 0, 20, 30}, {20, 10, 30, 20}},
       kAny,
       true,
       {{0, 0, 10, 30}, {20, 0, 30, 10}, {20, 20, 30, 30}}},
      {"limit met, out included", whole, {inner}, 5, true, ring},
      {"out past the limit", whole, {inner}, 4, false, {}},
      {"pieces past the limit after a cut", whole, {inner}, 3, false, {}},
      {"past the limit midway, though nothing is left", whole, {inner, whole}, 3, false, {}},
      {"at the limit midway, nothing left", whole, {inner, whole}, 4, true, {}},
  };
  for (const auto& c : cases) {
    std::vector<uurect> out{kept};
    EXPECT_EQ(uurect::Remainder(c.r, c.cuts, out, c.limit), c.ok) << c.what;
    std::vector<uurect> want{kept};
    // A row that fails has no pieces, so this also checks that out still holds kept alone after a
    // failure.
    want.insert(want.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, want) << c.what;
  }
  // The journal adds an area to its own list less what the list holds already.
  std::vector<uurect> list{{0, 0, 10, 10}, {20, 0, 30, 10}};
  // The same vector serves as cuts and output, so appending must not disturb the cuts while they
  // are read. The span 5..25 less 0..10 leaves 10..25, and less 20..30 leaves 10..20.
  EXPECT_TRUE(uurect::Remainder({5, 0, 25, 10}, list, list, kAny));
  EXPECT_EQ(list, (std::vector<uurect>{{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}));
}

TEST(Rect, ContainsIsInclusiveCornerInsideIsPerCorner) {
  const uurect r{10, 10, 40, 40};
  // Corners are numbered clockwise from the top left: 1 top left, 2 top right, 3 bottom right, 4
  // bottom left. The point (40, 40) counts for corner 3 alone, while the middle (25, 25) counts
  // for all four. Numbers outside 1..4 give 0.
  struct Case {
    uupoint p;
    int contains, k1, k2, k3, k4;
  } cases[] = {
      {{40, 40}, 1, 0, 0, 1, 0}, {{10, 10}, 1, 1, 0, 0, 0}, {{40, 10}, 1, 0, 1, 0, 0},
      {{10, 40}, 1, 0, 0, 0, 1}, {{25, 25}, 1, 1, 1, 1, 1}, {{41, 25}, 0, 0, 0, 0, 0},
      {{25, 9}, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.p.x) + "," + std::to_string(c.p.y);
    EXPECT_EQ(r.Contains(c.p), c.contains) << at;
    EXPECT_EQ(r.CornerInside(c.p, 1), c.k1) << at;
    EXPECT_EQ(r.CornerInside(c.p, 2), c.k2) << at;
    EXPECT_EQ(r.CornerInside(c.p, 3), c.k3) << at;
    EXPECT_EQ(r.CornerInside(c.p, 4), c.k4) << at;
    EXPECT_EQ(r.CornerInside(c.p, 0), 0) << at;
    EXPECT_EQ(r.CornerInside(c.p, 5), 0) << at;
  }
  EXPECT_EQ(r.GetCorner(2), (uupoint{40, 10}));
  EXPECT_EQ(r.GetCorner(4), (uupoint{10, 40}));
  EXPECT_EQ(r.GetCorner(7), (uupoint{0, 0}));
}

TEST(Rect, EdgeArithmeticNeverNormalises) {
  uurect r;
  EXPECT_EQ(r, (uurect{0, 0, 0, 0}));
  r.Set(10, 20, 30, 40).Offset(5, -5);
  EXPECT_EQ(r, (uurect{15, 15, 35, 35}));
  // The arguments go left, right, top, bottom, unlike the field order: 15 + 1, 35 - 2, 15 + 3 and
  // 35 - 4 give left 16, right 33, top 18 and bottom 31.
  r.Inset(1, 2, 3, 4);
  EXPECT_EQ(r, (uurect{16, 18, 33, 31}));
  r.Inset(20, 0, 0, 0);  // left passes right: kept as is, and empty
  EXPECT_EQ(r, (uurect{36, 18, 33, 31}));
  EXPECT_EQ(uurect::IsEmpty(r), 1);

  uurect i, u;
  // Intersect takes the larger left and top and the smaller right and bottom. For disjoint input
  // that gives an inverted rectangle, which callers must test for emptiness.
  i.Intersect({0, 0, 10, 10}, {20, 20, 30, 30});
  EXPECT_EQ(i, (uurect{20, 20, 10, 10}));
  u.Union({0, 0, 10, 10}, {20, 5, 20, 30});  // the empty one still counts
  EXPECT_EQ(u, (uurect{0, 0, 20, 30}));

  r.Set(INT32_MAX, 0, INT32_MAX, 0).Offset(1, 0);  // wraps, no trap
  EXPECT_EQ(r.left, INT32_MIN);
}

TEST(Rect, CompactPiecesKeepsOrder) {
  uurect a{0, 0, 0, 5}, b{1, 1, 2, 2}, c{3, 3, 4, 4};
  // The empty a is dropped and the others move forward, b into a and c into b, so the two pieces
  // left stand first in their old order.
  EXPECT_EQ(uurect::CompactPieces(a, b, c, 3), 2);
  EXPECT_EQ(a, (uurect{1, 1, 2, 2}));
  EXPECT_EQ(b, (uurect{3, 3, 4, 4}));
  uurect d{0, 0, 0, 0}, e{1, 1, 2, 2}, f{};
  EXPECT_EQ(uurect::CompactPieces(d, e, f, 1), 0) << "only the first n are looked at";
}

TEST(Rect, ClipBlit) {
  const uurect screen{0, 0, 800, 600};
  // Whatever is cut off the left or top also shifts the source. A width of 100 at x = -20 with the
  // clip starting at 10 loses 30 columns: the source moves by 30, dx becomes 10, and the remaining
  // 70 are cut to the clip's 50. Result 1 means nothing is drawn.
  struct Case {
    int32_t w, h, dx, dy;
    uurect clip;
    int result;
    int32_t ew, eh, edx, edy, shift_x, shift_y;
  } cases[] = {
      {100, 50, -10, 5, screen, 0, 90, 50, 0, 5, 10, 0},
      {100, 50, 750, 580, screen, 0, 50, 20, 750, 580, 0, 0},
      {100, 50, -20, -30, {10, 10, 60, 40}, 0, 50, 10, 10, 10, 30, 40},
      {100, 50, 800, 0, screen, 1, 100, 50, 800, 0, 0, 0},
      {100, 50, -100, 0, screen, 1, 100, 50, -100, 0, 0, 0},
      {100, 50, 0, 600, screen, 1, 100, 50, 0, 600, 0, 0},
      {100, 50, 0, -50, screen, 1, 100, 50, 0, -50, 0, 0},
      {0, 50, 10, 10, screen, 1, 0, 50, 10, 10, 0, 0},
      {-5, 50, 10, 10, screen, 1, -5, 50, 10, 10, 0, 0},  // negative width: nothing
      {10, -1, 10, 10, screen, 1, 10, -1, 10, 10, 0, 0},
      {100, 50, -10, 0, {20, 0, 10, 600}, 1, -1, -1, -1, -1, -1, -1},  // empty clip
      {INT32_MAX, 50, 10, 0, screen, 0, 790, 50, 10, 0, 0, 0},         // no overflow in dx + w,
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                           std::to_string(c.dx) + "," + std::to_string(c.dy) + " in " + Str(c.clip);
    // The second source corner starts at 5, 7 so that its shift can be told apart from a plain
    // assignment; both corners must move by the same amount.
    int32_t sx1 = 0, sy1 = 0, sx2 = 5, sy2 = 7, w = c.w, h = c.h, dx = c.dx, dy = c.dy;
    ASSERT_EQ(uurect::ClipBlit(sx1, sy1, sx2, sy2, w, h, dx, dy, c.clip), c.result) << at;
    if (c.ew == -1) continue;  // values after a rejection mid-way do not matter
    EXPECT_EQ(w, c.ew) << at;
    EXPECT_EQ(h, c.eh) << at;
    EXPECT_EQ(dx, c.edx) << at;
    EXPECT_EQ(dy, c.edy) << at;
    EXPECT_EQ(sx1, c.shift_x) << at;
    EXPECT_EQ(sx2, 5 + c.shift_x) << at;
    EXPECT_EQ(sy1, c.shift_y) << at;
    EXPECT_EQ(sy2, 7 + c.shift_y) << at;

    int32_t sx = 0, sy = 0, w2 = c.w, h2 = c.h, dx2 = c.dx, dy2 = c.dy;
    EXPECT_EQ(uurect::ClipBlitSrc(sx, sy, w2, h2, dx2, dy2, c.clip), c.result) << at;
    EXPECT_EQ(sx, c.shift_x) << at;
    int32_t w3 = c.w, h3 = c.h, dx3 = c.dx, dy3 = c.dy;
    EXPECT_EQ(uurect::ClipBlitDst(w3, h3, dx3, dy3, c.clip), c.result) << at;
    EXPECT_EQ(w3, c.ew) << at;
    EXPECT_EQ(dx3, c.edx) << at;
  }
}

TEST(Rect, ClipBlitBothClipsSourceThenDestination) {
  const uurect src{0, 0, 64, 64}, dst{0, 0, 800, 600};
  // In the row with sx = -8 and dx = -12 the source clip takes 8 columns, leaving width 56 at dx
  // -4. The destination clip takes 4 more, which gives sx 4, width 52 and dx 0.
  struct Case {
    int32_t sx, sy, w, h, dx, dy;
    int result;
    int32_t esx, esy, ew, eh, edx, edy;
  } cases[] = {
      {-4, 0, 64, 64, 100, 100, 0, 0, 0, 60, 64, 104, 100},     // source overhangs left
      {32, 32, 64, 64, 100, 100, 0, 32, 32, 32, 32, 100, 100},  // and right/bottom
      {0, 0, 64, 64, -10, 590, 0, 10, 0, 54, 10, 0, 590},       // destination overhangs
      {-8, 0, 64, 64, -12, 0, 0, 4, 0, 52, 64, 0, 0},           // both on the same axis
      {64, 0, 8, 8, 0, 0, 1, 64, 0, 8, 8, 0, 0},                // nothing of the source
  };
  for (const auto& c : cases) {
    int32_t sx = c.sx, sy = c.sy, w = c.w, h = c.h, dx = c.dx, dy = c.dy;
    ASSERT_EQ(uurect::ClipBlitBoth(src, sx, sy, w, h, dx, dy, dst), c.result);
    if (c.result) continue;
    EXPECT_EQ((uurect{sx, sy, w, h}), (uurect{c.esx, c.esy, c.ew, c.eh}));
    EXPECT_EQ((uupoint{dx, dy}), (uupoint{c.edx, c.edy}));
  }
}

TEST(Point, Operations) {
  uupoint p{3, 4};
  EXPECT_EQ(p.Offset(10, 20), (uupoint{13, 24}));
  EXPECT_EQ(p, (uupoint{3, 4})) << "Offset leaves the point";
  EXPECT_EQ(p.Add({1, 1}), (uupoint{4, 5}));
  EXPECT_EQ(p.AddX(2), (uupoint{6, 5}));
  EXPECT_EQ(p.SubX(4), (uupoint{2, 5}));
  // ShiftX uses just the x of its argument and AddY just the y; the 99 in the other coordinate
  // would show if it were added. These calls change p, so each expected value builds on the line
  // before.
  EXPECT_EQ(p.ShiftX({10, 99}), (uupoint{12, 5}));
  EXPECT_EQ(p.AddY({99, 10}), (uupoint{12, 15}));
  EXPECT_EQ(p.OffsetY(5), (uupoint{12, 20}));
  EXPECT_EQ(p.SubY(30), (uupoint{12, -10}));
  EXPECT_EQ(p.Move(-12, 10), (uupoint{0, 0}));
  EXPECT_EQ(p.Set({7, 8}), (uupoint{7, 8}));
  // Subtracting INT32_MIN adds 2^31, which modulo 2^32 is the same as adding INT32_MIN, so 7
  // becomes -2147483641.
  EXPECT_EQ(p.SubX(INT32_MIN).x, 7 + INT32_MIN) << "wraps without a trap";
}
