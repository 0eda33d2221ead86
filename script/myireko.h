// The indentation blocks of the script text: the table of indent changes and the open blocks.
#pragma once

#include <cstdint>

class uustrlist;

class myireko {
 public:
  // Rebuilds the change table from the script's lines; the open blocks stay.
  int Build(uustrlist& lines);
  // The end of the block below line; -1 when it runs to the end of the text.
  int32_t FindBlockEnd(int32_t line);
  // The first line of the block above line; -1 or 0 when there is none.
  int32_t FindBlockStart(int32_t line);
  // Opens a block at the indent in force at line; the new block count.
  int32_t Push(int32_t line, int32_t value, int32_t depth);
  // Closes the blocks that line has left; the value of the last one closed at that call depth,
  // 0 when none.
  int32_t PopTo(int32_t line, int32_t depth);
  // 1 when line is indented less than the innermost open block.
  int IsBelowTop(int32_t line);
};

extern myireko g_myireko;
