// The girl's picture: one tall picture chosen by her dress and jotai, centred over the room. It
// draws itself only for a few frames after a change and otherwise lies in the back buffer like
// part of the background, repainted by the screen manager wherever other windows dirty it.
#pragma once

#include <cstdint>

#include "engine/uumotion.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmgirl {
 public:
  enum : int32_t { kHidden = 0, kDrawing = 1, kClosing = 3, kIdle = 4, kHold = 5 };
  static constexpr int32_t kBaseX = 400;
  static constexpr int32_t kBaseY = 480;

  // "g001" with its mask: 0, or 1.
  int Load();
  void Release();
  // Releases the picture first, so a failure leaves none; the mask is name + "m" without one.
  // The state stays: an idle picture keeps its old image until it is redrawn. 0, or 1.
  int LoadPicture(const char* name, const char* mask);
  // "g" + n in three digits.
  int LoadNumber(int32_t n);
  int LoadCurrent();

  // The picture of a dress in a jotai, falling back to a near one (picture 1 at worst); the
  // exact one gives 0 where the dress has no picture of its own.
  static int32_t GetPictureNumber(int32_t dress, int32_t jotai);
  static int32_t GetExactPictureNumber(int32_t dress, int32_t jotai);
  // The dress a wearable item puts on; 0 for other items.
  static int32_t ItemDress(int32_t item);
  // The item of a dress; -1 for none.
  static int32_t DressToItem(int32_t dress);
  void SetDress(int32_t dress) { dress_ = dress; }
  void SetJotai(int32_t jotai) { jotai_ = jotai; }
  void SetIconDress(int32_t item) { dress_ = ItemDress(item); }
  // -1 when the item's dress is worn already, else its exact picture in the current jotai.
  int32_t CheckPutOn(int32_t item) const;
  int32_t GetDress() const { return dress_; }
  int32_t GetJotai() const { return jotai_; }

  void Open();
  void Close();
  // Non-zero: drawn every frame until another change; 0: as Open.
  void ShowHold(int32_t hold);
  // After a background change: an idle picture is drawn again.
  void Redraw();
  // The state; the frames run the picture's passes in every state but 0.
  int GetState() const { return state_; }
  int IsShown() const { return state_ == kDrawing || state_ == kIdle ? 1 : 0; }
  int IsRedrawing() const { return state_ == kDrawing ? 1 : 0; }
  // Drawing now or in the frame before: windows over the picture repaint themselves then.
  int IsDrawing() const { return state_ == kDrawing || previous_ == kDrawing ? 1 : 0; }

  // Eases of 16 pixels; the middle click's reset.
  void ScrollDown();
  void ScrollUp();
  void ResetScroll();
  // Eases by a script's distance; one still running ends at its target first.
  void ScrollWidth(int32_t dx, int32_t frames);
  void ScrollHeight(int32_t dy, int32_t frames);

  // The frame passes.
  void AddOldRects();
  void Update(uusprite* target);
  void AddNewRects();
  // The idle picture's part inside rect, into target, whose clip is rect.
  void RestoreIdle(const uurect& rect, uusprite* target);
  // The picture at the given brightness, for the fades.
  void DrawOnto(uusprite* target, int32_t percent);

  int32_t GetCountdown() const { return countdown_; }
  uupoint GetOffset() const { return {x_offset_, y_offset_}; }
  int IsScrolling() const { return x_running_ || y_running_ ? 1 : 0; }
  uusprite* GetPicture() { return &picture_; }

 private:
  void Place();
  void Scroll(int32_t dy);
  // One step of a running tween into its offset.
  void StepTween(uucosmove& tween, int32_t& running, int32_t& offset);

  uusprite picture_;
  int32_t state_ = kHidden;
  int32_t previous_ = kHidden;
  int32_t countdown_ = 0;
  int32_t x_offset_ = 0;
  int32_t y_offset_ = 0;
  uucosmove y_tween_;
  int32_t y_running_ = 0;
  uucosmove x_tween_;
  int32_t x_running_ = 0;
  int32_t dress_ = 1;
  int32_t jotai_ = 1;
};

extern frmgirl g_frmgirl;
