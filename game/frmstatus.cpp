#include "game/frmstatus.h"

#include <algorithm>

#include "engine/mypath.h"
#include "engine/wrap32.h"
#include "screens/frmmenubar.h"

frmstatus g_frmstatus;

namespace {

// Where the side bar's strips lie in its picture: the top, the middle that
// repeats, the bottom (to the picture's end).
constexpr int32_t kStripTop[3] = {0, 8, 34};
constexpr int32_t kStripHeight[2] = {8, 26};
// The right edge of the screen that the slides start from and end at.
constexpr int32_t kOffRight = 808;

// A row's dirty rectangle without a rectangle of its ring that was never drawn: a row that a
// change of the count brings in has no earlier one, and a bounding box with that empty one
// would reach the screen's origin, far out of the frame.
uurect RowDirtyRect(const uusprite& s) {
  const uurect dirty = s.GetDirtyRect();
  int32_t latest = -1;
  for (int32_t i = 0; i < s.ring.Count(); ++i) {
    if (s.ring.ElementAt(i) == s.ring.Current()) latest = i;
  }
  if (latest < 0) return dirty;
  const uurect now = *s.ring.ElementAt(latest);
  const uurect before = *s.ring.ElementAt(latest == 0 ? s.ring.Count() - 1 : latest - 1);
  return uurect::IsEmpty(before) ? now : dirty;
}

}  // namespace

int frmstatus::Load() {
  for (int32_t i = 0; i < kRows; ++i) rows_.AddNew();
  for (int32_t i = 0; i < kRows; ++i) {
    if (const int failed = rows_.ElementAt(i)->Create(); failed != 0) return failed;
  }
  if (frame_.LoadWithMask("frmstats", "frmstatm", uupoint{324, 32}, uupoint{8, 10}) != 0) {
    return 1;
  }
  for (int32_t i = 0; i < 3; ++i) {
    strips_.AddNew();
    strip_sizes_.AddNew();
  }
  uusprite whole;
  // The two paths live in different slots of the path ring.
  if (whole.AddFrameAndMask(g_mypath.ImgFrm("frmstabr"), g_mypath.ImgFrm("frmstabm")) != 0) {
    return 2;
  }
  const uupoint size = whole.GetSize();
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t h = i < 2 ? kStripHeight[i] : size.y - kStripTop[2];
    uusprite* strip = strips_.ElementAt(i);
    // A picture too short for its strips gives an empty one, which cannot be
    // made.
    if (h < 1 || strip->AddBlankFrameAndMask(size.x, h) != 0) return 2;
    const uurect source{0, kStripTop[i], size.x, kStripTop[i] + h};
    whole.CopyMaskPart(strip, source, uupoint{});
    whole.DrawPart(strip, source, uupoint{});
    *strip_sizes_.ElementAt(i) = uupoint{size.x, h};
  }
  frame_.hide_centre = 1;
  // Like the frame's one tile row: a second run in one process must not keep the last one's bar.
  side_repeat_ = 0;
  target_x_ = 440;
  target_y_ = 20;
  ResetLineParameters();
  return 0;
}

void frmstatus::Release() {
  rows_.DeleteAll();
  frame_.pieces.DeleteAllSprites2();
  strips_.DeleteAllSprites2();
  strip_sizes_.DeleteAll();
  state_ = kHidden;
  slide_mode_ = kNoSlide;
}

void frmstatus::SetDefault() {
  target_x_ = 440;
  target_y_ = 20;
  for (int32_t i = 0; i < kRows; ++i) SetLineParameter(i, i);
  frame_.SetTiles(1, kRows);
  side_repeat_ = 7;
  visible_ = kRows;
  rows_.ForEach([](frmstatusrow* row) { row->SetValue(0); });
}

void frmstatus::SetMax(int32_t n) {
  // A runaway count would only cost draws: every piece, every frame.
  n = std::clamp(n, 0, kMaxRows);
  frame_.SetTiles(1, n);
  side_repeat_ = 2 * n / 3;
  visible_ = n;
  rows_.ForEach([](frmstatusrow* row) { row->SetValue(0); });
}

void frmstatus::SetLineParameter(int32_t row, int32_t p) {
  if (frmstatusrow* r = rows_.ElementAt(row)) r->SetParameter(p);
}

void frmstatus::SetLineValue(int32_t row, int32_t v) {
  if (frmstatusrow* r = rows_.ElementAt(row)) r->SetValue(v);
}

void frmstatus::ResetLineParameters() {
  for (int32_t i = 0; i < kRows; ++i) SetLineParameter(i, i);
  visible_ = kRows;
}

void frmstatus::Start(int32_t mode, int32_t x0, int32_t y0, int32_t n) {
  // A count of 0 is a single step; slides are not scaled by the speed setting.
  uusinmove& slide = mode == kOpenSlide ? open_slide_ : close_slide_;
  const int32_t x1 = mode == kOpenSlide ? target_x_ : kOffRight;
  slide.Set(x0, y0, x1, target_y_, n);
  slide_mode_ = mode;
  state_ = mode == kOpenSlide ? kOpening : kClosing;
}

