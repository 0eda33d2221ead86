/*
 * Runs a picture album that slides in, lets the player page through thumbnails and pick one, and
 * slides out again. Input and drawing are split: MoveCursor and Confirm record what is hovered,
 * which page is wanted and what is blinking, and Update acts on it once a frame by changing the
 * page, loading one slot and stepping the blink before it draws. A choice thus takes several
 * frames, and Confirm has to be polled until it returns 1. Load comes before Open, because the
 * thumbnails, buttons and names are made there.
 */
#include "game/frmalbum.h"

#include <cstring>
#include <memory>

#include "engine/mypath.h"
#include "engine/scriptvars.h"
#include "engine/uuini.h"
#include "engine/uulogicalkey.h"
#include "engine/uurepairframes.h"
#include "game/frmcalendar.h"
#include "platform/pf_gdi.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

frmalbum g_frmalbum;

namespace {

constexpr int32_t kThumbWidth = 124;
constexpr int32_t kThumbHeight = 93;
constexpr int32_t kBlinkFrames = 12;
constexpr int32_t kSlideFrames = 8;
// The keyboard grid: 4 x 3 cells, the last one holding the buttons.
constexpr int32_t kColumns = 4;
constexpr int32_t kRows = 3;
constexpr int32_t kButtonColumn = 3;
constexpr int32_t kButtonRow = 2;

int OpenPreview(uubmp02* bmp, const char* path) {
  return bmp->Open(path);
}

}  // namespace

frmalbum::frmalbum() : loader_(OpenPreview) {}

// Four slots to a row, 153 across and 129 down: slot 5 is column 1, row 1, at (261, 284). Slots 0
// to 10 leave the twelfth cell for the buttons.
uupoint frmalbum::SlotPoint(int32_t k) {
  return {108 + 153 * (k % 4), 155 + 129 * (k / 4)};
}

int frmalbum::Load() {
  names_.DeleteAllStrings();
  names_.AddNewStrings(kPictures, 8);
  if (background_.AddFrame(g_mypath.ImgFrm("albm01")) != 0) return 1;
  if (cursor_.AddFrameAndMask(g_mypath.ImgFrm("albcrs1"), g_mypath.ImgFrm("albcrs1m")) != 0) {
    return 2;
  }
  if (cursor_.AddFrameAndMask(g_mypath.ImgFrm("albcrs2"), g_mypath.ImgFrm("albcrs2m")) != 0) {
    return 3;
  }
  struct ButtonPictures {
    const char* base;
    int32_t x, y;
  };
  static constexpr ButtonPictures kButtons[] = {
      {"alb1up", 562, 413}, {"alb1dn", 562, 460}, {"alb1rt", 648, 413}};
  for (int32_t b = 0; b < 3; ++b) {
    uubutton* button = buttons_.AddNewButton();
    for (int32_t look = 1; look <= 3; ++look) {
      uustring name(static_cast<int32_t>(std::strlen(kButtons[b].base)), kButtons[b].base);
      if (button->sprite.AddFrame(g_mypath.ImgFrm(name.AppendNumber(look, 1, nullptr))) != 0) {
        return 4 + b;
      }
    }
    button->sprite.SetOffset(0, 0);
    button->sprite.SetPosition(kButtons[b].x, kButtons[b].y);
  }
  for (int32_t p = 1; p <= kPageCount; ++p) {
    uustring name(6, "alb1pg");
    if (indicator_.AddFrame(g_mypath.ImgFrm(name.AppendNumber(p, 1, nullptr))) != 0) return 6 + p;
  }
  indicator_.SetPosition(361, 535);
  for (int32_t k = 0; k < kSlots; ++k) {
    // The blank frame is made once here and stays; LoadNextThumbnail draws the pictures of each
    // page into it, so the mask keeps fitting.
    uusprite* thumb = thumbnails_.AddNew();
    thumb->AddBlankFrame(kThumbWidth, kThumbHeight);
    thumb->Clear();
    // The shared mask rounds every thumbnail the same way; without it they draw square.
    thumb->AddMaskFrom(&g_frmuiimage.alb1msk, 0);
    const uupoint at = SlotPoint(k);
    thumb->SetPosition(at.x, at.y);
  }
  loaded_.fill(0);
  unlocked_.fill(0);
  return 0;
}

