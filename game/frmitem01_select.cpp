// The item board's opening, cursor, choice and drawing. Once active the board is not drawn
// whole: only the pieces that changed are re-blitted from the board picture, each for three
// frames so that the surfaces of a flip both get them.
#include <algorithm>

#include "engine/scriptvars.h"
#include "engine/uulogicalkey.h"
#include "engine/uurepairframes.h"
#include "engine/uuwaitscale.h"
#include "game/frmgirl.h"
#include "game/frmitem01.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

namespace {

// The board's place on the screen, where Open's slide ends and Close's begins.
constexpr uupoint kRest{126, 18};
// Smaller than SlotOrigin's spacing of 146 by 53, so the pointer can stand between slots and hit
// none.
constexpr uupoint kSlotSize{136, 40};
// The detail pane, relative to the board.
constexpr uurect kDetailPane{94, 78, 94 + 293, 78 + 99};
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF;
// Mask values that let the board and what lies behind it show through the empty picture area.
constexpr uint32_t kEmptyDetail = 0x5555AA;
constexpr int32_t kRedraw = 3;
// The chosen button's blink, in frames.
constexpr int32_t kBlink = 4;
// Published to the script variables when the player closes the board or the choice is cancelled.
constexpr std::array<int32_t, itementry::kValues> kNothing{};

bool IsBagBoard(int32_t type) {
  return type == 7 || type == 8;
}

void SetBlend(uusprite& s, int32_t mode, int32_t param, int32_t param2) {
  s.blend = 1;
  s.blend_mode = mode;
  s.blend_param = param;
  s.blend_param2 = param2;
  s.tint = 0;
}

}  // namespace

// Follows the board's current draw point, so it also holds while the board slides.
uurect frmitem01::SlotRect(int32_t i) const {
  return SlotRectAt(i, DrawPoint());
}

// Slot 4 lies in column 1, row 1, with its origin at (172, 242). With the board at (126, 18) its
// rectangle runs from (298, 260) to (434, 300).
uurect frmitem01::SlotRectAt(int32_t i, const uupoint& d) {
  const uupoint o = SlotOrigin(i);
  return uurect{d.x + o.x, d.y + o.y, d.x + o.x + kSlotSize.x, d.y + o.y + kSlotSize.y};
}

// Slot records hold screen rectangles with a zero offset; the detail record holds the pane
// relative to the board and the board's place as offset. The places do not follow a moving board,
// so this is called for its resting position.
void frmitem01::PlaceRepairs(const uupoint& d) {
  for (int32_t i = 0; i < kSlots; ++i) {
    itemrepaint& r = repaint_a_[static_cast<size_t>(i)];
    r.rect = SlotRectAt(i, d);
    r.offset = uupoint{0, 0};
  }
  repaint_a_[kDetailRecord].rect = kDetailPane;
  repaint_a_[kDetailRecord].offset = d;
}

// -1 keeps the buttons drawing until another count is set; a positive count ends after that many
// frames.
void frmitem01::RedrawButtons(int32_t count) {
  buttons_.ForEach([count](uuanimpic* b) {
    if (!b->done) b->repeat = count;
  });
}

template <typename F>
void frmitem01::ForEachDrawingButton(F f) {
  int32_t i = 0;
  for (uuanimpic* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
    if (!b->done && (b->repeat == -1 || b->repeat > 0)) f(*b);
  }
}

