// The script run loop.
#pragma once

class mygameloop {
 public:
  // Runs the script from its boot file to its end; the last result code.
  int Run();
  // Posts the quit and ends Run before its next line. Any thread.
  void Abort();
  // 1 once Abort was called.
  int IsAborted();
  // The default positions of the four event windows.
  void PlaceWindows();
};

extern mygameloop g_mygameloop;
