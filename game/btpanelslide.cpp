/*
 * Runs a panel through opening, shown, closing and hidden, one Step a frame, whose result tells
 * the caller whether to draw. Open sets up the motion at once, but it advances only in drawn
 * frames, so the delay holds the panel at the edge. Close leaves starting the motion to Step, once
 * its own delay has run out.
 */
#include "game/btpanelslide.h"

#include "engine/uuddraw.h"
#include "engine/uurepairframes.h"

bool btpanelslide::Edge(const uusprite& panel, int32_t& x) const {
  if (side == kLeft) {
    x = -panel.GetSize().x;
    return true;
  }
  if (side == kRight) {
    x = uuddraw::WindowVramWidth;
    return true;
  }
  return false;
}

void btpanelslide::Open(uusprite& panel, int32_t side_, int32_t delay_, int32_t frames_) {
  state = kOpening;
  StartRepairFrames(countdown);
  side = side_;
  delay = delay_;
  int32_t x = 0;
  if (Edge(panel, x)) panel.MoveEaseOut(x, rest_y, rest_x, rest_y, frames_);
}

void btpanelslide::Close(int32_t delay_, int32_t frames_) {
  if (state == kHidden) return;
  state = kClosing;
  StartRepairFrames(countdown);
  delay = delay_;
  frames = frames_;
}

bool btpanelslide::Step(uusprite& panel, Event& event) {
  event = kNoEvent;
  switch (state) {
    case kClosing: {
      // Past 0 the delay stays negative: the panel is gone within a few frames.
      delay = delay > INT32_MIN ? delay - 1 : delay;
      // A close delay of 3 counts 2, 1, 0, so the third step starts the slide.
      if (delay == 0) {
        int32_t x = 0;
        if (Edge(panel, x)) panel.MoveEaseIn(rest_x, rest_y, x, rest_y, frames);
        return true;
      }
      if (delay > 0 || !panel.IsMotionDone()) return true;
      // The panel is no longer drawn but stays in kClosing until the countdown ends, so that its
      // rectangles are still queued.
      if (CountDownFrame(countdown)) {
        state = kHidden;
        event = kNowHidden;
      }
      return false;
    }
    case kOpening:
      delay = delay > INT32_MIN ? delay - 1 : delay;
      if (delay > 0) return false;
      if (panel.IsMotionDone() && CountDownFrame(countdown)) {
        state = kShown;
        event = kNowShown;
      }
      return true;
    case kShown:
      return true;
    default:
      return false;
  }
}
