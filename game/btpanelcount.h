// A value that a battle status panel counts towards its target with a cosine ease.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/uumotion.h"

struct btpanelcount {
  // |current - target| frames, 1..200; half the distance, unclamped, while fast. The distance
  // is taken in 64 bits: any two 32-bit values are a valid distance.
  void Set(int32_t v) {
    target = v;
    const int64_t d = std::max(int64_t{current} - target, int64_t{target} - current);
    const int64_t n = fast ? d / 2 : std::clamp<int64_t>(d, 1, 200);
    count.Set(current, target, static_cast<int32_t>(n));
  }
  void Advance() { current = count.Step(); }
  void Finish() {
    count.Finish();
    current = target;
  }
  bool IsFalling() const { return count.p > count.q && !count.finished; }

  uucosmove count;
  int32_t fast = 0;
  int32_t current = 0;
  int32_t target = 0;
};
