// A list whose draw and hit-test loops visit only its first `limit` elements.
#pragma once

#include <cstdint>

#include "engine/uulist.h"

template <class T>
class uulimitlist : public uulist<T> {
 public:
  int32_t Limit() const { return limit_; }
  void SetLimit(int32_t limit) { limit_ = limit; }
  // 1 when the loops visit the element at index (from 0): all of them at -1.
  int Visits(int32_t index) const { return limit_ == -1 || index < limit_ ? 1 : 0; }

 private:
  int32_t limit_ = -1;
};
