// Rectangles and points: the geometry of everything drawn, the blit clipping and the rectangle
// subtraction that keeps the dirty rectangles disjoint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct uupoint {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const uupoint&) const = default;
  uupoint Set(const uupoint& p);
  // Returns this moved by (dx, dy); this stays where it is.
  uupoint Offset(int32_t dx, int32_t dy) const;
  uupoint Add(const uupoint& p);
  uupoint AddX(int32_t dx);
  uupoint SubX(int32_t dx);
  uupoint ShiftX(const uupoint& p);
  uupoint AddY(const uupoint& p);
  uupoint OffsetY(int32_t dy);
  uupoint SubY(int32_t dy);
  uupoint Move(int32_t dx, int32_t dy);
};

// Half-open for area (left <= x < right, top <= y < bottom); never normalised, so a rectangle
// with right < left keeps its edges and covers nothing.
struct uurect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const uurect&) const = default;
  uurect& Set(int32_t l, int32_t t, int32_t r, int32_t b);
  void Assign(int32_t l, int32_t t, int32_t r, int32_t b) { Set(l, t, r, b); }
  void Offset(int32_t dx, int32_t dy);
  void Inset(int32_t a, int32_t b, int32_t c, int32_t d);
  void Intersect(const uurect& r1, const uurect& r2);
  void Union(const uurect& r1, const uurect& r2);
  // All four edges inclusive.
  int Contains(const uupoint& p) const;
  // Corners 1 left-top, 2 right-top, 3 right-bottom, 4 left-bottom; (0, 0) for any other k.
  uupoint GetCorner(int k) const;
  // 1 when p, taken as corner k of some rectangle, has that rectangle's corner pixel in here.
  int CornerInside(const uupoint& p, int k) const;
  static int IsEmpty(const uurect& r);
  // Drops the empty ones of the first n (up to 3) pieces, order kept; returns how many remain.
  static int CompactPieces(uurect& p0, uurect& p1, uurect& p2, int n);

  // Cuts this rectangle out of b, leaving b minus this as disjoint pieces in b, out1, out2:
  // 1 to 3 pieces; 0 nothing of b remains; -1 this lies within b (or is empty), b unchanged;
  // -2 no pixel in common, b unchanged.
  int SubtractCore(uurect& b, uurect& out1, uurect& out2) const;
  // As SubtractCore, but a cut within b gives the four bands around it (some may be empty)
  // and 4. An empty cut leaves b whole: 1.
  int Subtract(uurect& b, uurect& out1, uurect& out2, uurect& out3) const;
  // r less every rectangle of cuts, as disjoint pieces appended to out (none for an empty r):
  // each cut in turn replaces a piece it meets by the piece's bands above, below, left and
  // right of it. False, with out as it was, once the pieces outnumber max_pieces after a cut or
  // out would hold more than max_pieces: an area cut that fine is not worth cutting. cuts may
  // be out itself.
  static bool Remainder(const uurect& r, const std::vector<uurect>& cuts, std::vector<uurect>& out,
                        size_t max_pieces);

  // Blit clipping: the values are adjusted in place; 1 when nothing remains to draw, else 0.
  // A width or height of 0 or less is nothing to draw. The clip's right and bottom are
  // exclusive; both source positions move with the destination's left and top edges.
  static int ClipBlit(int32_t& sx1, int32_t& sy1, int32_t& sx2, int32_t& sy2, int32_t& w,
                      int32_t& h, int32_t& dx, int32_t& dy, const uurect& clip);
  static int ClipBlitSrc(int32_t& sx, int32_t& sy, int32_t& w, int32_t& h, int32_t& dx, int32_t& dy,
                         const uurect& clip);
  static int ClipBlitDst(int32_t& w, int32_t& h, int32_t& dx, int32_t& dy, const uurect& clip);
  // Clips the source at (sx, sy) against its bounds, then the destination against its clip,
  // each moving the other position along.
  static int ClipBlitBoth(const uurect& src_bounds, int32_t& sx, int32_t& sy, int32_t& w,
                          int32_t& h, int32_t& dx, int32_t& dy, const uurect& dst_clip);
};