// Needs the source chosen and LoadBoard done, because the page count, the gold area and the mask
// depend on them.
void frmitem01::Open() {
  hovered_slot_ = -1;
  previous_slot_ = -1;
  for (auto* list : {&repaint_a_, &repaint_b_}) {
    // Repairs left from an earlier opening would otherwise copy pieces of the board to their old
    // places.
    for (itemrepaint& r : *list) r.countdown = 0;
  }
  page_ = 0;
  // Matches no page, so the first Update draws the slots into the board picture.
  page_drawn_ = -1;
  // Rounds up: 30 entries make 2 pages, 31 make 3, and an empty source makes 0.
  page_count_ = (source_->Count() + 14) / kSlots;
  // Update fills the page again, but hit tests and key moves need filled_ before that.
  FillPage();
  const int32_t gold = ScriptVars().GetInt("gold", 0);
  board_.SelectFrame(0);
  if (IsBagBoard(board_type_)) {
    // These boards show no gold, so its area is covered through the mask and no number is drawn.
    // LoadBoard reloads the mask when a board of another kind follows.
    board_.FillMaskRect(96, 0, 290, 33, kWhite);
    board_.FillMaskRect(135, 458, 210, 29, kBlack);
  } else {
    board_.FillRect(136, 458, 210, 29, kBlack);
    gold_number_ = number{338, 460, gold};
    DrawGold();
    uusprite& label = g_frmuiimage.itshoji;
    label.SetPosition(136, 462);
    label.Draw(&board_);
  }
  // Undoes the nearly opaque mask that DrawDetail laid under the last item picture, using the size
  // it stored.
  board_.FillMaskRect(198, 85, detail_size_.x, detail_size_.y, kEmptyDetail);
  DrawDetail(-1);
  buttons_.ForEach([](uuanimpic* b) {
    b->frame = 0;
    if (!b->done) b->repeat = -1;
  });
  state_ = kOpening;
  StartRepairFrames(countdown_);
  hovered_button_ = -1;
  previous_button_ = -1;
  key_column_ = -1;
  key_row_ = -1;
  const int32_t h = board_.GetSize().y;
  // Starts one board height above the screen's top edge, so the whole board is hidden at first.
  board_.MoveEaseOut(kRest.x, -h, kRest.x, kRest.y, g_uuwaitscale.Scale(8));
}

// The state becomes kClosed in Update, once the slide is over and the countdown has run out.
void frmitem01::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
  RedrawButtons(-1);
  const int32_t h = board_.GetSize().y;
  board_.MoveEaseOut(kRest.x, kRest.y, kRest.x, -h, g_uuwaitscale.Scale(8));
}

void frmitem01::Select() {
  SetBlend(cursor_, 3, 20, 80);
  // At least kRedraw frames, however short the scaled wait comes out.
  RedrawButtons(std::max(g_uuwaitscale.Scale(8), kRedraw));
  if (state_ == kOpening) {
    board_.FinishMotion();
    // The opening's end is skipped: without its places the slots could never be repaired.
    PlaceRepairs(kRest);
    state_ = kSettling;
    StartRepairFrames(countdown_);
  } else if (state_ == kSettling || state_ == kActive) {
    state_ = kSettling;
    StartRepairFrames(countdown_);
  }
  // Set in any state, but IsSelecting reports it while the board settles or is active, not during
  // a slide.
  choice_.selecting = 1;
}

// Entry 32 is slot 2 on page 2. The page is not filled here: Update sees that page_ differs from
// page_drawn_ and draws it, and the settling state brings the whole board to the screen.
void frmitem01::SelectShow(int32_t n) {
  // Only an entry a script wrote is shown: past the count or below 0 there is none.
  if (n < 0 || n >= source_->Count()) return;
  page_ = n / kSlots;
  hovered_slot_ = n % kSlots;
  source_->SetCurrent(n);
  SetItemVariables(source_->At(n)->values);
  state_ = kSettling;
  countdown_ = 3;
}

int32_t frmitem01::HitTestSlots(const uupoint& p) {
  for (int32_t i = 0; i < filled_; ++i) {
    if (SlotRect(i).Contains(p)) return i;
  }
  return -1;
}

