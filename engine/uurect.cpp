/*
 * Does the integer geometry for points, rectangles and blits: moving, combining, subtracting one
 * rectangle from another and clipping a copy to its target. As areas, rectangles leave out their
 * right and bottom edges, while the point tests treat edges in their own ways. Subtract builds on
 * SubtractCore and adds the case of a hole, whereas Remainder does its own splitting over a list
 * of cuts. The blit calls share Clip, which changes its arguments in place and returns 1 when
 * nothing is left to draw.
 */
#include "engine/uurect.h"

#include <algorithm>

#include "engine/wrap32.h"

namespace {

// b is 64 bits wide so that callers can pass the negative of INT32_MIN.
int32_t AddW(int32_t a, int64_t b) {
  return Wrap32(static_cast<int64_t>(a) + b);
}

// One axis of a blit clip, after both axes passed the rejection test: moves the start to lo
// (dragging the source positions along) and cuts the length at hi.
int ClipAxis(int32_t& d, int32_t& len, int32_t* s1, int32_t* s2, int32_t lo, int32_t hi) {
  // The rejection test has shown that the span ends beyond lo, so cut is less than len. d = -3,
  // len = 10 and lo = 0 give d = 0, len = 7 and sources 3 further on; hi = 5 then leaves len = 5.
  if (d < lo) {
    const int64_t cut = static_cast<int64_t>(lo) - d;
    d = lo;
    len = Wrap32(len - cut);
    if (s1) *s1 = AddW(*s1, cut);
    if (s2) *s2 = AddW(*s2, cut);
  }
  if (static_cast<int64_t>(d) + len > hi) len = Wrap32(static_cast<int64_t>(hi) - d);
  // An empty clip rectangle leaves a length of zero or less here.
  return len <= 0 ? 1 : 0;
}

int Clip(int32_t* sx1, int32_t* sy1, int32_t* sx2, int32_t* sy2, int32_t& w, int32_t& h,
         int32_t& dx, int32_t& dy, const uurect& clip) {
  if (w <= 0 || h <= 0) return 1;
  // A blit that only touches an edge is rejected too. Arguments are unchanged after a rejection
  // here, but may have been changed when ClipAxis rejects.
  if (dx >= clip.right || static_cast<int64_t>(dx) + w <= clip.left || dy >= clip.bottom ||
      static_cast<int64_t>(dy) + h <= clip.top)
    return 1;
  if (ClipAxis(dx, w, sx1, sx2, clip.left, clip.right)) return 1;
  return ClipAxis(dy, h, sy1, sy2, clip.top, clip.bottom);
}

}  // namespace

uupoint uupoint::Set(const uupoint& p) {
  *this = p;
  return *this;
}

uupoint uupoint::Offset(int32_t dx, int32_t dy) const {
  return {AddW(x, dx), AddW(y, dy)};
}

uupoint uupoint::Add(const uupoint& p) {
  return Move(p.x, p.y);
}

// Like the other point calls that change x or y, this returns a copy, so a second call chained
// onto the result does not reach this point.
uupoint uupoint::AddX(int32_t dx) {
  x = AddW(x, dx);
  return *this;
}

uupoint uupoint::SubX(int32_t dx) {
  x = AddW(x, -static_cast<int64_t>(dx));
  return *this;
}

uupoint uupoint::ShiftX(const uupoint& p) {
  return AddX(p.x);
}

uupoint uupoint::AddY(const uupoint& p) {
  return OffsetY(p.y);
}

uupoint uupoint::OffsetY(int32_t dy) {
  y = AddW(y, dy);
  return *this;
}

uupoint uupoint::SubY(int32_t dy) {
  y = AddW(y, -static_cast<int64_t>(dy));
  return *this;
}

uupoint uupoint::Move(int32_t dx, int32_t dy) {
  x = AddW(x, dx);
  y = AddW(y, dy);
  return *this;
}

uurect& uurect::Set(int32_t l, int32_t t, int32_t r, int32_t b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
  return *this;
}

void uurect::Offset(int32_t dx, int32_t dy) {
  left = AddW(left, dx);
  right = AddW(right, dx);
  top = AddW(top, dy);
  bottom = AddW(bottom, dy);
}

