#include "script/linenumberstack.h"

LineNumberStack g_LineNumberStack;

LineNumberStack::LineNumberStack() {
  cells_.AddIntCells(kCells);
}

void LineNumberStack::Push(int32_t line) {
  if (depth_ >= cells_.Count()) cells_.AddIntCell();
  if (int32_t* cell = cells_.GetAtOrNull(depth_)) *cell = line;
  ++depth_;
}

int LineNumberStack::Pop(int32_t& line) {
  if (depth_ <= 0) return 1;
  --depth_;
  const int32_t* cell = cells_.GetAtOrNull(depth_);
  line = cell ? *cell : 0;
  return 0;
}

void LineNumberStack::Clear() {
  for (int32_t* cell = cells_.Top(); cell; cell = cells_.Advance()) *cell = 0;
  depth_ = 0;
}
