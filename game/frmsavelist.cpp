/*
 * Keeps the slot rows, moves a cursor over them and the cancel button, and animates the choice.
 * MoveCursor only changes current_row_ and the button state; Draw later compares current_row_ with
 * drawn_row_, restyles the row left and the row entered, and repaints them in the menu bar's
 * background. The blink counters go down once per Draw, so blink speed is counted in frames. A
 * pick runs from StartConfirmBlink through Draw calls until confirm_done_ is set, and
 * EndConfirmBlink then starts the slow blink.
 */
#include "game/frmsavelist.h"

#include "engine/uulogicalkey.h"
#include "game/frmcalendar.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

namespace {

// The steps are smaller than the cells, so neighbouring digits overlap by 12 pixels in the game
// date and 14 in the file date.
constexpr int32_t kGameStep = 22, kGameCellW = 34, kGameCellH = 42;
constexpr int32_t kFileStep = 12, kFileCellW = 26, kFileCellH = 28;

// Right and bottom edges are outside, so rows stacked 60 pixels apart never both claim a point.
bool Holds(const uurect& r, const uupoint& p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

int32_t StyleIndex(int32_t style) {
  return style >= 0 && style <= 2 ? style : 0;
}

}  // namespace

// The value 7 with n = 2 draws cell 7 at p.x + step, then cell 0 at p.x. Digits beyond n are
// dropped from the left.
void frmsavedigits::DrawNumber(uusprite* strip, int32_t cell_w, int32_t cell_h, int32_t step,
                               int32_t value, int32_t n, uusprite* target, const uupoint& p) {
  if (!strip) return;
  // Negative numbers never come from a slot record; they show as zeros.
  uint32_t v = value > 0 ? static_cast<uint32_t>(value) : 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    const auto d = static_cast<int32_t>(v % 10);
    v /= 10;
    const uurect cell{cell_w * d, 0, cell_w * (d + 1), cell_h};
    strip->DrawPartAuto(target, cell, uupoint{p.x + i * step, p.y});
  }
}

uurect frmsaverow::GetRect() const {
  return uurect{x - 9, y - 9, x - 9 + kWidth, y - 9 + kHeight};
}

// An empty slot in load mode is one picture and nothing else. In save mode it keeps the normal
// frame and the separators, and only the hidden flags hold back its digits.
void frmsaverow::Draw(uusprite* target) const {
  if (look == 0) return;
  frmuiimage& ui = g_frmuiimage;
  const uupoint corner{x - 9, y - 9};
  if (empty && !save) {
    DrawFrameAt(&ui.frmldcs3, 0, target, corner);
    return;
  }
  DrawFrameAt(look == 1 ? &ui.frmldcs1 : &ui.frmldcs2, 0, target, corner);
  const int32_t s = StyleIndex(style);
  uusprite* big = ui.frmldsj123.ElementAt(s);
  uusprite* small = ui.frmldsj789.ElementAt(s);
  frmuicellset* glyphs = ui.frmldsj456.ElementAt(s);
  uusprite* glyph = glyphs ? &glyphs->sprite : nullptr;
  if (!game.hidden) {
    frmsavedigits::DrawNumber(big, kGameCellW, kGameCellH, kGameStep, game.numbers[0], 2, target,
                              uupoint{x + 6, y});
    frmsavedigits::DrawNumber(big, kGameCellW, kGameCellH, kGameStep, game.numbers[1], 2, target,
                              uupoint{x + 72, y});
  }
  DrawFrameAt(glyph, 0, target, uupoint{x + 52, y + 12});
  DrawFrameAt(glyph, 1, target, uupoint{x + 118, y + 12});
  DrawFrameAt(glyph, 2, target, uupoint{x + 136, y + 12});
  if (!file.hidden) {
    frmsavedigits::DrawNumber(small, kFileCellW, kFileCellH, kFileStep, file.numbers[0], 4, target,
                              uupoint{x + 156, y + 12});
  }
  DrawFrameAt(glyph, 3, target, uupoint{x + 204, y + 8});
  if (!file.hidden) {
    frmsavedigits::DrawNumber(small, kFileCellW, kFileCellH, kFileStep, file.numbers[1], 2, target,
                              uupoint{x + 214, y + 12});
  }
  DrawFrameAt(glyph, 3, target, uupoint{x + 238, y + 8});
  if (!file.hidden) {
    frmsavedigits::DrawNumber(small, kFileCellW, kFileCellH, kFileStep, file.numbers[2], 2, target,
                              uupoint{x + 248, y + 12});
  }
}

