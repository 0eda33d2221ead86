// Plain per-pixel formulas of the blends and effect modes, written the slow and obvious way:
// 16-bit channels are worked on in place (the pixel ANDed with the mask, never shifted), every
// division is a real division. The fast kernels must agree with these bit for bit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/pf_surface.h"
#include "tests/unit/pf_pixels_util.h"

namespace kref {

enum Kernel {
  kAdd,
  kLighten,
  kAddPercent,
  kLightenPercent,
  kLightenPercentKeyed,
  kAddPercentKeyed,
  kAlpha,
  kTint,
  kCrossFade,
  kMaskBlend,
  kMaskBlendBright,
};

struct Params {
  int32_t p = 0;  // already within 0..100
  uint32_t colour = 0;
  int32_t white = -1;
};

inline uint64_t B(uint32_t v, int i) {
  return (v >> (8 * i)) & 0xFF;
}

// The tint colour's channel in place for mask M: the channel's top bits moved into the mask.
inline uint64_t ColourIn(uint32_t c8, uint32_t M) {
  int shift = 0;
  while (((M >> shift) & 1) == 0) ++shift;
  int bits = 0;
  while ((M >> (shift + bits)) & 1) ++bits;
  const uint64_t v = bits <= 8 ? c8 >> (8 - bits) : static_cast<uint64_t>(c8) << (bits - 8);
  return (v << shift) & M;
}

// One pixel: d the destination's old pixel, s the source (A for the cross-fade), t the mask or
// B. The 24-bit pixel comes with byte 3 zero and only its three bytes are stored.
inline uint32_t Pixel(Kernel k, const pf::PixelFormat& f, uint32_t d, uint32_t s, uint32_t t,
                      const Params& q) {
  const uint64_t p = static_cast<uint64_t>(q.p);
  if (f.bits == 8) {
    switch (k) {
      case kTint:
        return s;
      case kCrossFade: {
        const int32_t a = static_cast<int8_t>(s), b = static_cast<int8_t>(t);
        return static_cast<uint8_t>((a * (100 - q.p) + b * q.p) / 100);
      }
      case kMaskBlend:
      case kMaskBlendBright:
        return static_cast<int32_t>(t) != q.white ? s : d;
      default:
        return static_cast<int32_t>(d) == q.white ? d : s;
    }
  }
  if (f.bits == 16) {
    const uint32_t masks[3] = {f.r_mask, f.g_mask, f.b_mask};
    const uint32_t rgb[3] = {q.colour & 0xFF, (q.colour >> 8) & 0xFF, (q.colour >> 16) & 0xFF};
    if ((k == kLightenPercentKeyed || k == kAddPercentKeyed) && s == f.g_mask) return d;
    if ((k == kAddPercent || k == kAddPercentKeyed) && s == 0) return d;
    if (k == kMaskBlend || k == kMaskBlendBright) {
      if (t == 0xFFFF) return d;
      if (t == 0 && k == kMaskBlend) return s;
    }
    uint64_t out = 0;
    for (int i = 0; i < 3; ++i) {
      const uint64_t M = masks[i], dm = d & M, sm = s & M, tm = t & M;
      uint64_t r = 0;
      switch (k) {
        case kAdd:
          r = std::min(M, dm + sm);
          break;
        case kLighten:
          r = std::max(dm, sm);
          break;
        case kAddPercent:
        case kAddPercentKeyed:
          r = std::min(M, (p * sm + 100 * dm) / 100) & M;
          break;
        case kLightenPercent:
        case kLightenPercentKeyed:
          r = (sm >= dm ? sm : (p * sm + (100 - p) * dm) / 100) & M;
          break;
        case kAlpha:
          r = ((100 - p) * dm + p * sm) / 100 & M;
          break;
        case kTint:
          r = ((100 - p) * ColourIn(rgb[i], masks[i]) + p * sm) / 100 & M;
          break;
        case kCrossFade:
          r = (tm * p + sm * (100 - p)) / 100 & M;
          break;
        case kMaskBlend:
          r = (((M - tm) * sm / M) & M) + ((dm * tm / M) & M);
          break;
        case kMaskBlendBright: {
          const uint64_t s2 = (sm * p / 100) & M;
          r = t == 0 ? s2 : (((s2 * (M - tm)) / M) & M) + (((dm * tm) / M) & M);
          break;
        }
      }
      out |= r;
    }
    return static_cast<uint32_t>(out);
  }
  // 24 and 32 bits
  const bool key = (s & 0xFFFFFF) == 0x00FF00;
  if ((k == kLightenPercentKeyed || k == kAddPercentKeyed) && key) return d;
  if ((k == kAddPercent || k == kAddPercentKeyed) && (s & 0xFFFFFF) == 0) return d;
  uint32_t s2 = s;
  if (k == kMaskBlendBright) {
    s2 = 0;
    for (int i = 0; i < 3; ++i) s2 |= static_cast<uint32_t>(B(s, i) * p / 100) << (8 * i);
  }
  if (k == kMaskBlend || k == kMaskBlendBright) {
    if (t == 0) return s2;
    if (t == 0x00FFFFFF) return d;
  }
  const uint32_t colour[3] = {(q.colour >> 16) & 0xFF, (q.colour >> 8) & 0xFF, q.colour & 0xFF};
  uint32_t out = k == kMaskBlend || k == kMaskBlendBright ? 0 : d & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const uint64_t dc = B(d, i), sc = B(s2, i), tc = B(t, i);
    uint64_t r = 0;
    switch (k) {
      case kAdd:
        r = std::min<uint64_t>(255, dc + sc);
        break;
      case kLighten:
        r = std::max(dc, sc);
        break;
      case kAddPercent:
      case kAddPercentKeyed:
        r = std::min<uint64_t>(255, (p * sc + 100 * dc) / 100);
        break;
      case kLightenPercent:
      case kLightenPercentKeyed:
        r = sc >= dc ? sc : (p * sc + (100 - p) * dc) / 100;
        break;
      case kAlpha:
        r = (p * sc + (100 - p) * dc) / 100;
        break;
      case kTint:
        r = (p * sc + (100 - p) * colour[i]) / 100;
        break;
      case kCrossFade:
        r = (sc * (100 - p) + tc * p) / 100;
        break;
      case kMaskBlend:
      case kMaskBlendBright:
        r = dc * tc / 255 + (255 - tc) * sc / 255;
        break;
    }
    out |= static_cast<uint32_t>(r) << (8 * i);
  }
  return out;
}

// The kernel over w x h pixels of memory images: d at (dx, dy) read and written, s at (sx, sy),
// t at (tx, ty) when the kernel has a second source.
inline void Run(Kernel k, const pf::PixelFormat& f, pixtest::Image& d, int dx, int dy,
                const pixtest::Image& s, int sx, int sy, const pixtest::Image* t, int tx, int ty,
                int w, int h, const Params& q) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t tv = t ? t->At(tx + x, ty + y) : 0;
      d.Set(dx + x, dy + y, Pixel(k, f, d.At(dx + x, dy + y), s.At(sx + x, sy + y), tv, q));
    }
  }
}

}  // namespace kref
