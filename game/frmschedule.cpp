/*
 * Runs the day-planning screen: a strip of days in bar_ and a panel of command buttons that fill
 * it one day at a time. days_filled_ is the index of the next day to set, and the date it stands
 * for decides which panel is shown. Two state variables work side by side: state_ follows the
 * panel and strip motions and is moved on by Update, while pick_ follows a choice or an erase
 * through its blink. MoveCursor sets selected_, DecideStep and CancelStep act on it, and DrawAll
 * counts the button's blink down, so a confirmed choice needs both the step and the drawing in
 * each frame.
 */
#include "game/frmschedule.h"

#include <algorithm>
#include <iterator>

#include "engine/myrandom.h"
#include "engine/scriptvars.h"
#include "engine/uulogicalkey.h"
#include "engine/uumotion.h"
#include "engine/uurepairframes.h"
#include "engine/uuwaitscale.h"
#include "engine/wrap32.h"
#include "game/frmgirl.h"
#include "game/uudate.h"
#include "screens/frmmenubar.h"

frmschedule g_frmschedule;

namespace {

// The command numbers of each panel.
constexpr int32_t kPanelSchool[] = {1, 4, 5, 6, 7, 8, 12, 13, 15, 16};
// The J3 rows are the plain ones with 17 and 18 added, used when GetJotai gives 3.
constexpr int32_t kPanelSchoolJ3[] = {1, 4, 5, 6, 7, 8, 12, 13, 15, 16, 17, 18};
// Without 1, and with 9, 10 and 11, which the school rows lack.
constexpr int32_t kPanelOff[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16};
constexpr int32_t kPanelOffJ3[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18};

// Where the old panel gathers and the new one starts from in a swap.
constexpr int32_t kSwapX = 200, kSwapY = 300;
// The confirm count is used twice, for the button in confirm_counter_ and for the day in the
// strip, so both start with the same length.
constexpr int32_t kBlinkConfirm = 6, kBlinkErase = 3;
constexpr int32_t kColumns = 4;

int32_t S(int32_t n) {
  return g_uuwaitscale.Scale(n);
}

// Variables that do not exist, or elements past an array's end, are skipped.
void SetVariable(const char* name, int32_t value, int32_t index = 0) {
  scriptvars& vars = ScriptVars();
  if (vars.HasElement(name, index)) vars.SetInt(name, value, index);
}

// The ellipse on which the buttons come in and leave, one point per visible button.
uuorbit Ellipse(int32_t buttons) {
  uuorbit orbit;
  orbit.Set(400, 300, 600, 500, buttons);
  return orbit;
}

}  // namespace

frmschedule::frmschedule() {
  // One entry for each cell of the strip. Release leaves them alone and Load adds none, so they
  // last as long as the object.
  for (int32_t i = 0; i < frmschedulebar::kCells; ++i) entries_.AddNew();
}

frmschedule::~frmschedule() {
  entries_.DeleteAll();
  buttons_.DeleteAll();
}

// Appends a fresh set of buttons, so Release has to come before a second Load. Returns 1 when the
// strip fails and 2 when a button does.
int frmschedule::Load() {
  AddButtons();
  if (bar_.Load() != 0) return 1;
  int failed = 0;
  // ForEach runs to the end regardless, so the flag keeps the remaining buttons from loading after
  // a failure.
  buttons_.ForEach([&failed](frmschedulebutton* b) {
    if (!failed && b->Load() != 0) failed = 1;
  });
  if (failed) return 2;
  bar_.Place(uupoint{home_x_, home_y_});
  int32_t i = 0;
  buttons_.ForEach([&i](frmschedulebutton* b) { b->command = i++; });
  return 0;
}

void frmschedule::Release() {
  bar_.Release();
  buttons_.DeleteAll();
}

void frmschedule::AddButtons() {
  for (int32_t i = 0; i < kButtons; ++i) buttons_.AddNew();
}

// A negative limit shows every button, and a limit above the number of buttons is cut to that
// number.
int32_t frmschedule::CountVisible() const {
  const int32_t all = buttons_.Count();
  const int32_t limit = buttons_.Limit();
  return limit < 0 || limit > all ? all : limit;
}

// The visible buttons are the first ones in the list; hidden ones stay in it and are passed over.
// The number is taken once before the loop, so f should not change the limit.
template <typename F>
void frmschedule::ForEachVisible(F f) {
  const int32_t n = CountVisible();
  int32_t i = 0;
  buttons_.ForEach([&](frmschedulebutton* b) {
    if (i < n) f(b, i);
    ++i;
  });
}

