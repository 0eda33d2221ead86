/*
 * Slides a date picture in and out and draws month, day and weekday over it. ReadDate takes month
 * and day from the script variables and normalises them; Open and Refresh only show the result,
 * while Increment also stores it. In a frame AddOldRects belongs before Update and AddNewRects
 * after it, since Update's draw moves the picture and both places need repair.
 */
#include "game/frmcalendar.h"

#include "engine/mypath.h"
#include "engine/uurepairframes.h"
#include "engine/uuwaitscale.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

frmcalendar g_frmcalendar;
int32_t frmcalendar::demo_counter_ = 0;

namespace {

constexpr const char* kDateNames[3] = {"month", "day", "week"};

}  // namespace

void ReadDateVariables(int32_t& month, int32_t& day, int32_t& week, scriptvars& store) {
  int32_t* out[3] = {&month, &day, &week};
  for (int i = 0; i < 3; ++i) *out[i] = store.GetInt(kDateNames[i], 0);
}

void WriteDateVariables(int32_t month, int32_t day, int32_t week, scriptvars& store) {
  const int32_t in[3] = {month, day, week};
  for (int i = 0; i < 3; ++i) store.SetInt(kDateNames[i], in[i], 0);
}

void DrawFrameAt(uusprite* sprite, int32_t n, uusprite* target, const uupoint& p) {
  if (!sprite) return;
  sprite->SetOffset(p.x, p.y);
  sprite->SelectFrame(n);
  sprite->DrawAuto(target);
}

frmcalendar::~frmcalendar() {
  pictures_.DeleteAll();
}

template <typename F>
void frmcalendar::ForEachPicture(F f) {
  int32_t i = 0;
  // A negative draw_limit_ visits the whole list; a limit of 0 visits none, and Update then sees
  // no motion.
  for (uusprite* s = pictures_.Top(); s && (draw_limit_ < 0 || i < draw_limit_);
       s = pictures_.Next(), ++i) {
    f(*s);
  }
}

int frmcalendar::Load() {
  uusprite* picture = pictures_.AddNew();
  const char* file = g_mypath.ImgFrm("clnd01");
  if (picture->AddFrameAndMask(file, g_mypath.ImgFrm("clnd01m")) != 0) return 2;
  day_number_.Set(&g_frmuiimage.clnd1sj1, 2, 0);
  month_number_.Set(&g_frmuiimage.clnd1sj2, 2, 0);
  day_number_.value = 31;
  month_number_.value = 12;
  day_number_.center = 1;
  month_number_.center = 1;
  return 0;
}

void frmcalendar::Release() {
  pictures_.DeleteAll();
}

void frmcalendar::ReadDate(int32_t add) {
  int32_t month = 0, day = 0, week = 0;
  // The stored week is read but not used: the weekday comes from the computed date.
  ReadDateVariables(month, day, week);
  date_.Set(month, day, add);
  month_ = date_.month;
  day_ = date_.day;
  weekday_ = date_.weekday;
  month_number_.value = month_;
  day_number_.value = day_;
}

void frmcalendar::Open() {
  state_ = kOpening;
  if (uusprite* picture = GetPicture()) {
    picture->MoveEaseOut(0, -picture->GetSize().y, 0, 0, g_uuwaitscale.Scale(16));
  }
  ReadDate(0);
}

void frmcalendar::Close() {
  state_ = kClosing;
  countdown_ = 4;
  if (uusprite* picture = GetPicture()) {
    // The slide starts from rest and ends 10 pixels past the picture's height: a height of 200
    // ends at y -210.
    picture->MoveEaseOut(0, 0, 0, -(picture->GetSize().y + 10), g_uuwaitscale.Scale(15));
  }
}

void frmcalendar::Refresh() {
  ReadDate(0);
}

void frmcalendar::Increment() {
  ReadDate(1);
  // "week" receives the computed weekday.
  WriteDateVariables(month_, day_, weekday_);
}

void frmcalendar::AddOldRects() {
  if (state_ == kHidden) return;
  ForEachPicture([](uusprite& s) { g_frmmenubar.InsertRectToTable(s.GetDirtyRect()); });
}

void frmcalendar::AddNewRects() {
  if (state_ == kHidden) return;
  ForEachPicture([](uusprite& s) { g_frmmenubar.InsertRectToTable(s.drawn); });
}

void frmcalendar::Update(uusprite* target) {
  bool moving = false;
  ForEachPicture([&moving](uusprite& s) { moving = moving || !s.IsMotionDone(); });
  switch (state_) {
    // Closing draws until the slide is over, then only counts frames down; the state is not yet
    // kHidden, so the rect calls keep queueing the place.
    case kClosing:
      if (!moving) {
        if (CountDownFrame(countdown_)) state_ = kHidden;
        return;
      }
      break;
    case kOpening:
      if (!moving) state_ = kShown;
      break;
    case kHidden:
      return;
    default:
      break;
  }
  ForEachPicture([target](uusprite& s) { s.DrawAuto(target); });
  // The tenth drawn frame in demo mode advances the date, script variables included, before the
  // numbers are drawn.
  if (demo_ != 0 && ++demo_counter_ >= 10) {
    demo_counter_ = 0;
    Increment();
  }
  // Read after the picture's draw, so the date follows the slide: with y at -40 the month is at
  // -8, the day at 42 and the weekday at 105.
  const uusprite* picture = GetPicture();
  const int32_t y = picture ? picture->GetDrawPoint().y : 0;
  month_number_.Draw(target, uupoint{24, y + 32});
  day_number_.Draw(target, uupoint{71, y + 82});
  DrawFrameAt(&g_frmuiimage.clnd1wek.sprite, weekday_, target, uupoint{26, y + 145});
}
