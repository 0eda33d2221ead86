// The schedule strip: six day cells on the strip picture, from a top date on. The schedule
// screen owns it, places and slides it, and drives its blinks. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulist.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/frmscheduleday.h"

class frmschedulebar {
 public:
  static constexpr int32_t kCells = 6;

  frmschedulebar() = default;
  frmschedulebar(const frmschedulebar&) = delete;
  frmschedulebar& operator=(const frmschedulebar&) = delete;
  ~frmschedulebar();

  // The shared strip picture as the only frame, and six empty cells dated January 1 to 6: 0, or
  // 1 when the shared picture is not there.
  int Load();
  void Release();
  void AddCells();

  // The addressed cell becomes index (kept even outside the cells) and gets the icon when it
  // is one of them.
  void SetDayIcon(int32_t index, int32_t icon);
  // The date of the addressed cell as last drawn; the last cell's when the index is outside.
  int32_t GetMonth();
  int32_t GetDay();
  int32_t GetWeekday();
  void ResetCurrent() { current_ = 0; }
  void PrevCurrent();
  // Cell 0's date; cell i shows i days later, rolled over at every draw.
  void SetTopDate(int32_t month, int32_t day);
  int32_t GetTopMonth() const { return top_month_; }
  int32_t GetTopDay() const { return top_day_; }

  // The addressed cell blinks for n draws; nothing outside the cells.
  void BlinkDay(int32_t n);
  // Cell i for n + i draws.
  void BlinkAll(int32_t n);
  int IsAnyBlinking();
  int IsBlinkDone();
  void StopBlink();
  void StopBlinkAll();

  uupoint GetSize() const { return strip_.GetSize(); }
  // Puts the strip at p, stopping any motion.
  void Place(const uupoint& p);
  void MoveEaseOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  void MoveEaseInOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);

  // Cuts where the strip will be opaque after its next motion step out of the dirty table.
  void CutOpaqueArea();
  // The strip, then the cells over it.
  void Draw(uusprite* target);

  uusprite* GetSprite() { return &strip_; }
  frmscheduleday* GetCell(int32_t i) { return cells_.ElementAt(i); }
  int32_t GetCurrent() const { return current_; }
  uupoint GetHome() const { return {home_x_, home_y_}; }

 private:
  // The addressed cell; none outside the cells.
  frmscheduleday* Current();
  // The addressed cell, or the last one outside the cells.
  frmscheduleday* CurrentOrLast();

  uusprite strip_;
  uulist<frmscheduleday> cells_;
  int32_t draw_limit_ = -1;
  int32_t home_x_ = 0, home_y_ = 0;
  int32_t top_month_ = 1, top_day_ = 3;
  int32_t current_ = 0;
};