// An index out of range, -1 included, gives the first button, and null comes back only from an
// empty list. Where -1 means no button, test for it before calling.
frmschedulebutton* frmschedule::ButtonAt(int32_t i) {
  frmschedulebutton* b = i >= 0 ? buttons_.ElementAt(i) : nullptr;
  return b ? b : buttons_.ElementAt(0);
}

// Falls back to the first entry in the same way, so an index past the last day must be caught by
// the caller.
frmscheduleentry* frmschedule::EntryAt(int32_t i) {
  frmscheduleentry* e = i >= 0 ? entries_.ElementAt(i) : nullptr;
  return e ? e : entries_.ElementAt(0);
}

int frmschedule::AnyButtonMoving() {
  int moving = 0;
  ForEachVisible([&moving](frmschedulebutton* b, int32_t) {
    if (!b->sprite.IsMotionDone()) moving = 1;
  });
  return moving;
}

// --- the frame passes

void frmschedule::MoveCursor(const uupoint& pointer, uulogicalkey key) {
  if (!IsSelecting()) return;
  if (key != kKeyNone) {
    TakeKeyLead(keyboard_);
    // With nothing selected, at -1, either key lands on the first button.
    if (key == kKeyUp) selected_ = std::max(selected_ - 1, 0);
    if (key == kKeyDown) selected_ = std::min(selected_ + 1, CountVisible() - 1);
  } else {
    const int32_t h = HitTestButtons(pointer);
    // While the pointer leads, leaving the buttons clears the selection, since h is then -1.
    if (PointerLeads(keyboard_, h != -1)) selected_ = h;
  }
  DropHiddenSelection();
}

void frmschedule::AddOldRects() {
  // Takes the rectangles from before this frame's drawing; AddNewRects adds the drawn ones
  // afterwards, and between them they cover what moved.
  g_frmmenubar.InsertRectToTable(bar_.GetSprite()->GetDirtyRect());
  ForEachVisible([](frmschedulebutton* b, int32_t) {
    g_frmmenubar.InsertRectToTable(b->sprite.GetDirtyRect());
  });
}

void frmschedule::CutOpaqueArea() {
  bar_.CutOpaqueArea();
  ForEachVisible([](frmschedulebutton* b, int32_t) { b->CutOpaqueArea(); });
}

void frmschedule::AddNewRects() {
  g_frmmenubar.InsertRectToTable(bar_.GetSprite()->drawn);
  ForEachVisible(
      [](frmschedulebutton* b, int32_t) { g_frmmenubar.InsertRectToTable(b->sprite.drawn); });
}

void frmschedule::Update(uusprite* target) {
  switch (state_) {
    case kClosing:
      // The buttons are still drawn while they fly out; drawing stops once they have arrived.
      if (AnyButtonMoving()) break;
      // One more frame undrawn, so its rectangles are repaired, then closed.
      if (CountDownFrame(countdown_)) state_ = kClosed;
      return;
    case kOpening:
      if (AnyButtonMoving()) break;
      state_ = kIdle;
      // Waits for the fly-in, because the bobbing replaces a button's motion and takes its present
      // place as the resting point.
      StartBobbing();
      break;
    case kSwapIn:
      if (AnyButtonMoving()) break;
      // The order is fixed: the panel sets how many buttons show, the layout gives those their
      // places, and FlyButtons reads the places as its targets.
      BuildPanel();
      state_ = kSwapOut;
      LayoutButtons(5, home_y_ + StripHeight(), 0, 0, kColumns);
      FlyButtons(kSwapX, kSwapY, S(5), 0);
      StartRepairFrames(countdown_);
      break;
    case kSwapOut:
      if (AnyButtonMoving()) break;
      // Counts only after the last button has landed.
      if (--countdown_ > 0) break;
      state_ = kIdle;
      StartBobbing();
      break;
    case kResultsOpening:
    case kResultsClosing:
      // The countdown stands second, so it does not run while the strip is moving.
      if (bar_.GetSprite()->IsMotionDone() && CountDownFrame(countdown_)) {
        state_ = state_ == kResultsOpening ? kResults : kIdle;
      }
      break;
    case kIdle:
    case kResults:
      break;
    // A closed screen ends up here and draws nothing.
    default:
      return;
  }
  DrawAll(target);
}

