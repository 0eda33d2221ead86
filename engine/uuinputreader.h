// Stateless access to the input snapshot that uuinput::Poll takes once per frame.
#pragma once

class uuinputreader {
 public:
  // 1 when the left or right button was pressed in this frame.
  int GetLClick();
  int GetRClick();
  // 1 when the decide or cancel key was pressed in this frame.
  int GetDecide();
  int GetCancel();
};
