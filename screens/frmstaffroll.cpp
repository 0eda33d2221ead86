/*
 * Moves each picture along a straight path worked out from what is already stacked, and runs
 * countdowns on opening and closing. Clear resets the stack counters, then Append and AppendGap
 * build the column in order. In a frame, AddOldRects and CutOpaqueArea prepare the shared table
 * before Update draws, and AddNewRects then enters the drawn areas. Closing deletes the pictures
 * at once, so AddOldRects goes on entering their last areas for a few frames.
 */
#include "screens/frmstaffroll.h"

#include "engine/mypath.h"
#include "engine/uurepairframes.h"
#include "screens/frmmenubar.h"

frmstaffroll g_frmstaffroll;

namespace {

constexpr const char* kTestPictures[] = {
    "stafcast", "stafpict", "stafscrt", "stafsund", "stafprnt", "stafpdct", "stafprog",
    "staftnks", "stafknsy", "stafjoka", "stafprdc", "stafdrct", "stafqk",
};

constexpr uurect kScreen{0, 0, 800, 600};

}  // namespace

int frmstaffroll::Load() {
  offset_x_ = 0;
  return 0;
}

void frmstaffroll::Release() {
  pictures_.DeleteAllSprites2();
  leftover_.clear();
  leftover_frames_ = 0;
}

void frmstaffroll::DeletePictures() {
  leftover_.clear();
  pictures_.ForEach([this](uusprite* s) {
    const uurect r = s->GetDirtyRect();
    if (!uurect::IsEmpty(r)) leftover_.push_back(r);
  });
  leftover_frames_ = leftover_.empty() ? 0 : kRepairFrames;
  pictures_.DeleteAllSprites2();
}

void frmstaffroll::Clear() {
  remaining_ = total_;
  stacked_ = 0;
  offset_x_ = 0;
  DeletePictures();
}

int frmstaffroll::Append(const char* file) {
  uusprite* s = pictures_.AddNewSprite();
  if (s->AddFrame(file) != 0) return 1;
  const int32_t h = s->GetSize().y;
  const int32_t x = x_ + offset_x_;
  // The sum of stacked_ and remaining_ does not change between Clears, so pictures sharing a
  // duration_ cover equal distances and keep their spacing. With a total of 3844, a first picture
  // 200 high goes from 600 to -3844 and the next from 800 to -3644: both move 4444.
  s->MoveLinear(x, kScreenHeight + stacked_, x, -remaining_, duration_);
  s->SetClip(&viewport_);
  remaining_ -= h;
  stacked_ += h;
  return 0;
}

void frmstaffroll::AppendGap(int32_t n) {
  remaining_ -= n;
  stacked_ += n;
}

// The new total reaches remaining_ only at the next Clear, while duration and x already apply to
// the next Append.
void frmstaffroll::Adjust(int32_t duration, int32_t x, int32_t spare, int32_t total) {
  duration_ = duration;
  x_ = x;
  spare_ = spare;
  total_ = total;
}

void frmstaffroll::Viewport(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  viewport_ = uurect{left, top, right, bottom};
}

void frmstaffroll::Test01() {
  state_ = kOpening;
  countdown_ = 0;
  for (const char* name : kTestPictures) {
    if (Append(g_mypath.Event(name)) != 0) break;
  }
}

void frmstaffroll::Open() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
}

void frmstaffroll::Close() {
  Clear();
  state_ = kClosing;
  StartRepairFrames(countdown_);
}

int frmstaffroll::IsOpen() {
  return state_ != kClosed ? 1 : 0;
}

void frmstaffroll::AddOldRects() {
  frmmenubar& table = g_frmmenubar;
  pictures_.ForEach([&](uusprite* s) { table.InsertRectToTable(s->GetDirtyRect()); });
  if (leftover_frames_ > 0) {
    for (const uurect& r : leftover_) table.InsertRectToTable(r);
    if (--leftover_frames_ == 0) leftover_.clear();
  }
}

void frmstaffroll::CutOpaqueArea() {
  // Update draws in kShown alone, so cutting in another state would remove areas that no picture
  // then covers.
  if (state_ != kShown) return;
  // What the next draw covers: the strip each picture leaves below itself stays in the table,
  // so the background comes back there.
  pictures_.ForEach([this](uusprite* s) {
    uurect r;
    r.Intersect(s->GetMotionRect(), viewport_);
    r.Intersect(r, kScreen);
    if (!uurect::IsEmpty(r)) g_frmmenubar.CutRectFromTable(r);
  });
}

void frmstaffroll::Update() {
  switch (state_) {
    case kOpening:
      // The Update that ends the countdown still draws nothing; the pictures first appear on the
      // next one.
      if (CountDownFrame(countdown_)) state_ = kShown;
      return;
    case kClosing:
      if (CountDownFrame(countdown_)) state_ = kClosed;
      return;
    case kShown:
      pictures_.ForEach([](uusprite* s) { s->DrawToScreen(); });
      return;
    default:
      return;
  }
}

void frmstaffroll::AddNewRects() {
  // The pictures are on the display already: only draws into the back buffer count here.
  frmmenubar& table = g_frmmenubar;
  pictures_.ForEach([&](uusprite* s) { table.InsertRectToTable(s->drawn); });
}