void frmschedule::DrawAll(uusprite* target) {
  if (IsConfirmRunning()) {
    if (confirm_button_ == -1) {
      // Without a button only the day blinks; the decide step waits for it.
      confirm_counter_ = 0;
      pick_ = Pick::kNone;
    } else if (confirm_counter_ == 0) {
      // Reached one draw after the counter hits 0; DecideStep sees this value and finishes the
      // choice.
      pick_ = Pick::kConfirmed;
    } else {
      --confirm_counter_;
      if (frmschedulebutton* b = ButtonAt(confirm_button_)) {
        // Odd counts show the blink picture: from 6 the draws go 5 blink, 4 normal, and so on to 0
        // normal, so the button is left normal.
        b->variant =
            (confirm_counter_ & 1) ? frmschedulebutton::kBlink : frmschedulebutton::kNormal;
      }
    }
  } else if (highlighted_ != selected_) {
    // Without this test -1 would reach ButtonAt, which answers with the first button.
    if (highlighted_ != -1) {
      if (frmschedulebutton* b = ButtonAt(highlighted_)) b->variant = frmschedulebutton::kNormal;
    }
    if (selected_ != -1) {
      if (frmschedulebutton* b = ButtonAt(selected_)) b->variant = frmschedulebutton::kHighlighted;
    }
    highlighted_ = selected_;
  }
  DrawButtons(target);
  // Drawn last, so the strip lies over buttons that fly across it.
  bar_.Draw(target);
}

void frmschedule::DrawButtons(uusprite* target) {
  ForEachVisible([target](frmschedulebutton* b, int32_t) { b->Draw(target); });
}

int32_t frmschedule::HitTestButtons(const uupoint& p) {
  int32_t hit = -1;
  ForEachVisible([&](frmschedulebutton* b, int32_t i) {
    const uurect r = b->sprite.GetRect();
    // The right and bottom edges are outside, and where buttons overlap the earlier one in the
    // list wins.
    if (hit == -1 && r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) hit = i;
  });
  return hit;
}

// --- panels and motions

int32_t frmschedule::GetDayType() {
  // Finds the date days_filled_ days after the top of the strip, that is, the next day to fill.
  // The answer is also kept in day_type_, which StartSwap and SetDay read without working it out
  // again.
  uudate d;
  d.Set(bar_.GetTopMonth(), bar_.GetTopDay(), days_filled_);
  // The three days around the school festival are free although no flag says so.
  const bool festival = d.month == 9 && d.day >= 14 && d.day <= 16;
  day_type_ = d.vacation != 0 || d.holiday != 0 || festival ? kDayOff : kSchoolDay;
  return day_type_;
}

void frmschedule::BuildPanel() {
  const bool school = GetDayType() == kSchoolDay;
  const bool jotai3 = g_frmgirl.GetJotai() == 3;
  const int32_t* row =
      school ? (jotai3 ? kPanelSchoolJ3 : kPanelSchool) : (jotai3 ? kPanelOffJ3 : kPanelOff);
  const auto n =
      static_cast<int32_t>(school ? (jotai3 ? std::size(kPanelSchoolJ3) : std::size(kPanelSchool))
                                  : (jotai3 ? std::size(kPanelOffJ3) : std::size(kPanelOff)));
  // Set before the selection is checked below: going from 14 buttons to 10 with number 12 selected
  // leaves nothing selected.
  buttons_.SetLimit(n);
  int32_t i = 0;
  buttons_.ForEach([&](frmschedulebutton* b) {
    // Buttons hold the command counted from 0, so 16 in the row is stored as 15; SetDayFromButton
    // adds the 1 back.
    if (i < n) b->command = row[i] - 1;
    ++i;
  });
  DropHiddenSelection();
}

void frmschedule::DropHiddenSelection() {
  if (selected_ >= CountVisible()) selected_ = -1;
}

void frmschedule::LayoutButtons(int32_t x0, int32_t y0, int32_t gap_x, int32_t gap_y,
                                int32_t columns) {
  int32_t x = x0, y = y0;
  ForEachVisible([&](frmschedulebutton* b, int32_t i) {
    // Kept apart from the sprite, whose position changes as it moves; Open uses these as the ends
    // of the fly-in.
    b->layout_x = x;
    b->layout_y = y;
    b->sprite.SetOffset(x, y);
    const uupoint size = b->sprite.GetSize();
    // Summed in 64 bits and wrapped, so an extreme offset cannot overflow a signed 32-bit sum.
    x = Wrap32(int64_t{x} + gap_x + size.x);
    // With four columns, x0 of 5 and buttons 100 wide, x runs 5, 105, 205, 305 and then returns to
    // 5 one row lower. Zero or fewer columns put them in one row, and the row's last button gives
    // the step down.
    if (columns > 0 && (i + 1) % columns == 0) {
      y = Wrap32(int64_t{y} + gap_y + size.y);
      x = x0;
    }
  });
}

