// Keyboard and mouse input reduced to one snapshot per frame.
#pragma once

class uuinput {
 public:
  // Timer thread, every tick: repeat counters and the mouse position.
  void Tick();
};

extern uuinput g_uuinput;
