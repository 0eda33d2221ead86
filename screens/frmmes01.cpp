/*
 * Queues text in a ring of segments, types it into a colour layer and a mask layer, and draws the
 * result over a window sprite that slides or fades. AddText moves write_ on; Step and ShowAll move
 * read_ on, passing segments through Handle, WrapLine and PutChar. These keep lines_ in step with
 * the pixels, so a scroll can redraw from it. Load comes first, and the style is set before Open,
 * which takes position, line sizes and colour from it. Update advances state_ and draws the
 * window, its text and the cursor.
 */
#include "screens/frmmes01.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/mypath.h"
#include "engine/uuini.h"
#include "engine/uurepairframes.h"
#include "platform/pf_surface.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

frmmes01 g_frmmes01;

namespace {

constexpr uint32_t kKey = 0x00FF00;
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return r | g << 8 | b << 16;  // a COLORREF
}
constexpr uint32_t kPlainColour = Rgb(128, 80, 0);
constexpr uint32_t kBattleColour = Rgb(255, 200, 0);
constexpr char kHeart[] = "\xa1\xf0";

// Frame 1 for 12 draws, frame 0 for 12, then back to the first step.
constexpr int32_t kBlink[][5] = {{1, 12, 1, 0, 0}, {0, 12, 1, 0, 0}, {0, 0, 0, 0, 0}};

// Bytes of the character at text: a byte of 0x81 or above takes the next one with it, unless
// that is the end.
int32_t CharBytes(const char* text) {
  // A lone lead byte at the end counts as one, so a loop stepping by this result stops on the zero
  // byte instead of jumping over it.
  return static_cast<uint8_t>(text[0]) > 0x80 && text[1] != '\0' ? 2 : 1;
}

}  // namespace

frmmes01::frmmes01() {
  for (int32_t i = 0; i < kSlots; ++i) ring_[static_cast<size_t>(i)].index = i;
  // The longest line is 32 bytes: 30 in the plain style plus a hanging two-byte mark.
  for (uustring& s : lines_) s.Create(32);
}

int frmmes01::Load() {
  if (window_.AddFrame(g_mypath.ImgFrm("frmmes1")) != 0) return 1;
  const uupoint size = window_.GetSize();
  text_.AddBlankFrameAndMask(size.x, size.y);
  text_.ClearWithMask();
  // Order matters: in each pair the name ending in w becomes frame 0 and the one ending in v frame
  // 1, the numbers kBlink switches between.
  const struct {
    uusprite* sprite;
    const char* name;
  } cursors[] = {{&cursor_plain_, "frmmes1w"},   {&cursor_plain_, "frmmes1v"},
                 {&cursor_battle_, "frmmes2w"},  {&cursor_battle_, "frmmes2v"},
                 {&cursor_crystal_, "frmmes3w"}, {&cursor_crystal_, "frmmes3v"}};
  int step = 2;
  for (const auto& c : cursors) {
    if (c.sprite->AddFrame(g_mypath.ImgFrm(c.name)) != 0) return step;
    ++step;
  }
  if (window_.AddFrame(g_mypath.ImgFrm("frmmes2")) != 0) return 8;
  window_.SetColorKey(kKey);
  window_.blend = 0;
  for (uusprite* c : {&cursor_plain_, &cursor_crystal_, &cursor_battle_}) {
    c->SetAnimation(kBlink, 3);
  }
  cursor_crystal_.SetColorKey(kKey);
  cursor_battle_.blend = 1;
  cursor_battle_.blend_mode = 1;
  cursor_battle_.blend_param = 10;
  CreateTextLayers();
  read_ = write_ = 0;
  window_.SelectFrame(0);
  PlaceAt({800 - size.x - 16, 600 - size.y - 8});
  colour_layer_.DrawToSurface(text_.CurrentFrame(), 0, 0);
  mask_layer_.DrawToSurface(text_.CurrentMask(), 0, 0);
  return 0;
}

void frmmes01::Release() {
  Close();
  for (uusprite* s : {&window_, &text_, &cursor_plain_, &cursor_crystal_, &cursor_battle_}) {
    s->Release();
  }
  // Replaces the kClosing that Close has just set, so Update runs no closing frames on released
  // sprites.
  state_ = kClosed;
}

