/*
 * Runs a panel of shop buttons that fly in, follow the mouse or keys, blink on a choice and fly
 * off again. `Open` and `Close` only start the motions and a countdown; `Update` moves the state
 * on once the buttons have arrived and the countdown has ended. The cursor lives in `choice_`, and
 * `Update` compares it with `previous_` to change the highlight. To save drawing, a resting button
 * draws only while its repeat count lasts, so a visible change must also ask for a redraw.
 */
#include "game/frmshopbotton.h"

#include <algorithm>

#include "engine/mypath.h"
#include "engine/scriptvars.h"
#include "engine/uurepairframes.h"
#include "engine/uuwaitscale.h"
#include "game/frmcommand.h"
#include "game/frmgirl.h"
#include "screens/frmmenubar.h"

frmshopbotton g_frmshopbotton;

namespace {

// Frames 0, 1 and 2; a missing third shares the second.
struct ButtonPics {
  const char* names[3];
  // What `Load` returns when this button's pictures fail. The codes skip 7 and 9, so they can't be
  // computed from the index.
  int code;
};

constexpr ButtonPics kPics[frmshopbotton::kButtons] = {
    {{"it2sv", "it2sv2", "it2sv3"}, 1},        {{"it2tolve", "it2tolv2", "it2tolv3"}, 2},
    {{"it2fenn", "it2fenn2", "it2fenn3"}, 3},  {{"it2guest", "it2gues2", "it2gues3"}, 4},
    {{"it2matsu", "it2mats2", "it2mats3"}, 5}, {{"it2gp", "it2gp2", "it2gp3"}, 6},
    {{"it2park", "it2park2", nullptr}, 8},     {{"it2playg", "it2play2", nullptr}, 10},
    {{"it2komi", "it2komi2", "it2komi3"}, 11}, {{"it2ret", "it2ret2", nullptr}, 12},
};

// Used by every button except the return button, which has a mask picture instead.
constexpr uint32_t kKey = 0x00FF00;
constexpr const char* kReturnMask = "it2retm";
// The buttons fly in from here.
constexpr uupoint kCentre{400, 200};
// A chosen shop flies up here; the rest fly off to the left.
constexpr uupoint kChosenExit{231, -60};
constexpr uupoint kLeftExit{-776, 200};
// Frames a redrawn button keeps drawing: the two surfaces of a flip and one to spare.
constexpr int32_t kRedraw = 3;
// The rounded ends lie outside these margins.
constexpr int32_t kOpaqueLeft = 24, kOpaqueRight = 25;
// The chosen button's blink, in frames.
constexpr int32_t kBlink = 1;

// Buttons 0 to 6 stand 70 apart, from y = 8 to 428. The later ones continue 48 apart, so button 7
// follows at 476. The return button sits alone to the right of the column.
uupoint Slot(int32_t i) {
  if (i < 7) return {8, 8 + 70 * i};
  if (i < frmshopbotton::kReturn) return {8, 140 + 48 * i};
  return {271, 36};
}

int LoadPictures(uusprite& s, int32_t i) {
  const ButtonPics& p = kPics[i];
  if (i == frmshopbotton::kReturn) {
    // The order counts: the second frame borrows mask 0 and the third is an alias of frame 1, so
    // both must exist before they are shared.
    if (s.AddFrameAndMask(g_mypath.ImgFrm(p.names[0]), g_mypath.ImgFrm(kReturnMask)) != 0 ||
        s.AddFrame(g_mypath.ImgFrm(p.names[1])) != 0 || s.AddMaskFrom(&s, 0) != 0 ||
        s.AddFrameFrom(&s, 1) != 0) {
      return 1;
    }
    return 0;
  }
  if (!p.names[2]) {
    if (s.AddFrame(g_mypath.ImgFrm(p.names[0])) != 0 ||
        s.AddFrame(g_mypath.ImgFrm(p.names[1])) != 0 || s.AddFrameFrom(&s, 1) != 0) {
      return 1;
    }
    return 0;
  }
  // The path ring holds three results: exactly the three a button needs at once.
  return LoadButtonFrames(&s, g_mypath.ImgFrm(p.names[0]), g_mypath.ImgFrm(p.names[1]),
                          g_mypath.ImgFrm(p.names[2]));
}

// The right and bottom edges are outside, so a point on the border of two touching buttons hits
// just one.
bool Holds(const uurect& r, const uupoint& p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

frmshopbotton::~frmshopbotton() {
  Release();
}

int frmshopbotton::Load() {
  for (int32_t i = 0; i < kButtons; ++i) {
    uusprite& s = *buttons_.AddNewAnimPic();
    // Buttons added before the failure, and the failing one, stay in the list until `Release`.
    if (LoadPictures(s, i) != 0) return kPics[i].code;
    s.SetOffset(0, 0);
    s.SetPosition(0, 0);
    if (i != kReturn) s.SetColorKey(kKey);
  }
  return 0;
}

void frmshopbotton::Release() {
  buttons_.DeleteAllAnimPics();
  buttons_.SetLimit(-1);
}

// The `done` flag serves as "disabled" here. The null test lets callers pass an index outside the
// list, such as the cursor's -1.
int frmshopbotton::Enabled(int32_t i) const {
  const uuanimpic* b = buttons_.ElementAt(i);
  return b && !b->done ? 1 : 0;
}

void frmshopbotton::Redraw(int32_t i, int32_t count) {
  if (Enabled(i)) buttons_.ElementAt(i)->repeat = count;
}

void frmshopbotton::RedrawEnabled(int32_t count) {
  for (int32_t i = 0; i < buttons_.Count(); ++i) Redraw(i, count);
}

// The first two buttons and the return button sit together at the top left, so a change to one of
// them redraws all three.
void frmshopbotton::RedrawCorner(int32_t i) {
  if (i != 0 && i != 1 && i != kReturn) return;
  for (int32_t k : {0, 1, kReturn}) Redraw(k, kRedraw);
}

template <typename F>
void frmshopbotton::ForEachDrawing(F f) {
  int32_t i = 0;
  for (uuanimpic* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
    // A repeat of -1 draws without end and a positive one for that many frames; at 0 the button
    // rests and adds nothing to the dirty table.
    if (!b->done && (b->repeat == -1 || b->repeat > 0)) f(*b);
  }
}

void frmshopbotton::SetComic(int32_t enabled) {
  if (uuanimpic* b = buttons_.ElementAt(kComic)) b->done = enabled == 0 ? 1 : 0;
}

void frmshopbotton::Open() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
  const int32_t n = g_uuwaitscale.Scale(6);
  for (int32_t i = 0; i < buttons_.Count(); ++i) {
    const uupoint slot = Slot(i);
    // Disabled buttons move too, and all with the same frame count, so that `Update` can take
    // button 0's arrival as everyone's.
    buttons_.ElementAt(i)->sprite.MoveEaseOut(kCentre.x, kCentre.y, slot.x, slot.y, n);
  }
  // The endless redraw covers the whole flight; `Update` replaces it with a short count when the
  // panel comes to rest.
  RedrawEnabled(-1);
}

void frmshopbotton::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
  const int32_t n = g_uuwaitscale.Scale(6);
  for (int32_t i = 0; i < buttons_.Count(); ++i) {
    uuanimpic& b = *buttons_.ElementAt(i);
    const uupoint slot = Slot(i);
    // Only a chosen shop leaves upwards, with its normal frame. After a cancel the cursor is -1,
    // which matches no button, so the whole panel goes left.
    if (i == choice_.cursor && i != kReturn) {
      b.frame = 0;
      b.sprite.MoveEaseIn(slot.x, slot.y, kChosenExit.x, kChosenExit.y, n);
    } else {
      b.sprite.MoveEaseIn(slot.x, slot.y, kLeftExit.x, kLeftExit.y, n);
    }
  }
  RedrawEnabled(-1);
}

