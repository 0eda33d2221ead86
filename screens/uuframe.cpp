/*
 * Cuts one picture into nine sprites and builds a window of variable size from them. Loading works
 * out the piece sizes, copies each piece out of the picture and lays the frame out as one tile
 * each way. A change of tile counts recomputes the offsets, and drawing adds these to the frame's
 * position. The lists of pieces, sizes and offsets share one index order, which every step relies
 * on.
 */
#include "screens/uuframe.h"

#include <algorithm>

#include "engine/mypath.h"
#include "engine/wrap32.h"

namespace {

// The 64-bit parameters let callers pass a product such as cols * c whole; only the sum is wrapped
// to 32 bits.
int32_t Add(int64_t a, int64_t b) {
  return Wrap32(a + b);
}

}  // namespace

// Sizes and offsets have their nine entries from the start, so CutPieces and Layout can write
// through ElementAt without a null test. The pieces themselves come only with a load, and until
// then Draw stops at the first one.
uuframe::uuframe() {
  for (int32_t k = 0; k < kPieces; ++k) {
    sizes.AddNew();
    offsets.AddNew();
  }
}

uupoint uuframe::PieceSize(int32_t k) const {
  const uupoint* s = sizes.ElementAt(k);
  return s ? *s : uupoint{};
}

void uuframe::CutPieces(const uupoint& picture, const uupoint& centre, const uupoint& corner) {
  int32_t c = centre.x, m = centre.y, l = corner.x, t = corner.y, r = 0, b = 0;
  if (corner.x != 0 || corner.y != 0) {
    r = Add(int64_t{picture.x} - c, -int64_t{l});
    b = Add(int64_t{picture.y} - m, -int64_t{t});
  } else {
    // Both sides must be equally wide, so an odd remainder takes one pixel off the centre. A
    // picture 65 wide with a centre of 32 leaves 33; the centre becomes 31 and each side 17, and
    // 17 + 31 + 17 is 65 again.
    if ((int64_t{picture.x} - c) % 2 != 0) c = Add(c, -1);
    if ((int64_t{picture.y} - m) % 2 != 0) m = Add(m, -1);
    l = r = Wrap32((int64_t{picture.x} - c) / 2);
    t = b = Wrap32((int64_t{picture.y} - m) / 2);
  }
  // The order is that of the piece enum: corners clockwise from the top left, then top, right,
  // bottom, left and centre.
  const uupoint table[kPieces] = {{l, t}, {r, t}, {r, b}, {l, b}, {c, t},
                                  {r, m}, {c, b}, {l, m}, {c, m}};
  for (int32_t k = 0; k < kPieces; ++k) *sizes.ElementAt(k) = table[k];
}

uurect uuframe::GetPieceSourceRect(int32_t k) const {
  const int32_t l = PieceSize(kTopLeft).x, t = PieceSize(kTopLeft).y;
  const int32_t c = PieceSize(kCentre).x, m = PieceSize(kCentre).y;
  const int32_t col[3] = {0, l, Add(l, c)};
  const int32_t row[3] = {0, t, Add(t, m)};
  // Column and row of each piece in the 3 x 3 grid of the picture. The bottom right piece is {2,
  // 2}, so its source starts at (l + c, t + m).
  static constexpr int32_t kCell[kPieces][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0},
                                                {2, 1}, {1, 2}, {0, 1}, {1, 1}};
  if (k < 0 || k >= kPieces) return {};
  uurect r = SizeToRect(PieceSize(k));
  r.Offset(col[kCell[k][0]], row[kCell[k][1]]);
  return r;
}

void uuframe::Layout() {
  const int32_t l = PieceSize(kTopLeft).x, t = PieceSize(kTopLeft).y;
  const int32_t c = PieceSize(kCentre).x, m = PieceSize(kCentre).y;
  // The far corners stand behind all repeated centre tiles. With a left side of 17, a centre of 31
  // and 4 columns, the right edge starts at 17 + 4 * 31 = 141.
  const int32_t right = Add(l, int64_t{cols} * c);
  const int32_t bottom = Add(t, int64_t{rows} * m);
  const uupoint table[kPieces] = {{0, 0},     {right, 0},  {right, bottom}, {0, bottom}, {l, 0},
                                  {right, t}, {l, bottom}, {0, t},          {l, t}};
  for (int32_t k = 0; k < kPieces; ++k) *offsets.ElementAt(k) = table[k];
}

uupoint uuframe::GetTilePos(int32_t k, int32_t col, int32_t row) const {
  const uupoint* off = offsets.ElementAt(k);
  if (!off) return {};
  const uupoint size = PieceSize(k);
  // Tiles advance by the piece's own size, so repeats of an edge or the centre touch without a
  // gap.
  return {Add(Add(x, off->x), int64_t{col} * size.x), Add(Add(y, off->y), int64_t{row} * size.y)};
}

uupoint uuframe::GetCornerPos(int32_t k) const {
  return GetTilePos(k, 0, 0);
}

uurect uuframe::SizeToRect(const uupoint& size) {
  return {0, 0, size.x, size.y};
}

