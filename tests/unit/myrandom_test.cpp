/*
 * Checks that a seed fixes the order of the draws: each row seeds once, draws as many numbers as
 * it lists, and compares them in order.
 */
#include "engine/myrandom.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, AFixedSeedGivesAFixedSequence) {
  const struct {
    uint32_t seed;
    std::vector<int32_t> draws;
  } cases[] = {
      {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
      {0, {38, 7719, 21238, 2437, 8855}},
  };
  for (const auto& c : cases) {
    SeedRandom(c.seed);
    std::vector<int32_t> got;
    for (size_t i = 0; i < c.draws.size(); ++i) got.push_back(Random());
    EXPECT_EQ(got, c.draws) << c.seed;
  }
}
