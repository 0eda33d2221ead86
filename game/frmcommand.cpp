/*
 * Slides a panel and its column of buttons together, and turns a choice into a number for the
 * script. Open and Close start the panel's motion; Update moves the buttons along with it,
 * advances the state and draws. Cursor and confirmation are left to choice_, whose cursor Update
 * turns into button states by comparing it with drawn_cursor_. A blink needs both calls: Update
 * counts its frames and Confirm reports its end.
 */
#include "game/frmcommand.h"

#include <algorithm>

#include "engine/mypath.h"
#include "engine/uurepairframes.h"
#include "engine/uuwaitscale.h"
#include "screens/frmmenubar.h"

frmcommand g_frmcommand;

namespace {

struct ButtonPlace {
  const char* names[3];
  int32_t x, y;
};

// The points are for the panel at rest; the slide is added as an offset. The order fixes the
// numbers: entry 0 is stored as 1 in "command.number" and fails Load with 3.
constexpr ButtonPlace kPlaces[frmcommand::kButtons] = {
    {{"cmd1st1", "cmd1st2", "cmd1st3"}, 653, 43},  {{"cmd1ta1", "cmd1ta2", "cmd1ta3"}, 718, 108},
    {{"cmd1sy1", "cmd1sy2", "cmd1sy3"}, 653, 173}, {{"cmd1to1", "cmd1to2", "cmd1to3"}, 718, 252},
    {{"cmd1go1", "cmd1go2", "cmd1go3"}, 653, 317}, {{"cmd1dr1", "cmd1dr2", "cmd1dr3"}, 718, 396},
    {{"cmd1sc1", "cmd1sc2", "cmd1sc3"}, 639, 472},
};

constexpr uint32_t kKey = 0x00FF00;
constexpr int32_t kSlide = 600;
// The chosen button's blink, in frames.
constexpr int32_t kBlink = 6;

}  // namespace

int LoadButtonFrames(uusprite* sprite, const char* file1, const char* file2, const char* file3) {
  const char* files[3] = {file1, file2, file3};
  for (int i = 0; i < 3; ++i) {
    if (sprite->AddFrame(files[i]) != 0) return i + 1;
  }
  return 0;
}

frmcommand::~frmcommand() {
  Release();
}

template <typename F>
void frmcommand::ForEachPanel(F f) {
  int32_t i = 0;
  for (uusprite* s = panel_.Top(); s && panel_.Visits(i); s = panel_.Next(), ++i) f(*s);
}

int frmcommand::PanelMoving() {
  int moving = 0;
  ForEachPanel([&moving](uusprite& s) { moving = moving || !s.IsMotionDone(); });
  return moving;
}

int frmcommand::Load() {
  uusprite* panel = panel_.AddNew();
  if (panel->AddFrameAndMask(g_mypath.ImgFrm("cmd01"), g_mypath.ImgFrm("cmd01m")) != 0) return 1;
  for (int32_t k = 0; k < kButtons; ++k) {
    const ButtonPlace& place = kPlaces[k];
    uusprite& sprite = buttons_.AddNewButton()->sprite;
    // The path ring holds three results: exactly the three a button needs at once.
    if (LoadButtonFrames(&sprite, g_mypath.ImgFrm(place.names[0]), g_mypath.ImgFrm(place.names[1]),
                         g_mypath.ImgFrm(place.names[2])) != 0) {
      return k + 3;
    }
    sprite.SetOffset(0, 0);
    sprite.SetPosition(place.x, place.y);
    sprite.SetColorKey(kKey);
  }
  return 0;
}

void frmcommand::Release() {
  panel_.DeleteAll();
  buttons_.DeleteAll();
}

void frmcommand::Open() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
  buttons_.ForEach([](uubutton* b) { b->state = 0; });
  if (uusprite* panel = Panel()) {
    // The position holds the panel against the right edge of an 800 pixel wide screen and the
    // motion only adds to it: a width of 180 gives x 620.
    panel->SetPosition(800 - panel->GetSize().x, 0);
    panel->MoveEaseOut(0, -kSlide, 0, 0, g_uuwaitscale.Scale(8));
  }
}

void frmcommand::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
  if (uusprite* panel = Panel()) panel->MoveEaseOut(0, 0, 0, -kSlide, g_uuwaitscale.Scale(8));
}

void frmcommand::MoveCursor(const uupoint& mouse, uulogicalkey vertical) {
  choice_.MoveCursor(
      vertical,
      [this](int32_t cursor, int32_t step) {
        // A limit of -1 means all buttons. The ends do not wrap: with 7 buttons, down from 6 stays
        // at 6, and either key from -1 gives 0.
        const int32_t last = (buttons_.Limit() == -1 ? buttons_.Count() : buttons_.Limit()) - 1;
        return step < 0 ? std::max(cursor - 1, 0) : std::min(cursor + 1, last);
      },
      [this, &mouse] { return buttons_.HitTestButtons(mouse); });
}

int frmcommand::Confirm(int confirm) {
  return state_ == kHidden ? 0 : choice_.Confirm(confirm, "command.number", kBlink);
}

void frmcommand::AddOldRects() {
  if (state_ == kHidden) return;
  // The buttons lie inside the panel.
  ForEachPanel([](uusprite& s) { g_frmmenubar.InsertRectToTable(s.GetDirtyRect()); });
}

void frmcommand::AddNewRects() {
  if (state_ == kHidden) return;
  ForEachPanel([](uusprite& s) { g_frmmenubar.InsertRectToTable(s.drawn); });
}

void frmcommand::DrawPanel(uusprite* target) {
  ForEachPanel([target](uusprite& s) { s.DrawAuto(target); });
}

void frmcommand::Update() {
  Update(g_frmmenubar.GetBackBuffer());
}

void frmcommand::Update(uusprite* target) {
  if (state_ == kHidden) return;
  if (state_ == kClosing || state_ == kOpening) {
    // The buttons take the point the panel's own draw is about to step to.
    uusprite* panel = Panel();
    const uupoint p = panel ? panel->GetMotionPoint() : uupoint{0, 0};
    buttons_.ForEach([&p](uubutton* b) { b->sprite.SetOffset(p.x, p.y); });
    // Asked before the draw, so the step that ends the slide is still drawn in the old state.
    const int moving = PanelMoving();
    // Once the closing slide is over nothing is drawn and a blink stands still; the state stays
    // kClosing for the countdown so that AddOldRects keeps queueing the panel's place.
    if (state_ == kClosing && !moving) {
      if (CountDownFrame(countdown_)) state_ = kHidden;
      return;
    }
    if (state_ == kOpening && !moving) state_ = kShown;
  }
  if (choice_.cursor != drawn_cursor_) {
    if (uubutton* b = buttons_.ElementAt(drawn_cursor_)) b->state = 0;
    if (uubutton* b = buttons_.ElementAt(choice_.cursor)) b->state = 1;
    drawn_cursor_ = choice_.cursor;
  }
  if (choice_.confirming) {
    const int32_t left = choice_.StepBlink();
    // With kBlink 6 the count left runs 5, 4, 3, 2, 1, 0, -1, which shows pressed twice, normal
    // once, pressed twice, normal once, then pressed.
    if (uubutton* b = buttons_.ElementAt(choice_.cursor)) b->state = left % 3 != 0 ? 2 : 0;
  }
  DrawPanel(target);
  buttons_.DrawAllButtons(target);
}
