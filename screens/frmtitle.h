// The title menu: the title picture fading in over the title background and a row of four
// buttons chosen by pointer or by the left and right keys; the chosen one blinks and the script
// reads it from "title.number". Game thread only.
#pragma once

#include <cstdint>

#include "engine/uubutton.h"
#include "engine/uulimitlist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmtitle {
 public:
  static constexpr int32_t kButtons = 4;
  static constexpr int32_t kBlinkFrames = 20;
  enum : int32_t { kClosed = 0, kShown = 1, kOpening = 2, kClosing = 3 };

  // 0, or 1 when a title picture, 2 when a button picture cannot be loaded.
  int Load();
  void Release();
  void Open();
  void Close();
  // The menu waits for a choice.
  void Select();
  int IsOpen();
  int IsVisible();
  int IsSelecting();
  // The pointer and this frame's horizontal key (kKeyLeft, kKeyRight or kKeyNone).
  void Input(const uupoint& mouse, uulogicalkey horizontal);
  // pressed: a left click or the decide key. 1 once the chosen button's blink has run out.
  int Confirm(int pressed);
  void AddOldRects();
  void Update();
  void AddNewRects();

  // --- read back, for tests
  int32_t GetState() const { return state_; }
  int32_t GetTimer() const { return timer_; }
  int32_t GetAlpha() const { return alpha_; }
  int32_t GetIndex() const { return index_; }
  int32_t GetBlink() const { return blink_; }
  int IsKeyMode() const { return key_mode_; }
  int IsConfirmed() const { return confirmed_; }
  int32_t ButtonState(int32_t i) const;
  uusprite& TitleSprite() { return title_; }
  uusprite& FlashSprite() { return flash_; }

 private:
  uusprite title_;
  uusprite flash_;
  uulimitlist<uubutton> buttons_;
  int32_t state_ = kClosed;
  int32_t timer_ = 0;
  int32_t alpha_ = 0;
  int key_mode_ = 0;
  int32_t index_ = -1;
  int32_t previous_ = -1;
  int selecting_ = 0;
  int confirmed_ = 0;
  int done_ = 0;
  int32_t blink_ = 0;
};

extern frmtitle g_frmtitle;