void frmstatus::Open() {
  Start(kOpenSlide, kOffRight, target_y_, 0);
}

void frmstatus::OpenSmooth() {
  Start(kOpenSlide, 800, target_y_, 5);
}

void frmstatus::Close() {
  UpdatePosition();
  Start(kCloseSlide, current_x_, current_y_, 0);
}

void frmstatus::CloseSmooth() {
  UpdatePosition();
  Start(kCloseSlide, current_x_, current_y_, 5);
}

void frmstatus::Locate(int32_t x, int32_t y) {
  target_x_ = x;
  target_y_ = y;
}

void frmstatus::LocateUnder(int32_t x, int32_t y) {
  target_x_ = x;
  target_y_ = Wrap32(int64_t{y} - frame_.GetOuterSize().y);
}

int frmstatus::SlideFinished() const {
  if (slide_mode_ == kOpenSlide) return open_slide_.finished;
  if (slide_mode_ == kCloseSlide) return close_slide_.finished;
  return 1;
}

void frmstatus::UpdatePosition() {
  if (slide_mode_ == kOpenSlide) {
    open_slide_.StepOut();
    current_x_ = open_slide_.x;
    current_y_ = open_slide_.y;
  } else if (slide_mode_ == kCloseSlide) {
    close_slide_.StepIn();
    current_x_ = close_slide_.x;
    current_y_ = close_slide_.y;
  }
  LayoutLines();
  frame_.SetPosition(Wrap32(int64_t{current_x_} - 8), Wrap32(int64_t{current_y_} - 10));
  side_x_ = Wrap32(int64_t{current_x_} + 327);
  side_y_ = Wrap32(int64_t{current_y_} - 5);
}

void frmstatus::LayoutLines() {
  int32_t x = current_x_, y = current_y_;
  for (int32_t i = 0; i < kRows && (visible_ < 0 || i < visible_); ++i) {
    frmstatusrow* row = rows_.ElementAt(i);
    if (!row) break;
    const uupoint size = row->GetSize();
    // A row that would pass the screen's bottom starts a new column.
    if (int64_t{y} + size.y > 600) {
      y = current_y_;
      x = Wrap32(int64_t{x} + size.x);
    }
    row->SetPosition(x, y);
    y = Wrap32(int64_t{y} + size.y);
  }
}

void frmstatus::DrawSideBar(uusprite* target) {
  int32_t y = side_y_;
  auto draw = [&](int32_t i) {
    uusprite* strip = strips_.ElementAt(i);
    const uupoint* size = strip_sizes_.ElementAt(i);
    if (!strip || !size) return;
    strip->SetOffset(side_x_, y);
    strip->DrawAuto(target);
    y = Wrap32(int64_t{y} + size->y);
  };
  draw(0);
  for (int32_t i = 0; i < side_repeat_; ++i) draw(1);
  draw(2);
}

uurect frmstatus::RowBounds(bool dirty) {
  uurect bounds;
  for (int32_t i = 0; i < kRows && (visible_ < 0 || i < visible_); ++i) {
    frmstatusrow* row = rows_.ElementAt(i);
    if (!row) break;
    const uurect r = dirty ? RowDirtyRect(row->sprite) : row->sprite.drawn;
    if (uurect::IsEmpty(r)) continue;
    if (uurect::IsEmpty(bounds)) {
      bounds = r;
    } else {
      bounds.Union(bounds, r);
    }
  }
  return bounds;
}

// Rows past the screen's bottom continue in a column beside the frame: their area is queued too,
// where it reaches out of the frame's.
void frmstatus::QueueWithRows(const uurect& frame, const uurect& rows) {
  g_frmmenubar.InsertRectToTable(frame);
  uurect inside;
  inside.Intersect(rows, frame);
  if (inside != rows) g_frmmenubar.InsertRectToTable(rows);
}

void frmstatus::AddOldRects() {
  QueueWithRows(frame_.GetDirtyBounds(), RowBounds(true));
}

void frmstatus::AddNewRects() {
  QueueWithRows(frame_.GetDrawnBounds(), RowBounds(false));
}

void frmstatus::Update() {
  Update(g_frmmenubar.GetBackBuffer());
}

void frmstatus::Update(uusprite* target) {
  if (state_ == kOpening && SlideFinished()) state_ = kShown;
  // Drawn once more in the frame that finds the closing slide finished.
  if (state_ == kClosing && SlideFinished()) state_ = kHidden;
  UpdatePosition();
  frame_.Draw(target);
  for (int32_t i = 0; i < kRows && (visible_ < 0 || i < visible_); ++i) {
    if (frmstatusrow* row = rows_.ElementAt(i)) row->Draw(target);
  }
  DrawSideBar(target);
}