int32_t frmshopbotton::StepCursor(int32_t cursor, int32_t step) const {
  const int32_t last = buttons_.Count() - 1;
  // Without buttons the clamp below would have an upper bound under its lower one, which is
  // undefined.
  if (last < 0) return cursor;
  // The step is clamped before the disabled test, which so never reads past the buttons.
  cursor = std::clamp(cursor + step, 0, last);
  // Steps over a disabled button: from 3 with step 1, a disabled 4 gives 5.
  if (!Enabled(cursor)) cursor = std::clamp(cursor + step, 0, last);
  return cursor;
}

void frmshopbotton::MoveCursor(const uupoint& mouse, uulogicalkey vertical) {
  choice_.MoveCursor(
      vertical, [this](int32_t cursor, int32_t step) { return StepCursor(cursor, step); },
      [this, &mouse] {
        // The first enabled button under the mouse wins; -1 means none.
        int32_t i = 0;
        for (uuanimpic* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
          if (!b->done && Holds(b->sprite.GetRect(), mouse)) return i;
        }
        return int32_t{-1};
      });
}

int frmshopbotton::Confirm(int confirm) {
  // A hidden panel returns before the choice is touched, so it can't confirm anything.
  return state_ == kHidden ? 0 : choice_.Confirm(confirm, "shop.number", kBlink);
}

