// The shop buttons: ten destinations (nine shops and a return button) in a column on the left
// of the screen. They fly in from the middle, take the cursor by keys or mouse, blink the chosen
// one and write its number (from 1) into "shop.number". Buttons draw only when something about
// them changed: each carries a count of frames still to draw. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uuanimpic.h"
#include "engine/uulimitlist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/frmbuttonchoice.h"

class frmshopbotton {
 public:
  static constexpr int32_t kButtons = 10;
  static constexpr int32_t kReturn = 9;
  // The one destination a script may switch off.
  static constexpr int32_t kComic = 8;
  enum : int32_t { kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3 };

  frmshopbotton() = default;
  frmshopbotton(const frmshopbotton&) = delete;
  frmshopbotton& operator=(const frmshopbotton&) = delete;
  ~frmshopbotton();

  // 0, or the failing button's code: 1 to 6, 8, 10, 11, 12 for buttons 0 to 9.
  int Load();
  void Release();

  // Fly in from the middle; the cursor and every button's frame stay as they are.
  void Open();
  // Fly out: the highlighted shop upwards, the others to the left.
  void Close();
  // Waits for a choice, open or not.
  void Select() { choice_.selecting = 1; }
  // 0 switches button 8 off: not drawn, not queued, not reachable.
  void SetComic(int32_t enabled);

  int IsOpen() const { return state_ != kHidden ? 1 : 0; }
  int IsVisible() const { return state_ == kShown || state_ == kOpening ? 1 : 0; }
  int IsSelecting() const { return state_ != kHidden ? choice_.IsSelecting() : 0; }
  // The cursor by the vertical key (up or down) or, without one, by the mouse's hover.
  void MoveCursor(const uupoint& mouse, uulogicalkey vertical);
  // "shop.number" := 0; the panel stays.
  void Cancel();
  // confirm: a click or decide in this frame. 1 once the chosen button's blink is over.
  int Confirm(int confirm);

  void AddOldRects();
  // The buttons are opaque but for their rounded ends.
  void CutOpaqueArea();
  // Into the screen manager's back buffer.
  void Update();
  void Update(uusprite* target);
  void AddNewRects();

  // --- read back, for tests
  int32_t GetState() const { return state_; }
  int32_t GetCountdown() const { return countdown_; }
  int32_t GetCurrent() const { return choice_.cursor; }
  int32_t GetPrevious() const { return previous_; }
  int GetKeyMode() const { return choice_.key_mode; }
  int IsConfirming() const { return choice_.confirming; }
  int IsConfirmDone() const { return choice_.confirm_done; }
  int32_t GetBlinkCount() const { return choice_.blink; }
  uuanimpic* Button(int32_t i) { return buttons_.ElementAt(i); }

 private:
  // Visits the buttons that draw and queue rectangles this frame, up to the list's limit.
  template <typename F>
  void ForEachDrawing(F f);
  int Enabled(int32_t i) const;
  void Redraw(int32_t i, int32_t count);
  void RedrawEnabled(int32_t count);
  // Buttons 0 and 1 lie under the return button: any of the three redraws all three.
  void RedrawCorner(int32_t i);
  // The cursor one step on, past a disabled button.
  int32_t StepCursor(int32_t cursor, int32_t step) const;

  uulimitlist<uuanimpic> buttons_;
  int32_t state_ = kHidden;
  int32_t countdown_ = 0;
  frmbuttonchoice choice_;
  int32_t previous_ = -1;
};

extern frmshopbotton g_frmshopbotton;
