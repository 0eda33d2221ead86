// The command menu: a panel on the right edge of the screen with seven buttons in a zigzag
// column. It slides down from above, takes the cursor by keys or mouse, blinks the chosen
// button and writes its number (from 1) into "command.number". Game thread only.
#pragma once

#include <cstdint>

#include "engine/uubutton.h"
#include "engine/uulimitlist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/frmbuttonchoice.h"

class frmcommand {
 public:
  static constexpr int32_t kButtons = 7;
  enum : int32_t { kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3 };

  frmcommand() = default;
  frmcommand(const frmcommand&) = delete;
  frmcommand& operator=(const frmcommand&) = delete;
  ~frmcommand();

  // The panel "cmd01" with its mask, then the seven buttons: 0, 1 the panel, 3 to 9 button 1 to 7.
  int Load();
  void Release();

  // Slides in from above; the cursor and the choice fields stay as they are.
  void Open();
  // Slides away, whatever the state.
  void Close();
  // The menu waits for a choice, open or not.
  void Select() { choice_.selecting = 1; }

  int IsOpen() const { return state_ != kHidden ? 1 : 0; }
  int IsVisible() const { return state_ != kHidden && state_ != kClosing ? 1 : 0; }
  int IsSelecting() const { return state_ != kHidden ? choice_.IsSelecting() : 0; }
  // The cursor by the vertical key (up or down) or, without one, by the mouse's hover.
  void MoveCursor(const uupoint& mouse, uulogicalkey vertical);
  // confirm: a click or decide in this frame. 1 once the chosen button's blink is over.
  int Confirm(int confirm);

  void AddOldRects();
  // Into the screen manager's back buffer.
  void Update();
  void Update(uusprite* target);
  void AddNewRects();
  void DrawPanel(uusprite* target);

  // --- read back, for tests
  int32_t GetState() const { return state_; }
  int32_t GetCountdown() const { return countdown_; }
  int32_t GetCursor() const { return choice_.cursor; }
  int32_t GetDrawnCursor() const { return drawn_cursor_; }
  int GetKeyMode() const { return choice_.key_mode; }
  int IsConfirming() const { return choice_.confirming; }
  int32_t GetBlinkCount() const { return choice_.blink; }
  uusprite* Panel() { return panel_.ElementAt(0); }
  uubutton* Button(int32_t i) { return buttons_.ElementAt(i); }

 private:
  // Visits the panel sprites up to the list's limit.
  template <typename F>
  void ForEachPanel(F f);
  int PanelMoving();

  uulimitlist<uusprite> panel_;
  uulimitlist<uubutton> buttons_;
  int32_t state_ = kHidden;
  int32_t countdown_ = 0;
  frmbuttonchoice choice_;
  int32_t drawn_cursor_ = -1;
};

extern frmcommand g_frmcommand;

// The three frames of a button (normal, highlighted, pressed) from full paths: 0, or 1, 2 or 3
// for the first that cannot be loaded.
int LoadButtonFrames(uusprite* sprite, const char* file1, const char* file2, const char* file3);