void frmshopbotton::Cancel() {
  ScriptVars().SetInt("shop.number", 0, 0);
  choice_.selecting = 0;
  // `previous_` keeps the old index, so the next `Update` of a shown panel sees a difference and
  // takes the highlight off.
  choice_.cursor = -1;
}

void frmshopbotton::AddOldRects() {
  if (state_ == kHidden) return;
  ForEachDrawing([](uuanimpic& b) { g_frmmenubar.InsertRectToTable(b.sprite.GetDirtyRect()); });
}

void frmshopbotton::AddNewRects() {
  if (state_ == kHidden) return;
  // Uses the rectangle of the last draw, so this belongs after `Update`, while `AddOldRects`
  // belongs before it.
  ForEachDrawing([](uuanimpic& b) { g_frmmenubar.InsertRectToTable(b.sprite.drawn); });
}

void frmshopbotton::CutOpaqueArea() {
  // A closing panel cuts nothing, because `Update` stops drawing the buttons once they have
  // arrived and what lies below has to be painted.
  if (state_ != kShown && state_ != kOpening) return;
  ForEachDrawing([](uuanimpic& b) {
    uurect r = b.sprite.GetMotionRect();
    r.left += kOpaqueLeft;
    r.right -= kOpaqueRight;
    g_frmmenubar.CutRectFromTable(r);
  });
}

void frmshopbotton::Update() {
  Update(g_frmmenubar.GetBackBuffer());
}

void frmshopbotton::Update(uusprite* target) {
  if (state_ == kHidden) return;
  const uuanimpic* first = buttons_.ElementAt(0);
  // An empty panel counts as arrived, so opening and closing still run to their end.
  const bool arrived = !first || first->sprite.IsMotionDone();
  if (state_ == kClosing && arrived) {
    // The buttons are no longer drawn during these last frames; the state stays closing until the
    // countdown ends, and only then do the rectangle calls stop.
    if (CountDownFrame(countdown_)) state_ = kHidden;
    return;
  }
  // The countdown is tested last, so it doesn't start to run until the flight is over.
  if (state_ == kOpening && arrived && CountDownFrame(countdown_)) {
    RedrawEnabled(kRedraw);
    state_ = kShown;
  } else if (state_ == kShown) {
    // The girl picture lies under the panel.
    if (g_frmgirl.IsDrawing()) RedrawEnabled(kRedraw);
    const int32_t current = choice_.cursor;
    // Runs before the blink below, which may then replace the highlight frame set here with its
    // own.
    if (current != previous_) {
      if (uuanimpic* b = buttons_.ElementAt(previous_)) b->frame = 0;
      if (uuanimpic* b = buttons_.ElementAt(current)) b->frame = 1;
      Redraw(previous_, kRedraw);
      Redraw(current, kRedraw);
      RedrawCorner(previous_);
      RedrawCorner(current);
      previous_ = current;
    }
    if (choice_.confirming) {
      const int32_t left = choice_.StepBlink();
      // An odd remainder shows frame 2 and an even one frame 0, so the blink ends on the normal
      // picture when it reaches 0.
      if (uuanimpic* b = buttons_.ElementAt(current)) b->frame = left % 2 != 0 ? 2 : 0;
      Redraw(current, kRedraw);
      RedrawCorner(current);
      RedrawCorner(previous_);
    }
  }
  int32_t i = 0;
  for (uuanimpic* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
    b->Draw(target);
  }
}
