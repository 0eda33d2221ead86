// The parameter-change report: changes the girl's parameters ("param" 1 to 11) by the deltas of
// one script line, then, one step per return to the interpreter, shows each change as a line of
// the message window while its status row jumps to the new value. Game thread only.
#pragma once

#include <cstdint>

class frmstatus02 {
 public:
  // Argument positions 1 to 13 each name a parameter through the order.
  static constexpr int32_t kEntries = 13;
  // Positions a report reads: a thirteenth delta has no effect.
  static constexpr int32_t kReportPositions = 12;

  // The script line a word reads, as the interpreter gives it: how many arguments follow the
  // word, and the value of argument n (from 1), asked for only as far as the word reads.
  struct Line {
    int32_t arguments = 0;
    int32_t (*number)(int32_t n) = nullptr;
  };
  // What the run loop does after Show or Step.
  enum Outcome : int {
    kNext,       // nothing to report: the next line
    kOpened,     // the report opened: frames run
    kLineShown,  // a line was shown: its wait of kLineWait frames runs
    kLastShown,  // the last line was shown: the player's acknowledgement is awaited
    kClosed,     // the report closed: frames run
  };
  static constexpr int32_t kLineWait = 10;

  // 1 while a report runs: every line goes to Step instead of being fetched. Inline: the run
  // loop asks before every line.
  int IsBusy() const { return busy_; }

  // Applies the line's deltas; open_text 1 when the report opens the message window itself.
  int Show(const Line& line, int open_text);
  // One line of the report, the wait for the player, or the close.
  int Step();
  // The order from the line's arguments; 1 to 13 without them.
  void SetJunban(const Line& line);

  // --- read back, for tests
  int32_t GetOrder(int32_t position) const { return order_[position - 1]; }
  int32_t GetReportedCount() const { return reported_; }
  int32_t GetLinesLeft() const { return lines_left_; }
  int32_t GetShownParameter(int32_t j) const { return shown_[j]; }
  int32_t GetDelta(int32_t j) const { return delta_[j]; }
  int32_t GetOldValue(int32_t j) const { return old_[j]; }
  int32_t GetNewValue(int32_t j) const { return new_[j]; }
  int GetOpenText() const { return open_text_; }

  // The label of parameter n (1 to 11), Big5; the empty text for any other n.
  static const char* Label(int32_t n);

 private:
  // Entry k of the first four: the k-th reported change.
  int32_t shown_[kEntries] = {};
  int32_t delta_[kEntries] = {};
  int32_t old_[kEntries] = {};
  int32_t new_[kEntries] = {};
  // By argument position.
  int32_t arg_delta_[kEntries] = {};
  int32_t order_[kEntries] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  int32_t reported_ = 0;
  // -1 once the last line was shown and the player's acknowledgement is awaited.
  int32_t lines_left_ = 0;
  int32_t line_index_ = 0;
  int busy_ = 0;
  // 1: the report opens and closes the message window itself.
  int open_text_ = 0;
};

extern frmstatus02 g_frmstatus02;