int frmsavelist::Load() {
  // Makes a repeated Load start from nothing instead of adding 18 more rows and three more frames.
  Release();
  for (int32_t i = 0; i < kRows; ++i) rows_.AddNew();
  rows_.SetLimit(-1);
  Layout();
  // Normal, focused, blinking: pictures 2, 3 and 1.
  for (int32_t n : {1, 2, 0}) {
    uusprite* picture = g_frmuiimage.frmldrt.ElementAt(n);
    // The order of adding fixes what button_frame_ means: 0 normal, 1 focused, 2 blinking. On
    // failure the rows and the frames already taken stay until Release.
    if (!picture || cancel_.AddFrameFrom(picture, 0) != 0) return 4;
  }
  return 0;
}

void frmsavelist::Release() {
  rows_.DeleteAll();
  cancel_.Release();
}

// A negative limit means no limit, and one above the count is cut to it: with 18 rows, -1 and 30
// both give 18, and 5 gives 5.
int32_t frmsavelist::RowCount() const {
  const int32_t limit = rows_.Limit();
  return limit < 0 || limit > rows_.Count() ? rows_.Count() : limit;
}

void frmsavelist::Layout() {
  int32_t i = 0;
  for (frmsaverow* row = rows_.Top(); row; row = rows_.Next(), ++i) {
    row->x = origin_x_ + 314 * (i / 9);
    row->y = origin_y_ + 60 * (i % 9);
  }
}

// Rows store absolute positions, so they must be laid out again; the cancel button works out its
// place from the origin when asked.
void frmsavelist::SetOrigin(int32_t x, int32_t y) {
  origin_x_ = x;
  origin_y_ = y;
  Layout();
}

// Each row keeps its own copy because its Draw cannot see the list. Rows made by Load start with
// 0, so set the mode after loading.
void frmsavelist::SetSaveMode(int32_t flag) {
  save_mode_ = flag;
  for (frmsaverow* row = rows_.Top(); row; row = rows_.Next()) row->save = flag;
}

void frmsavelist::SetRowGameDate(int32_t month, int32_t day) {
  if (frmsaverow* row = Row(setter_row_)) {
    row->game.numbers[0] = month;
    row->game.numbers[1] = day;
  }
}

void frmsavelist::SetRowFileDate(int32_t year, int32_t month, int32_t day) {
  if (frmsaverow* row = Row(setter_row_)) {
    row->file.numbers[0] = year;
    row->file.numbers[1] = month;
    row->file.numbers[2] = day;
  }
}

// Keeps the three flags in step; the stored dates are left as they are.
void frmsavelist::SetRowEmpty(int32_t flag) {
  frmsaverow* row = Row(setter_row_);
  if (!row) return;
  row->empty = flag;
  row->game.hidden = flag;
  row->file.hidden = flag;
}

void frmsavelist::Select() {
  after_pick_ = 0;
  cancel_focus_ = 0;
  button_frame_ = 0;
  selecting_ = 1;
}

void frmsavelist::ResetForOpen() {
  ClearBlink();
  // Must happen before drawn_row_ is cleared, or Draw would no longer know which row to turn back
  // to normal.
  if (frmsaverow* row = Row(drawn_row_)) {
    row->look = 2;
    row->style = 1;
  }
  current_row_ = -1;
  drawn_row_ = -1;
}

void frmsavelist::ClearBlink() {
  confirm_blink_ = 0;
  confirm_done_ = 0;
  blink_count_ = 0;
  after_pick_ = 0;
}

// Draw sets confirm_done_ on its 13th call after this: twelve calls take the count from 12 to 0,
// and the next one finds it at 0.
void frmsavelist::StartConfirmBlink() {
  blink_count_ = kConfirmFrames;
  confirm_blink_ = 1;
  confirm_done_ = 0;
  cursor_blink_count_ = kConfirmFrames;
  cursor_blink_ = 1;
}

void frmsavelist::EndConfirmBlink() {
  confirm_blink_ = 0;
  confirm_done_ = 0;
  after_pick_ = 1;
  blink_count_ = 0;
}