// A key in this frame wins over the mouse, whose position is then not looked at.
void frmitem01::MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal) {
  if (!choice_.selecting) return;
  if (vertical != kKeyNone || horizontal != kKeyNone) {
    KeyMove(vertical, horizontal);
    return;
  }
  int32_t hit_button = -1;
  int32_t i = 0;
  for (uuanimpic* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
    const uurect r = b->sprite.GetRect();
    // Right and bottom edges lie outside a button, unlike those of a slot.
    if (r.left <= mouse.x && mouse.x < r.right && r.top <= mouse.y && mouse.y < r.bottom) {
      hit_button = i;
      break;
    }
  }
  const int32_t hit_slot = HitTestSlots(mouse);
  const bool keys_led = choice_.key_mode != 0;
  // While the keys lead, a pointer that rests on nothing must not wipe the cursor they placed.
  if (!PointerLeads(choice_.key_mode, hit_button != -1 || hit_slot != -1)) return;
  if (keys_led) {
    // Taking the lead back moves only what the pointer is on.
    if (hit_button != -1) hovered_button_ = hit_button;
    if (hit_slot != -1) hovered_slot_ = hit_slot;
    return;
  }
  // With the mouse leading, a miss is taken over as well, so leaving a slot or button clears its
  // highlight.
  hovered_slot_ = hit_slot;
  hovered_button_ = hit_button;
}

// Works on a grid of three columns: rows 0 to 4 are slots, row -1 is the close button and row 5
// the two page buttons. Column and row of -1 mean that no key was used since Open. A button under
// the cursor is held in hovered_button_, and hovered_slot_ is then -1.
void frmitem01::KeyMove(uulogicalkey vertical, uulogicalkey horizontal) {
  TakeKeyLead(choice_.key_mode);
  int32_t& col = key_column_;
  int32_t& row = key_row_;
  if (col == -1 && row == -1) {
    col = 0;
    row = 0;
    hovered_slot_ = 0;
  } else {
    hovered_slot_ = -1;
    if (horizontal == kKeyLeft && hovered_button_ == -1 && col > 0) --col;
    if (horizontal == kKeyRight && hovered_button_ == -1 && col < 2) ++col;
    if (vertical == kKeyUp) {
      if (row == 0) {
        // SlotFilled holds for row -1, since column - 3 is negative and so below filled_. The
        // check at the end therefore leaves the close button alone.
        row = -1;
        hovered_button_ = kCloseButton;
      } else if (SlotFilled(col, row)) {
        if (row > 0) --row;
      } else {
        hovered_button_ = -1;
        // The bottom-most filled slot of this column, or the page's last one.
        int32_t r = -1;
        for (int32_t k = 4; k >= 0 && r == -1; --k) {
          if (SlotFilled(col, k)) r = k;
        }
        if (r != -1) {
          row = r;
        } else {
          // Reached when the column has no filled slot, so the page holds two entries at most and
          // they all lie in row 0. From column 2 with one entry the cursor goes to column 0.
          col = filled_ > 0 ? filled_ - 1 : 0;
          row = 0;
        }
      }
    } else if (vertical == kKeyDown) {
      ++row;
      hovered_button_ = -1;
      // With 7 filled slots, down from column 1, row 1 leads to index 7, which is empty, so the
      // page back button is taken.
      if (!SlotFilled(col, row)) hovered_button_ = col == 2 ? kPageForward : kPageBack;
    }
  }
  if (!SlotFilled(col, row)) {
    // An empty slot cannot be entered. With 4 filled slots, right from slot 3 reaches the empty
    // index 4 and goes on to the page forward button in column 2.
    row = 5;
    if (horizontal == kKeyLeft) {
      col = 0;
      hovered_button_ = kPageBack;
    } else if (horizontal == kKeyRight) {
      col = 2;
      hovered_button_ = kPageForward;
    } else {
      hovered_button_ = col >= 2 ? kPageForward : kPageBack;
    }
  } else if (hovered_button_ == -1) {
    hovered_slot_ = col + 3 * row;
  }
}

// Settling puts the whole board on the screen again while the blink runs. Confirm reports the end
// of the choice in a later frame.
void frmitem01::EndChoice() {
  if (state_ != kClosed) {
    RedrawButtons(-1);
    state_ = kSettling;
    countdown_ = 3;
  }
  choice_.StartBlink(kBlink);
}

