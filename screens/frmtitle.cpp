/*
 * Runs the title menu as a state machine that Update advances once a call: fade in, show the
 * buttons, then fade out with a second picture. Select lets Input move index_, and Update turns a
 * changed index_ into button states. Confirm takes the press and is then polled while Update
 * counts down the blink, the two meeting through confirmed_ and done_. Open leaves selecting_
 * alone, so Select may come before or after it.
 */
#include "screens/frmtitle.h"

#include <algorithm>
#include <cstdio>

#include "engine/mypath.h"
#include "engine/scriptvars.h"
#include "engine/uulogicalkey.h"
#include "screens/frmmenubar.h"

frmtitle g_frmtitle;

namespace {

constexpr uupoint kTitleAt{356, 115};
constexpr uurect kTitleArea{356, 115, 788, 290};
constexpr int32_t kButtonY = 310;
constexpr int32_t kButtonX[frmtitle::kButtons] = {17, 242, 442, 664};
constexpr int32_t kAlphaStep = 4;
constexpr int32_t kBlendAdd = 2;
constexpr int32_t kBlendAlpha = 8;

}  // namespace

int frmtitle::Load() {
  if (title_.AddFrame(g_mypath.ImgFrm("tit02")) != 0) return 1;
  if (flash_.AddFrame(g_mypath.ImgFrm("tit02b")) != 0) return 1;
  title_.SetPosition(kTitleAt.x, kTitleAt.y);
  flash_.SetPosition(kTitleAt.x, kTitleAt.y);
  buttons_.SetLimit(-1);
  char name[16];
  for (int32_t i = 0; i < kButtons; ++i) {
    uubutton* b = buttons_.AddNewButton();
    for (const char suffix : {'a', 'b', 'c'}) {
      std::snprintf(name, sizeof name, "tibt%02d%c", static_cast<int>(i + 1), suffix);
      if (b->sprite.AddFrame(g_mypath.ImgFrm(name)) != 0) return 2;
    }
    b->sprite.SetPosition(kButtonX[i], kButtonY);
  }
  return 0;
}

void frmtitle::Release() {
  buttons_.DeleteAll();
  title_.Release();
  flash_.Release();
  state_ = kClosed;
  selecting_ = confirmed_ = done_ = 0;
}

void frmtitle::Open() {
  state_ = kOpening;
  // Sixteen Updates bring alpha_ from 0 only to 64; the fade goes on in kShown, where nine more
  // blended draws take it to 100 with the buttons already visible.
  timer_ = 16;
  title_.SetPosition(kTitleAt.x, kTitleAt.y);
  flash_.SetPosition(kTitleAt.x, kTitleAt.y);
  alpha_ = 0;
  index_ = -1;
  previous_ = -1;
  // The button lit by the last choice goes out with the new opening.
  buttons_.ForEach([](uubutton* b) { b->state = 0; });
}

void frmtitle::Close() {
  state_ = kClosing;
  // The flash picture fades from 100 by 4 over 25 Updates, and the last three of the 28 draw
  // nothing.
  timer_ = 28;
  alpha_ = 100;
}

void frmtitle::Select() {
  selecting_ = 1;
}

int frmtitle::IsOpen() {
  return state_ != kClosed ? 1 : 0;
}

int frmtitle::IsVisible() {
  return state_ != kClosed && state_ != kClosing ? 1 : 0;
}

int frmtitle::IsSelecting() {
  return state_ != kClosed && (selecting_ || confirmed_) ? 1 : 0;
}

int32_t frmtitle::ButtonState(int32_t i) const {
  const uubutton* b = buttons_.ElementAt(i);
  return b ? b->state : -1;
}

void frmtitle::Input(const uupoint& mouse, uulogicalkey horizontal) {
  if (!selecting_) return;
  const int32_t last = buttons_.Count() - 1;
  if (horizontal == kKeyLeft || horizontal == kKeyRight) {
    TakeKeyLead(key_mode_);
    if (last < 0) return;
    // The ends do not wrap. With no button chosen, index_ is -1 and either key gives 0, the first
    // button.
    index_ = horizontal == kKeyLeft ? std::max(index_ - 1, 0) : std::min(index_ + 1, last);
    return;
  }
  const int32_t hit = buttons_.HitTestButtons(mouse);
  if (PointerLeads(key_mode_, hit != -1)) index_ = hit;
}

int frmtitle::Confirm(int pressed) {
  if (confirmed_) {
    // Returns 1 once: the flags are cleared here, so the next call finds no choice pending.
    if (!done_) return 0;
    confirmed_ = done_ = 0;
    blink_ = 0;
    return 1;
  }
  if (selecting_ && pressed && index_ != -1) {
    ScriptVars().SetInt("title.number", index_ + 1, 0);
    // Input ignores keys and pointer from here on, which holds index_ on the chosen button while
    // it blinks.
    selecting_ = 0;
    blink_ = kBlinkFrames;
    confirmed_ = 1;
    done_ = 0;
  }
  return 0;
}

void frmtitle::AddOldRects() {
  // A fade changes pixels without moving the picture, so the whole 432 by 175 area is entered in
  // every state.
  g_frmmenubar.InsertRectToTable(kTitleArea);
  buttons_.ForEach([](uubutton* b) { g_frmmenubar.InsertRectToTable(b->sprite.GetDirtyRect()); });
}

void frmtitle::AddNewRects() {
  g_frmmenubar.InsertRectToTable(kTitleArea);
  buttons_.ForEach([](uubutton* b) { g_frmmenubar.InsertRectToTable(b->sprite.drawn); });
}

void frmtitle::Update() {
  uusprite* back = g_frmmenubar.GetBackBuffer();
  switch (state_) {
    case kOpening:
      title_.blend_mode = kBlendAlpha;
      title_.blend_param = alpha_;
      title_.DrawBlend(back);
      if (alpha_ < 100) alpha_ += kAlphaStep;
      if (--timer_ <= 0) state_ = kShown;
      return;
    case kShown:
      break;
    case kClosing:
      if (alpha_ > 0) {
        flash_.blend_mode = kBlendAdd;
        flash_.blend_param = alpha_;
        flash_.DrawBlend(back);
        alpha_ -= kAlphaStep;
      }
      if (--timer_ <= 0) state_ = kClosed;
      return;
    default:
      return;
  }
  if (index_ != previous_) {
    if (uubutton* b = buttons_.ElementAt(previous_)) b->state = 0;
    if (uubutton* b = buttons_.ElementAt(index_)) b->state = 1;
    previous_ = index_;
  }
  if (confirmed_) {
    // The count is tested before it drops, so from 20 the 21st Update sets done_. The button is
    // normal for counts 19 to 16, pressed for 15 to 12, normal for 11 to 8, pressed for 7 to 4,
    // then normal.
    if (blink_ <= 0) done_ = 1;
    --blink_;
    // Four frames pressed, four normal; a count run below 0 leaves it normal.
    if (uubutton* b = buttons_.ElementAt(index_)) b->state = blink_ % 8 >= 4 ? 2 : 0;
  }
  if (alpha_ < 100) {
    title_.blend_mode = kBlendAlpha;
    title_.blend_param = alpha_;
    title_.DrawBlend(back);
    alpha_ += kAlphaStep;
  } else {
    title_.Draw(back);
  }
  buttons_.DrawAllButtons(back);
}
