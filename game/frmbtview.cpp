/*
 * Draws the battle map with the enemy marker and the unit markers on it. The move and open calls
 * store targets and tweens; Update advances them once a frame. It runs the map effects first,
 * which force kRedraw, then the opening, closing or redraw state, and last the markers, whose
 * origin is normally the map's draw point of that frame. Once shown, the map lies in the screen
 * background and the markers are drawn over it. Create has to come first, as it makes the map, the
 * effect layers and the markers.
 */
#include "game/frmbtview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/mypath.h"
#include "engine/uurepairframes.h"
#include "engine/wrap32.h"
#include "screens/frmmenubar.h"

// Shared by the views and set up once, when number 6 is first drawn; Release does not reset it, so
// the orbit goes on from where it was.
uuorbit frmbtview::orbit_;
int32_t frmbtview::orbit_set_ = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = 0.017453293;

const uupoint kUnitPlaces[frmbtview::kUnits] = {{580, 220}, {660, 300}, {740, 380}};

}  // namespace

frmbtview::~frmbtview() {
  Release();
}

int frmbtview::Create() {
  enemy_.Create();
  if (LoadMap(map_, 1) != 0) return 1;
  const uupoint size = map_.GetSize();
  if (layer_a_.AddBlankFrame(size.x, size.y) != 0) return 2;
  if (layer_b_.AddBlankFrame(size.x, size.y) != 0) return 3;
  for (int32_t i = 0; i < kUnits; ++i) {
    btorumarker* unit = units_.AddNew();
    // units_ and moves_ run side by side: entry i of one belongs to entry i of the other.
    moves_.AddNew();
    if (unit->Create(i) != 0) return 4;
    unit->SetPosition(kUnitPlaces[i]);
  }
  enemy_.SetPosition(uupoint{120, 100});
  return 0;
}

void frmbtview::Release() {
  enemy_.Release();
  map_.Release();
  layer_a_.Release();
  layer_b_.Release();
  units_.DeleteAll();
  moves_.DeleteAll();
}

int frmbtview::LoadMap(uusprite& sprite, int32_t n) {
  char name[16];
  // Map 5 is "btmap05"; the clamp turns 0 into 1 and 40 into 30.
  std::snprintf(name, sizeof name, "btmap%02d", std::clamp(n, 1, 30));
  return sprite.LoadFrame(g_mypath.ImgFrm(name), 0) != 0 ? 1 : 0;
}

// A number out of range means unit 0 and is not ignored: OpenOruMaker with 7 opens the first
// marker.
int32_t frmbtview::Unit(int32_t n) const {
  return n <= 0 || n >= units_.Count() ? 0 : n;
}

btorumarker* frmbtview::OruMarker(int32_t n) {
  return units_.ElementAt(Unit(n));
}

frmbtview::OruMove* frmbtview::OruMoveOf(int32_t n) {
  return moves_.ElementAt(Unit(n));
}

template <typename F>
void frmbtview::ForEachUnit(F f) {
  for (int32_t i = 0; i < units_.Count(); ++i) f(*units_.ElementAt(i), i);
}

// The map sprite stays put here; the next slide or shake reads x_ and y_.
void frmbtview::SetPosition(const uupoint& p) {
  x_ = p.x;
  y_ = p.y;
  enemy_.SetOrigin(p);
  ForEachUnit([&p](btorumarker& u, int32_t) { u.SetOrigin(p); });
}

void frmbtview::SetMorvoNumber(int32_t n) {
  number_ = n;
  enemy_.SetNumber(n);
}

int frmbtview::SetMap(int32_t n) {
  const int failed = LoadMap(map_, n);
  map_index_ = std::clamp(n, 1, 30) - 1;
  twin_on_ = 0;
  return failed;
}

// The fade starts even if a layer fails. With step 5 the first Update blends at 5 percent and the
// 20th at 100. Anime2Map uses the same two layers, so either call replaces the other's pictures.
int frmbtview::OverlapMap(int32_t a, int32_t b, int32_t step) {
  int failed = LoadMap(layer_a_, a) != 0 ? 1 : 0;
  if (LoadMap(layer_b_, b) != 0 && failed == 0) failed = 2;
  cross_fade_ = 1;
  percent_ = 0;
  step_ = step;
  return failed;
}

