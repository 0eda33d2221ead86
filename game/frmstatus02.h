// The parameter-change report: changes the girl's parameters step by step and reports them.
#pragma once

class frmstatus02 {
 public:
  // The "status02." words; while busy, the next step whatever the line. A result code.
  int Command();
  // 1 while a report runs: every line goes to Command instead of being fetched. Inline: the run
  // loop asks before every line.
  int IsBusy() const { return busy_; }

 private:
  int busy_ = 0;
};

extern frmstatus02 g_frmstatus02;
