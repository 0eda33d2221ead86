// Keyboard and mouse input reduced to one snapshot per frame.
#pragma once

class uuinput {
 public:
  // Start-up hook; 0.
  int Init();
  // Timer thread, every tick: repeat counters and the mouse position.
  void Tick();

  // Window thread. Logical keys: 1 left, 2 right, 3 up, 4 down, 5 decide, 6 cancel.
  void KeyDown(int code);
  void KeyUp(int code);
  // Client coordinates.
  void SetMousePos(int x, int y);
  // 1 for a press, 0 for a release.
  void PushLButton(int value);
  void PushRButton(int value);
  void PushMButton(int value);
  // The wheel message's whole wParam.
  void PushWheel(int value);
  // F9: random input on or off.
  void ToggleAutoInput();
  // 1 while random input is on.
  int GetAutoInput();

  // Game thread, once per frame: takes the snapshot that uuinputreader reads.
  void Poll();
};

extern uuinput g_uuinput;