int frmbtview::Anime2Map(int32_t a, int32_t b) {
  int failed = LoadMap(layer_a_, a) != 0 ? 1 : 0;
  if (LoadMap(layer_b_, b) != 0 && failed == 0) failed = 2;
  alternation_ = 1;
  alternation_counter_ = 0;
  return failed;
}

void frmbtview::Anime2MapOff() {
  alternation_ = 0;
  alternation_counter_ = 0;
}

void frmbtview::StartShake(int32_t ax, int32_t ay, int32_t frames) {
  shake_.Set(x_, y_, ax, ay, frames);
  shake_on_ = 1;
}

void frmbtview::Set7Morvo(int32_t t) {
  if (number_ != 7) return;
  // The twin points are marker origins, not marker positions: with the map at (19, 89), t = 1
  // moves them to (29, 119) and (9, 59) in 30 steps.
  const uupoint p = map_.GetDrawPoint();
  auto at = [&p](int32_t dx, int32_t dy) { return p.Offset(dx, dy); };
  auto start = [](uuhalfsin& tween, const uupoint& from, const uupoint& to) {
    tween.Set(from.x, from.y, to.x, to.y, 30);
  };
  switch (t) {
    case 1:  // split
      start(twin_a_, p, at(10, 30));
      start(twin_b_, p, at(-10, -30));
      break;
    case 2:  // cross
      start(twin_a_, at(15, -20), at(-15, 20));
      start(twin_b_, at(-15, 20), at(15, -20));
      break;
    case 3:  // merge
      start(twin_a_, at(15, -20), p);
      start(twin_b_, at(-15, 20), p);
      break;
    default:
      twin_on_ = 0;
      return;
  }
  twin_on_ = 1;
}

void frmbtview::OpenMorvoMaker(const uupoint& p, int32_t deg) {
  enemy_x_ = p.x;
  enemy_y_ = p.y;
  moving_ = 0;
  // UpdateMarkers adds pi, so the marker is given deg plus 180 degrees.
  heading_ = deg * kRadiansPerDegree;
  enemy_.Open();
}

void frmbtview::OpenQuickMorvoMaker() {
  enemy_.OpenQuick();
}

void frmbtview::CloseMorvoMaker() {
  enemy_.Close(2);
}

void frmbtview::MoveMorvoMaker(const uupoint& p, int32_t frames, int32_t type) {
  // Taken before the target is stored. UpdateMarkers keeps enemy_x_ and enemy_y_ at the point
  // reached, so a new move in mid-course starts there. For a move from (100, 100) to (200, 100)
  // atan2 gives -pi/2, and with pi added pi/2, towards larger x.
  const uupoint old{enemy_x_, enemy_y_};
  motion_type_ = type;
  enemy_x_ = p.x;
  enemy_y_ = p.y;
  // The marker shows facing heading + pi: the way it travels.
  heading_ = std::atan2(static_cast<double>(old.x) - p.x, static_cast<double>(old.y) - p.y);
  moving_ = 1;
  switch (type) {
    case 0:
      scurve_.Set(old.x, old.y, p.x, p.y, frames);
      break;
    case 1:
      line_.Set(old.x, old.y, p.x, p.y, frames);
      break;
    case 2:
      ease_.Set(old.x, old.y, p.x, p.y, frames);
      break;
    default:
      break;
  }
}

void frmbtview::OpenOruMaker(int32_t n, const uupoint& p) {
  OruMove* move = OruMoveOf(n);
  btorumarker* unit = OruMarker(n);
  if (!move || !unit) return;
  move->x = p.x;
  move->y = p.y;
  move->moving = 0;
  unit->SetPosition(p);
  unit->Open();
}

void frmbtview::OpenQuickOruMaker(int32_t n) {
  if (btorumarker* unit = OruMarker(n)) unit->OpenQuick();
}

void frmbtview::CloseOruMaker(int32_t n) {
  if (btorumarker* unit = OruMarker(n)) unit->Close(2);
}

