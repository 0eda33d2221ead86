#include "screens/frmmenubar.h"

#include "engine/mypath.h"
#include "game/frmgirl.h"
#include "game/frmroom.h"

frmmenubar g_frmmenubar;

frmmenubar::frmmenubar() {
  for (int32_t i = 0; i < kPoolNodes; ++i) table_.AppendNewRect();
}

int frmmenubar::Load() {
  if (back_.AddBlankFrame(800, 600) != 0) return 1;
  if (bar_.AddFrame(g_mypath.ImgFrm("frmbar1")) != 0) return 3;
  if (bar_highlight_.AddFrame(g_mypath.ImgFrm("frmbar2")) != 0) return 4;
  if (SetScreenMode(0) != 0) return 5;
  SetLive(0);
  return 0;
}

void frmmenubar::Release() {
  back_.Release();
  bar_.Release();
  bar_highlight_.Release();
}

int frmmenubar::SetScreenMode(int mode) {
  mode_ = mode;
  fade_ = 0;
  colour_fade_ = 0;
  girl_layer_ = 0;
  dissolve_ = 0;
  wipe_ = 0;
  return ApplyScreenMode();
}

int frmmenubar::ApplyScreenMode() {
  int failed = 0;
  switch (mode_) {
    case 0:
      // A room that failed part-way is still shown as far as it was composed.
      failed = g_frmroom.Make();
      full_redraw_ = 2;
      GetBackground()->Draw(&back_);
      break;
    default:
      break;
  }
  return failed != 0 ? 1 : 0;
}

uusprite* frmmenubar::GetBackground() {
  return g_frmroom.GetPicture();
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
    back_.SetClip(&r);
    g_frmgirl.RestoreIdle(r, &back_);
  }
}

void frmmenubar::Present() {
  if (full_redraw_ > 0) {
    --full_redraw_;
    InsertRectAt(0, kScreen);
    ResolveOverlaps();
  }
  back_.ClearClip();
  int32_t i = 0;
  for (uurect* live = table_.Top(); live && i < live_; live = table_.Next(), ++i) {
    const uurect r = *live;
    back_.SetClip(&r);
    back_.DrawToScreen();
  }
}

void frmmenubar::PresentAll() {
  back_.ClearClip();
  back_.DrawToScreen();
}

// --- the dirty-rectangle table

void frmmenubar::SetLive(int32_t n) {
  live_ = n;
  table_.SetLimit(n);
}

void frmmenubar::Drop(int32_t i) {
  // Only the values move: the spare nodes' contents mean nothing, so shifting the live ones
  // down is the same as sending node i to the tail.
  uurect* to = table_.GetAtOrNull(i);
  for (int32_t j = i + 1; to && j < live_; ++j) {
    uurect* from = table_.Next();
    if (!from) break;
    *to = *from;
    to = from;
  }
  SetLive(live_ - 1);
}

void frmmenubar::BeginFrame() {
  SetLive(0);
  if (background_changed_) {
    background_changed_ = 0;
    InsertRectToTable(kScreen);
  }
}

void frmmenubar::InsertRectToTable(const uurect& r) {
  // An inverted rectangle covers nothing either.
  if (uurect::IsEmpty(r)) return;
  uurect on_screen;
  on_screen.Intersect(r, kScreen);
  if (uurect::IsEmpty(on_screen)) return;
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
    const int pieces = n.SubtractCore(piece, second, third);
    if (pieces == -2) {
      ++i;
      o = table_.Next();
      continue;
    }
    if (pieces == 0) {
      Drop(i);
    } else if (pieces == -1) {
      Drop(0);
      return;
    } else {
      *o = piece;
      if (pieces > 1) InsertRectAt(i + 1, second);
      if (pieces > 2) InsertRectAt(i + 2, third);
      i += pieces;
    }
    o = table_.GetAtOrNull(i);
  }
}

void frmmenubar::InsertRectAt(int32_t k, const uurect& r) {
  if (live_ >= table_.Count()) table_.AppendNewRect();
  uurect* at = k >= 0 ? table_.MoveTailTo(k) : nullptr;
  if (!at) return;
  *at = r;
  SetLive(live_ + 1);
}

void frmmenubar::CutRectFromTable(const uurect& c) {
  if (c.left == c.right || c.top == c.bottom) return;
  int32_t i = 0;
  uurect* l = table_.Top();
  while (l && i < live_) {
    uurect pieces[4] = {*l};
    const int n = c.Subtract(pieces[0], pieces[1], pieces[2], pieces[3]);
    // The bands of a cut that touches the rectangle's border can be empty: they cover nothing,
    // so they take no node.
    int kept = 0;
    for (int p = 0; p < n; ++p) {
      if (!uurect::IsEmpty(pieces[p])) pieces[kept++] = pieces[p];
    }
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
    for (int p = 1; p < kept; ++p) InsertRectAt(i, pieces[p]);
    i += kept;
    l = table_.GetAtOrNull(i);
  }
}
