#include "screens/frmmenubar.h"

frmmenubar g_frmmenubar;

frmmenubar::frmmenubar() {
  for (int32_t i = 0; i < kPoolNodes; ++i) table_.AppendNewRect();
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

void frmmenubar::ResolveOverlaps() {
  const uurect* front = table_.ElementAt(0);
  if (!front || live_ < 1) return;
  const uurect n = *front;
  int32_t i = 1;
  while (i < live_) {
    uurect* o = table_.ElementAt(i);
    uurect piece = *o, second, third;
    const int pieces = n.SubtractCore(piece, second, third);
    if (pieces == 0) {
      Drop(i);
    } else if (pieces == -1) {
      Drop(0);
      return;
    } else if (pieces == -2) {
      ++i;
    } else {
      *o = piece;
      if (pieces > 1) InsertRectAt(i + 1, second);
      if (pieces > 2) InsertRectAt(i + 2, third);
      i += pieces;
    }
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
  while (i < live_) {
    uurect* l = table_.ElementAt(i);
    uurect pieces[4] = {*l};
    const int n = c.Subtract(pieces[0], pieces[1], pieces[2], pieces[3]);
    if (n == -2) {
      ++i;
      continue;
    }
    // The bands of a cut that touches the rectangle's border can be empty: they cover nothing,
    // so they take no node.
    int kept = 0;
    for (int p = 0; p < n; ++p) {
      if (!uurect::IsEmpty(pieces[p])) pieces[kept++] = pieces[p];
    }
    if (kept == 0) {
      Drop(i);
      continue;
    }
    *l = pieces[0];
    for (int p = 1; p < kept; ++p) InsertRectAt(i, pieces[p]);
    i += kept;
  }
}
