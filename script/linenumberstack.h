// The call stack of the script: the lines of the calls still waiting for their return.
#pragma once

#include <cstdint>
#include <vector>

class LineNumberStack {
 public:
  static constexpr int32_t kCells = 64;

  LineNumberStack();

  // Saves line; when every cell is in use the stack grows by one cell.
  void Push(int32_t line);
  // The line saved last into line; 1 (nothing changes) when the stack is empty, else 0.
  int Pop(int32_t& line);
  // Every cell 0, depth 0.
  void Clear();
  int32_t Depth() const { return depth_; }
  int32_t CellCount() const { return static_cast<int32_t>(cells_.size()); }

 private:
  std::vector<int32_t> cells_;
  int32_t depth_ = 0;
};

extern LineNumberStack g_LineNumberStack;