void frmalbum::Release() {
  background_.Release();
  cursor_.Release();
  indicator_.Release();
  buttons_.DeleteAll();
  thumbnails_.DeleteAllSprites2();
  names_.DeleteAllStrings();
  loaded_.fill(0);
  unlocked_.fill(0);
  state_ = kHidden;
  load_running_ = 0;
}

void frmalbum::SetPreviewLoader(PreviewLoader loader) {
  loader_ = loader ? loader : OpenPreview;
}

const char* frmalbum::GetPreviewName(int32_t n) {
  const uustring* name = n >= 1 && n <= kPictures ? names_.ElementAt(n - 1) : nullptr;
  return name && name->Data() ? name->Data() : "";
}

void frmalbum::SetPreviewFile(const char* name, int32_t n) {
  if (n < 1 || n > kPictures || !name) return;
  if (uustring* preview = names_.ElementAt(n - 1)) {
    preview->Clear();
    preview->SetLeft(name, 8);
  }
}

// --- the settings words

int32_t frmalbum::MakeWord(uint32_t low) {
  // Bits above the low 16 are dropped. With low 1 the check half is 0x6D2B ^ 1 = 0x6D2A, so the
  // word is 0x6D2A0001.
  low &= 0xFFFF;
  return static_cast<int32_t>(((low ^ kCheckMask) & 0xFFFF) << 16 | low);
}

// A word of plain 0 is not valid, since its check half would have to be 0x6D2B; a word with no
// flags set is 0x6D2B0000.
int frmalbum::IsValidWord(int32_t word) {
  const uint32_t w = static_cast<uint32_t>(word);
  return w >> 16 == ((w & 0xFFFF) ^ kCheckMask) ? 1 : 0;
}

int32_t& frmalbum::PageWord(int32_t page) {
  if (page <= 1) return ALBUM1;
  return page == 2 ? ALBUM2 : ALBUM3;
}

// Picture 14 is slot 13 % 11 = 2 of page 13 / 11 + 1 = 2, so its bit is 4 in ALBUM2. unlocked_ is
// not touched here: an open page shows the change after ReadPageFlags and a new load.
void frmalbum::SetFlag(int32_t n, int on) {
  if (n <= 0) return;
  if (n <= kPictures) {
    int32_t& word = PageWord((n - 1) / kSlots + 1);
    const uint32_t bit = 1u << ((n - 1) % kSlots);
    uint32_t low = static_cast<uint32_t>(word) & 0xFFFF;
    low = on ? low | bit : low & ~bit;
    // A word edited without its check half becomes valid again with the bits it had.
    word = MakeWord(low);
  }
  WriteIniAlbum();
}

void frmalbum::ReadPageFlags() {
  const int32_t word = PageWord(page_);
  const int valid = IsValidWord(word);
  for (int32_t k = 0; k < kSlots; ++k) {
    unlocked_[k] = valid ? static_cast<int32_t>((static_cast<uint32_t>(word) >> k) & 1) : 0;
  }
}

// --- opening and closing