// Inward flies from where each button is now to the point; outward flies from the point to where
// each button is now, so lay the buttons out before an outward flight.
void frmschedule::FlyButtons(int32_t x, int32_t y, int32_t n, int inward) {
  ForEachVisible([&](frmschedulebutton* b, int32_t) {
    const uupoint p = b->sprite.GetDrawPoint();
    if (inward) {
      b->sprite.MoveEaseIn(p.x, p.y, x, y, n);
    } else {
      b->sprite.MoveEaseOut(x, y, p.x, p.y, n);
    }
  });
}

// Sends the old panel to the gathering point; the new one is built by Update once the buttons have
// arrived. Call GetDayType first, because day_type_ is copied below as the type now shown, and a
// stale value would start another swap at the next comparison.
void frmschedule::StartSwap() {
  state_ = kSwapIn;
  FlyButtons(kSwapX, kSwapY, S(5), 1);
  StartRepairFrames(countdown_);
  previous_day_type_ = day_type_;
}

void frmschedule::StartBobbing() {
  ForEachVisible([](frmschedulebutton* b, int32_t) {
    const uupoint p = b->sprite.GetDrawPoint();
    // Each button draws its own radii and period, so they do not move in step. A draw of 5 gives
    // rx 4 + 2 = 6.
    const int32_t rx = 4 + Random() % 3;
    const int32_t ry = 2 + Random() % 3;
    const int32_t period = 30 + Random() % 30;
    // The orbit starts at its lowest point: where the button rests.
    b->MoveCircle(p.x, p.y - ry, rx, ry, period);
    b->sprite.orbit.reverse = Random() & 1;
  });
}

void frmschedule::Open() {
  // Set before Clear, which would otherwise start a panel swap in the middle of the opening.
  state_ = kOpening;
  StartRepairFrames(countdown_);
  max_days_ = frmschedulebar::kCells;
  Clear();
  // After Clear, so the panel suits the first day of the strip and not the day where the last plan
  // ended.
  BuildPanel();
  // Makes the panel just built count as current, so Select starts no swap for it.
  previous_day_type_ = GetDayType();
  const int32_t h = StripHeight();
  bar_.MoveEaseOut(home_x_, -h, home_x_, home_y_, S(8));
  LayoutButtons(10, home_y_ + h, 0, 0, kColumns);
  uuorbit orbit = Ellipse(CountVisible());
  ForEachVisible([&orbit](frmschedulebutton* b, int32_t) {
    // Stepping before use gives each button its own starting point on the ellipse.
    orbit.Step();
    b->sprite.MoveEaseOut(orbit.x, orbit.y, b->layout_x, b->layout_y, S(15));
  });
}

void frmschedule::Close() {
  state_ = kClosing;
  const int32_t h = StripHeight();
  // Starts from where the strip is drawn and not from its home, as it may still be lowered for the
  // results.
  bar_.MoveEaseOut(home_x_, bar_.GetSprite()->GetDrawPoint().y, home_x_, -h, S(12));
  uuorbit orbit = Ellipse(CountVisible());
  ForEachVisible([&orbit](frmschedulebutton* b, int32_t) {
    const uupoint p = b->sprite.GetDrawPoint();
    orbit.Step();
    b->sprite.MoveEaseIn(p.x, p.y, orbit.x, orbit.y, S(15));
  });
  StartRepairFrames(countdown_);
}

// Lowers the strip by 128; Update reaches kResults once it has arrived and the countdown has
// ended. KekkaClose runs the same way back and ends in kIdle.
void frmschedule::KekkaOpen() {
  state_ = kResultsOpening;
  StartRepairFrames(countdown_);
  bar_.MoveEaseInOut(home_x_, home_y_, home_x_, home_y_ + 128, S(10));
}

void frmschedule::KekkaClose() {
  state_ = kResultsClosing;
  StartRepairFrames(countdown_);
  bar_.MoveEaseInOut(home_x_, home_y_ + 128, home_x_, home_y_, S(8));
}

void frmschedule::SetMax(int32_t n) {
  buttons_.SetLimit(n);
  DropHiddenSelection();
}

