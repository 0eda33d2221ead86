// The slide of a battle status panel: in from or out to a screen edge after a delay, with the
// open and close states the panels share. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"

struct btpanelslide {
  enum : int32_t { kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  // Side 1 is the left screen edge, 2 the right one; any other side does not slide.
  enum : int32_t { kLeft = 1, kRight = 2 };
  // What one frame did besides drawing or not.
  enum Event : int32_t { kNoEvent = 0, kNowShown = 1, kNowHidden = 2 };

  // Starts the slide in (it advances only in frames in which the panel is drawn).
  void Open(uusprite& panel, int32_t side, int32_t delay, int32_t frames);
  // Nothing when hidden.
  void Close(int32_t delay, int32_t frames);
  // One frame of the state: whether the panel is drawn in it.
  bool Step(uusprite& panel, Event& event);
  int IsDone(const uusprite& panel) const { return panel.IsMotionDone(); }

  int32_t state = kHidden;
  int32_t countdown = 0;
  int32_t rest_x = 0, rest_y = 0;
  int32_t side = 0;
  int32_t delay = 0;
  int32_t frames = 0;

 private:
  // Where a slide leaves the screen on the panel's side; false for a side that does not slide.
  bool Edge(const uusprite& panel, int32_t& x) const;
};