// Meant to be called frame after frame: the click starts the blink, and a later call returns 1.
// While the blink runs, further clicks are ignored. A hovered button goes before a hovered slot.
int frmitem01::Confirm(int confirm) {
  if (state_ == kClosed) return 0;
  if (choice_.confirming) return choice_.TakeBlinkDone();
  if (!choice_.selecting || !confirm) return 0;
  if (hovered_button_ == kPageBack) {
    // Turning a page keeps the choice open; Update notices the new page_ and draws it.
    if (page_ > 0) --page_;
  } else if (hovered_button_ == kPageForward) {
    // With an empty source the page count is 0 and the page stays 0.
    if (page_ < page_count_ - 1) ++page_;
  } else if (hovered_button_ == kCloseButton) {
    SetItemVariables(kNothing);
    // Update lets the button blink only while no slot is hovered.
    hovered_slot_ = -1;
    EndChoice();
  } else if (hovered_slot_ != -1) {
    // Slot 4 on page 2 is entry 34 of the source.
    const int32_t e = hovered_slot_ + kSlots * page_;
    if (e < source_->Count()) source_->SetCurrent(e);
    if (const itementry* entry = source_->At(e)) SetItemVariables(entry->values);
    EndChoice();
  }
  return 0;
}

void frmitem01::Cancel() {
  SetItemVariables(kNothing);
  choice_.selecting = 0;
  if (state_ != kClosed) {
    RedrawButtons(-1);
    state_ = kSettling;
    countdown_ = 3;
  }
}

void frmitem01::AddRepaintRect(const uurect& r) {
  // In the other states the board is drawn whole or not at all, so there is nothing to repair.
  if (state_ != kActive) return;
  itemrepaint& rec = repaint_b_[static_cast<size_t>(repaint_cursor_)];
  rec.rect = r;
  rec.offset = uupoint{0, 0};
  rec.countdown = kRedraw;
  // Past the last record later rectangles of the frame overwrite it.
  if (repaint_cursor_ < kRepairs - 1) ++repaint_cursor_;
}

void frmitem01::ResetRepaintList() {
  // Starts the list over for new rectangles. Records already in it keep their countdowns until
  // they are overwritten.
  if (state_ == kActive) repaint_cursor_ = 0;
}

void frmitem01::RepaintRects() {
  RepaintRects(g_frmmenubar.GetBackBuffer());
}

void frmitem01::RepaintRects(uusprite* target) {
  if (state_ != kActive || choice_.selecting) return;
  for (itemrepaint& r : repaint_b_) r.Repaint(target, &board_);
}

void frmitem01::MarkDetail() {
  itemrepaint& d = repaint_a_[kDetailRecord];
  d.countdown = kRedraw;
  d.rect = kDetailPane;
  d.offset = DrawPoint();
}

// Has to run before Update. It tests page, slot and detail item against what was last drawn, and
// Update brings those values up to date.
void frmitem01::AddOldRects() {
  frmmenubar& table = g_frmmenubar;
  if (state_ == kClosed) return;
  // A redrawn girl picture lies under the whole board, so the whole board counts as changed.
  if (state_ != kActive || g_frmgirl.IsRedrawing()) {
    table.InsertRectToTable(board_.GetDirtyRect());
    int32_t i = 0;
    for (uusprite* g = goods_.Top(); g && goods_.Visits(i); g = goods_.Next(), ++i) {
      table.InsertRectToTable(g->GetDirtyRect());
    }
    return;
  }
  if (page_drawn_ != page_) {
    for (itemrepaint& r : repaint_a_) r.countdown = kRedraw;
  }
  if (previous_slot_ >= 0 && previous_slot_ < kSlots) {
    repaint_a_[static_cast<size_t>(previous_slot_)].countdown = kRedraw;
  }
  if (hovered_slot_ >= 0 && hovered_slot_ < kSlots) {
    repaint_a_[static_cast<size_t>(hovered_slot_)].countdown = kRedraw;
    const itementry* e = page_slots_.ElementAt(hovered_slot_);
    // Update will draw another item's details in this frame, so the pane is announced in advance.
    if (e && e->Number() != detail_item_) repaint_a_[kDetailRecord].countdown = kRedraw;
  }
  ForEachDrawingButton(
      [](uuanimpic& b) { g_frmmenubar.InsertRectToTable(b.sprite.GetDirtyRect()); });
  for (const itemrepaint& r : repaint_a_) {
    if (r.countdown > 0 || r.countdown == -1) table.InsertRectToTable(r.Area());
  }
}