void frmsavelist::SetPickDates(int32_t year, int32_t month, int32_t day, int32_t game_month,
                               int32_t game_day, int32_t game_week) {
  const int32_t dates[6] = {year, month, day, game_month, game_day, game_week};
  for (int i = 0; i < 6; ++i) pick_[i] = dates[i];
}

// --- input

void frmsavelist::MoveUp() {
  if (current_row_ <= 0) return;
  if (save_mode_ || RowHasFile(current_row_ - 1)) {
    --current_row_;
    return;
  }
  // The neighbour is empty, so the search starts one row further. From row 1 that is -1, which
  // wraps to row 17 and searches upward from there; from row 5 it tries 3 to 0 and stays put if
  // none has a file.
  const int32_t from = current_row_ - 2 < 0 ? kRows - 1 : current_row_ - 2;
  for (int32_t r = from; r >= 0; --r) {
    if (RowHasFile(r)) {
      current_row_ = r;
      return;
    }
  }
}

void frmsavelist::MoveDown() {
  if (current_row_ >= RowCount() - 1) return;
  if (save_mode_ || RowHasFile(current_row_ + 1)) {
    ++current_row_;
    return;
  }
  const int32_t from = current_row_ + 2 > kRows - 1 ? 0 : current_row_ + 2;
  for (int32_t r = from; r < kRows; ++r) {
    if (RowHasFile(r)) {
      current_row_ = r;
      return;
    }
  }
}

// From the left column the cursor goes to the cancel button and remembers its row for MoveRight.
// From the right column it moves to the same line on the left.
void frmsavelist::MoveLeft() {
  if (current_row_ >= 0 && current_row_ < 9) {
    cancel_focus_ = 1;
    button_frame_ = 1;
    remembered_row_ = current_row_;
    current_row_ = -1;
  } else if (current_row_ >= 9 && (save_mode_ || RowHasFile(current_row_ - 9))) {
    current_row_ -= 9;
  }
}

void frmsavelist::MoveRight() {
  if (cancel_focus_) {
    cancel_focus_ = 0;
    button_frame_ = 0;
    current_row_ = remembered_row_;
  } else if (current_row_ >= 0 && current_row_ < 9 &&
             (save_mode_ || RowHasFile(current_row_ + 9))) {
    current_row_ += 9;
  }
}

void frmsavelist::MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal) {
  if (!selecting_) return;
  const bool key = vertical == kKeyUp || vertical == kKeyDown || horizontal == kKeyLeft ||
                   horizontal == kKeyRight;
  if (key) {
    TakeKeyLead(key_mode_);
    // With no row current or drawn, the first key only brings up row 0 and is used up by that.
    if (current_row_ == -1 && drawn_row_ == -1 && !cancel_focus_) {
      current_row_ = 0;
      return;
    }
    if (vertical == kKeyUp) {
      MoveUp();
    } else if (vertical == kKeyDown) {
      MoveDown();
    } else if (horizontal == kKeyLeft) {
      MoveLeft();
    } else {
      MoveRight();
    }
    return;
  }
  const int32_t under = save_mode_ ? HitTestAll(mouse) : HitTestUsed(mouse);
  // Taken before PointerLeads is called, so the test below sees who led before this mouse move.
  const bool keys_led = key_mode_ != 0;
  if (!PointerLeads(key_mode_, under != -1)) return;
  current_row_ = under;
  // Taking the lead back moves only the row the pointer is on.
  if (keys_led) return;
  if (IsOverCancel(mouse)) {
    button_frame_ = 1;
    cancel_focus_ = 1;
    // Focus gained by mouse has no row to return to, so MoveRight then leaves no row current.
    remembered_row_ = -1;
    current_row_ = -1;
  } else {
    button_frame_ = 0;
    cancel_focus_ = 0;
  }
}

// The columns are 314 apart but rows are 320 wide, so they share 6 pixels; there the lower index
// wins.
int32_t frmsavelist::HitTestAll(const uupoint& p) {
  int32_t i = 0;
  for (frmsaverow* row = rows_.Top(); row && rows_.Visits(i); row = rows_.Next(), ++i) {
    if (Holds(row->GetRect(), p)) return i;
  }
  return -1;
}

int32_t frmsavelist::HitTestUsed(const uupoint& p) {
  int32_t i = 0;
  for (frmsaverow* row = rows_.Top(); row && rows_.Visits(i); row = rows_.Next(), ++i) {
    if (!row->empty && Holds(row->GetRect(), p)) return i;
  }
  return -1;
}