void frmalbum::Open() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
  ScriptVars().SetInt("cancel", 0, 0);
  keyboard_mode_ = 0;
  key_column_ = key_row_ = -1;
  hovered_button_ = previous_button_ = select_view_ = -1;
  remembered_button_ = 0;
  select_mode_ = 0;
  EndBlink();
  page_ = 1;
  cursor_frame_ = load_running_ = picture_index_ = load_countdown_ = load_slot_ = 0;
  // Pictures left from an earlier opening must not show: DrawThumbnails goes by loaded_.
  loaded_.fill(0);
  thumbnails_.ForEach([](uusprite* thumb) {
    thumb->SelectFrame(0);
    thumb->Clear();
  });
  // The slide is the album's own: the speed setting does not shorten it.
  background_.MoveEaseOut(open_x_, -background_.GetSize().y, open_x_, open_y_, kSlideFrames);
  disabled_ = 0;
  // Page 1 is asked for, not loaded yet: Update reaches ChangePage once the state is kShown, so
  // the slide shows no thumbnails and reads no files.
  requested_page_ = 1;
}

void frmalbum::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
  background_.MoveEaseIn(open_x_, open_y_, open_x_, -background_.GetSize().y, kSlideFrames);
  // The album picture leaves the screen background with the mode's own picture.
  g_frmmenubar.ApplyScreenMode();
  disabled_ = 0;
}

// Page, cursor and loaded thumbnails are kept, so no file is read again. Passing through kOpening
// makes UpdateSliding put the album picture back on the screen background.
void frmalbum::Recover() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
  cursor_frame_ = 0;
  background_.MoveEaseOut(open_x_, background_.GetSize().y, open_x_, open_y_, 1);
  disabled_ = 0;
}

int frmalbum::IsActive() const {
  return !disabled_ && state_ != kHidden ? 1 : 0;
}

int frmalbum::IsSelecting() const {
  return IsActive() && (select_mode_ || confirming_) ? 1 : 0;
}

// --- selection

void frmalbum::StartBlink(int32_t on) {
  blink_counter_ = kBlinkFrames;
  confirming_ = 1;
  confirm_done_ = 0;
  confirm_on_ = on;
}

void frmalbum::EndBlink() {
  blink_counter_ = 0;
  confirming_ = 0;
  confirm_done_ = 0;
  confirm_on_ = kOnNothing;
}

// With select_mode_ off MoveCursor does nothing, so the cursor and the hovered button stay where
// the blink shows them.
void frmalbum::StartConfirm(int32_t on) {
  select_mode_ = 0;
  StartBlink(on);
}

// The button lights up even when there is no page to go to: on page 3 kPageUp gives 4 and stops
// after the hover is set. A request still waiting for ChangePage also blocks a new one.
void frmalbum::KeyPage(int32_t b) {
  hovered_button_ = b;
  remembered_button_ = b;
  const int32_t to = b == kPageUp ? page_ + 1 : page_ - 1;
  if (to < 1 || to > kPageCount || requested_page_ != -1) return;
  requested_page_ = to;
  // Select mode stays on: the keys keep moving the cursor during the blink.
  StartBlink(kOnPage);
}

