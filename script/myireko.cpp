/*
 * Turns the indentation of the script's lines into a sorted list of changes and answers block
 * questions from it. Build must run first, since it fills both that list and a per-line table;
 * lookups use the table for lines inside the text and a binary search outside it. Push and PopTo
 * keep a stack of open blocks measured by the same indents.
 */
#include "script/myireko.h"

#include <algorithm>

#include "engine/uustrlist.h"
#include "script/myerror.h"

myireko g_myireko;

int myireko::Build(uustrlist& lines) {
  change_count_ = 0;
  int32_t previous = 0;
  const int32_t n = lines.Used();
  uustring* line = lines.GetFirst();
  for (int32_t i = 0; i < n; ++i, line = lines.GetNext()) {
    if (!line || !line->Data() || line->Data()[0] == '\0') continue;
    // A line of blanks only is indented by its length.
    const int32_t indent = line->SkipBlank(0);
    if (indent == previous) continue;
    if (change_count_ >= kChanges) {
      myerror::InputError(kChanges);
      break;
    }
    // Entries go in by rising line, which the binary search needs, and previous repeats the indent
    // of the entry before: indents 0, 4, 4, 0 give {4, 0, 1} and {0, 4, 3}.
    changes_[static_cast<size_t>(change_count_++)] = {indent, previous, i};
    previous = indent;
  }
  indents_.assign(static_cast<size_t>(std::max(n, 0)), 0);
  int32_t indent = 0;
  for (int32_t i = 0, k = 0; i < n; ++i) {
    for (; k < change_count_ && changes_[static_cast<size_t>(k)].line <= i; ++k) {
      indent = changes_[static_cast<size_t>(k)].indent;
    }
    indents_[static_cast<size_t>(i)] = indent;
  }
  return 0;
}

int32_t myireko::FirstChangeAfter(int32_t line) const {
  // Entries past the count can be left from an earlier Build, so the search stops there.
  const auto end = changes_.begin() + change_count_;
  return static_cast<int32_t>(
      std::upper_bound(changes_.begin(), end, line,
                       [](int32_t l, const Change& c) { return l < c.line; }) -
      changes_.begin());
}

int32_t myireko::IndentBySearch(int32_t line) const {
  const int32_t k = FirstChangeAfter(line);
  return k > 0 ? changes_[static_cast<size_t>(k - 1)].indent : 0;
}

int32_t myireko::FindBlockEnd(int32_t line) {
  const int32_t indent = IndentAt(line);
  for (int32_t k = FirstChangeAfter(line); k < change_count_; ++k) {
    const Change& c = changes_[static_cast<size_t>(k)];
    if (c.indent <= indent) return c.line;
  }
  return -1;
}

int32_t myireko::FindBlockStart(int32_t line) {
  // The changes before line are those before the first one at or after it.
  const int32_t first = line > INT32_MIN ? FirstChangeAfter(line - 1) : 0;
  const int32_t indent = first < change_count_ ? changes_[static_cast<size_t>(first)].indent : 0;
  if (first == 0) return -1;
  for (int32_t k = first - 1; k >= 0; --k) {
    const Change& c = changes_[static_cast<size_t>(k)];
    if (c.previous <= indent) return c.line;
  }
  return 0;
}

int32_t myireko::Push(int32_t line, int32_t value, int32_t depth) {
  if (block_count_ >= kBlocks) {
    myerror::InputOverLimit(kBlocks);
    return block_count_;
  }
  blocks_[static_cast<size_t>(block_count_++)] = {IndentAt(line), line, value, depth};
  return block_count_;
}

int32_t myireko::PopTo(int32_t line, int32_t depth) {
  const int32_t indent = IndentAt(line);
  int32_t result = 0;
  while (block_count_ > 0) {
    const Block& top = blocks_[static_cast<size_t>(block_count_ - 1)];
    if (top.depth > depth) {
      // Opened in a routine that has returned or been left: its value is not taken.
      --block_count_;
    } else if (top.depth == depth && top.indent > indent) {
      // Overwritten on each pass, so the outermost closed block decides: with 4 and 8 open at this
      // depth, a line at 0 returns the value of 4.
      result = top.value;
      --block_count_;
    } else {
      break;
    }
  }
  return result;
}
