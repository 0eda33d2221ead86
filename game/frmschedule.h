// The schedule screen: the strip of six days slides in at the top and a panel of command
// buttons flies in below it. The panel follows the type of the next day to plan (school day or
// day off) and the girl's jotai. Scripts preset days, let the player choose or erase the next
// one, and read the plan back from the "schedule." variables. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulimitlist.h"
#include "engine/uulist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "game/frmschedulebar.h"
#include "game/frmschedulebutton.h"

// A day's planned command (1..18, 0 none); set marks a day that the script gave (kept).
struct frmscheduleentry {
  int32_t command = 0;
  int32_t set = 0;
};

class frmschedule {
 public:
  static constexpr int32_t kButtons = 18;
  static constexpr int32_t kHomeX = 140, kHomeY = 80;
  enum : int32_t {
    kClosed = 0,
    kIdle = 1,
    kOpening = 2,
    kClosing = 3,
    kSwapIn = 4,
    kSwapOut = 5,
    kResultsOpening = 6,
    kResults = 7,
    kResultsClosing = 8,
  };
  enum : int32_t { kDayOff = 1, kSchoolDay = 2 };
  // What the decide part of the selection step tells the frame loop.
  enum : int { kGoOn = 0, kStop = 1, kEndFrames = 2 };
  // The selection step's sub-states: which blink runs before the next day is set or the last
  // one goes. Choosing is the script's mode beside them (it outlasts a close and an open).
  enum class Pick : int32_t {
    kNone,        // without choosing, decide goes on to the other screens
    kConfirming,  // the day just set (and its button) blinks
    kConfirmed,   // the button's blink has run out: the next step ends it
    kErasing,     // the last day blinks before it goes
    kErased,      // its blink is over: the next step takes the day back
  };

  frmschedule();
  frmschedule(const frmschedule&) = delete;
  frmschedule& operator=(const frmschedule&) = delete;
  ~frmschedule();

  // The buttons, the strip and the buttons' pictures: 0, 1 when the strip's picture is not
  // there, 2 when a button's is not.
  int Load();
  void Release();
  void AddButtons();

  int IsOpen() const { return state_ != kClosed ? 1 : 0; }
  int IsVisible() const { return state_ != kClosed && state_ != kClosing ? 1 : 0; }
  // key: kKeyUp, kKeyDown or kKeyNone.
  void MoveCursor(const uupoint& pointer, uulogicalkey key);
  void AddOldRects();
  void CutOpaqueArea();
  void Update(uusprite* target);
  void AddNewRects();

  // The selection step, after every frame while open. The cancel part, on cancel input: 1 when
  // it ends the frames.
  int CancelStep();
  // The decide part: kGoOn, kStop or kEndFrames.
  int DecideStep(int confirm);
  // The erase step of "schedule.erase.oneday", run before its frames.
  void EraseStep();

  // Plans command n for the next free day, as a kept day.
  void SetDay(int32_t n);
  void SetDayFromEntry();
  // The selected button's command, not kept; the selection stays.
  void SetDayFromButton();
  void UndoDay();
  void Clear();
  // "schedule.clear": the plan goes, every cell blinks and an erase is pending.
  void ClearAndBlink();
  void Select();
  void EndSelect() { selecting_ = 0; }
  // 1 when a panel swap runs afterwards.
  int ModeChange();
  void Open();
  void Close();
  void KekkaOpen();
  void KekkaClose();
  void SetMax(int32_t n);
  // Button i shows command index; nothing when there is no button i.
  void SetCommand(int32_t i, int32_t index);
  void SetTopDay(int32_t month, int32_t day) { bar_.SetTopDate(month, day); }
  // Of the next day to plan: kDayOff or kSchoolDay, also stored.
  int32_t GetDayType();
  void BuildPanel();
  void LayoutButtons(int32_t x0, int32_t y0, int32_t gap_x, int32_t gap_y, int32_t columns);
  // Inward: from where each button is to (x, y); outward: from (x, y) to where it is.
  void FlyButtons(int32_t x, int32_t y, int32_t n, int inward);
  // The first visible button under p, or -1.
  int32_t HitTestButtons(const uupoint& p);
  void DrawButtons(uusprite* target);

  // The confirm blink of the selected button with the current cell; the erase blink of the
  // last filled day.
  void StartConfirmBlink();
  void StartEraseBlink();

  frmschedulebar& GetBar() { return bar_; }
  // Button i; none outside the list.
  frmschedulebutton* GetButton(int32_t i) { return buttons_.ElementAt(i); }
  frmscheduleentry* GetEntry(int32_t i) { return entries_.ElementAt(i); }
  int32_t GetState() const { return state_; }
  int32_t GetVisibleCount() const { return buttons_.Limit(); }
  // How many buttons the loops visit.
  int32_t CountVisible() const;
  int32_t GetSelected() const { return selected_; }
  int32_t GetHighlighted() const { return highlighted_; }
  int32_t GetKeyboardMode() const { return keyboard_; }
  int32_t GetDaysFilled() const { return days_filled_; }
  int32_t GetStoredDayType() const { return day_type_; }
  int32_t GetPreviousDayType() const { return previous_day_type_; }
  Pick GetPick() const { return pick_; }
  int IsSelecting() const { return selecting_; }
  int IsConfirmRunning() const;
  int IsConfirmDone() const { return pick_ == Pick::kConfirmed ? 1 : 0; }
  int32_t GetConfirmCounter() const { return confirm_counter_; }
  int32_t GetConfirmButton() const { return confirm_button_; }
  int IsErasePending() const;
  int IsEraseReady() const;

 private:
  // The button that an index addresses: the first one for -1 or past the end.
  frmschedulebutton* ButtonAt(int32_t i);
  // The entry of a day position: entry 0 past the sixth.
  frmscheduleentry* EntryAt(int32_t i);
  template <typename F>
  void ForEachVisible(F f);
  int AnyButtonMoving();
  // A day into the next cell; the entry too when keep. A full strip takes nothing.
  void Assign(int32_t n, int keep);
  // A selection that the visible buttons no longer reach is dropped.
  void DropHiddenSelection();
  void StartSwap();
  // 1 when the next day to plan was kept from a preset.
  int IsNextDayKept();
  // The decide step's parts: the player's choice, the end of a confirm blink (done: the
  // button's blink ran out), the end of an erase.
  int Choose(int confirm);
  int EndConfirm(int done);
  int EraseDay(int blinking);
  void StartBobbing();
  void DrawAll(uusprite* target);
  int32_t StripHeight() const { return bar_.GetSize().y; }

  frmschedulebar bar_;
  uulimitlist<frmschedulebutton> buttons_;
  int32_t home_x_ = kHomeX, home_y_ = kHomeY;
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  int32_t keyboard_ = 0;
  int32_t selected_ = -1;
  int32_t highlighted_ = -1;
  int32_t days_filled_ = 0;
  int32_t max_days_ = 6;
  int32_t day_type_ = 0;
  int32_t previous_day_type_ = 0;
  int selecting_ = 0;
  Pick pick_ = Pick::kNone;
  int32_t confirm_counter_ = 0;
  int32_t confirm_button_ = -1;
  uulist<frmscheduleentry> entries_;
};

extern frmschedule g_frmschedule;
