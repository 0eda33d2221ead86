// The list of the 18 save slots inside the save/load screen: two columns of nine rows, each with
// the slot's game date and the date its file was written, and a cancel button. It takes the
// cursor keys and the mouse, skips empty slots in load mode, blinks the pick, and once the screen
// rests redraws only the rows that changed, into the background picture. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulimitlist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

// A group of numbers drawn from a digit strip, each with a fixed count of digits.
struct frmsavedigits {
  // Draws value as n digits from the right, leading zeros included: the units digit at
  // p.x + (n - 1) * step. Each digit is cell d of the strip (x = cell_w * d, y = 0).
  static void DrawNumber(uusprite* strip, int32_t cell_w, int32_t cell_h, int32_t step,
                         int32_t value, int32_t n, uusprite* target, const uupoint& p);

  int32_t numbers[3] = {};
  int32_t hidden = 0;
};

class frmsaverow {
 public:
  static constexpr int32_t kWidth = 320;
  static constexpr int32_t kHeight = 60;

  // Nothing for look 0; see the list for the pictures.
  void Draw(uusprite* target) const;
  // 320 x 60 with its left-top corner at (x - 9, y - 9).
  uurect GetRect() const;

  frmsavedigits game;  // month, day
  frmsavedigits file;  // year, month, day
  int32_t x = 0, y = 0;
  int32_t look = 2;  // 1 current-row frame, 2 normal frame, 0 not drawn
  int32_t save = 0;
  int32_t empty = 1;
  int32_t style = 1;  // which of the three image sets
};

class frmsavelist {
 public:
  static constexpr int32_t kRows = 18;
  static constexpr int32_t kConfirmFrames = 12;

  frmsavelist() = default;
  frmsavelist(const frmsavelist&) = delete;
  frmsavelist& operator=(const frmsavelist&) = delete;

  // The rows and the cancel button's three frames from the shared pictures: 0, or 4 when a
  // frame cannot be taken.
  int Load();
  void Release();

  void SetOrigin(int32_t x, int32_t y);
  void SetOriginPoint(const uupoint& p) { SetOrigin(p.x, p.y); }
  uupoint GetOrigin() const { return {origin_x_, origin_y_}; }
  void SetSaveMode(int32_t flag);
  int32_t GetSaveMode() const { return save_mode_; }

  // The row setters work on the row set by SetRowIndex.
  void SetRowIndex(int32_t i) { setter_row_ = i; }
  void SetRowGameDate(int32_t month, int32_t day);
  void SetRowFileDate(int32_t year, int32_t month, int32_t day);
  void SetRowEmpty(int32_t flag);

  void Select();
  void EndSelect() { selecting_ = 0; }
  int IsSelecting() const { return selecting_; }
  int IsRowSelected() const { return current_row_ != -1 ? 1 : 0; }
  int IsCancelFocused() const { return cancel_focus_; }
  int32_t GetCurrentRow() const { return current_row_; }
  int32_t GetDrawnRow() const { return drawn_row_; }
  int32_t GetButtonFrame() const { return button_frame_; }
  int IsKeyMode() const { return key_mode_; }

  // The screen opens: no blink, the last current row drawn normal again, no current row.
  void ResetForOpen();
  // Every blink stops.
  void ClearBlink();
  // The 12-frame confirm blink of the pick (row or cancel button).
  void StartConfirmBlink();
  int IsConfirmBlinking() const { return confirm_blink_; }
  int IsConfirmDone() const { return confirm_done_; }
  // The confirm blink ends and the slow blink after the pick begins.
  void EndConfirmBlink();
  int IsAfterPick() const { return after_pick_; }
  // Shown by the picked row during the slow blink of a save pick.
  void SetPickDates(int32_t year, int32_t month, int32_t day, int32_t game_month, int32_t game_day,
                    int32_t game_week);

  void MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal);
  // The whole list and the cancel button into target (while the screen slides).
  void DrawAll(uusprite* target);
  // The open screen's frame: the rows that changed into the background, the button into target.
  void Draw(uusprite* target);

  int32_t HitTestAll(const uupoint& p);
  int32_t HitTestUsed(const uupoint& p);
  int IsOverCancel(const uupoint& p) const;

  frmsaverow* Row(int32_t i) { return i >= 0 && i < kRows ? rows_.ElementAt(i) : nullptr; }
  int RowHasFile(int32_t i) {
    const frmsaverow* row = Row(i);
    return row && !row->empty ? 1 : 0;
  }
  uusprite& CancelButton() { return cancel_; }
  // Where the cancel button is drawn.
  uupoint CancelPoint() const { return {origin_x_ - 125, origin_y_ + 461}; }
  uurect CancelRect() const;

 private:
  int32_t RowCount() const;
  void Layout();
  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void DrawRowInto(frmsaverow& row, uusprite* background);

  uulimitlist<frmsaverow> rows_;
  uusprite cancel_;
  int32_t button_frame_ = 0;
  int32_t save_mode_ = 0;
  int32_t origin_x_ = 0, origin_y_ = 0;
  int32_t setter_row_ = 0;
  int32_t key_mode_ = 0;
  int32_t cancel_focus_ = 0;
  int32_t remembered_row_ = -1;
  int32_t current_row_ = -1;
  int32_t drawn_row_ = -1;
  int32_t selecting_ = 0;
  int32_t cursor_blink_ = 0, cursor_blink_count_ = 0;
  int32_t confirm_blink_ = 0, confirm_done_ = 0, blink_count_ = 0;
  int32_t after_pick_ = 0;
  int32_t pick_[6] = {};  // today's year, month, day; game month, day, weekday
};