// The pointer and the keys share hovered_button_ and select_view_, but key_column_ and key_row_
// belong to the keys: after a spell of pointer use they go on from their own last cell.
void frmalbum::MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal) {
  if (!select_mode_) return;
  if (vertical == kKeyNone && horizontal == kKeyNone) {
    if (confirming_) return;
    const int32_t b = buttons_.HitTestButtons(mouse);
    const int32_t t = b != -1 ? -1 : thumbnails_.HitTestSprites(mouse);
    if (!PointerLeads(keyboard_mode_, b != -1 || t != -1)) return;
    hovered_button_ = b;
    select_view_ = t;
    return;
  }
  TakeKeyLead(keyboard_mode_);
  if (key_column_ == -1 && key_row_ == -1) {
    key_column_ = key_row_ = 0;
    hovered_button_ = -1;
    select_view_ = 0;
    return;
  }
  // This one cell holds two stops, the page buttons and return. Left from return goes to the last
  // used page button, and left again to slot 2 + 4 * 2 = 10.
  if (key_column_ == kButtonColumn && key_row_ == kButtonRow) {
    select_view_ = -1;
    if (horizontal == kKeyLeft) {
      if (hovered_button_ == kReturn) {
        hovered_button_ = remembered_button_;
      } else {
        key_column_ = kButtonColumn - 1;
        hovered_button_ = -1;
        select_view_ = key_column_ + kColumns * key_row_;
      }
    } else if (horizontal == kKeyRight) {
      // Blink presses whichever button is hovered, so during a page blink the hover must not pass
      // to return.
      if (!confirming_) hovered_button_ = kReturn;
    } else if (vertical == kKeyUp) {
      if (hovered_button_ == kReturn) {
        key_row_ = kButtonRow - 1;
        hovered_button_ = -1;
        select_view_ = key_column_ + kColumns * key_row_;
      } else {
        KeyPage(kPageUp);
      }
    } else if (vertical == kKeyDown && hovered_button_ != kReturn) {
      KeyPage(kPageDown);
    }
    return;
  }
  hovered_button_ = -1;
  if (horizontal == kKeyLeft && key_column_ > 0) --key_column_;
  if (horizontal == kKeyRight && key_column_ < kColumns - 1) ++key_column_;
  if (vertical == kKeyUp && key_row_ > 0) --key_row_;
  if (vertical == kKeyDown && key_row_ < kRows - 1) ++key_row_;
  if (key_column_ == kButtonColumn && key_row_ == kButtonRow) {
    // Coming from above lands on return, coming from the left on the last used page button, the
    // reverse of how each is left.
    hovered_button_ = vertical == kKeyDown ? kReturn : remembered_button_;
    select_view_ = -1;
    // Makes Update see a change and light the button, even when it was the last one lit.
    previous_button_ = -1;
  } else {
    select_view_ = key_column_ + kColumns * key_row_;
  }
}

int frmalbum::Confirm(int32_t lclick, int32_t rclick, int32_t decide, int32_t cancel) {
  if (disabled_ || state_ == kHidden) return 0;
  if (confirming_ && confirm_on_ == kOnReturn) {
    if (!confirm_done_) return 0;
    EndBlink();
    ScriptVars().SetInt("cancel", 1, 0);
    return 1;
  }
  // Only the thumbnail the confirm was started on, which was loaded then, is the choice: the
  // cursor may have moved on since.
  if (confirming_ && confirm_on_ == kOnThumbnail) {
    if (!confirm_done_) return 0;
    EndBlink();
    // Counted from 0: slot 3 of page 2 gives 11 + 3 = 14, while the preview names count from 1 and
    // need 15.
    const int32_t index = (page_ - 1) * kSlots + confirm_slot_;
    ScriptVars().SetInt("album.number", index, 0);
    SetPictureVariables(GetPreviewName(index + 1));
    ScriptVars().SetInt("cancel", 0, 0);
    return 1;
  }
  // This also covers the first call after Open without Select. Clicks passed in such a call are
  // dropped.
  if (!select_mode_) {
    // A page button confirmed with the pointer or the decide key: back to selecting at once.
    EndBlink();
    select_mode_ = 1;
    return 0;
  }
  if (confirming_ && confirm_done_) {
    EndBlink();
    // Blink left the button at rest; this makes Update light it again as hovered.
    previous_button_ = -1;
  }
  // Cancel wins over a click in the same call, and the hover jumps to return so that the blink
  // shows there.
  if (rclick || cancel) {
    hovered_button_ = kReturn;
    StartConfirm(kOnReturn);
    return 0;
  }
  if (!lclick && !decide) return 0;
  if (select_view_ != -1) {
    if (IsLoaded(select_view_)) {
      confirm_slot_ = select_view_;
      StartConfirm(kOnThumbnail);
    }
  } else if (hovered_button_ == kReturn) {
    StartConfirm(kOnReturn);
  } else if (hovered_button_ == kPageUp || hovered_button_ == kPageDown) {
    remembered_button_ = hovered_button_;
    const int32_t to = hovered_button_ == kPageUp ? page_ + 1 : page_ - 1;
    if (to >= 1 && to <= kPageCount && requested_page_ == -1) {
      requested_page_ = to;
      StartConfirm(kOnPage);
    }
  }
  return 0;
}