// The order is left, right, top, bottom, unlike in Set, and positive values move inwards: {0, 0,
// 10, 10} with 1, 2, 3, 4 becomes {1, 3, 8, 6}. Nothing stops the edges from crossing.
void uurect::Inset(int32_t a, int32_t b, int32_t c, int32_t d) {
  left = AddW(left, a);
  right = AddW(right, -static_cast<int64_t>(b));
  top = AddW(top, c);
  bottom = AddW(bottom, -static_cast<int64_t>(d));
}

void uurect::Intersect(const uurect& r1, const uurect& r2) {
  // Rectangles that lie apart give crossed edges, which IsEmpty reports: spans 0 to 5 and 8 to 12
  // give left 8 and right 5.
  Set(std::max(r1.left, r2.left), std::max(r1.top, r2.top), std::min(r1.right, r2.right),
      std::min(r1.bottom, r2.bottom));
}

void uurect::Union(const uurect& r1, const uurect& r2) {
  // Empty inputs count as well: {0, 0, 0, 0} with {10, 10, 20, 20} gives {0, 0, 20, 20}.
  Set(std::min(r1.left, r2.left), std::min(r1.top, r2.top), std::max(r1.right, r2.right),
      std::max(r1.bottom, r2.bottom));
}

int uurect::Contains(const uupoint& p) const {
  // All four edges are inside, so two rectangles sharing an edge both contain its points.
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom ? 1 : 0;
}

uupoint uurect::GetCorner(int k) const {
  switch (k) {
    case 1:
      return {left, top};
    case 2:
      return {right, top};
    case 3:
      return {right, bottom};
    case 4:
      return {left, bottom};
    default:
      return {};
  }
}

// The two edges that meet in corner k are inside, the opposite two are not. A rectangle that
// starts at this one's right edge thus has its corner 1 outside, while one that ends there can
// have its corner 2 inside.
int uurect::CornerInside(const uupoint& p, int k) const {
  bool in = false;
  switch (k) {
    case 1:
      in = left <= p.x && p.x < right && top <= p.y && p.y < bottom;
      break;
    case 2:
      in = left < p.x && p.x <= right && top <= p.y && p.y < bottom;
      break;
    case 3:
      in = left < p.x && p.x <= right && top < p.y && p.y <= bottom;
      break;
    case 4:
      in = left <= p.x && p.x < right && top < p.y && p.y <= bottom;
      break;
    default:
      break;
  }
  return in ? 1 : 0;
}

int uurect::IsEmpty(const uurect& r) {
  return r.left >= r.right || r.top >= r.bottom ? 1 : 0;
}

int uurect::CompactPieces(uurect& p0, uurect& p1, uurect& p2, int n) {
  uurect* pieces[3] = {&p0, &p1, &p2};
  n = std::clamp(n, 0, 3);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (IsEmpty(*pieces[i])) continue;
    // kept is below i here, so no piece is overwritten before it was looked at. Slots past the
    // returned count keep their old contents.
    if (kept != i) *pieces[kept] = *pieces[i];
    ++kept;
  }
  return kept;
}

