/*
 * Composes each frame in an 800x600 back buffer and copies only the rectangles that may differ
 * from what the display holds. BeginFrame empties the table, the screens queue and cut rectangles,
 * RestoreBackground repaints the background inside them, the screens draw, and Present ends the
 * journal and copies. UpdateBar then draws straight onto the display, and WaitNextFrame handles
 * the box clicks and waits for the tick. Setting a mode either draws its background at once or
 * arms a transition, which Present advances by one step a frame.
 */
#include "screens/frmmenubar.h"

#include <algorithm>
#include <limits>

#include "engine/mypath.h"
#include "engine/shell.h"
#include "engine/uuddraw.h"
#include "engine/uurepairframes.h"
#include "engine/uutimer.h"
#include "screens/frmuiimage.h"

frmmenubar g_frmmenubar;

namespace {

// Takes the place of a scene while none is registered, so callers of Scene() need no null test;
// its MakeRoom reports success without drawing.
class noscene final : public menubarscene {
 public:
  int MakeRoom() override { return 0; }
  uusprite* Background() override { return &background_; }
  int GirlShown() override { return 0; }
  void GirlRedraw() override {}
  void GirlUpdate(uusprite*) override {}
  void GirlRestoreIdle(const uurect&, uusprite*) override {}
  void GirlDrawOnto(uusprite*, int32_t) override {}

 private:
  uusprite background_;
};

// Constant-initialised, so a scene registered while other files are initialised stays.
menubarscene* g_scene = nullptr;

menubarscene& Scene() {
  // Built on first use, so it does not depend on the order in which the files' global objects are
  // constructed.
  static noscene none;
  return g_scene ? *g_scene : none;
}

}  // namespace

void RegisterMenuBarScene(menubarscene* scene) {
  // Only the pointer is kept and nothing here deletes it: the scene must outlive its use or be
  // replaced with null first.
  g_scene = scene;
}

frmmenubar::frmmenubar() {
  for (int32_t i = 0; i < kPoolNodes; ++i) table_.AppendNewRect();
}

int frmmenubar::Load() {
  if (back_.AddBlankFrame(800, 600) != 0) return 1;
  if (bar_.AddFrame(g_mypath.ImgFrm("frmbar1")) != 0) return 3;
  if (bar_highlight_.AddFrame(g_mypath.ImgFrm("frmbar2")) != 0) return 4;
  // Mode 0 comes after the back buffer, because applying it draws the background into back_.
  if (SetScreenMode(0) != 0) return 5;
  SetLive(0);
  return 0;
}

void frmmenubar::Release() {
  back_.Release();
  bar_.Release();
  bar_highlight_.Release();
}

// The transition flags are cleared first because ApplyScreenMode raises again those the new mode
// needs; levels and steps are set there too.
int frmmenubar::SetScreenMode(int mode) {
  mode_ = mode;
  fade_ = 0;
  colour_fade_ = 0;
  girl_layer_ = 0;
  dissolve_ = 0;
  wipe_ = 0;
  return ApplyScreenMode();
}

// Modes 0 to 4, 6 and 7 draw the background at once, while 8 to 16 arm a transition. Mode 5 and
// unknown values reach the default and leave the picture alone.
int frmmenubar::ApplyScreenMode() {
  uusprite* background = GetBackground();
  int failed = 0;
  switch (mode_) {
    case 0:
      // A room that failed part-way is still shown as far as it was composed.
      failed = Scene().MakeRoom();
      // While this countdown runs, each Present queues the whole screen, whatever the screens have
      // queued.
      StartRepairFrames(full_redraw_);
      background->Draw(&back_);
      break;
    case 1:
    case 6:
    case 7:
      background->SelectFrame(0);
      if (mode_ == 7) {
        background->Fill(0xFFFFFF);
      } else {
        background->Clear();
      }
      StartRepairFrames(full_redraw_);
      background->Draw(&back_);
      break;
    case 2:
    case 3:
    case 4: {
      static const char* const kPictures[] = {"bg01", "tit01", "albm01"};
      // Mode 2 takes index 0 and mode 4 index 2, so mode 3 loads "tit01".
      failed = LoadBackground(g_mypath.ImgFrm(kPictures[mode_ - 2]));
      background->Draw(&back_);
      break;
    }
    case 8:
      failed = Scene().MakeRoom();
      girl_layer_ = Scene().GirlShown();
      fade_ = 1;
      // The level is the picture's percentage over black. FadeStep adds the step before drawing,
      // so the first frame shows 10 and the tenth reaches 100.
      fade_level_ = 0;
      fade_step_ = 10;
      break;
    case 9:
    case 16:
      girl_layer_ = Scene().GirlShown();
      fade_ = 1;
      fade_level_ = 100;
      fade_step_ = -10;
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      colour_fade_ = 1;
      // Even modes fade in from the colour and odd ones fade out to it; 10 and 11 use black, 12
      // and 13 white. Mode 13 thus starts at 100 with step -10 toward 0xFFFFFF.
      fade_level_ = mode_ % 2 == 0 ? 0 : 100;
      fade_step_ = mode_ % 2 == 0 ? 10 : -10;
      fade_colour_ = mode_ < 12 ? 0 : 0xFFFFFF;
      break;
    case 14:
      wipe_phase_ = -1;
      wipe_ = 1;
      wipe_x_ = -32;
      wipe_y_ = -52;
      wipe_countdown_ = 0;
      break;
    case 15:
      girl_layer_ = Scene().GirlShown();
      fade_ = 1;
      fade_level_ = 0;
      fade_step_ = 10;
      break;
    default:
      break;
  }
  return failed != 0 ? 1 : 0;
}