// A name "ab012" gives "s2" = "d012"; a name of two characters or fewer gives "d" alone. Where
// "s2" does not exist, just "s1" is set.
void frmalbum::SetPictureVariables(const char* name) {
  if (!name) name = "";
  scriptvars& vars = ScriptVars();
  vars.SetString("s1", name);
  if (vars.Exists("s2")) {
    // The preview's two-letter prefix gives way to the full picture's "d".
    const uustring full("d", std::strlen(name) > 2 ? name + 2 : "", 0);
    vars.SetString("s2", full.Data());
  }
}

// --- the frame

void frmalbum::ChangePage() {
  if (requested_page_ >= 1 && requested_page_ <= kPageCount) {
    page_ = requested_page_;
    picture_index_ = (page_ - 1) * kSlots;
    load_running_ = 1;
    load_countdown_ = kSlots;
    load_slot_ = 0;
    loaded_.fill(0);
    // Must come before the first LoadNextThumbnail, which skips slots that unlocked_ does not
    // open.
    ReadPageFlags();
  }
  // Cleared for a page out of range too, since KeyPage and Confirm accept a new page only at -1.
  requested_page_ = -1;
}

// A locked or failed slot uses up its frame as well, so a page takes 11 calls. For page 3
// picture_index_ goes from 22 to 32 and the names from 23 to 33.
void frmalbum::LoadNextThumbnail() {
  const int32_t k = load_slot_;
  uusprite* thumb = thumbnails_.ElementAt(k);
  const char* name = GetPreviewName(picture_index_ + 1);
  if (thumb && IsUnlocked(k) == 1 && name[0] != '\0') {
    uubmp02 picture;
    if (loader_(&picture, g_mypath.Event(name)) == 0) {
      uubmp02* frame = thumb->frames.ElementAt(0);
      pf::Surface* surface = frame ? frame->GetSurface() : nullptr;
      if (std::unique_ptr<pf::Dc> dc = surface ? pf::Dc::ForSurface(*surface) : nullptr) {
        picture.StretchDraw(dc.get(), 0, 0, kThumbWidth, kThumbHeight);
        dc.reset();
        loaded_[k] = 1;
      }
    }
    picture.Close();
  }
  ++picture_index_;
  ++load_slot_;
  if (--load_countdown_ <= 0) load_running_ = 0;
}

// The counter starts at 12, so the 13th call finds 0 and reports done. The pressed look follows
// the remainder by 4: 11 and 10 press, 9 and 8 release. Below 0 the remainder is 0 or negative, so
// the button stays released.
void frmalbum::Blink() {
  if (blink_counter_ <= 0) confirm_done_ = 1;
  if (blink_counter_ > -kBlinkFrames) --blink_counter_;
  if (uubutton* b = buttons_.ElementAt(hovered_button_)) {
    const int32_t phase = blink_counter_ % 4;
    b->state = phase == 2 || phase == 3 ? 2 : 0;
  }
}

void frmalbum::DrawThumbnails(uusprite* target) {
  // Slots without a picture are moved as well, since DrawCursor takes its place from their draw
  // points and so has to run after this.
  thumbnails_.MoveAllSprites(background_.GetDrawPoint());
  int32_t k = 0;
  for (uusprite* thumb = thumbnails_.Top(); thumb && thumbnails_.Visits(k);
       thumb = thumbnails_.Next(), ++k) {
    if (IsLoaded(k)) thumb->DrawAuto(target);
  }
}

void frmalbum::DrawButtons(uusprite* target) {
  const uupoint at = background_.GetDrawPoint();
  buttons_.ForEach([&at](uubutton* b) { b->sprite.SetOffset(at.x, at.y); });
  buttons_.DrawAllButtons(target);
  DrawFrameAt(&indicator_, page_ - 1, target, at);
}

