// The program's one random generator.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