int frmmenubar::LoadBackground(const char* path) {
  uusprite* background = GetBackground();
  if (background->LoadFrame(path, 0) == 0) return 0;
  // Without its picture the background would keep whatever was there before, or nothing to
  // restore from: black says what happened.
  background->SelectFrame(0);
  background->Clear();
  return 1;
}

int frmmenubar::BgShow(const char* name) {
  const int failed = LoadBackground(g_mypath.Event(name));
  GetBackground()->Draw(&back_);
  // The next BeginFrame queues the whole screen for this; the current table is not touched.
  background_changed_ = 1;
  return failed;
}

int frmmenubar::BgOpen(const char* name) {
  saved_mode_ = mode_;
  mode_ = 5;
  return BgShow(name);
}

int frmmenubar::BgClose() {
  mode_ = saved_mode_;
  // Unlike SetScreenMode this does not stop a running transition, and a saved mode such as 8
  // starts its fade again.
  return ApplyScreenMode();
}

int frmmenubar::BgLoad(const char* name) {
  return BgShow(name);
}

int frmmenubar::StartDissolve(const char* name, int32_t speed) {
  // The new picture replaces the background at once, but back_ keeps the old image: that is what
  // DissolveStep blends from.
  const int failed = LoadBackground(g_mypath.Event(name));
  dissolve_ = 1;
  dissolve_progress_ = 0;
  // A step of 0 or less would blend toward the picture for ever.
  dissolve_speed_ = speed > 0 ? speed : 3;
  return failed;
}

int frmmenubar::BgOverlap(const char* name) {
  return StartDissolve(name, 3);
}

int frmmenubar::BgOverlap2(const char* name, int32_t speed) {
  return StartDissolve(name, speed);
}