bool uurect::Remainder(const uurect& r, const std::vector<uurect>& cuts, std::vector<uurect>& out,
                       size_t max_pieces) {
  // The pieces live at out's end, so no scratch is kept. When cuts is out, its cuts are the
  // rectangles before the pieces, read by index and copied, as out grows under them.
  const size_t start = out.size(), ncuts = cuts.size();
  if (!IsEmpty(r)) out.push_back(r);
  for (size_t k = 0; k < ncuts && out.size() > start; ++k) {
    const uurect o = cuts[k];
    const auto meets = [&o](const uurect& q) {
      return o.left < q.right && q.left < o.right && o.top < q.bottom && q.top < o.bottom;
    };
    const size_t end = out.size();
    size_t first = start;
    while (first < end && !meets(out[first])) ++first;
    if (first < end) {
      // From the first piece the cut meets on, the pieces after it are made anew past the end,
      // in order, and then moved down over the old ones.
      for (size_t i = first; i < end; ++i) {
        const uurect q = out[i];
        if (!meets(q)) {
          out.push_back(q);
          continue;
        }
        const int32_t top = std::max(q.top, o.top), bottom = std::min(q.bottom, o.bottom);
        // The strips above and below take the full width, the side pieces only the height between
        // them: {0, 0, 10, 10} cut by {3, 3, 6, 6} gives {0, 0, 10, 3}, {0, 6, 10, 10}, {0, 3, 3,
        // 6} and {6, 3, 10, 6}.
        if (q.top < o.top) out.push_back(uurect{q.left, q.top, q.right, o.top});
        if (o.bottom < q.bottom) out.push_back(uurect{q.left, o.bottom, q.right, q.bottom});
        if (q.left < o.left) out.push_back(uurect{q.left, top, o.left, bottom});
        if (o.right < q.right) out.push_back(uurect{o.right, top, q.right, bottom});
      }
      out.erase(out.begin() + static_cast<ptrdiff_t>(first),
                out.begin() + static_cast<ptrdiff_t>(end));
    }
    // The limit is tested after each cut, so an excess fails even where a later cut would have
    // removed pieces again.
    if (out.size() - start > max_pieces) {
      out.resize(start);
      return false;
    }
  }
  if (out.size() > max_pieces) {
    out.resize(start);
    return false;
  }
  return true;
}

// Returns the number of pieces left of b, the first of them in b itself. b is unchanged for the
// other results: 0 when it is wholly covered (equal rectangles included), -1 when the cut is empty
// or lies within b, -2 when the two do not overlap.
int uurect::SubtractCore(uurect& b, uurect& out1, uurect& out2) const {
  const uurect& c = *this;
  const auto within = [](const uurect& in, const uurect& out) {
    return out.left <= in.left && in.left <= out.right && out.left <= in.right &&
           in.right <= out.right && out.top <= in.top && in.top <= out.bottom &&
           out.top <= in.bottom && in.bottom <= out.bottom;
  };
  if (IsEmpty(b)) return 0;
  if (IsEmpty(c)) return -1;
  if (within(b, c)) return 0;
  if (within(c, b)) return -1;

  uurect p1 = b, p2 = b, p3 = b;
  const bool tl = b.CornerInside(c.GetCorner(1), 1);
  const bool tr = b.CornerInside(c.GetCorner(2), 2);
  const bool br = b.CornerInside(c.GetCorner(3), 3);
  const bool bl = b.CornerInside(c.GetCorner(4), 4);
  int n = 3;
  // Pairs of corners are tested before single ones, because the single forms assume that c runs
  // past the two opposite edges. b {0, 0, 10, 10} and c {6, 4, 20, 20} leave {0, 0, 6, 4}, {6, 0,
  // 10, 4} and {0, 4, 6, 10}.
  if (tl && tr) {
    p1.right = c.left;
    p2.Set(c.left, b.top, c.right, c.top);
    p3.left = c.right;
  } else if (tl && bl) {
    p1.right = c.left;
    p2.Set(c.left, b.top, b.right, c.top);
    p3.Set(c.left, c.bottom, b.right, b.bottom);
  } else if (tl) {
    p1.Set(b.left, b.top, c.left, c.top);
    p2.Set(c.left, b.top, b.right, c.top);
    p3.Set(b.left, c.top, c.left, b.bottom);
  } else if (tr && br) {
    p1.bottom = c.top;
    p2.Set(c.right, c.top, b.right, c.bottom);
    p3.top = c.bottom;
  } else if (tr) {
    p1.Set(b.left, b.top, c.right, c.top);
    p2.Set(c.right, b.top, b.right, c.top);
    p3.Set(c.right, c.top, b.right, b.bottom);
  } else if (br && bl) {
    p1.right = c.left;
    p2.Set(c.left, c.bottom, c.right, b.bottom);
    p3.left = c.right;
  } else if (br) {
    p1.Set(c.right, b.top, b.right, c.bottom);
    p2.Set(c.right, c.bottom, b.right, b.bottom);
    p3.Set(b.left, c.bottom, c.right, b.bottom);
  } else if (bl) {
    p1.Set(b.left, b.top, c.left, c.bottom);
    p2.Set(c.left, c.bottom, b.right, b.bottom);
    p3.Set(b.left, c.bottom, c.left, b.bottom);
  } else if (c.CornerInside(b.GetCorner(1), 1) && c.CornerInside(b.GetCorner(2), 2)) {
    p1.top = c.bottom;
    n = 1;
  } else if (c.CornerInside(b.GetCorner(1), 1) && c.CornerInside(b.GetCorner(4), 4)) {
    p1.left = c.right;
    n = 1;
  } else if (c.CornerInside(b.GetCorner(2), 2)) {
    // No corner of c lies in b and the top side was handled above, so holding corner 2 means
    // covering the whole right side.
    p1.right = c.left;
    n = 1;
  } else if (c.CornerInside(b.GetCorner(3), 3)) {
    p1.bottom = c.top;
    n = 1;
  } else if (c.left >= b.left && c.right <= b.right && c.top <= b.top && c.bottom >= b.bottom) {
    p1.right = c.left;
    p2.left = c.right;
    n = 2;
  } else if (c.left <= b.left && c.right >= b.right && c.top >= b.top && c.bottom <= b.bottom) {
    p1.bottom = c.top;
    p2.top = c.bottom;
    n = 2;
  } else {
    return -2;
  }
  // Shared edges produce empty pieces: c {5, 0, 20, 10} on b {0, 0, 10, 10} makes two of them, and
  // one piece is kept.
  n = CompactPieces(p1, p2, p3, n);
  b = p1;
  if (n > 1) out1 = p2;
  if (n > 2) out2 = p3;
  return n;
}

