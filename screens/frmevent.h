// The event picture windows: four instances, one per script prefix. A framed window paints the
// visible part of its picture into its frame picture and draws that through its mask; the
// frameless one keeps two window-sized frames for its two-picture effects. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uumotion.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmevent {
 public:
  enum : int32_t { kClosed = 0, kOpen = 1, kClosing = 3 };
  // Animation modes.
  enum : int32_t { kShowFirst = 1, kAlternate = 2, kCrossFade = 4, kSecondPicture = 5 };

  // The frame picture and its mask from the interface pictures: 0, or 1 when either is missing.
  int CreateWithFrame(const char* picture, const char* mask, int32_t w, int32_t h, int32_t x,
                      int32_t y);
  int CreateFrameless(int32_t w, int32_t h, int32_t x, int32_t y);
  // The loads of the instances "event.", "event2.", "event1e." and "event3.": 0, or the
  // instance's error number.
  int LoadEvent1();
  int LoadEvent2();
  int LoadEvent1e();
  int LoadEvent3();
  void Release();

  void Open();
  void Close();
  // Places the window and makes it the base position.
  void Locate(int32_t x, int32_t y);
  // The loads give 1 when the picture cannot be loaded; the two-picture ones 2 (and 3) for the
  // later pictures, and 3 (LoadOverLap 1) on a framed window.
  int Load(const char* name);
  int LoadFrame(const char* name);
  int Overlap(const char* name);
  void Offset(int32_t x, int32_t y);
  // Kinds 0 to 7 move the view between the corners of the spare size; any other k holds it
  // at (k, k).
  void Scroll(int32_t kind, int32_t frames);
  // colour is a COLORREF; level 0 shows the colour, 100 the picture.
  void FadeIn(uint32_t colour);
  void FadeOut(uint32_t colour);
  int Load2(const char* a, const char* b);
  int LoadFadeColor(const char* name, uint32_t colour, int32_t level);
  int LoadKvField(const char* a, const char* b);
  int LoadOverLap(const char* name);
  void Shake(int32_t ax, int32_t ay, int32_t steps);
  void SetShakeRepeat(int on) { shake_repeat_ = on != 0 ? 1 : 0; }
  void SetAnimeLimit(int32_t n);

  // --- frame passes: 0 closed.
  int GetState();
  // Where the window drew lately (the repair rectangle) and in this frame.
  uurect GetDirtyRect();
  uurect GetDrawnRect();
  void Update(uusprite* target);

  // --- read back, for the script words and the tests
  uusprite& WindowSprite() { return window_; }
  uusprite& InnerSprite() { return inner_; }
  uupoint GetPictureOffset() const { return offset_; }
  uupoint GetBase() const { return base_; }
  int IsHidden() const { return hidden_; }
  int IsFrameless() const { return frameless_; }
  int32_t GetAnimationMode() const { return anim_mode_; }
  int IsAnimating() const { return anim_on_; }
  int IsScrolling() const { return scroll_on_; }
  int IsShaking() const { return shake_on_; }
  int IsFading() const { return fade_on_; }
  int IsOverlapping() const { return overlap_on_; }
  int32_t GetCrossFadeLevel() const { return crossfade_level_; }
  int32_t GetAnimeLimit() const { return limit_on_ ? limit_count_ : -1; }

 private:
  // The frame bitmap (framed) or frame n (frameless), and the loaded picture.
  uubmp02* Frame(int32_t n = 0) const { return window_.frames.ElementAt(n); }
  uubmp02* Picture() const { return inner_.frames.ElementAt(0); }
  // The visible part of the picture: its place in the picture and in the frame bitmap, cut to
  // both; false when nothing of it is left.
  bool VisiblePart(int32_t& sx, int32_t& sy, int32_t& dx, int32_t& dy, int32_t& w,
                   int32_t& h) const;
  void PaintVisible();
  void ToBase();
  void StopShake();
  void Animate(uusprite* target);
  void CrossFadeStep(uusprite* target);

  uusprite window_;
  uusprite inner_;
  uurect area_{0, 0, 100, 100};
  uupoint offset_{0, 0};
  uupoint inner_offset_{0, 0};
  int hidden_ = 1;
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  uusinmove scroll_;
  int scroll_on_ = 0;
  uushake shake_;
  int shake_on_ = 0;
  int shake_repeat_ = 0;
  int frameless_ = 0;
  uupoint base_{0, 0};
  int anim_on_ = 0;
  int32_t anim_mode_ = kShowFirst;
  int32_t anim_counter_ = 0;
  int limit_on_ = 0;
  int32_t limit_count_ = 0;
  int32_t crossfade_level_ = 0;
  int fade_on_ = 0;
  int32_t fade_level_ = 0;
  int32_t fade_step_ = 0;
  uint32_t fade_colour_ = 0;
  int overlap_on_ = 0;
  int32_t overlap_level_ = 0;
  int32_t overlap_step_ = 0;
};

extern frmevent g_frmevent1;
extern frmevent g_frmevent2;
extern frmevent g_frmevent1e;
extern frmevent g_frmevent3;
