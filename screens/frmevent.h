// The event picture windows: four instances, one per script prefix.
#pragma once

#include "engine/uurect.h"

class frmevent {
 public:
  // The loads of the instances "event.", "event2.", "event1e." and "event3.": 0, or the
  // instance's error number.
  int LoadEvent1();
  int LoadEvent2();
  int LoadEvent1e();
  int LoadEvent3();
  void Release();
  // Places the window and makes it the base position.
  void Locate(int x, int y);
  // 0 closed.
  int GetState();
  // Where the window drew lately (the repair rectangle) and in this frame.
  uurect GetDirtyRect();
  uurect GetDrawnRect();
  void Update();
};

extern frmevent g_frmevent1;
extern frmevent g_frmevent2;
extern frmevent g_frmevent1e;
extern frmevent g_frmevent3;
