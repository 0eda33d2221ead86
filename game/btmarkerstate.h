// The open, close and tag-blink steps that the battle's markers share.
#pragma once

#include <cstdint>

#include "engine/uurepairframes.h"

struct btmarkerstate {
  enum : int32_t { kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  // What a marker draws in one frame.
  enum Look : int32_t { kNothing = 0, kBlinkingIn = 1, kFull = 2 };

  // Blinks in for 22 frames, or (quick) shows at the next frame.
  void Open(int32_t frames = 22) {
    state = kOpening;
    countdown = frames;
  }
  // A hidden marker stays hidden.
  void Close(int32_t delay) {
    if (state == kHidden) return;
    state = kClosing;
    StartRepairFrames(countdown);
    close_delay = delay;
  }
  void SetTag(int b) {
    tag_visible = b != 0 ? 1 : 0;
    tag_blink = 16;
  }
  // One frame of the state.
  Look Step() {
    switch (state) {
      case kClosing:
        if (--close_delay > 0) return kFull;
        if (CountDownFrame(countdown)) state = kHidden;
        return kNothing;
      case kOpening:
        if (CountDownFrame(countdown)) {
          state = kShown;
          return kFull;
        }
        return countdown % 4 != 0 ? kBlinkingIn : kNothing;
      case kShown:
        return kFull;
      default:
        return kNothing;
    }
  }
  // Whether a full draw shows the tag; counts the tag's blink down.
  bool TagStep() {
    if (!tag_visible) return false;
    const bool shows = tag_blink % 2 == 0;
    if (tag_blink >= 1) --tag_blink;
    return shows;
  }

  int32_t state = kHidden;
  int32_t countdown = 0;
  int32_t close_delay = 0;
  int32_t tag_visible = 1;
  int32_t tag_blink = 0;
};
