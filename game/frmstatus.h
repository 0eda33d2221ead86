// The status window: the girl's parameters as a column of rows (name plate,
// gauge, value) in a frame with a side bar, sliding in from the right edge and
// out again. Any subset of the eleven parameters in any order; no selection, no
// input. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulist.h"
#include "engine/uumotion.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "screens/frmstatusrow.h"
#include "screens/uuframe.h"

class frmstatus {
 public:
  static constexpr int32_t kRows = 11;
  // The most a frame is sized for: as many rows as the screen has lines, far more than any
  // frame that still shows an edge on the screen, so that only a runaway count is held.
  static constexpr int32_t kMaxRows = 600;
  enum : int32_t { kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  enum : int32_t { kNoSlide = 0, kOpenSlide = 3, kCloseSlide = 4 };

  // 0; a row's own code (1 shared images, 2 plate, 3 surface), 1 the frame, 2
  // the side bar.
  int Load();
  void Release();

  void SetDefault();
  // The frame and the side bar for n rows (n held to 0..600), n rows drawn,
  // every value 0.
  void SetMax(int32_t n);
  // Rows from 0; a row that does not exist is ignored.
  void SetLineParameter(int32_t row, int32_t p);
  void SetLineValue(int32_t row, int32_t v);
  // Row i shows parameter i, 11 rows drawn.
  void ResetLineParameters();
  void Open();
  void OpenSmooth();
  void Close();
  void CloseSmooth();
  void Locate(int32_t x, int32_t y);
  // The target so that the frame's outer height ends at y.
  void LocateUnder(int32_t x, int32_t y);
  void UpdatePosition();
  void LayoutLines();
  void DrawSideBar(uusprite* target);

  // --- frame passes
  int IsOpen() { return state_ != kHidden ? 1 : 0; }
  uurect GetRect() { return frame_.GetDirtyBounds(); }
  void AddOldRects();
  // Into the screen manager's back buffer.
  void Update();
  void Update(uusprite* target);
  void AddNewRects();

  // --- read back, for tests and the parameter report
  int32_t GetState() const { return state_; }
  int32_t GetSlideMode() const { return slide_mode_; }
  int32_t GetVisibleRows() const { return visible_; }
  int32_t GetSideBarRepeat() const { return side_repeat_; }
  uupoint GetTarget() const { return {target_x_, target_y_}; }
  uupoint GetCurrent() const { return {current_x_, current_y_}; }
  uupoint GetSideBarPosition() const { return {side_x_, side_y_}; }
  uuframe& Frame() { return frame_; }
  frmstatusrow* Row(int32_t i) { return rows_.ElementAt(i); }
  uusprite* Strip(int32_t i) { return strips_.ElementAt(i); }

 private:
  // The slide of the current mode has run out.
  int SlideFinished() const;
  // The union of the drawn rows' dirty (or drawn) rectangles; empty when none was drawn.
  uurect RowBounds(bool dirty);
  void QueueWithRows(const uurect& frame, const uurect& rows);
  void Start(int32_t mode, int32_t x0, int32_t y0, int32_t n);

  uuframe frame_;
  uulist<uusprite> strips_;
  uulist<uupoint> strip_sizes_;
  int32_t side_x_ = 0, side_y_ = 0;
  int32_t side_repeat_ = 0;
  uulist<frmstatusrow> rows_;
  int32_t visible_ = kRows;
  int32_t state_ = kHidden;
  int32_t slide_mode_ = kNoSlide;
  int32_t target_x_ = 440, target_y_ = 20;
  int32_t current_x_ = 0, current_y_ = 0;
  uusinmove open_slide_;
  uusinmove close_slide_;
};

extern frmstatus g_frmstatus;
