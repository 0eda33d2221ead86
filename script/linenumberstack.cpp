/*
 * Keeps line numbers last in, first out in a vector that starts with kCells zeros and never
 * shrinks; depth_ marks the part in use.
 */
#include "script/linenumberstack.h"

#include <algorithm>

LineNumberStack g_LineNumberStack;

LineNumberStack::LineNumberStack() : cells_(kCells, 0) {}

void LineNumberStack::Push(int32_t line) {
  if (depth_ >= CellCount()) cells_.push_back(0);
  cells_[static_cast<size_t>(depth_++)] = line;
}

int LineNumberStack::Pop(int32_t& line) {
  if (depth_ <= 0) return 1;
  line = cells_[static_cast<size_t>(--depth_)];
  return 0;
}

void LineNumberStack::Clear() {
  std::fill(cells_.begin(), cells_.end(), 0);
  depth_ = 0;
}
