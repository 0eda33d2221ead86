// The engine's and the scripts' integers are 32-bit two's complement: a result is the low 32 bits
// of the exact one, computed in 64 bits so that nothing overflows.
#pragma once

#include <cstdint>

inline int32_t Wrap32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}
