/*
 * Keeps a list of text items, fits a tiled frame around them and draws them over a highlight bar.
 * Load makes the lines and pictures once; a new choice then goes through Clear, AddItem and
 * RenderItems, in that order, because the layout is worked out from the items and count_. Input
 * sets selected_ from the keys or the pointer, and Update draws from it. Close starts a countdown
 * that Update runs without drawing.
 */
#include "screens/frmselect.h"

#include <algorithm>

#include "engine/uulogicalkey.h"
#include "engine/uurepairframes.h"
#include "engine/wrap32.h"
#include "screens/frmmenubar.h"

frmselect g_frmselect;

namespace {

constexpr uint32_t kKey = 0x00FF00;
// COLORREFs: the rim and the face of the item text.
constexpr uint32_t kRim = 0x0000E6FF;
constexpr uint32_t kFace = 0x0000A8A8;
constexpr int32_t kLineWidth = 644;
constexpr int32_t kLineHeight = 33;

}  // namespace

int frmselect::Load() {
  for (int32_t i = 0; i < kItems; ++i) {
    items_.AddNew(kItemBytes);
    lines_.AddNew(kRim, kFace, 16, 25, 16, 29);
  }
  if (frame_.Load("frmslct", kKey, uupoint{16, 16}, uupoint{143, 16}) != 0) return 1;
  if (bar_.LoadWithMask("frmslcc1", "frmslcm1", uupoint{19, 16}, uupoint{0, 0}) != 0) return 1;
  bar_.SetTiles(1, 1);
  for (int32_t i = 0; i < kItems; ++i) {
    uutextline* line = lines_.ElementAt(i);
    // HitTest uses kLineWidth as the width of a line, so a picture of another width makes Load
    // fail.
    if (line->Create(kItemBytes, 1) != 0 || line->Sprite().GetSize().x != kLineWidth) return 1;
    line->offset_x = margin_x_;
    line->offset_y = margin_y_ + pitch_ * i;
  }
  Clear();
  Layout();
  Locate(400, 270);
  return 0;
}

void frmselect::Release() {
  frame_.pieces.DeleteAllSprites2();
  bar_.pieces.DeleteAllSprites2();
  lines_.DeleteAll();
  items_.DeleteAllStrings();
  count_ = 0;
  state_ = kClosed;
}

void frmselect::Clear() {
  items_.ForEach([](uustring* s) { s->Clear(); });
  count_ = 0;
  lines_.ForEach([](uutextline* line) { line->Erase(); });
}

void frmselect::AddItem(const char* text) {
  if (count_ >= kItems) return;
  uustring* item = items_.ElementAt(count_);
  if (!item) return;
  item->Clear();
  // A null text still counts as an item, an empty one, so later items keep their index.
  if (text) item->SetLeft(text, kItemBytes);
  ++count_;
}

const char* frmselect::Item(int32_t i) const {
  const uustring* item = items_.ElementAt(i);
  return item && item->Data() ? item->Data() : "";
}

void frmselect::RenderItems() {
  Layout();
  for (int32_t i = 0; i < count_; ++i) {
    if (uutextline* line = lines_.ElementAt(i)) line->SetText(Item(i));
  }
}

void frmselect::Layout() {
  int32_t longest = 0;
  items_.ForEach([&longest](uustring* s) { longest = std::max(longest, s->GetLength()); });
  // Both divisions round up. A longest item of 20 bytes needs 16 * 20 - 185 = 135 pixels, so 9
  // columns; three items need 87 pixels, so 6 rows. Short items give 0 columns, not a negative
  // count.
  const int32_t cols = (std::max(0, char_width_ * longest - 185) + 14) / 15;
  const int32_t rows = (pitch_ * count_ + 15) / 16;
  frame_.SetTiles(cols, rows);
  bar_.SetTiles(std::max(longest - 3, 9), 1);
  lines_.SetLimit(count_);
}

void frmselect::Open() {
  selected_ = -1;
  state_ = kOpen;
}

void frmselect::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

void frmselect::Locate(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  frame_.SetPosition(x, y);
  lines_.ForEach([x, y](uutextline* line) {
    line->base_x = x;
    line->base_y = y;
  });
}

int32_t frmselect::HitTest(const uupoint& p) {
  // Each line's whole picture, wider than the frame for short items; the upper of two
  // overlapping lines comes first.
  // In 64 bits: a script may put the window anywhere.
  for (int32_t i = 0; i < count_ && lines_.Visits(i); ++i) {
    const int64_t left = int64_t{x_} + margin_x_;
    const int64_t top = int64_t{y_} + margin_y_ + int64_t{pitch_} * i;
    if (left <= p.x && p.x < left + kLineWidth && top <= p.y && p.y < top + kLineHeight) return i;
  }
  return -1;
}

void frmselect::Input(const uupoint& mouse, uulogicalkey vertical) {
  if (vertical == kKeyUp || vertical == kKeyDown) {
    TakeKeyLead(key_mode_);
    // Without items, count_ - 1 would be -1, no valid index for the key to reach.
    if (count_ < 1) return;
    // From -1 both keys reach the first item.
    selected_ =
        vertical == kKeyUp ? std::max(selected_ - 1, 0) : std::min(selected_ + 1, count_ - 1);
    return;
  }
  const int32_t hit = HitTest(mouse);
  // A miss is stored as well when PointerLeads allows it, so selected_ can return to -1 and the
  // bar disappears.
  if (PointerLeads(key_mode_, hit != -1)) selected_ = hit;
}

void frmselect::CutOpaqueArea() {
  // The picture's top rows are not opaque.
  uurect r = frame_.GetMotionBounds();
  r.top += 4;
  g_frmmenubar.CutRectFromTable(r);
}

void frmselect::Update() {
  if (state_ == kClosing) {
    if (CountDownFrame(countdown_)) state_ = kClosed;
    return;
  }
  uusprite* back = g_frmmenubar.GetBackBuffer();
  frame_.Draw(back);
  // With -1 there is no line to mark, and the position below would lie one pitch above the first.
  bar_.hidden = selected_ == -1 ? 1 : 0;
  if (!bar_.hidden) {
    bar_.SetPosition(Wrap32(int64_t{x_} + margin_x_),
                     Wrap32(int64_t{y_} + margin_y_ + int64_t{pitch_} * selected_ - 3));
    bar_.Draw(back);
  }
  // Drawn after the bar, so the text stays on top of the highlight.
  for (int32_t i = 0; i < count_ && lines_.Visits(i); ++i) lines_.ElementAt(i)->Draw(back);
}