int uurect::Subtract(uurect& b, uurect& out1, uurect& out2, uurect& out3) const {
  const uurect& c = *this;
  const int n = SubtractCore(b, out1, out2);
  if (n != -1) return n;
  // Cutting nothing leaves b whole; the bands below would reach outside b.
  if (IsEmpty(c)) return 1;
  // c lies within b, so a band remains on each side. Where c touches an edge of b the band is
  // empty but still counted in the 4.
  out1.Set(c.right, c.top, b.right, c.bottom);
  out2.Set(b.left, c.bottom, b.right, b.bottom);
  out3.Set(b.left, c.top, c.left, c.bottom);
  // Changed last, since out2 takes its lower edge from the old bottom of b.
  b.bottom = c.top;
  return 4;
}

int uurect::ClipBlit(int32_t& sx1, int32_t& sy1, int32_t& sx2, int32_t& sy2, int32_t& w, int32_t& h,
                     int32_t& dx, int32_t& dy, const uurect& clip) {
  return Clip(&sx1, &sy1, &sx2, &sy2, w, h, dx, dy, clip);
}

int uurect::ClipBlitSrc(int32_t& sx, int32_t& sy, int32_t& w, int32_t& h, int32_t& dx, int32_t& dy,
                        const uurect& clip) {
  return Clip(&sx, &sy, nullptr, nullptr, w, h, dx, dy, clip);
}

int uurect::ClipBlitDst(int32_t& w, int32_t& h, int32_t& dx, int32_t& dy, const uurect& clip) {
  return Clip(nullptr, nullptr, nullptr, nullptr, w, h, dx, dy, clip);
}

int uurect::ClipBlitBoth(const uurect& src_bounds, int32_t& sx, int32_t& sy, int32_t& w, int32_t& h,
                         int32_t& dx, int32_t& dy, const uurect& dst_clip) {
  // The source is clipped first as if it were the destination, with (dx, dy) riding along.
  if (Clip(&dx, &dy, nullptr, nullptr, w, h, sx, sy, src_bounds)) return 1;
  // The first pass moved dx along with sx, so both still name the same pixel. With source bounds 0
  // to 8, sx = -2, w = 10 and dx = 5 become 0, 8 and 7; a target ending at 12 then leaves w = 5.
  return Clip(&sx, &sy, nullptr, nullptr, w, h, dx, dy, dst_clip);
}