// Reading stops at the first character that is not a digit: "d012b" gives 12, while "dx1" gives
// -1.
int32_t frmmenubar::AlbumMark(const char* name) {
  if (!name || (name[0] != 'd' && name[0] != 'D')) return -1;
  if (name[1] < '0' || name[1] > '9') return -1;
  int64_t n = 0;
  for (const char* c = name + 1; *c >= '0' && *c <= '9'; ++c) {
    // Clamping at each digit keeps n * 10 + 9 within 64 bits however long the number is.
    n = std::min<int64_t>(n * 10 + (*c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(n);
}

uusprite* frmmenubar::GetBackground() {
  return Scene().Background();
}

void frmmenubar::DrawOnBackground(uusprite* sprite) {
  if (sprite) sprite->DrawAuto(GetBackground());
}

void frmmenubar::RestoreBackground() {
  uusprite* background = GetBackground();
  int32_t i = 0;
  for (uurect* live = table_.Top(); live && i < live_; live = table_.Next(), ++i) {
    const uurect r = *live;
    background->DrawPartAt(&back_, r);
    // The clip stays on the last live rectangle after the loop, so a later draw that needs a
    // larger area must set its own.
    back_.SetClip(&r);
    Scene().GirlRestoreIdle(r, &back_);
  }
}

void frmmenubar::Present() {
  journal_.EndFrame();
  ++frame_;
  damage_[1] = std::move(damage_[0]);
  const std::vector<uurect>* damage = journal_.LastDamage();
  // A null damage list means the changes are unknown, which is not the same as an empty list,
  // where nothing changed.
  damage_[0] = Damage{frame_, damage != nullptr, damage ? *damage : std::vector<uurect>{}};
  present_skipped_ = 0;
  if (full_redraw_ > 0) {
    --full_redraw_;
    // The whole screen goes in front, so resolving leaves of the other rectangles at most their
    // parts outside it.
    InsertRectAt(0, kScreen);
    ResolveOverlaps();
  }
  // While one of these runs the whole screen changes every frame.
  const int whole = fade_ || colour_fade_ || dissolve_;
  // The last frame of a fade out is presented too: skipping it would let a flipping display
  // show the frame before last, a step brighter, before the black.
  if (fade_) FadeStep();
  if (colour_fade_) ColourFadeStep();
  if (dissolve_) DissolveStep();
  // These draw into the back buffer after the frame's draws (a wipe's last step too), where
  // the journal does not see them.
  if (whole || wipe_) damage_[0].known = false;
  // The value was taken before the steps, since a transition's last step clears its own flag.
  // Returning here also holds a wipe still while a whole-screen transition runs.
  if (whole) {
    PresentAll();
    // The presented_ records stay as they were: this frame's unknown damage, and then their age,
    // keep FindUnshown from using them.
    presented_area_ = int64_t{kScreen.right} * kScreen.bottom;
    return;
  }
  // The wipe must run before the rectangles are collected, because it queues its tile in the
  // table.
  if (wipe_) WipeStep();
  std::vector<uurect> rects;
  rects.reserve(static_cast<size_t>(live_));
  int32_t i = 0;
  for (uurect* live = table_.Top(); live && i < live_; live = table_.Next(), ++i) {
    rects.push_back(*live);
  }
  std::vector<uurect> copy;
  if (FindUnshown(rects, copy)) {
    present_skipped_ = copy.empty() ? 1 : 0;
  } else {
    copy = rects;
  }
  back_.ClearClip();
  presented_area_ = 0;
  for (const uurect& r : copy) {
    back_.SetClip(&r);
    back_.DrawToScreen();
    presented_area_ += int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  // The clip as copying every rectangle would have left it.
  if (rects.empty()) {
    back_.ClearClip();
  } else {
    back_.SetClip(&rects.back());
  }
  presented_[1] = std::move(presented_[0]);
  // All the rectangles are recorded, not just those copied, because the parts left out were
  // already on the surface. The stamp is read after the copies so that it describes the surface
  // they left.
  presented_[0] = Presented{std::move(rects), g_uuddraw.BackStamp(), frame_};
}

// Looks for a recent Present whose stamp matches the surface, then collects the parts of rects it
// did not cover and the parts changed since. At frame 10, a record of frame 9 needs only the
// damage of frame 10; one of frame 8 needs that of 9 and 10. The collected pieces may overlap.
bool frmmenubar::FindUnshown(const std::vector<uurect>& rects, std::vector<uurect>& copy) {
  // The display's back surface holds what a Present copied there, unless something touched it
  // since: a window's the last one's, a flipping pair's the one before. Of the image then, only
  // what the frames since changed differs from the back buffer's now.
  const uint64_t stamp = g_uuddraw.BackStamp();
  if (stamp == 0) return false;
  for (const Presented& p : presented_) {
    // Frame 0 marks a record never filled, and damage is kept for two frames only, so an older
    // record cannot be brought up to date.
    if (p.stamp != stamp || p.frame == 0 || frame_ - p.frame > 2) continue;
    bool known = true;
    for (const Damage& d : damage_) {
      if (d.frame > p.frame && !d.known) known = false;
    }
    if (!known || (frame_ - p.frame == 2 && damage_[1].frame != p.frame + 1)) continue;
    copy.clear();
    for (const uurect& r : rects) {
      // Every piece must be copied, however many.
      uurect::Remainder(r, p.rects, copy, std::numeric_limits<size_t>::max());
      for (const Damage& d : damage_) {
        if (d.frame <= p.frame) continue;
        for (const uurect& c : d.rects) {
          uurect both;
          both.Intersect(r, c);
          if (!uurect::IsEmpty(both)) copy.push_back(both);
        }
      }
    }
    return true;
  }
  return false;
}

// The sign of fade_step_ decides which end is reached. Each end clears fade_ and starts the repair
// countdown, so the following Presents queue the whole screen.
void frmmenubar::FadeStep() {
  uusprite* background = GetBackground();
  fade_level_ += fade_step_;
  if (fade_level_ <= 0) {
    fade_level_ = 0;
    fade_ = 0;
    StartRepairFrames(full_redraw_);
    background->DrawTint(&back_, 0, 0);
    if (girl_layer_) {
      Scene().GirlRedraw();
      Scene().GirlDrawOnto(&back_, 0);
    }
    // The mode is set but not applied, so the background sprite keeps its picture under the black
    // screen.
    mode_ = 6;
    return;
  }
  if (fade_level_ < 100) {
    background->DrawTint(&back_, 0, fade_level_);
    if (girl_layer_) Scene().GirlDrawOnto(&back_, fade_level_);
    return;
  }
  fade_level_ = 100;
  fade_ = 0;
  StartRepairFrames(full_redraw_);
  background->Draw(&back_);
  if (girl_layer_) {
    Scene().GirlRedraw();
    Scene().GirlUpdate(&back_);
  }
}

// Works like FadeStep, but toward fade_colour_ and without the girl's layer; a fade out ends in
// mode 6 even when the colour is white.
void frmmenubar::ColourFadeStep() {
  uusprite* background = GetBackground();
  fade_level_ += fade_step_;
  if (fade_level_ <= 0) {
    fade_level_ = 0;
    colour_fade_ = 0;
    StartRepairFrames(full_redraw_);
    background->DrawTint(&back_, fade_colour_, 0);
    mode_ = 6;
    return;
  }
  if (fade_level_ < 100) {
    background->DrawTint(&back_, fade_colour_, fade_level_);
    return;
  }
  fade_level_ = 100;
  colour_fade_ = 0;
  StartRepairFrames(full_redraw_);
  background->Draw(&back_);
}

void frmmenubar::DissolveStep() {
  uusprite* background = GetBackground();
  if (dissolve_progress_ >= 100) {
    background->Draw(&back_);
    dissolve_ = 0;
    StartRepairFrames(full_redraw_);
    return;
  }
  // Each blend starts from the last one's result, so the small weights add up. The weight stays 7
  // until progress 32 and reaches 24 at 99; at speed 3 there are 34 blends, then a plain draw
  // removes what is left of the old image.
  const int32_t weight = std::max(7, dissolve_progress_ / 4);
  uubmp02* back = back_.CurrentFrame();
  background->SelectFrame(0);
  if (back) back->CrossFade(back, background->CurrentFrame(), weight, 0, 0, 800, 600);
  dissolve_progress_ += dissolve_speed_;
}

void frmmenubar::WipeStep() {
  uusprite& tile = g_frmuiimage.btem01;
  tile.SetPosition(wipe_x_, wipe_y_);
  // The tile goes into the background as well, or the next restore there would wipe it out again.
  tile.DrawAuto(GetBackground());
  tile.DrawAuto(&back_);
  const uurect r{wipe_x_, wipe_y_, wipe_x_ + 121, wipe_y_ + 104};
  uurect on_screen;
  on_screen.Intersect(r, kScreen);
  if (!uurect::IsEmpty(on_screen)) {
    InsertRectAt(0, r);
    ResolveOverlaps();
  }
  // The countdown starts at 0, so the first position is drawn on three calls and each later one on
  // two.
  if (--wipe_countdown_ > 0) return;
  wipe_countdown_ = 2;
  if (wipe_phase_ == -1) {
    // The first position stays twice as long.
    wipe_phase_ = 0;
    return;
  }
  // The tiles zigzag: x runs -32, 58, 148 while y alternates between the row's start and 52 above
  // it. In the first row the upper tiles end at y 0, wholly off the screen, and are not queued.
  wipe_x_ += 90;
  wipe_y_ += wipe_phase_ == 0 ? -52 : 52;
  wipe_phase_ = 1 - wipe_phase_;
  // A row has ten positions, so y is back at the row's start when 104 is added. Rows start at -52,
  // 52 and so on to 572; the next, 676, ends the wipe.
  if (wipe_x_ >= 800) {
    wipe_x_ = -32;
    wipe_y_ += 104;
    if (wipe_y_ >= 600) wipe_ = 0;
  }
}

void frmmenubar::PresentAll() {
  back_.ClearClip();
  back_.DrawToScreen();
}

// --- the menu bar

void frmmenubar::DrawBarPart(uusprite& picture, const uurect& box) {
  // The whole picture is placed at the bar's point and clipped to the box, so the lit and plain
  // pictures line up at the same pixels.
  const uupoint at = bar_.GetDrawPoint();
  picture.SetPosition(at.x, at.y);
  picture.SetClip(&box);
  picture.DrawToScreen();
  picture.ClearClip();
}

void frmmenubar::UpdateBar() {
  const uupoint p = input_.GetMousePos();
  static constexpr uurect kBand = {0, 0, 800, 20};
  // While a click is latched the bar neither slides nor is redrawn; only the lit boxes below still
  // follow the pointer.
  if (!click_latch_) {
    if (!kBand.Contains(p)) {
      quit_hover_ = 0;
      mode_hover_ = 0;
      // The bar is drawn on the display and not into back_, so copying back_ over its last place
      // erases it before it is drawn further up.
      const uurect under = bar_.GetDirtyRect();
      back_.SetClip(&under);
      back_.DrawToScreen();
      if (bar_shown_) {
        bar_shown_ = 0;
        bar_sliding_out_ = 1;
        bar_.MoveEaseOut(0, 0, 0, -20, 5);
        bar_.DrawToScreen();
      } else if (bar_sliding_out_) {
        bar_.DrawToScreen();
        if (bar_.IsMotionDone()) bar_sliding_out_ = 0;
      }
    } else if (bar_sliding_in_) {
      bar_.DrawToScreen();
      if (bar_.IsMotionDone()) {
        bar_sliding_in_ = 0;
        bar_shown_ = 1;
      }
    } else if (bar_shown_) {
      bar_.DrawToScreen();
    } else {
      // This only starts the slide; the next call draws it.
      bar_.MoveEaseOut(0, -20, 0, 0, 5);
      bar_sliding_out_ = 0;
      bar_sliding_in_ = 1;
    }
  }
  if (!bar_shown_) return;
  // The boxes light only once the bar is fully in. The plain bar drawn above covers a lit box, so
  // the lit part is drawn again on each call; the plain part is needed once, when the pointer
  // leaves.
  if (quit_box_.Contains(p)) {
    DrawBarPart(bar_highlight_, quit_box_);
    quit_hover_ = 1;
  } else if (quit_hover_) {
    DrawBarPart(bar_, quit_box_);
    quit_hover_ = 0;
  }
  if (mode_box_.Contains(p)) {
    DrawBarPart(bar_highlight_, mode_box_);
    mode_hover_ = 1;
  } else if (mode_hover_) {
    DrawBarPart(bar_, mode_box_);
    mode_hover_ = 0;
  }
}

// The latch makes a click act once: it is set when a box takes the click and cleared when
// GetLClick answers 0. The caller must clear mode_clicked, which is only set here. A quit click
// returns without waiting for the tick.
int frmmenubar::WaitNextFrame(int& mode_clicked) {
  if (!input_.GetLClick()) {
    click_latch_ = 0;
  } else if (!click_latch_) {
    const uupoint p = input_.GetMousePos();
    if (quit_box_.Contains(p)) {
      click_latch_ = 1;
      PostQuit();
      return 1;
    }
    if (mode_box_.Contains(p)) {
      click_latch_ = 1;
      PostToggleScreen();
      mode_clicked = 1;
    }
  }
  // Sleeps on the tick instead of spinning, a period at a time so that a shutdown ends it.
  while (!g_uutimer.WaitTick(g_uutimer.PeriodMs())) {
    if (IsShuttingDown()) return 1;
  }
  return IsShuttingDown() ? 1 : 0;
}

// --- the dirty-rectangle table

void frmmenubar::SetLive(int32_t n) {
  // The count and the list's limit must stay equal, so live_ is changed only here.
  live_ = n;
  table_.SetLimit(n);
}

void frmmenubar::Drop(int32_t i) {
  // Only the values move: the spare nodes' contents mean nothing, so shifting the live ones
  // down is the same as sending node i to the tail.
  uurect* to = table_.GetAtOrNull(i);
  // GetAtOrNull left the cursor on node i, so Next yields i + 1 onward. Dropping index 1 of A B C
  // D leaves A C D.
  for (int32_t j = i + 1; to && j < live_; ++j) {
    uurect* from = table_.Next();
    if (!from) break;
    *to = *from;
    to = from;
  }
  SetLive(live_ - 1);
}

void frmmenubar::BeginFrame() {
  uubmp02* back = back_.CurrentFrame();
  journal_.BeginFrame(back ? back->GetSurface() : nullptr);
  SetLive(0);
  if (background_changed_) {
    background_changed_ = 0;
    // Queued after the table was emptied, or it would be lost.
    InsertRectToTable(kScreen);
  }
}

void frmmenubar::InsertRectToTable(const uurect& r) {
  // An inverted rectangle covers nothing either.
  if (uurect::IsEmpty(r)) return;
  uurect on_screen;
  on_screen.Intersect(r, kScreen);
  if (uurect::IsEmpty(on_screen)) return;
  // With every node live, the tail would hold a live rectangle and moving it would overwrite that
  // one; the appended node gives a spare to take.
  if (live_ >= table_.Count()) table_.AppendNewRect();
  uurect* front = table_.MoveTailTo(0);
  if (!front) return;
  *front = r;
  SetLive(live_ + 1);
  ResolveOverlaps();
}

// Both walks step along with the list's cursor while nothing moves, and find their place again
// only after a rectangle was dropped or pieces were inserted.
void frmmenubar::ResolveOverlaps() {
  const uurect* front = table_.Top();
  if (!front || live_ < 1) return;
  const uurect n = *front;
  int32_t i = 1;
  uurect* o = table_.Next();
  while (o && i < live_) {
    uurect piece = *o, second, third;
    // -2 means the two do not meet, 0 that the front covers the other, -1 that the other covers
    // the front; 1 to 3 count the parts left outside the front.
    const int pieces = n.SubtractCore(piece, second, third);
    if (pieces == -2) {
      ++i;
      o = table_.Next();
      continue;
    }
    if (pieces == 0) {
      Drop(i);
    } else if (pieces == -1) {
      // The live rectangles were disjoint before the front arrived, so one that contains it is the
      // only one it meets, and nothing has been cut yet.
      Drop(0);
      return;
    } else {
      *o = piece;
      if (pieces > 1) InsertRectAt(i + 1, second);
      if (pieces > 2) InsertRectAt(i + 2, third);
      // The pieces lie outside the front and need no test: three pieces at index 4 fill 4 to 6,
      // and the walk goes on at 7.
      i += pieces;
    }
    o = table_.GetAtOrNull(i);
  }
}

void frmmenubar::InsertRectAt(int32_t k, const uurect& r) {
  // No overlap is checked here: the caller passes disjoint pieces or resolves afterwards.
  if (live_ >= table_.Count()) table_.AppendNewRect();
  uurect* at = k >= 0 ? table_.MoveTailTo(k) : nullptr;
  if (!at) return;
  *at = r;
  SetLive(live_ + 1);
}

void frmmenubar::CutRectFromTable(const uurect& c, CutKind kind) {
  if (c.left == c.right || c.top == c.bottom) return;
  // The area is journaled even when no live rectangle meets it.
  if (kind == kPainted) journal_.AddPainted(c);
  int32_t i = 0;
  uurect* l = table_.Top();
  while (l && i < live_) {
    uurect pieces[4] = {*l};
    // Cutting {10, 10, 20, 20} from {0, 0, 30, 30} leaves four bands around the hole.
    const int n = c.Subtract(pieces[0], pieces[1], pieces[2], pieces[3]);
    // The bands of a cut that touches the rectangle's border can be empty: they cover nothing,
    // so they take no node.
    int kept = 0;
    for (int p = 0; p < n; ++p) {
      if (!uurect::IsEmpty(pieces[p])) pieces[kept++] = pieces[p];
    }
    // With -2 the loop above keeps nothing either, but the rectangle is untouched and must stay.
    // After a drop, index i already holds the next one, so i does not advance.
    if (kept == 0 && n != -2) {
      Drop(i);
      l = table_.GetAtOrNull(i);
      continue;
    }
    if (n != -2) *l = pieces[0];
    if (n == -2 || kept == 1) {
      ++i;
      l = table_.Next();
      continue;
    }
    // Each insertion at i pushes the earlier pieces back: with three kept, pieces[0] ends at i +
    // 2. They fill i to i + kept - 1, which the walk then skips.
    for (int p = 1; p < kept; ++p) InsertRectAt(i, pieces[p]);
    i += kept;
    l = table_.GetAtOrNull(i);
  }
}