// Runs after Update, because it reports the rectangles that were really drawn.
void frmitem01::AddNewRects() {
  frmmenubar& table = g_frmmenubar;
  if (state_ == kClosed) return;
  if (state_ != kActive) {
    table.InsertRectToTable(board_.drawn);
    int32_t i = 0;
    for (uusprite* g = goods_.Top(); g && goods_.Visits(i); g = goods_.Next(), ++i) {
      table.InsertRectToTable(g->drawn);
    }
    return;
  }
  ForEachDrawingButton([](uuanimpic& b) { g_frmmenubar.InsertRectToTable(b.sprite.drawn); });
  for (const itemrepaint& r : repaint_a_) {
    if (r.countdown > 0 || r.countdown == -1) table.InsertRectToTable(r.Area());
  }
}

void frmitem01::DrawButtons(uusprite* target) {
  const uupoint d = DrawPoint();
  // Button positions count from the board's corner; the offset carries them along with the slide.
  buttons_.ForEach([&d](uuanimpic* b) { b->sprite.SetOffset(d.x, d.y); });
  int32_t i = 0;
  for (uuanimpic* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
    b->Draw(target);
  }
}

void frmitem01::DrawGoods(uusprite* target) {
  const uupoint d = DrawPoint();
  // Two of them reach past the board's left edge, so the rectangle passes report them apart from
  // the board.
  const uupoint places[3] = {{d.x - 6, d.y + 51}, {d.x - 7, d.y + 448}, {d.x + 480, d.y + 404}};
  int32_t i = 0;
  for (uusprite* g = goods_.Top(); g && goods_.Visits(i) && i < 3; g = goods_.Next(), ++i) {
    g->SetPosition(places[i].x, places[i].y);
    g->DrawAuto(target);
  }
}

void frmitem01::DrawWhole(uusprite* target) {
  board_.DrawAuto(target);
  if (IsBagBoard(board_type_)) DrawGoods(target);
  // The board has just covered the buttons, including those whose count had run out, so they are
  // all given frames again.
  RedrawButtons(kRedraw);
  DrawButtons(target);
}

void frmitem01::DrawHover(uusprite* target) {
  const uurect slot = SlotRect(hovered_slot_);
  const uupoint p{slot.left, slot.top};
  const itementry* e = page_slots_.ElementAt(hovered_slot_);
  frmuicellset& plates = g_frmuiimage.ig000;
  frmuicellset& icons = g_frmuiimage.it00;
  SetBlend(plates.sprite, 1, 10, 100);
  SetBlend(icons.sprite, 1, 10, 100);
  // A number or icon outside the sheets would light another item's cell.
  if (e && e->Number() >= 1 && e->Number() <= plates.sprite.frames.Count()) {
    plates.sprite.SelectFrame(e->Number() - 1);
    plates.sprite.SetPosition(p.x + 40, p.y + 12);
    plates.sprite.DrawAuto(target);
  }
  if (e && e->Icon() >= 1 && e->Icon() <= icons.sprite.frames.Count()) {
    icons.sprite.SelectFrame(e->Icon() - 1);
    icons.sprite.SetPosition(p.x + 7, p.y + 5);
    icons.sprite.DrawAuto(target);
  }
  cursor_.SetPosition(p.x, p.y);
  // Takes the cursor picture's rectangle instead of the slot's, so that the repair covers what the
  // cursor covered.
  itemrepaint& rec = repaint_a_[static_cast<size_t>(hovered_slot_)];
  rec.countdown = kRedraw;
  rec.rect = cursor_.GetRect();
  rec.offset = uupoint{0, 0};
  const int32_t number = e ? e->Number() : 0;
  // The details are drawn into the board picture once per change of item; the record then brings
  // the pane to the screen.
  if (number != detail_item_) {
    DrawDetail(number);
    MarkDetail();
  }
  // Lets the next Update repair this slot when the cursor has moved on.
  previous_slot_ = hovered_slot_;
}

