// The text-input screen: the frame picture around the text-entry EDIT, which it moves into
// place when it opens.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/uusprite.h"

class frmkeyin01 {
 public:
  enum : int32_t { kClosed = 0, kShown = 1, kOpening = 2, kClosing = 3 };

  // 0, or 1 when the frame picture cannot be loaded.
  int Load();
  void Release();
  // Game thread: opens the frame and moves the EDIT into it; Close starts closing it.
  void Open();
  void Close();
  // 1 while the screen is open (any state but closed). Any thread.
  int IsOpen();
  // Opening or shown.
  int IsVisible();
  void AddOldRects();
  void Update();
  void AddNewRects();

  int32_t GetState() const { return state_.load(); }
  uusprite& Sprite() { return frame_; }

 private:
  uusprite frame_;
  std::atomic<int32_t> state_{kClosed};
  int32_t countdown_ = 0;
  int32_t x_ = 340, y_ = 300;
};

extern frmkeyin01 g_frmkeyin01;