uurect frmsavelist::CancelRect() const {
  const uupoint p = CancelPoint();
  const uupoint size = const_cast<uusprite&>(cancel_).GetSize();
  return uurect{p.x, p.y, p.x + size.x, p.y + size.y};
}

int frmsavelist::IsOverCancel(const uupoint& p) const {
  return Holds(CancelRect(), p) ? 1 : 0;
}

// --- drawing

void frmsavelist::DrawAll(uusprite* target) {
  int32_t i = 0;
  for (frmsaverow* row = rows_.Top(); row && rows_.Visits(i); row = rows_.Next(), ++i) {
    row->Draw(target);
  }
  DrawFrameAt(&cancel_, button_frame_, target, CancelPoint());
}

void frmsavelist::DrawRowInto(frmsaverow& row, uusprite* background) {
  const uurect r = row.GetRect();
  // Row pictures are drawn on top of what is there, so the old digits and frame are cleared first.
  background->FillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
  row.Draw(background);
}

void frmsavelist::Draw(uusprite* target) {
  if (cancel_focus_) {
    if (confirm_blink_) {
      if (blink_count_ <= 0) confirm_done_ = 1;
      const int32_t old = blink_count_--;
      button_frame_ = (old & 1) ? 0 : 2;
    } else if (after_pick_) {
      --blink_count_;
      // The count runs on below zero: -1 to -4 show frame 2, -5 to -8 show frame 0, and so on in
      // fours.
      button_frame_ = (blink_count_ & 4) ? 2 : 0;
    }
  }
  // At most two rows are painted per call: the one just left and the current one, which is
  // repainted on each frame.
  frmsaverow* redraw[2] = {nullptr, nullptr};
  if (current_row_ != drawn_row_) {
    if (frmsaverow* old = Row(drawn_row_)) {
      old->look = 2;
      old->style = 1;
      redraw[0] = old;
    }
    if (frmsaverow* now = Row(current_row_)) {
      now->look = 1;
      now->style = 2;
    }
    drawn_row_ = current_row_;
  }
  uusprite* background = g_frmmenubar.GetBackground();
  if (frmsaverow* row = Row(current_row_)) {
    redraw[1] = row;
    if (cursor_blink_) {
      const int32_t c = cursor_blink_count_;
      // Two frames with the current-row look alternate with two normal ones. The call that finds
      // the count at 0 ends the blink on the current-row look.
      row->look = ((c - 1) & 2) ? 1 : 2;
      cursor_blink_count_ = c - 1;
      if (c <= 0) cursor_blink_ = 0;
    } else {
      row->look = 1;
    }
    bool with_pick = false;
    if (confirm_blink_) {
      if (blink_count_ <= 0) confirm_done_ = 1;
      const int32_t old = blink_count_--;
      row->style = (old & 1) ? 0 : 2;
    } else if (after_pick_) {
      const int32_t k = --blink_count_;
      // k starts at -1, so k & 15 runs 15, 14 and down to 0, then repeats. In load mode that is
      // twelve frames of style 0, then four of style 2. In save mode the new dates fill those
      // twelve, the last two already in style 2, and the slot's own dates show in the last four.
      if ((k & 15) < 4) {
        row->style = 2;
      } else if (!save_mode_) {
        row->style = 0;
      } else {
        with_pick = true;
        row->style = (k & 15) < 6 ? 2 : 0;
      }
      if (save_mode_) row->look = ((k + 1) & 12) ? 1 : 2;
    } else {
      row->style = 2;
    }
    if (with_pick) {
      // The row shows what the save will write, for this frame only.
      const frmsaverow kept = *row;
      row->game.numbers[0] = pick_[3];
      row->game.numbers[1] = pick_[4];
      row->file.numbers[0] = pick_[0];
      row->file.numbers[1] = pick_[1];
      row->file.numbers[2] = pick_[2];
      row->empty = row->game.hidden = row->file.hidden = 0;
      if (background) DrawRowInto(*row, background);
      *row = kept;
      // The row is already painted with the new dates; the loop below would cover them with the
      // old ones.
      redraw[1] = nullptr;
    }
  }
  for (frmsaverow* row : redraw) {
    if (row && background) DrawRowInto(*row, background);
  }
  // The button goes straight into target, not into the background, so it is drawn on each call.
  DrawFrameAt(&cancel_, button_frame_, target, CancelPoint());
}
