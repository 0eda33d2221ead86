/*
 * Chooses, loads and draws a picture by dress and jotai, and repaints it only while something
 * changes. Opening, redrawing and the tweens put it in kDrawing, where Update draws until the
 * countdown ends and leaves it in kIdle; from then on RestoreIdle puts it back when asked. kHold
 * draws in Update without a countdown, and kClosing draws nothing while its countdown runs to
 * kHidden. The loading functions only replace the picture, so one at rest needs Redraw to show the
 * new one.
 */
#include "game/frmgirl.h"

#include <cstdlib>

#include "engine/mypath.h"
#include "engine/uurepairframes.h"
#include "engine/uustring.h"
#include "engine/uuwaitscale.h"
#include "engine/wrap32.h"
#include "screens/frmmenubar.h"

frmgirl g_frmgirl;

namespace {

// Pictures by dress (rows) and jotai (columns); a negative entry is a fall-back only.
constexpr int32_t kPictures[26][7] = {
    {1, 2, 3, 4, 5, 6, 7},
    {8, 9, 10, 11, 12, 13, 14},
    {15, 16, 17, 18, 19, 20, 21},
    {22, 23, 24, 25, 26, 27, -24},
    {28, 29, 30, 31, 32, 33, -30},
    {34, 35, 36, 37, 38, 39, -36},
    {40, 41, 42, 43, 44, 45, -42},
    {46, 47, 48, 49, 50, 51, -48},
    {52, 53, -53, 54, -53, -53, -53},
    {55, 56, -56, 57, -56, -56, -56},
    {58, 59, -59, 60, -59, -59, -59},
    {-61, 61, -61, 62, -61, -61, -61},
    {-63, 63, -63, -63, -63, -63, -63},
    {-64, 64, -64, -64, -64, -64, -64},
    {-65, 65, -65, -65, -65, -65, -65},
    {66, 67, 68, 69, 70, 71, -68},
    {-72, 72, -72, 73, -72, -72, -72},
    {-74, 74, -74, 75, -74, -74, -74},
    {-76, 76, -76, 77, -76, -76, -76},
    {-78, 78, -78, 79, -78, -78, -78},
    {-80, 80, -80, 81, -80, -80, -80},
    {-82, 82, -82, 83, -82, -82, -82},
    {-84, 84, -84, 85, 86, -84, -84},
    {-87, -87, -87, -87, -87, 87, -87},
    {-88, -88, -88, -88, -88, 88, -88},
    {-89, -89, -89, -89, -89, 89, -89},
};

// 0 outside the table.
int32_t TableEntry(int32_t dress, int32_t jotai) {
  // Both numbers count from 1: dress 4 with jotai 7 reads kPictures[3][6], which is -24.
  if (dress < 1 || dress > 26 || jotai < 1 || jotai > 7) return 0;
  return kPictures[dress - 1][jotai - 1];
}

struct ItemDressPair {
  int32_t item, dress;
};
constexpr ItemDressPair kItemDress[] = {{7, 17},  {8, 18},  {9, 19},  {10, 20}, {11, 21}, {12, 22},
                                        {13, 23}, {14, 12}, {72, 25}, {73, 24}, {74, 26}, {91, 1}};
// Not the inverse of the table above: dress 1 gives item 19, whose own dress is 0.
constexpr ItemDressPair kDressItem[] = {{19, 1},  {14, 12}, {7, 17},  {8, 18},  {9, 19},  {10, 20},
                                        {11, 21}, {12, 22}, {13, 23}, {73, 24}, {72, 25}, {74, 26}};

}  // namespace

int frmgirl::Load() {
  return picture_.AddFrameAndMask(g_mypath.Girl("g001"), g_mypath.Girl("g001m")) != 0 ? 1 : 0;
}

void frmgirl::Release() {
  picture_.Release();
}

int frmgirl::LoadPicture(const char* name, const char* mask) {
  // The old picture goes first, so a null name or a failed load does not keep it.
  picture_.Release();
  if (!name) return 1;
  uustring own_mask(name, "m", 0);
  const char* file = g_mypath.Girl(name);
  const char* mask_file = g_mypath.Girl(mask ? mask : own_mask.Data());
  return picture_.AddFrameAndMask(file, mask_file) != 0 ? 1 : 0;
}

int frmgirl::LoadNumber(int32_t n) {
  uustring name(1, "g");
  return LoadPicture(name.AppendNumber(n, 3, nullptr), nullptr);
}

int frmgirl::LoadCurrent() {
  return LoadNumber(GetPictureNumber(dress_, jotai_));
}

int32_t frmgirl::GetPictureNumber(int32_t dress, int32_t jotai) {
  const int32_t entry = TableEntry(dress, jotai);
  // No entry is 0, so 0 here means outside the table and gives picture 1; -24 gives 24.
  return entry == 0 ? 1 : std::abs(entry);
}

int32_t frmgirl::GetExactPictureNumber(int32_t dress, int32_t jotai) {
  const int32_t entry = TableEntry(dress, jotai);
  return entry > 0 ? entry : 0;
}

int32_t frmgirl::ItemDress(int32_t item) {
  for (const ItemDressPair& p : kItemDress) {
    if (p.item == item) return p.dress;
  }
  return 0;
}

