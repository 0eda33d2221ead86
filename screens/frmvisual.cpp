/*
 * Keeps one event picture on screen through a state machine of closed, opening, shown and closing.
 * Opening loads a frame and centres it, and closing only changes the state. Both start a countdown
 * that Step must run down, one call a frame, before the state settles.
 */
#include "screens/frmvisual.h"

#include "engine/uurepairframes.h"

frmvisual g_frmvisual;

void frmvisual::Release() {
  sprite_.Release();
}

int frmvisual::Load(const char* file) {
  if (file && *file) {
    if (sprite_.AddFrame(file) != 0) {
      // The failed frame would be drawn as nothing between the others.
      sprite_.frames.DeleteTail();
      // Selects the current index again now that the list is one frame shorter.
      sprite_.SelectFrame(sprite_.frame_index);
      return 1;
    }
  }
  Centre();
  return 0;
}

int frmvisual::Open(const char* file) {
  if (Load(file) != 0) return 1;
  state_ = kOpening;
  StartRepairFrames(countdown_);
  return 0;
}

void frmvisual::Centre() {
  const uupoint size = sprite_.GetSize();
  x_ = (800 - size.x) / 2;
  y_ = (600 - size.y) / 2;
}

void frmvisual::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

int frmvisual::GetState() {
  return state_;
}

int frmvisual::Step(uusprite* target) {
  switch (state_) {
    case kClosing:
      if (CountDownFrame(countdown_)) {
        // The picture is released only when the closing countdown ends, so its rectangles can
        // still be asked for until then.
        sprite_.Release();
        state_ = kClosed;
      }
      return 0;
    case kOpening:
      if (CountDownFrame(countdown_)) state_ = kShown;
      break;
    case kShown:
      break;
    default:
      return 0;
  }
  sprite_.SetPosition(x_, y_);
  sprite_.DrawAuto(target);
  return 1;
}

uurect frmvisual::GetDirtyRect() {
  return sprite_.GetDirtyRect();
}

uurect frmvisual::GetMotionRect() {
  sprite_.SetPosition(x_, y_);
  return sprite_.GetMotionRect();
}

uurect frmvisual::GetDrawnRect() {
  return sprite_.drawn;
}