void frmschedule::SetCommand(int32_t i, int32_t index) {
  // Goes past ButtonAt on purpose of the index: a wrong one changes nothing here instead of
  // changing the first button.
  if (frmschedulebutton* b = i >= 0 ? buttons_.ElementAt(i) : nullptr) b->command = index;
}

// --- the plan

void frmschedule::Assign(int32_t n, int keep) {
  // The day being set. With two days filled, this is index 2, "schedule.count" becomes 3 and
  // element 2 of "schedule.table" gets n.
  const int32_t index = days_filled_;
  bar_.SetDayIcon(index, Wrap32(int64_t{n} - 1));
  // A full strip is left as it is: nothing of the plan is rewritten behind the player's back.
  if (index >= max_days_) return;
  // A kept day is remembered in its entry and comes back by itself after an undo. A day chosen
  // with a button leaves the entry as it was.
  if (keep) {
    if (frmscheduleentry* e = EntryAt(index)) *e = {n, 1};
  }
  days_filled_ = std::min(index + 1, max_days_);
  SetVariable("schedule.count", days_filled_);
  SetVariable("schedule.table", n, days_filled_ - 1);
  // The cell's date from the top date, not from the strip's last draw, which may be stale.
  uudate d;
  d.Set(bar_.GetTopMonth(), bar_.GetTopDay(), index);
  ScriptVars().SetDateText("schedule.date", d.month, d.day, d.weekday);
}

void frmschedule::SetDay(int32_t n) {
  Assign(n, 1);
  // Command 1 is the first button of both school panels, so that button can blink along with the
  // day. Any other set day has no button, and -1 makes only the day blink.
  selected_ = n == 1 && day_type_ == kSchoolDay ? 0 : -1;
}

void frmschedule::SetDayFromEntry() {
  // IsNextDayKept has to be true beforehand; a full strip would get the first entry here.
  const frmscheduleentry* e = EntryAt(days_filled_);
  SetDay(e ? e->command : 0);
}

void frmschedule::SetDayFromButton() {
  // Needs a selection, which Choose has checked: -1 would set the first button's command.
  const frmschedulebutton* b = ButtonAt(selected_);
  if (!b) return;
  Assign(Wrap32(int64_t{b->command} + 1), 0);
}

void frmschedule::UndoDay() {
  // An empty plan stays at 0. The entry of the removed day is not cleared, which is how EraseDay
  // and EndConfirm still recognise a kept day.
  if (--days_filled_ < 0) {
    days_filled_ = 0;
    return;
  }
  bar_.SetDayIcon(days_filled_, -1);
  bar_.PrevCurrent();
  SetVariable("schedule.count", days_filled_);
  // The next day to fill is now an earlier one and may need the other panel.
  if (GetDayType() != previous_day_type_) StartSwap();
}

void frmschedule::Clear() {
  // With no day filled nothing happens at all, and the entries keep what they hold.
  if (days_filled_ == 0) return;
  for (int32_t i = 0; i < max_days_; ++i) bar_.SetDayIcon(i, -1);
  days_filled_ = 0;
  SetVariable("schedule.count", 0);
  bar_.ResetCurrent();
  if (state_ != kOpening) {
    previous_day_type_ = -1;
    // Called to refresh day_type_ for StartSwap, now that days_filled_ is 0. The swap runs here
    // even if the type has not changed.
    GetDayType();
    StartSwap();
  }
  entries_.ForEach([](frmscheduleentry* e) { *e = {}; });
}

void frmschedule::ClearAndBlink() {
  Clear();
  // Sends the next steps down the erase path to wait for the blink. The undo at its end finds no
  // day left and keeps the count at 0.
  pick_ = Pick::kErasing;
  bar_.BlinkAll(kBlinkConfirm);
}

void frmschedule::Select() {
  // Selection opens even while the panel is swapping, but Choose takes no button until the state
  // is kIdle again.
  if (GetDayType() != previous_day_type_) StartSwap();
  selecting_ = 1;
}

int frmschedule::IsConfirmRunning() const {
  return pick_ == Pick::kConfirming || pick_ == Pick::kConfirmed ? 1 : 0;
}

int frmschedule::IsErasePending() const {
  return pick_ == Pick::kErasing || pick_ == Pick::kErased ? 1 : 0;
}

int frmschedule::IsEraseReady() const {
  return pick_ == Pick::kErased ? 1 : 0;
}

// Answers 1 only while the old panel is gathering. StartSwap records the new type, so calling this
// in every frame does not start the swap again.
int frmschedule::ModeChange() {
  if (GetDayType() != previous_day_type_) StartSwap();
  return state_ == kSwapIn ? 1 : 0;
}

