// The staff roll: event pictures stacked into one column that scrolls up the screen at one
// speed. The pictures are opaque and are put straight onto the display, not into the back
// buffer, so the roll keeps the table off the area it draws next.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/uulimitlist.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmstaffroll {
 public:
  enum : int32_t { kClosed = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  static constexpr int32_t kDuration = 2500;
  static constexpr int32_t kTotalLength = 3844;
  static constexpr int32_t kX = 100;
  static constexpr int32_t kScreenHeight = 600;

  int Load();
  // Deletes every sprite of the list.
  void Release();

  void Clear();
  // Appends the picture (a path) at the bottom of the stack: 0, or 1 when it cannot be loaded
  // (its empty sprite stays and the stack is unchanged).
  int Append(const char* file);
  void AppendGap(int32_t n);
  void SetOffsetX(int32_t x) { offset_x_ = x; }
  void Adjust(int32_t duration, int32_t x, int32_t spare, int32_t total);
  void Viewport(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Opens at once and appends the built-in pictures until one fails.
  void Test01();
  void Open();
  void Close();

  int IsOpen();
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();

  int32_t GetState() const { return state_; }
  int32_t GetRemaining() const { return remaining_; }
  int32_t GetStacked() const { return stacked_; }
  const uurect& GetViewport() const { return viewport_; }
  uulimitlist<uusprite>& Pictures() { return pictures_; }

 private:
  // Deletes the pictures, keeping the area they last covered to be repaired.
  void DeletePictures();

  uulimitlist<uusprite> pictures_;
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  int32_t remaining_ = kTotalLength;
  int32_t stacked_ = 0;
  int32_t offset_x_ = 0;
  int32_t duration_ = kDuration;
  int32_t total_ = kTotalLength;
  int32_t x_ = kX;
  int32_t spare_ = 0;
  uurect viewport_{0, 0, 800, 600};
  // Deleted pictures leave their image on the display: their areas are queued for the frames
  // that both display surfaces need to be repaired.
  std::vector<uurect> leftover_;
  int32_t leftover_frames_ = 0;
};

extern frmstaffroll g_frmstaffroll;
