// The "rand" words, drawing from the generator seeded with 1: its draws are 41, 18467, 6334,
// 26500, ...
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/myrandom.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script_fixture.h"

namespace {

// Executes single rand lines from a known seed, so that expected results can be worked out by
// hand. Run loads a fixed script whose variables, array and labels the line may name, fills the
// variables from Values, reseeds and executes that line alone. The tests then read the variables,
// the program counter or the next draw to see what was stored, where control went and how much of
// the sequence was used.
struct Values {
  int32_t lo = 0, hi = 0, s = 0, x = 0;
};

class RandWords : public LoadedScript {
 protected:
  // Runs the line after the declarations with those values, the generator seeded with 1; its
  // result code.
  int Run(const std::string& line, const Values& v = {}) {
    Load({".x = 0", ".s = 0", ".lo = 0", ".hi = 0", ".a[2]", line, "#la", "#lb", "#lc", "return"});
    Set("lo", v.lo);
    Set("hi", v.hi);
    Set("s", v.s);
    Set("x", v.x);
    SeedRandom(1);
    g_mytext01.Jump(5);
    return g_myscript.ExecLine();
  }
  static void Set(const char* name, int32_t v) {
    // Find also selects the variable that SetInt then writes, so the two calls must stay together.
    ASSERT_EQ(g_myparameter.Find(name), 1);
    g_myparameter.SetInt(v, 0);
  }
};

}  // namespace

// With c = hi - lo + 1, the value drawn is lo + 41 mod c: for 1 to 100 it is 42. The band2 form
// ignores x's old value and stores the negated draw, limited by s: s = 30 gives -30, s = 100 gives
// -42. Sums wrap, so INT_MAX plus 1 becomes INT_MIN.
TEST_F(RandWords, RangesDrawIntoTheTarget) {
  const struct {
    const char* line;
    Values v;
    int32_t expected;
  } cases[] = {
      {"rand.set lo hi x", {1, 6, 0, 0}, 6},              // 1 + 41 mod 6
      {"rand.set lo hi x", {6, 5, 0, 7}, 7},              // an empty range does nothing
      {"rand.set lo hi x", {10, 1, 0, 0}, 11},            // reversed: c = -8, and 41 mod -8 is 1
      {"rand.set lo hi x", {INT_MIN, INT_MAX, 0, 7}, 7},  // c wraps to 0
      {"rand.set lo hi x", {INT_MIN, 0, 0, 0}, INT_MIN + 41},  // c wraps below 0
      {"rand.set lo hi x", {INT_MAX, INT_MAX, 0, 0}, INT_MAX},
      {"rand.add lo hi x", {10, 19, 0, 100}, 111},
      {"rand.add lo hi x", {1, 1, 0, INT_MAX}, INT_MIN},
      {"rand.add lo hi x", {3, 2, 0, 5}, 5},
      {"rand.sub lo hi x", {1, 10, 0, 10}, 8},
      {"rand.sub lo hi x", {1, 100, 0, 10}, 0},  // not below 0
      {"rand.sub.band lo hi x", {1, 100, 0, 50}, 8},
      {"rand.sub.band lo hi x", {1, 100, 0, 10}, 0},
      {"rand.sub.band2 lo hi s x", {1, 100, 30, 5}, -30},
      {"rand.sub.band2 lo hi s x", {1, 100, 100, 5}, -42},
      {"rand.sub.band2 lo hi s x", {2, 1, 30, 5}, 0},  // an empty range sets 0
      {"rand.sub.band2 lo hi s x", {INT_MIN, INT_MIN, 0, 5}, INT_MIN},
      {"rand.set 1 6 nosuch", {0, 0, 0, 3}, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.line, c.v), kResultNext) << c.line;
    EXPECT_EQ(Int("x"), c.expected) << c.line << " " << c.v.lo << " " << c.v.hi;
  }
  // Even the unknown target in the last case is passed over without a report.
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>());
}

TEST_F(RandWords, CheckSetsTheFlagWhenTheDrawIsAtMostThePercentage) {
  const struct {
    const char* line;
    int32_t flag;
  } cases[] = {
      {"rand.check 100", 1}, {"rand.check 41", 1}, {"rand.check 40", 0},
      {"rand.check 0", 0},   {"rand.check -1", 0},
  };
  for (const auto& c : cases) {
    Run(c.line);
    EXPECT_EQ(Int("flag"), c.flag) << c.line;
  }
}

TEST_F(RandWords, EveryTargetGetsAFreshDrawAndTheSeedIsTheSecondArgument) {
  // The draws go out in argument order: 41 to x, 18467 to a[1], 6334 to the unknown name and 26500
  // to s.
  Run("rand x a[1] nosuch s");
  EXPECT_EQ(Int("x"), 41);
  EXPECT_EQ(Int("a", 1), 18467);
  EXPECT_EQ(Int("s"), 26500) << "an unknown target still takes its draw";

  // Seed 0 draws 38 first, and a missing second argument counts as 0. The first row would not give
  // 41 if 99 were the seed.
  const struct {
    const char* line;
    int32_t next;
  } seeds[] = {{"rand.srand 99 1", 41}, {"rand.srand x 0", 38}, {"rand.srand", 38}};
  for (const auto& c : seeds) {
    Run(c.line);
    EXPECT_EQ(Random(), c.next) << c.line;
  }
}

TEST_F(RandWords, GotoAndCallTakeALabelChosenByTheDraw) {
  EXPECT_EQ(Run("rand.goto la lb lc"), kResultJumped);  // 41 mod 3 = 2: the third
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 8);
  EXPECT_EQ(Run("rand.call lb la"), kResultJumped);  // 41 mod 2 = 1: the second
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 6);
  EXPECT_EQ(g_mytext01.Return(), 0) << "a call returns";

  EXPECT_EQ(Run("rand.goto"), kResultNext);
  // kResultNext leaves the counter on the executed line; advancing it is up to the caller.
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 5);
  EXPECT_EQ(Random(), 41) << "no label: nothing drawn";

  // Both words give the same result code for an unknown label, but each makes its own report, in
  // the order run.
  EXPECT_EQ(Run("rand.goto nolabel"), kResultLabelError);
  EXPECT_EQ(Run("rand.call nolabel"), kResultLabelError);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got,
            Expected({[] { myerror::Jump("nolabel"); }, [] { myerror::JumpCall("nolabel"); }}));
}