void frmitem01::Update() {
  Update(g_frmmenubar.GetBackBuffer());
}

// The order matters: state changes first, then button frames and blink, then a new page into the
// board picture, and last the screen. While not active the whole board is drawn; once active, just
// buttons, hovered slot and records with frames left.
void frmitem01::Update(uusprite* target) {
  if (state_ == kClosed) return;
  const bool moving = !board_.IsMotionDone();
  if (state_ == kOpening && !moving && CountDownFrame(countdown_)) {
    RedrawButtons(kRedraw);
    PlaceRepairs(DrawPoint());
    state_ = kSettling;
    // Gives four whole draws: this frame lowers the count to 2, the next two to 0, and the fourth
    // makes the board active.
    countdown_ = 3;
  }
  if (state_ == kClosing && !moving) {
    if (CountDownFrame(countdown_)) state_ = kClosed;
    return;
  }
  if (state_ == kActive && g_frmgirl.IsDrawing()) {
    // The girl picture under the board was redrawn: the board goes on top whole.
    board_.ClearClip();
    board_.DrawAuto(target);
    RedrawButtons(kRedraw);
    DrawButtons(target);
    if (IsBagBoard(board_type_)) DrawGoods(target);
    return;
  }
  if (state_ == kActive && IsBagBoard(board_type_)) DrawGoods(target);
  if (previous_button_ != hovered_button_) {
    if (uuanimpic* b = buttons_.ElementAt(previous_button_)) {
      b->frame = 0;
      if (!b->done) b->repeat = kRedraw;
    }
    if (uuanimpic* b = buttons_.ElementAt(hovered_button_)) {
      b->frame = 1;
      if (!b->done) b->repeat = kRedraw;
    }
    previous_button_ = hovered_button_;
  }
  if (choice_.confirming) {
    const int32_t left = choice_.StepBlink();
    if (hovered_slot_ != -1) {
      // A chosen slot does not blink; the choice is done at once.
      choice_.confirm_done = 1;
      SetBlend(cursor_, 3, 20, 80);
    } else if (uuanimpic* b = buttons_.ElementAt(hovered_button_)) {
      // Odd counts show frame 2, even ones frame 0.
      b->frame = left % 2 != 0 ? 2 : 0;
      if (!b->done) b->repeat = kRedraw;
    }
  }
  if (page_drawn_ != page_) {
    page_drawn_ = page_;
    // Before any drawing to the screen, so that neither the whole board nor the hovered slot shows
    // the old page.
    FillPage();
    DrawSlots();
    for (itemrepaint& r : repaint_a_) r.countdown = kRedraw;
  }
  if (state_ != kActive) {
    DrawWhole(target);
    if (state_ == kSettling) {
      if (countdown_ < 1) {
        state_ = kActive;
      } else {
        --countdown_;
      }
    }
    return;
  }
  // The board under each button that draws, before the button.
  const uupoint d = DrawPoint();
  // Set before the rectangles are read, as the clips below depend on the buttons' final places.
  buttons_.ForEach([&d](uuanimpic* b) { b->sprite.SetOffset(d.x, d.y); });
  ForEachDrawingButton([this, target](uuanimpic& b) {
    const uurect r = b.sprite.GetMotionRect();
    // Limits the board to the button's area, which removes the button's former frame without
    // touching the rest.
    target->SetClip(&r);
    board_.DrawMaskedClipped(target);
    target->ClearClip();
  });
  DrawButtons(target);
  if (previous_slot_ != -1) {
    // Needed even if the cursor has left the slots; DrawHover sets previous_slot_ again if one is
    // still hovered.
    repaint_a_[static_cast<size_t>(previous_slot_)].countdown = kRedraw;
    previous_slot_ = -1;
  }
  if (hovered_slot_ >= 0 && hovered_slot_ < kSlots) DrawHover(target);
  for (itemrepaint& r : repaint_a_) r.Repaint(target, &board_);
  // Last, because the hovered slot's own repair copies the board over the same place.
  if (hovered_slot_ >= 0 && hovered_slot_ < kSlots) cursor_.DrawAuto(target);
}