void frmbtview::MoveOruMaker(int32_t n, const uupoint& p, int32_t frames) {
  OruMove* move = OruMoveOf(n);
  if (!move) return;
  // move->x and move->y hold the last target, not the point reached, so a second call during a
  // move starts from that target.
  move->tween.Set(move->x, move->y, p.x, p.y, frames);
  move->x = p.x;
  move->y = p.y;
  move->moving = 1;
}

void frmbtview::Open() {
  state_ = kOpening;
  StartRepairFrames(countdown_);
  // A fade or shake still running would set kRedraw in Update and end the slide before it began.
  cross_fade_ = 0;
  shake_on_ = 0;
  // Not scaled by the animation speed: the battle keeps its own timing.
  map_.MoveEaseOut(x_, -map_.GetSize().y, x_, y_, 16);
}

void frmbtview::Close() {
  state_ = kClosing;
  StartRepairFrames(countdown_);
  close_delay_ = 14;
  close_frames_ = 15;
  // The map drawn into the background goes with the mode's own background.
  g_frmmenubar.ApplyScreenMode();
}

void frmbtview::Hide() {
  state_ = kStopped;
  StartRepairFrames(countdown_);
  g_frmmenubar.ApplyScreenMode();
}

void frmbtview::Flash() {
  state_ = kRedraw;
  StartRepairFrames(countdown_);
}

int frmbtview::IsIdle() {
  // Right after Close the slide has not begun, so the map's motion can still count as done; the
  // delay keeps the view from passing as idle.
  if (state_ == kClosing && close_delay_ > 0) return 0;
  if (!map_.IsMotionDone()) return 0;
  for (int32_t i = 0; i < units_.Count(); ++i) {
    if (!units_.ElementAt(i)->IsIdle()) return 0;
  }
  return 1;
}

void frmbtview::AddOldRects(frmmenubar* table) {
  if (state_ == kHidden || !table) return;
  table->InsertRectToTable(map_.GetDirtyRect());
  ForEachUnit([table](btorumarker& u, int32_t) { u.AddOldRects(table); });
  enemy_.AddOldRects(table);
}

void frmbtview::AddNewRects(frmmenubar* table) {
  if (state_ == kHidden || !table) return;
  table->InsertRectToTable(map_.drawn);
  ForEachUnit([table](btorumarker& u, int32_t) { u.AddNewRects(table); });
  enemy_.AddNewRects(table);
}

void frmbtview::UpdateMarkers() {
  // Number 6 does not follow moves: it runs on the orbit, and unit 2 goes with it, 16 away along
  // the heading. The early return also leaves the stored unit moves standing.
  if (number_ == 6) {
    if (!orbit_set_) {
      const uupoint size = map_.GetSize();
      orbit_.Set(size.x / 2, size.y / 2 - 16, 290, 160, 240);
      orbit_set_ = 1;
    }
    orbit_.Step();
    enemy_x_ = orbit_.x;
    enemy_y_ = orbit_.y;
    enemy_.SetPosition(uupoint{enemy_x_, enemy_y_});
    // A full turn is 40960 units of angle, so 10240 is 90 degrees and the heading 90 + 93 = 183.
    const double phi = orbit_.angle * 2 * kPi / 40960 + 93 * kPi / 180;
    enemy_.SetHeading(phi);
    if (btorumarker* unit = units_.ElementAt(2)) {
      unit->SetPosition(uupoint{static_cast<int32_t>(enemy_x_ + 16 * std::sin(phi)),
                                static_cast<int32_t>(enemy_y_ + 16 * std::cos(phi))});
    }
    return;
  }
  if (moving_) {
    auto follow = [this](const auto& record) {
      if (record.finished) moving_ = 0;
      enemy_x_ = record.x;
      enemy_y_ = record.y;
    };
    switch (motion_type_) {
      case 0:
        scurve_.Step();
        follow(scurve_);
        break;
      case 1:
        line_.Step();
        follow(line_);
        break;
      case 2:
        ease_.StepOut();
        follow(ease_);
        break;
      default:
        break;  // already standing at its new point
    }
  }
  enemy_.SetPosition(uupoint{enemy_x_, enemy_y_});
  enemy_.SetHeading(heading_ + kPi);
  for (int32_t i = 0; i < units_.Count() && i < moves_.Count(); ++i) {
    OruMove* move = moves_.ElementAt(i);
    if (!move->moving) continue;
    move->tween.Step();
    if (move->tween.finished) move->moving = 0;
    units_.ElementAt(i)->SetPosition(uupoint{move->tween.x, move->tween.y});
  }
}

