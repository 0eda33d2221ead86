/*
 * Moves a framed text box through four states: Open and Close each set a countdown, and Update
 * turns opening into shown, or closing into closed, when it runs out. The state is atomic because
 * IsOpen can be asked from any thread, while the countdown and the sprite belong to the game
 * thread.
 */
#include "screens/frmkeyin01.h"

#include "engine/mypath.h"
#include "engine/shell.h"
#include "engine/uurepairframes.h"
#include "screens/frmmenubar.h"

frmkeyin01 g_frmkeyin01;

namespace {

constexpr uint32_t kKey = 0x00FF00;
// Where the EDIT sits in the frame.
constexpr int32_t kEditX = 32, kEditY = 40;

}  // namespace

int frmkeyin01::Load() {
  if (frame_.AddFrame(g_mypath.ImgFrm("frmkey1")) != 0) return 1;
  frame_.SetColorKey(kKey);
  frame_.SetPosition(x_, y_);
  return 0;
}

void frmkeyin01::Release() {
  frame_.Release();
  state_ = kClosed;
}

void frmkeyin01::Open() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
  KeyinMove(uupoint{x_ + kEditX, y_ + kEditY});
}

void frmkeyin01::Close() {
  state_ = kClosing;
  countdown_ = 4;
}

int frmkeyin01::IsOpen() {
  return state_.load() != kClosed ? 1 : 0;
}

int frmkeyin01::IsVisible() {
  const int32_t s = state_.load();
  return s == kOpening || s == kShown ? 1 : 0;
}

void frmkeyin01::AddOldRects() {
  g_frmmenubar.InsertRectToTable(frame_.GetDirtyRect());
}

void frmkeyin01::AddNewRects() {
  g_frmmenubar.InsertRectToTable(frame_.drawn);
}

void frmkeyin01::Update() {
  const int32_t s = state_.load();
  if (s == kClosing) {
    // Nothing is drawn while closing: the countdown only delays kClosed, so IsOpen still answers 1
    // when IsVisible already answers 0.
    if (CountDownFrame(countdown_)) state_ = kClosed;
    return;
  }
  if (s == kOpening && CountDownFrame(countdown_)) state_ = kShown;
  if (s == kClosed) return;
  frame_.SetPosition(x_, y_);
  frame_.Draw(g_frmmenubar.GetBackBuffer());
}