void frmalbum::DrawCursor(uusprite* target) {
  uusprite* thumb = select_view_ >= 0 ? thumbnails_.ElementAt(select_view_) : nullptr;
  if (!thumb) return;
  const int32_t phase = blink_counter_ % 4;
  cursor_frame_ = confirming_ && (phase == 2 || phase == 3) ? 1 : 0;
  const uupoint at = thumb->GetDrawPoint();
  DrawFrameAt(&cursor_, cursor_frame_, target, uupoint{at.x - 8, at.y - 8});
}

void frmalbum::UpdateSliding(uusprite* target) {
  // The repair frames start counting once the slide is over; until they run out the moving picture
  // is still drawn.
  if (background_.IsMotionDone() && CountDownFrame(countdown_)) {
    if (state_ == kOpening) {
      state_ = kShown;
      // From now on the screen background holds the album picture; only what moves is drawn.
      g_frmmenubar.DrawOnBackground(&background_);
    } else {
      state_ = kHidden;
    }
  }
  background_.DrawAuto(target);
  DrawThumbnails(target);
  DrawButtons(target);
}

void frmalbum::Update() {
  if (!IsActive()) return;
  uusprite* target = g_frmmenubar.GetBackBuffer();
  if (state_ != kShown) {
    UpdateSliding(target);
    return;
  }
  // Comes before Blink, which then overrides the hovered button's state while a confirm runs.
  if (previous_button_ != hovered_button_) {
    if (uubutton* b = buttons_.ElementAt(previous_button_)) b->state = 0;
    if (uubutton* b = buttons_.ElementAt(hovered_button_)) b->state = 1;
    previous_button_ = hovered_button_;
  }
  if (requested_page_ != -1) ChangePage();
  if (load_running_) LoadNextThumbnail();
  if (confirming_) Blink();
  DrawThumbnails(target);
  DrawButtons(target);
  DrawCursor(target);
}

// --- the rectangle passes

void frmalbum::AddOldRects() {
  if (!IsActive()) return;
  frmmenubar& table = g_frmmenubar;
  if (state_ != kShown) {
    table.InsertRectToTable(background_.GetDirtyRect());
    return;
  }
  table.InsertRectToTable(cursor_.GetDirtyRect());
  table.InsertRectToTable(indicator_.GetDirtyRect());
  int32_t i = 0;
  for (uubutton* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
    table.InsertRectToTable(b->sprite.GetDirtyRect());
  }
  i = 0;
  for (uusprite* s = thumbnails_.Top(); s && thumbnails_.Visits(i); s = thumbnails_.Next(), ++i) {
    table.InsertRectToTable(s->GetDirtyRect());
  }
}

void frmalbum::CutOpaqueArea() {
  // Not when shown: the background sprite is no longer drawn then, just its parts over the screen
  // background.
  if (IsActive() && state_ != kShown) g_frmmenubar.CutRectFromTable(background_.GetMotionRect());
}

void frmalbum::AddNewRects() {
  if (state_ == kHidden || disabled_) return;
  frmmenubar& table = g_frmmenubar;
  if (state_ != kShown) {
    table.InsertRectToTable(background_.drawn);
    return;
  }
  table.InsertRectToTable(cursor_.drawn);
  table.InsertRectToTable(indicator_.drawn);
  int32_t i = 0;
  for (uubutton* b = buttons_.Top(); b && buttons_.Visits(i); b = buttons_.Next(), ++i) {
    table.InsertRectToTable(b->sprite.drawn);
  }
  i = 0;
  for (uusprite* s = thumbnails_.Top(); s && thumbnails_.Visits(i); s = thumbnails_.Next(), ++i) {
    table.InsertRectToTable(s->drawn);
  }
}