// --- the selection step

void frmschedule::StartConfirmBlink() {
  // A copy, so that the button that blinked is the one reset at the end, wherever selected_ has
  // gone by then.
  confirm_button_ = selected_;
  confirm_counter_ = kBlinkConfirm;
  pick_ = Pick::kConfirming;
  bar_.BlinkDay(kBlinkConfirm);
}

void frmschedule::StartEraseBlink() {
  pick_ = Pick::kErasing;
  // With the first button selected the erase goes through in the same frame.
  if (selected_ != 0) bar_.BlinkDay(kBlinkErase);
}

int frmschedule::IsNextDayKept() {
  // The limit is tested first, because past the last entry EntryAt would answer with the first
  // day's.
  return days_filled_ < max_days_ && EntryAt(days_filled_)->set ? 1 : 0;
}

// Gives 1 when cancelling with an empty plan ends the selection. Otherwise it starts the erase
// blink and later marks it finished; the day itself is removed by EraseDay, through DecideStep.
int frmschedule::CancelStep() {
  if (!selecting_) return 0;
  switch (pick_) {
    case Pick::kNone:
      if (bar_.IsAnyBlinking()) return 0;
      if (days_filled_ == 0) {
        EndSelect();
        return 1;
      }
      StartEraseBlink();
      return 0;
    case Pick::kErasing:
      if (!bar_.IsAnyBlinking()) pick_ = Pick::kErased;
      return 0;
    default:
      // A blink runs out first.
      return 0;
  }
}

int frmschedule::DecideStep(int confirm) {
  const int blinking = bar_.IsAnyBlinking();
  switch (pick_) {
    case Pick::kNone:
      // A day set without a button may still be blinking.
      if (blinking) return EndConfirm(0);
      return selecting_ ? Choose(confirm) : kGoOn;
    case Pick::kConfirming:
      // The strip's blink may finish before the button's counter, and that alone ends the choice;
      // kConfirmed below ends it whatever the strip is doing.
      return EndConfirm(0);
    case Pick::kConfirmed:
      return EndConfirm(1);
    case Pick::kErasing:
    case Pick::kErased:
      return EraseDay(blinking);
  }
  return kStop;
}

int frmschedule::Choose(int confirm) {
  // A kept day goes first and needs no confirm. It may leave selected_ at -1, in which case
  // DrawAll drops the button's part of the blink.
  if (IsNextDayKept()) {
    // Takes precedence over a button, so a confirm in the same frame is not used for this day.
    SetDayFromEntry();
  } else if (confirm && state_ == kIdle && selected_ != -1) {
    SetDayFromButton();
  } else {
    return kStop;
  }
  EndSelect();
  StartConfirmBlink();
  return kStop;
}

// Waits for the strip's blink unless done is set, then puts the button and pick_ back. The result
// is kEndFrames when the next day is free for the player.
int frmschedule::EndConfirm(int done) {
  if (!bar_.IsBlinkDone() && !done) return kStop;
  confirm_counter_ = 0;
  pick_ = Pick::kNone;
  if (frmschedulebutton* b = ButtonAt(confirm_button_)) b->variant = frmschedulebutton::kNormal;
  bar_.StopBlink();
  // Kept days follow in a chain: if the two days after the chosen one are kept, each is set with a
  // blink of its own before the frames end.
  if (!IsNextDayKept()) return kEndFrames;
  // The kept day after the one just set comes back by itself.
  SetDayFromEntry();
  EndSelect();
  StartConfirmBlink();
  return kStop;
}

int frmschedule::EraseDay(int blinking) {
  // No blink running means nothing to wait for, so the day goes in this same call.
  if (!blinking) pick_ = Pick::kErased;
  if (!bar_.IsBlinkDone() && pick_ != Pick::kErased) return kStop;
  pick_ = Pick::kNone;
  bar_.StopBlinkAll();
  UndoDay();
  // A kept day goes with the day after it, back to the last day the player chose.
  if (IsNextDayKept()) {
    // The first day itself was kept, so there is no chosen day to stop at and the selection ends.
    if (days_filled_ == 0) {
      EndSelect();
      return kEndFrames;
    }
    StartEraseBlink();
  }
  return kStop;
}

void frmschedule::EraseStep() {
  // Works whenever the screen is open; unlike CancelStep it does not ask whether a selection or a
  // blink is running.
  if (!IsOpen()) return;
  if (days_filled_ == 0) {
    EndSelect();
  } else {
    StartEraseBlink();
  }
}