void frmmes01::CreateTextLayers() {
  window_.SelectFrame(0);
  const uupoint size = window_.GetSize();
  colour_layer_.Close();
  mask_layer_.Close();
  std::unique_ptr<pf::Dc> window_dc = pf::Dc::CreateReference(pf::DisplayFormat());
  if (colour_layer_.CreateBlank(size.x, size.y, 1) == 0) {
    colour_layer_.SetHiSpeedBMP(window_dc.get());
  }
  if (mask_layer_.CreateBlank(size.x, size.y, 2) == 0) mask_layer_.SetHiSpeedBMP(window_dc.get());
  // Both painters write the same glyph at the same place, one in the text colour, the other in 0
  // on the white mask. They take the layers' memory DCs, so the layers must be made first.
  colour_painter_.Init(colour_layer_.GetMemoryDc(), origin_.x, origin_.y, 15, 25, kPitch,
                       kLineHeight, kPlainColour);
  mask_painter_.Init(mask_layer_.GetMemoryDc(), origin_.x, origin_.y, 15, 25, kPitch, kLineHeight,
                     0);
  colour_painter_.Create(-1, -1);
  mask_painter_.Create(-1, -1);
}

uusprite& frmmes01::CursorSprite(int32_t style) {
  return style == kBattle ? cursor_battle_ : style == kCrystal ? cursor_crystal_ : cursor_plain_;
}

// --- window control

void frmmes01::PlaceAt(const uupoint& p) {
  for (uusprite* s : {&window_, &text_}) {
    s->SetPosition(0, 0);
    s->SetOffset(p.x, p.y);
  }
}

void frmmes01::SetBlend(int32_t mode) {
  window_.blend_mode = mode;
  window_.blend_param = alpha_;
  window_.blend_param2 = 100;
  window_.tint = 0;
}

void frmmes01::Open() {
  cursor_on_ = 0;
  hidden_ = 0;
  // Battle slides up from y 600 in 20 steps and holds 4 lines of 27 bytes. The other styles stand
  // in place at once with 5 lines of 31; crystal then fades in through alpha_.
  if (style_ == kBattle) {
    current_pos_ = battle_pos_;
    for (uusprite* s : {&window_, &text_}) {
      s->SetPosition(0, 0);
      s->MoveEaseOut(current_pos_.x, 600, current_pos_.x, current_pos_.y, 20);
    }
    line_count_ = 4;
    bytes_per_line_ = 27;
    origin_ = {32, 10};
    colour_painter_.SetColor(kBattleColour);
  } else {
    window_.blend = style_ == kCrystal ? 1 : 0;
    if (style_ == kCrystal) crystal_target_ = 20;
    current_pos_ = plain_pos_;
    PlaceAt(current_pos_);
    line_count_ = 5;
    bytes_per_line_ = 31;
    origin_ = {20, 18};
    colour_painter_.SetColor(kPlainColour);
  }
  moved_pos_ = current_pos_;
  ClearLayers();
  for (uustring& s : lines_) s.Clear();
  line_ = 0;
  column_ = 0;
  newline_pending_ = 0;
  first_after_clear_ = 1;
  alpha_ = 0;
  SetBlend(6);
  state_ = kOpening;
}

