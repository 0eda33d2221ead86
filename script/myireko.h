// The indentation blocks of the script text: the table of indent changes and the open blocks.
// Every line with bytes counts, comments and labels too; an empty line changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class uustrlist;

class myireko {
 public:
  static constexpr int32_t kChanges = 1200;
  static constexpr int32_t kBlocks = 32;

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
  int IsBelowTop(int32_t line) {
    if (block_count_ == 0) return 0;
    return IndentAt(line) < blocks_[static_cast<size_t>(block_count_ - 1)].indent ? 1 : 0;
  }

  // The indent of the last change at or before line; 0 before the first.
  int32_t IndentAt(int32_t line) const {
    if (line >= 0 && line < static_cast<int32_t>(indents_.size())) {
      return indents_[static_cast<size_t>(line)];
    }
    return IndentBySearch(line);
  }
  int32_t ChangeCount() const { return change_count_; }
  int32_t BlockCount() const { return block_count_; }

 private:
  struct Change {
    int32_t indent = 0;
    int32_t previous = 0;
    int32_t line = 0;
  };
  struct Block {
    int32_t indent = 0;
    int32_t line = 0;
    int32_t value = 0;  // 1: a taken "if"
    int32_t depth = 0;  // the call depth it was opened at
  };

  // IndentAt from the change table.
  int32_t IndentBySearch(int32_t line) const;
  // The first change after line.
  int32_t FirstChangeAfter(int32_t line) const;

  std::array<Change, kChanges> changes_{};
  std::vector<int32_t> indents_;  // IndentAt of every line of the text, found once per load
  std::array<Block, kBlocks> blocks_{};
  int32_t change_count_ = 0;
  int32_t block_count_ = 0;
};

extern myireko g_myireko;
