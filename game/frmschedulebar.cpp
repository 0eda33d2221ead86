/*
 * Keeps the six day cells on a sliding strip picture, with one addressed cell that icon, date and
 * single-blink calls act on through `current_`. That index may lie outside the cells: blink and
 * icon calls then do nothing, while the date getters fall back to the last cell. Drawing moves the
 * state on: it redates the cells from the top date and steps their blinks, so the getters and the
 * done test report what the last draw left.
 */
#include "game/frmschedulebar.h"

#include "engine/wrap32.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

frmschedulebar::~frmschedulebar() {
  cells_.DeleteAll();
}

int frmschedulebar::Load() {
  // An alias: the strip shares the shared picture's pixels and mask.
  if (strip_.AddFrameFrom(&g_frmuiimage.scbase01, 0) != 0) return 1;
  // Cells are appended, so a second load needs `Release` in between or the list would grow to
  // twelve.
  AddCells();
  return 0;
}

void frmschedulebar::AddCells() {
  for (int32_t i = 0; i < kCells; ++i) {
    frmscheduleday* cell = cells_.AddNew();
    cell->SetDate(1, i + 1);
    cell->icon = -1;
  }
}

void frmschedulebar::Release() {
  // The addressed index, the home point and the top date survive a release and apply to the next
  // cells loaded.
  strip_.Release();
  cells_.DeleteAll();
}

frmscheduleday* frmschedulebar::Current() {
  return current_ >= 0 ? cells_.ElementAt(current_) : nullptr;
}

frmscheduleday* frmschedulebar::CurrentOrLast() {
  frmscheduleday* cell = Current();
  return cell ? cell : cells_.ElementAt(cells_.Count() - 1);
}

void frmschedulebar::SetDayIcon(int32_t index, int32_t icon) {
  current_ = index;
  if (frmscheduleday* cell = Current()) cell->SetIcon(icon);
}

int32_t frmschedulebar::GetMonth() {
  const frmscheduleday* cell = CurrentOrLast();
  return cell ? cell->date.month : 0;
}

int32_t frmschedulebar::GetDay() {
  const frmscheduleday* cell = CurrentOrLast();
  return cell ? cell->date.day : 0;
}

int32_t frmschedulebar::GetWeekday() {
  const frmscheduleday* cell = CurrentOrLast();
  return cell ? cell->date.weekday : 0;
}

void frmschedulebar::PrevCurrent() {
  // From 6, past the last cell, this steps back to cell 5; at 0 it stays.
  if (current_ > 0) --current_;
}

void frmschedulebar::SetTopDate(int32_t month, int32_t day) {
  top_month_ = month;
  top_day_ = day;
}

void frmschedulebar::BlinkDay(int32_t n) {
  if (frmscheduleday* cell = Current()) cell->StartBlink(n);
}

void frmschedulebar::BlinkAll(int32_t n) {
  int32_t i = 0;
  for (frmscheduleday* cell = cells_.Top(); cell; cell = cells_.Next(), ++i) {
    // The blinks end one after another: n = 10 gives the cells 10, 11, 12, 13, 14 and 15 draws.
    cell->StartBlink(Wrap32(int64_t{n} + i));
  }
}

int frmschedulebar::IsAnyBlinking() {
  for (frmscheduleday* cell = cells_.Top(); cell; cell = cells_.Next()) {
    // A cell whose count has run out still counts as blinking until one of the stop calls clears
    // it.
    if (cell->IsBlinking()) return 1;
  }
  return 0;
}

int frmschedulebar::IsBlinkDone() {
  const frmscheduleday* cell = Current();
  return cell ? cell->IsBlinkDone() : 0;
}

void frmschedulebar::StopBlink() {
  if (frmscheduleday* cell = Current()) cell->StopBlink();
}

void frmschedulebar::StopBlinkAll() {
  for (frmscheduleday* cell = cells_.Top(); cell; cell = cells_.Next()) cell->StopBlink();
}

void frmschedulebar::Place(const uupoint& p) {
  home_x_ = p.x;
  home_y_ = p.y;
  strip_.SetOffset(p.x, p.y);
}

void frmschedulebar::MoveEaseOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
  strip_.MoveEaseOut(x0, y0, x1, y1, n);
}

void frmschedulebar::MoveEaseInOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
  strip_.MoveEaseInOut(x0, y0, x1, y1, n);
}

void frmschedulebar::CutOpaqueArea() {
  uurect r = strip_.GetMotionRect();
  // The strip's rounded ends and its shadow below are not opaque.
  r.Inset(28, 42, 0, 24);
  g_frmmenubar.CutRectFromTable(r, frmmenubar::kPainted);
}

void frmschedulebar::Draw(uusprite* target) {
  strip_.DrawAuto(target);
  // Read after the strip's draw, so that the cells sit on the strip where it was just drawn, even
  // during a slide.
  const uupoint at = strip_.GetDrawPoint();
  int32_t i = 0;
  for (frmscheduleday* cell = cells_.Top(); cell && (draw_limit_ < 0 || i < draw_limit_);
       cell = cells_.Next(), ++i) {
    cell->SetDate(top_month_, top_day_, i);
    // With the strip at (140, 80), cell 0 lands at (166, 126) and cell 5 at (516, 126).
    cell->Draw(target, Wrap32(int64_t{at.x} + 26 + int64_t{70} * i), Wrap32(int64_t{at.y} + 46));
  }
}