void frmmes01::Close() {
  // A crystal window stays in place and fades out in Update. The others slide down to y 600 from
  // where the last Move put them.
  if (style_ != kCrystal) {
    current_pos_ = moved_pos_;
    const int32_t steps = style_ == kBattle ? 20 : 1;
    for (uusprite* s : {&window_, &text_}) {
      s->SetPosition(0, 0);
      s->MoveEaseIn(current_pos_.x, current_pos_.y, current_pos_.x, 600, steps);
    }
  }
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

void frmmes01::Move(int32_t dx, int32_t dy, int32_t steps) {
  // Moves add up from the previous target, not from where the sprite is now: two moves by (10, 0)
  // end 20 pixels right of the opening place.
  const uupoint to{moved_pos_.x + dx, moved_pos_.y + dy};
  for (uusprite* s : {&window_, &text_}) {
    s->SetPosition(0, 0);
    s->MoveEaseOut(moved_pos_.x, moved_pos_.y, to.x, to.y, steps);
  }
  moved_pos_ = to;
  state_ = kMoving;
  StartRepairFrames(countdown_);
}

void frmmes01::SetWaitCursor(int on) {
  cursor_on_ = on;
}

void frmmes01::SetHidden(int on) {
  hidden_ = on != 0 ? 1 : 0;
  // Update lowers this count while hidden; until it reaches 0, Queues lets the rectangle passes go
  // on.
  if (hidden_) countdown_ = 3;
}

void frmmes01::Step() {
  ShowSegments(1);
}

void frmmes01::ShowAll() {
  ShowSegments(-1);
}

int frmmes01::IsAllShown() {
  return read_ == write_ ? 1 : 0;
}

void frmmes01::AddText(const char* text, int32_t size) {
  if (!text) return;
  int32_t n = 0;
  if (size < 0) {
    n = static_cast<int32_t>(std::strlen(text));
  } else {
    const void* end = std::memchr(text, 0, static_cast<size_t>(size));
    n = end ? static_cast<int32_t>(static_cast<const char*>(end) - text) : size;
  }
  // The slot before the read slot stays free: a full ring never looks empty.
  const int32_t stop = (read_ + kSlots - 1) % kSlots;
  for (int32_t i = 0; i < n;) {
    // The ring is full at 249 segments: with read_ at 0, stop is 249 and slot 248 is the last one
    // filled.
    if (write_ == stop) return;
    const uint8_t b = static_cast<uint8_t>(text[i]);
    const char next = i + 1 < n ? text[i + 1] : '\0';
    frmmessegment& seg = ring_[static_cast<size_t>(write_)];
    // Tested before '@', so the second byte of a two-byte character is not taken for markup,
    // whatever its value.
    if (uustring::IsLead(b) && next != '\0') {
      seg.text.Clear();
      seg.text.SetLeft(text + i, 2);
      seg.kind = frmmessegment::kChar;
      i += 2;
    } else if (b == '@') {
      // The mark and the byte after it go together: "a@xb" queues only a and b.
      i += 2;
      if (next != 'c' && next != 'n') continue;
      seg.text.Clear();
      seg.kind = next == 'c' ? frmmessegment::kClear : frmmessegment::kNewline;
    } else {
      seg.text.Clear();
      seg.text.SetLeft(text + i, 1);
      seg.kind = frmmessegment::kChar;
      i += 1;
    }
    write_ = (write_ + 1) % kSlots;
  }
}

void frmmes01::AddNumber(int32_t value) {
  std::snprintf(number_text_.Data(), static_cast<size_t>(number_text_.Capacity()), "%d", value);
  AddText(number_text_);
}

// --- typing

void frmmes01::ShowSegments(int32_t n) {
  // A count of 0 must leave here: in the loop, --n would turn it into -1, which types everything.
  if (n == 0 || n < -1) return;
  int32_t i = read_;
  while (i != write_) {
    Handle(ring_[static_cast<size_t>(i)]);
    i = (i + 1) % kSlots;
    if (n != -1 && --n == 0) break;
  }
  read_ = i;
}

void frmmes01::Handle(const frmmessegment& seg) {
  switch (seg.kind) {
    case frmmessegment::kChar: {
      const char* t = seg.text.Data();
      for (int32_t k = 0; k < 2 && t[k] != '\0';) {
        // A lone lead byte is a character of one byte: no zero byte enters a line.
        const int32_t bytes = CharBytes(t + k);
        // WrapLine goes first because it may change line_ and column_, the place where PutChar
        // writes.
        WrapLine(bytes, t + k);
        PutChar(t + k, bytes);
        k += bytes;
      }
      break;
    }
    case frmmessegment::kNewline:
      if (newline_pending_) {
        LineAdvance();
      } else {
        newline_pending_ = 1;
      }
      break;
    case frmmessegment::kClear:
      ClearLayers();
      for (uustring& s : lines_) s.Clear();
      line_ = 0;
      column_ = 0;
      newline_pending_ = 0;
      first_after_clear_ = 1;
      break;
    default:
      break;
  }
}

int frmmes01::IsKinsoku(const char* c) const {
  const char* k = KINSOKU.Data();
  if (!k) return 0;
  const int32_t cap = KINSOKU.Capacity();
  // Steps by pairs, so a match cannot begin at the second byte of a mark. cap ends the search if
  // no zero byte does.
  for (int32_t j = 0; j + 1 < cap && k[j] != '\0'; j += 2) {
    if (k[j] == c[0] && k[j + 1] == c[1]) return 1;
  }
  return 0;
}

void frmmes01::WrapLine(int32_t bytes, const char* character) {
  if (newline_pending_) {
    newline_pending_ = 0;
    LineAdvance();
    return;
  }
  // The first character after a clear skips the width check. A pending newline returns above and
  // leaves this flag for a later character.
  if (first_after_clear_) {
    first_after_clear_ = 0;
    return;
  }
  // In the plain style 15 two-byte characters fill 30 of 31 bytes. The next would end at 32, so it
  // wraps, unless it is a KINSOKU mark, which hangs over the edge. Then column_ is 32, and a
  // second mark wraps.
  if (column_ + bytes <= bytes_per_line_) return;
  if (bytes == 2 && column_ < bytes_per_line_ && IsKinsoku(character)) return;
  LineAdvance();
}

void frmmes01::LineAdvance() {
  if (line_ + 1 < line_count_) {
    column_ = 0;
    ++line_;
    return;
  }
  // The top line goes; the others move up and an empty one comes last.
  for (int32_t l = 0; l + 1 < kLines; ++l) {
    // The battle style uses four rows, but all five shift: its empty fifth row empties the fourth,
    // where line_ stays.
    lines_[static_cast<size_t>(l)].Clear();
    lines_[static_cast<size_t>(l)].Set(lines_[static_cast<size_t>(l) + 1].Data());
  }
  lines_.back().Clear();
  column_ = 0;
  // Pixels are not scrolled but wiped and drawn again from lines_, so the rows must have been
  // shifted before this.
  ClearLayers();
  RedrawLines();
}

void frmmes01::PutChar(const char* character, int32_t bytes) {
  uustring& s = lines_[static_cast<size_t>(line_)];
  const int32_t len = s.GetLength();
  // A hanging mark brings a line to 32 bytes, never further.
  if (len + bytes <= 32) s.AppendMid(character, 0, bytes);
  DrawTextAt(character, bytes, column_, line_);
  // column_ counts bytes, not characters. RedrawLines relies on this when it uses a byte's index
  // in the line as its column.
  column_ += bytes;
}

void frmmes01::DrawTextAt(const char* text, int32_t bytes, int32_t column, int32_t line) {
  pen_ = {column * kPitch, line * kLineHeight};
  DrawGlyphs(text, bytes);
}

void frmmes01::RedrawLines() {
  for (int32_t l = 0; l < kLines; ++l) {
    const char* t = lines_[static_cast<size_t>(l)].Data();
    for (int32_t k = 0; t[k] != '\0';) {
      const int32_t bytes = CharBytes(t + k);
      DrawTextAt(t + k, bytes, k, l);
      k += bytes;
    }
  }
}

void frmmes01::DrawGlyphs(const char* text, int32_t bytes) {
  const int32_t x = origin_.x + pen_.x, y = origin_.y + pen_.y;
  const int32_t w = bytes * kPitch + 3;
  const bool heart = bytes == 2 && text[0] == kHeart[0] && text[1] == kHeart[1];
  if (heart) {
    colour_layer_.BltFromBmp(&g_frmuiimage.heart1, x + 2, y + 2, w, kLineHeight);
    mask_layer_.BltFromBmp(&g_frmuiimage.heart1m, x + 2, y + 2, w, kLineHeight);
  } else {
    char one[3] = {text[0], bytes == 2 ? text[1] : '\0', '\0'};
    colour_painter_.SetPos(x, y);
    colour_painter_.DrawString(one);
    mask_painter_.SetPos(x, y);
    mask_painter_.DrawString(one);
  }
  // The painters change only the layers; Update draws text_, so the touched rectangle is copied
  // there.
  colour_layer_.DrawRectToSurface(text_.CurrentFrame(), x, y, w, kLineHeight, x, y);
  if (style_ != kBattle && !heart) {
    // The shape one pixel right and down: a dark shadow at the text's lower right.
    mask_layer_.DrawRectToSurface(text_.CurrentMask(), x - 1, y - 1, w + 2, kLineHeight + 1, x, y);
  } else {
    mask_layer_.DrawRectToSurface(text_.CurrentMask(), x, y, w, kLineHeight, x, y);
  }
}

void frmmes01::ClearLayers() {
  colour_layer_.FillBlack();
  mask_layer_.FillWhite();
  colour_layer_.DrawToSurface(text_.CurrentFrame(), 0, 0);
  mask_layer_.DrawToSurface(text_.CurrentMask(), 0, 0);
}

void frmmes01::EraseCells(int32_t column, int32_t line, int32_t cells) {
  const int32_t x = origin_.x + column * kPitch, y = origin_.y + line * kLineHeight;
  const int32_t w = cells * kPitch + 3;
  colour_layer_.FillBlackRect(x, y, w, kLineHeight);
  mask_layer_.FillWhiteRect(x, y, w, kLineHeight);
  colour_layer_.DrawRectToSurface(text_.CurrentFrame(), x, y, w, kLineHeight, x, y);
  mask_layer_.DrawRectToSurface(text_.CurrentMask(), x, y, w, kLineHeight, x, y);
}

void frmmes01::EraseBack(int32_t n) {
  // n counts bytes, so a two-byte character needs 2. From column 6 that goes to 5, then 4, ending
  // the stored line there and wiping two cells each time.
  for (int32_t i = 0; i < n; ++i) {
    // Back over empty lines to the end of the last one with text; at the very start, nothing.
    while (column_ == 0 && line_ > 0) {
      --line_;
      column_ = lines_[static_cast<size_t>(line_)].GetLength();
    }
    if (column_ == 0) return;
    --column_;
    uustring& s = lines_[static_cast<size_t>(line_)];
    if (column_ < s.Capacity()) s.Data()[column_] = '\0';
    EraseCells(column_, line_, 2);
  }
}

// --- frame passes

int frmmes01::GetState() {
  return state_;
}

uurect frmmes01::GetDirtyRect() {
  return window_.GetDirtyRect();
}

void frmmes01::AddOldRects() {
  if (Queues()) g_frmmenubar.InsertRectToTable(window_.GetDirtyRect());
}

void frmmes01::CutOpaqueArea() {
  // Only while the window is drawn: a hidden window's area must be repainted.
  if (style_ != kPlain || hidden_) return;
  // The picture Update draws: each draw steps the window's frames on, so the one left current
  // may be the battle picture, a smaller one.
  window_.SelectFrame(0);
  uurect r = window_.GetMotionRect();
  // The trimmed strips stay in the table, so what lies behind these edges is still repainted.
  r.top += 8;
  r.right -= 8;
  r.bottom -= 12;
  g_frmmenubar.CutRectFromTable(r, frmmenubar::kPainted);
}

void frmmes01::AddNewRects() {
  if (Queues()) g_frmmenubar.InsertRectToTable(window_.drawn);
}

void frmmes01::Update() {
  if (hidden_) {
    if (countdown_ > 0) --countdown_;
    return;
  }
  // A target of 20 is reached in ten frames by steps of 2, and 50 in ten by steps of 5. The last
  // step may pass the target: 25 ends at 26.
  const int32_t fade = std::max(crystal_target_ / 10, 2);
  switch (state_) {
    case kOpening:
      if (style_ == kBattle) {
        if (alpha_ < 60) {
          ++alpha_;
          SetBlend(6);
        }
        if (window_.IsMotionDone()) state_ = kShown;
      } else if (style_ == kCrystal) {
        if (alpha_ < crystal_target_) {
          alpha_ += fade;
          SetBlend(7);
        }
        if (alpha_ >= crystal_target_) state_ = kShown;
      } else {
        state_ = kShown;
      }
      break;
    case kShown:
      // The slide may end before alpha_ gets far. From 20, three shown frames bring it to 50.
      if (style_ == kBattle && alpha_ < 50) {
        alpha_ += 10;
        SetBlend(6);
      }
      break;
    case kClosing:
      if (style_ == kCrystal) {
        if (alpha_ > 0) {
          alpha_ -= fade;
          SetBlend(7);
        }
        // Starting from 20, the tenth closing frame brings alpha_ to 0. The sprites are then sent
        // to y 600 in one step, and the window is no longer drawn.
        if (alpha_ <= 1) {
          const uupoint at = window_.GetDrawPoint();
          for (uusprite* s : {&window_, &text_}) {
            s->SetPosition(0, 0);
            s->MoveEaseIn(at.x, at.y, at.x, 600, 1);
          }
        }
        if (alpha_ > 0) break;
      }
      // Gone from view: the countdown keeps the last image queued for erasing until both
      // flipping surfaces have lost it.
      if (style_ == kCrystal || window_.IsMotionDone()) {
        if (CountDownFrame(countdown_)) state_ = kClosed;
        return;
      }
      break;
    case kMoving:
      // The countdown starts only after the slide has ended, since && stops at the first false
      // test. The window is drawn throughout.
      if (window_.IsMotionDone() && CountDownFrame(countdown_)) state_ = kShown;
      break;
    default:
      return;
  }
  uusprite* back = g_frmmenubar.GetBackBuffer();
  window_.SelectFrame(style_ == kBattle ? 1 : 0);
  if (window_.blend) {
    window_.DrawBlend(back);
  } else {
    window_.Draw(back);
  }
  text_.DrawMasked(back);
  if (!cursor_on_) return;
  // The cursor is placed from the window's draw point, so it follows a slide, and is drawn last,
  // over the text.
  const uupoint at = window_.GetDrawPoint();
  if (style_ == kBattle) {
    cursor_battle_.SetPosition(at.x + 5, at.y + 98);
    cursor_battle_.DrawBlend(back);
  } else {
    uusprite& c = style_ == kCrystal ? cursor_crystal_ : cursor_plain_;
    c.SetPosition(at.x + 232, at.y + 166);
    c.Draw(back);
  }
}