int32_t frmgirl::DressToItem(int32_t dress) {
  for (const ItemDressPair& p : kDressItem) {
    if (p.dress == dress) return p.item;
  }
  return -1;
}

int32_t frmgirl::CheckPutOn(int32_t item) const {
  const int32_t dress = ItemDress(item);
  // -1 means already worn, 0 that the dress has no picture of its own for this jotai. Item 7 is
  // dress 17: jotai 2 gives 72, while jotai 1 holds -72 and gives 0.
  return dress == dress_ ? -1 : GetExactPictureNumber(dress, jotai_);
}

void frmgirl::Open() {
  state_ = kDrawing;
  StartRepairFrames(countdown_);
}

void frmgirl::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

void frmgirl::ShowHold(int32_t hold) {
  if (hold != 0) {
    state_ = kHold;
  } else {
    Open();
  }
}

void frmgirl::Redraw() {
  // The drawing states paint anyway, and a hidden or closing picture must not come back.
  if (state_ != kIdle) return;
  state_ = kDrawing;
  countdown_ = 3;
}

void frmgirl::Scroll(int32_t dy) {
  // Starts from the offset reached so far: a ScrollDown at 6 of 16 ends at 22. The 64-bit sum is
  // wrapped back to 32 bits, which avoids signed overflow.
  y_tween_.Set(y_offset_, Wrap32(int64_t{y_offset_} + dy), g_uuwaitscale.Scale(8));
  y_running_ = 1;
  Open();
}

void frmgirl::ScrollDown() {
  Scroll(16);
}

void frmgirl::ScrollUp() {
  Scroll(-16);
}

void frmgirl::ResetScroll() {
  x_offset_ = 0;
  y_offset_ = 0;
  y_running_ = 0;
  state_ = kDrawing;
  countdown_ = g_uuwaitscale.Scale(8) + 2;
}

// Jumping to the end gives the offset that stepping there would, at a cost that does not grow
// with a script's frame count.
void frmgirl::ScrollWidth(int32_t dx, int32_t frames) {
  if (x_running_) x_offset_ = x_tween_.q;
  x_tween_.Set(x_offset_, Wrap32(int64_t{x_offset_} + dx), g_uuwaitscale.Scale(frames));
  x_running_ = 1;
}

void frmgirl::ScrollHeight(int32_t dy, int32_t frames) {
  // A running move is taken as finished here, unlike in Scroll: at 6 of 16 a new dy of 10 ends at
  // 26.
  if (y_running_) y_offset_ = y_tween_.q;
  y_tween_.Set(y_offset_, Wrap32(int64_t{y_offset_} + dy), g_uuwaitscale.Scale(frames));
  y_running_ = 1;
}

// A closing picture queues its place too, so that the closing frames restore the room there.
void frmgirl::AddOldRects() {
  if (state_ == kDrawing || state_ == kClosing) {
    g_frmmenubar.InsertRectToTable(picture_.GetDirtyRect());
  }
}

void frmgirl::Place() {
  picture_.SetPosition(Wrap32(int64_t{kBaseX} + x_offset_), Wrap32(int64_t{kBaseY} + y_offset_));
  picture_.center = 1;
}

void frmgirl::StepTween(uucosmove& tween, int32_t& running, int32_t& offset) {
  if (!running) return;
  // Each step restarts the countdown, so drawing goes on for the repair frames after the last one.
  // This also ends kHold.
  state_ = kDrawing;
  StartRepairFrames(countdown_);
  offset = tween.Step();
  if (tween.finished) running = 0;
}

void frmgirl::Update(uusprite* target) {
  previous_ = state_;
  // A closing picture is no longer drawn, and its tweens stand still, as in kHidden.
  if (state_ == kClosing) {
    if (CountDownFrame(countdown_)) state_ = kHidden;
    return;
  }
  if (state_ == kHidden) return;
  StepTween(y_tween_, y_running_, y_offset_);
  StepTween(x_tween_, x_running_, x_offset_);
  if (state_ == kDrawing) {
    Place();
    picture_.DrawAuto(target);
    if (CountDownFrame(countdown_)) state_ = kIdle;
  } else if (state_ == kHold) {
    Place();
    picture_.DrawAuto(target);
  }
}

void frmgirl::AddNewRects() {
  if (state_ == kDrawing) g_frmmenubar.InsertRectToTable(picture_.drawn);
}

void frmgirl::RestoreIdle(const uurect& /*rect*/, uusprite* target) {
  if (state_ != kIdle) return;
  // A move started while idle, as by ScrollHeight, has not been stepped yet; the next Updates draw
  // it instead.
  if (y_running_) {
    state_ = kDrawing;
    countdown_ = g_uuwaitscale.Scale(8) + 2;
    return;
  }
  // The rectangle argument is ignored; the draw call gets only the target.
  Place();
  picture_.DrawMaskedClipped(target);
}

void frmgirl::DrawOnto(uusprite* target, int32_t percent) {
  // Works in any state, even kHidden, and leaves state and countdown alone.
  Place();
  picture_.DrawMaskedBright(target, percent);
}
