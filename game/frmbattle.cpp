/*
 * Runs the battle screen as one map view and four panels that slide separately. Open, Close and
 * QuickClose set the state and start the repair countdown; Update then draws the parts until
 * everything has settled and moves to the next state when the countdown ends. Open brings in the
 * map view alone, so each panel needs its own OpenMeter call. Load has to come first, since it
 * makes the unit panels.
 */
#include "game/frmbattle.h"

#include <algorithm>

#include "engine/uurepairframes.h"
#include "screens/frmmenubar.h"

frmbattle g_frmbattle;

namespace {

const uupoint kViewAt{19, 89};
const uupoint kUnitRest[frmbattle::kUnits] = {{24, 6}, {424, 6}, {24, 512}};
const uupoint kEnemyRest{424, 512};

// How each panel slides: in by "battle.meter.open", out by "battle.meter.close" and by the
// battle's close.
struct Meter {
  int32_t side, open_delay, open_frames;
  int32_t close_delay, close_frames;
};
// Row k belongs to panel k, so the enemy's row comes last, at index kUnits.
constexpr Meter kMeterTable[frmbattle::kMeters] = {
    {1, 12, 16, 1, 16},
    {2, 14, 16, 3, 16},
    {1, 8, 16, 6, 24},
    {2, 12, 20, 8, 24},
};

}  // namespace

frmbattle::~frmbattle() {
  Release();
}

int frmbattle::Load() {
  if (view_.Create() != 0) return 1;
  for (int32_t k = 0; k < kUnits; ++k) {
    btunitpanel* unit = units_.AddNew();
    if (unit->Create(k) != 0) return 2 + k;
    unit->SetRest(kUnitRest[k].x, kUnitRest[k].y);
  }
  if (enemy_.Create() != 0) return 5;
  enemy_.SetRest(kEnemyRest.x, kEnemyRest.y);
  enemy_.SetMax(100);
  number_ = 3;
  enemy_.SetMorvoNumber(number_);
  view_.SetMorvoNumber(number_);
  return 0;
}

void frmbattle::Release() {
  view_.Release();
  units_.DeleteAll();
  enemy_.Release();
}

// Goes by the panels that exist, so it does nothing before Load or after Release.
template <typename F>
void frmbattle::ForEachUnit(F f) {
  for (int32_t k = 0; k < units_.Count(); ++k) f(*units_.ElementAt(k));
}

btunitpanel* frmbattle::Unit(int32_t k) {
  return k < 0 || k >= units_.Count() ? nullptr : units_.ElementAt(k);
}

void frmbattle::Open() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
  view_.SetPosition(kViewAt);
  view_.Open();
  // Zero delay and zero frames put the panels away at once; CloseMeter would slide them out by
  // their table rows.
  ForEachUnit([](btunitpanel& u) { u.Close(0, 0); });
  for (int32_t n = 0; n < frmbtview::kUnits; ++n) view_.CloseOruMaker(n);
  view_.CloseMorvoMaker();
}

void frmbattle::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
  view_.Close();
  for (int32_t k = 0; k < kMeters; ++k) CloseMeter(k);
}

void frmbattle::QuickClose() {
  // Update draws nothing in this state and just counts the repair frames, while the rectangle
  // passes go on.
  state_ = kQuickClosing;
  StartRepairFrames(countdown_);
  view_.Hide();
  ForEachUnit([](btunitpanel& u) { u.Close(0, 0); });
  enemy_.Close(0, 0);
}

void frmbattle::ForceQuickClose() {
  if (state_ == kClosing) QuickClose();
}

void frmbattle::OpenMeter(int32_t k) {
  if (k < 0 || k >= kMeters) return;
  const Meter& m = kMeterTable[k];
  if (k == kUnits) {
    enemy_.Open(m.side, m.open_delay, m.open_frames);
  } else if (btunitpanel* unit = Unit(k)) {
    unit->Open(m.side, m.open_delay, m.open_frames);
  }
}

void frmbattle::CloseMeter(int32_t k) {
  if (k < 0 || k >= kMeters) return;
  const Meter& m = kMeterTable[k];
  if (k == kUnits) {
    enemy_.Close(m.close_delay, m.close_frames);
  } else if (btunitpanel* unit = Unit(k)) {
    unit->Close(m.close_delay, m.close_frames);
  }
}

void frmbattle::SetMorvoNumber(int32_t n) {
  number_ = std::clamp(n, 3, 17);
  enemy_.SetMorvoNumber(number_);
  view_.SetMorvoNumber(number_);
}

int frmbattle::IsActive() {
  // A panel opened by OpenMeter alone also counts, because that call leaves state_ as it is.
  if (state_ != kInactive || enemy_.IsOpen()) return 1;
  for (int32_t k = 0; k < units_.Count(); ++k) {
    if (units_.ElementAt(k)->IsOpen()) return 1;
  }
  return 0;
}

void frmbattle::AddOldRects() {
  if (state_ == kInactive) return;
  frmmenubar* table = &g_frmmenubar;
  view_.AddOldRects(table);
  ForEachUnit([table](btunitpanel& u) { u.AddOldRects(table); });
  enemy_.AddOldRects(table);
}

// The view and the panels draw over whatever lies below them: nothing to cut.
void frmbattle::CutOpaqueArea() {}

void frmbattle::AddNewRects() {
  if (state_ == kInactive) return;
  frmmenubar* table = &g_frmmenubar;
  view_.AddNewRects(table);
  ForEachUnit([table](btunitpanel& u) { u.AddNewRects(table); });
  enemy_.AddNewRects(table);
}

bool frmbattle::IsSettled() {
  if (!view_.IsIdle() || !enemy_.IsSlideDone()) return false;
  for (int32_t k = 0; k < units_.Count(); ++k) {
    if (!units_.ElementAt(k)->IsSlideDone()) return false;
  }
  return true;
}

void frmbattle::Update(uusprite* target) {
  switch (state_) {
    case kQuickClosing:
      if (CountDownFrame(countdown_)) state_ = kInactive;
      return;
    case kClosing:
      // The countdown waits for the slides: once they are over nothing is drawn, so the repair
      // frames show the screen without the battle.
      if (IsSettled()) {
        if (CountDownFrame(countdown_)) state_ = kInactive;
        return;
      }
      break;
    case kOpening:
      // CountDownFrame is called when everything has settled, not before, and the opening battle
      // is drawn all the while.
      if (IsSettled() && CountDownFrame(countdown_)) state_ = kShown;
      break;
    case kShown:
      break;
    default:
      return;
  }
  // A negative draw_limit_ draws the unit panels without a limit.
  for (int32_t k = 0; k < units_.Count() && (draw_limit_ < 0 || k < draw_limit_); ++k) {
    units_.ElementAt(k)->Update(target);
  }
  enemy_.Update(target);
  view_.Update(target);
}
