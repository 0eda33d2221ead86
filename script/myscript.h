// The command dispatcher.
#pragma once

class myscript {
 public:
  int Init();
  void Term();
};

extern myscript g_myscript;
