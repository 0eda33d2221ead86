// The text-input screen around the text-entry EDIT.
#pragma once

#include <atomic>

class frmkeyin01 {
 public:
  int Load();
  void Release();
  // Game thread: opens the frame and moves the EDIT into it; Close starts closing it.
  void Open();
  void Close();
  // 1 while the screen is open (any state but closed). Any thread.
  int IsOpen();
  void AddOldRects();
  void Update();
  void AddNewRects();

 private:
  std::atomic<int> state_{0};
};

extern frmkeyin01 g_frmkeyin01;