void frmbtview::DrawMarkers(uusprite* target) {
  UpdateMarkers();
  const uupoint origin = map_.GetDrawPoint();
  enemy_.BeginFrame();
  if (number_ == 7 && twin_on_) {
    twin_a_.Step();
    twin_b_.Step();
    enemy_.SetOrigin(uupoint{twin_a_.x, twin_a_.y});
    enemy_.Update(target);
    enemy_.SetOrigin(uupoint{twin_b_.x, twin_b_.y});
    enemy_.Update(target);
  } else {
    enemy_.SetOrigin(origin);
    enemy_.Update(target);
  }
  for (int32_t i = 0; i < units_.Count() && (draw_limit_ < 0 || i < draw_limit_); ++i) {
    btorumarker* unit = units_.ElementAt(i);
    unit->SetOrigin(origin);
    unit->Update(target);
  }
}

void frmbtview::Update(uusprite* target) {
  if (cross_fade_) {
    // Held at 0 from below: a step of 0 or less never ends the fade.
    percent_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{percent_} + step_, 0, 100));
    state_ = kRedraw;
    StartRepairFrames(countdown_);
    // The blend at 100 is still made below, and the finished picture stays in map_.
    if (percent_ >= 100) cross_fade_ = 0;
    if (uubmp02* map = map_.CurrentFrame()) {
      const uupoint size = map->Size();
      map->CrossFade(layer_a_.CurrentFrame(), layer_b_.CurrentFrame(), percent_, 0, 0, size.x,
                     size.y);
    }
  }
  if (alternation_) {
    state_ = kRedraw;
    StartRepairFrames(countdown_);
  }
  if (shake_on_) {
    shake_.Step();
    state_ = kRedraw;
    StartRepairFrames(countdown_);
    map_.SetOffset(shake_.x, shake_.y);
    if (shake_.finished) shake_on_ = 0;
  }
  switch (state_) {
    case kStopped:
      if (CountDownFrame(countdown_)) state_ = kHidden;
      return;
    case kClosing:
      // From 14 the delay passes this test 13 times, and each time the slide and the markers'
      // closing start again; from the 14th call on they run through.
      if (--close_delay_ > 0) {
        map_.MoveEaseIn(x_, y_, x_, -map_.GetSize().y, close_frames_);
        ForEachUnit([](btorumarker& u, int32_t) { u.Close(15); });
        enemy_.Close(15);
      }
      if (map_.IsMotionDone()) {
        if (CountDownFrame(countdown_)) state_ = kHidden;
        return;
      }
      map_.DrawAuto(target);
      break;
    case kOpening:
      // A close delay left over from an interrupted close holds the view back.
      if (close_delay_ > 0 && --close_delay_ > 0) return;
      if (map_.IsMotionDone()) {
        if (CountDownFrame(countdown_)) state_ = kShown;
        // The map is put into the background on each repair frame, not just the last.
        g_frmmenubar.DrawOnBackground(&map_);
      }
      map_.DrawAuto(target);
      break;
    case kRedraw:
      // The markers are neither drawn nor stepped in this state: tweens and the orbit stand still
      // until kShown.
      if (CountDownFrame(countdown_)) state_ = kShown;
      if (alternation_) {
        // Odd counts show layer_a_, even ones layer_b_, the first being 1. Past the largest value
        // the count goes on from the smallest, and the test against 0 also holds for negative odd
        // counts.
        alternation_counter_ = Wrap32(int64_t{alternation_counter_} + 1);
        uusprite& layer = alternation_counter_ % 2 != 0 ? layer_a_ : layer_b_;
        const uupoint at = map_.GetDrawPoint();
        layer.SetOffset(at.x, at.y);
        g_frmmenubar.DrawOnBackground(&layer);
      } else {
        g_frmmenubar.DrawOnBackground(&map_);
      }
      return;
    case kHidden:
      return;
    default:
      break;
  }
  DrawMarkers(target);
}
