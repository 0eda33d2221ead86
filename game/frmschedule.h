// The schedule screen.
#pragma once

class frmschedule {
 public:
  int Load();
  void Release();
  // The erase step of "schedule.erase.oneday", run before its frames.
  void EraseStep();
};

extern frmschedule g_frmschedule;
