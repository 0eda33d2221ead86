// The program's one random generator: a linear congruential generator over one 32-bit state,
// seeded at start-up. Game thread (start-up seeds it before that thread runs).
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
// The next draw, 0 to 32767.
int32_t Random();