uupoint uuframe::GetOuterSize() const {
  const int32_t l = PieceSize(kTopLeft).x, t = PieceSize(kTopLeft).y;
  const int32_t r = PieceSize(kBottomRight).x, b = PieceSize(kBottomRight).y;
  const int32_t c = PieceSize(kCentre).x, m = PieceSize(kCentre).y;
  return {Add(Add(l, int64_t{cols} * c), r), Add(Add(t, (int64_t{rows} - 1) * m), b)};
}

int uuframe::Load(const char* name, uint32_t key, const uupoint& centre, const uupoint& corner) {
  return Cut(name, nullptr, &key, centre, corner);
}

int uuframe::LoadWithMask(const char* name, const char* mask, const uupoint& centre,
                          const uupoint& corner) {
  return Cut(name, mask, nullptr, centre, corner);
}

// Loads the picture into a temporary sprite and copies each region into a piece of its own, so the
// whole picture is not needed afterwards. A null mask means a plain load, and a null key leaves
// the pieces without a colour key.
int uuframe::Cut(const char* name, const char* mask, const uint32_t* key, const uupoint& centre,
                 const uupoint& corner) {
  for (int32_t k = 0; k < kPieces; ++k) pieces.AddNew();
  uusprite whole;
  // The two paths live in different slots of the path ring.
  const int failed = mask ? whole.AddFrameAndMask(g_mypath.ImgFrm(name), g_mypath.ImgFrm(mask))
                          : whole.AddFrame(g_mypath.ImgFrm(name));
  if (failed != 0) return 1;
  CutPieces(whole.GetSize(), centre, corner);
  const bool masked = !whole.masks.IsEmpty();
  for (int32_t k = 0; k < kPieces; ++k) {
    uusprite* piece = pieces.ElementAt(k);
    const uupoint size = PieceSize(k);
    const uurect source = GetPieceSourceRect(k);
    if (masked) {
      if (piece->AddBlankFrameAndMask(size.x, size.y) != 0) return 1;
      whole.CopyMaskPart(piece, source, uupoint{});
    } else if (piece->AddBlankFrame(size.x, size.y) != 0) {
      return 1;
    }
    whole.DrawPart(piece, source, uupoint{});
    if (key) piece->SetColorKey(*key);
  }
  // A load resets the tile counts and the position, so owners set theirs after loading.
  cols = rows = 1;
  Layout();
  SetPosition(0, 0);
  return 0;
}

void uuframe::SetPosition(int32_t px, int32_t py) {
  x = content_x = px;
  y = content_y = py;
}

void uuframe::SetTiles(int32_t c, int32_t r) {
  cols = c;
  rows = r;
  Layout();
}

void uuframe::DrawAt(uusprite* piece, const uupoint& p, uusprite* target) {
  piece->SetOffset(p.x, p.y);
  piece->DrawAuto(target);
}

// One sprite serves all tiles of a piece: its offset is moved before each draw and stays at the
// last tile drawn.
void uuframe::Draw(uusprite* target) {
  if (hidden) return;
  for (int32_t k = kTopLeft; k <= kBottomLeft; ++k) {
    uusprite* piece = pieces.ElementAt(k);
    if (!piece) return;
    DrawAt(piece, GetCornerPos(k), target);
  }
  // Edges across, edges down, then the centre column by column.
  const struct {
    int32_t k;
    bool across;
  } edges[] = {{kTop, true}, {kBottom, true}, {kLeft, false}, {kRight, false}};
  for (const auto& e : edges) {
    uusprite* piece = pieces.ElementAt(e.k);
    if (!piece) return;
    for (int32_t i = 0; i < (e.across ? cols : rows); ++i) {
      DrawAt(piece, e.across ? GetTilePos(e.k, i, 0) : GetTilePos(e.k, 0, i), target);
    }
  }
  if (hide_centre) return;
  uusprite* centre = pieces.ElementAt(kCentre);
  if (!centre) return;
  for (int32_t c = 0; c < cols; ++c) {
    for (int32_t r = 0; r < rows; ++r) DrawAt(centre, GetTilePos(kCentre, c, r), target);
  }
}

// Corners are drawn at one place each, so their rectangles mark the extent of the frame, while the
// offset of an edge or centre sprite tells only its last tile. The first rectangle is taken as it
// is, and the others are united with it.
template <class F>
uurect uuframe::Corners(F f) {
  bounds = uurect{};
  bool first = true;
  for (int32_t k = kTopLeft; k <= kBottomLeft; ++k) {
    uusprite* piece = pieces.ElementAt(k);
    if (!piece) break;
    const uurect r = f(*piece);
    if (first) {
      bounds = r;
      first = false;
    } else {
      bounds.Union(bounds, r);
    }
  }
  return bounds;
}

uurect uuframe::GetMotionBounds() {
  return Corners([](uusprite& s) { return s.GetMotionRect(); });
}

uurect uuframe::GetDirtyBounds() {
  return Corners([](uusprite& s) { return s.GetDirtyRect(); });
}

uurect uuframe::GetDrawnBounds() {
  return Corners([](uusprite& s) { return s.drawn; });
}
