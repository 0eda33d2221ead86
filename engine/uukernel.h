// The per-pixel loops behind the bitmap blends and the ten effect modes. Every kernel works on
// surfaces that the caller has already locked and on rectangles it has already clipped: it
// reads and writes exactly the w x h pixels at the given positions, walking each surface's rows
// by that surface's own pitch, and never allocates. The destination's pixel format selects the
// loop (8, 16 with any masks, 24, 32; other depths draw nothing) and every surface taking part
// must share it. "white" is the palette index of white on 8-bit surfaces, -1 when the palette
// has none. Percentages outside 0..100 count as the nearest end.
#pragma once

#include <cstdint>

#include "platform/pf_surface.h"

struct uukernel {
  // Each channel (A x (100 - p) + B x p) / 100 (8 bits: of the indices as signed bytes); byte 3
  // of a 32-bit pixel is kept. a or b may be dst itself: the rectangle is the same in all three.
  static void CrossFade(const pf::SurfaceDesc& dst, const pf::SurfaceDesc& a,
                        const pf::SurfaceDesc& b, int32_t p, int32_t x, int32_t y, int32_t w,
                        int32_t h);
  // dst = src through a grey mask (0: source, 255: destination). src and mask must not be dst.
  static void MaskBlend(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                        const pf::SurfaceDesc& src, int32_t sx, int32_t sy,
                        const pf::SurfaceDesc& mask, int32_t mx, int32_t my, int32_t w, int32_t h,
                        int32_t white);
  // MaskBlend with the source first scaled to p percent brightness (not on 8 bits).
  static void MaskBlendBright(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                              const pf::SurfaceDesc& src, int32_t sx, int32_t sy,
                              const pf::SurfaceDesc& mask, int32_t mx, int32_t my, int32_t w,
                              int32_t h, int32_t p, int32_t white);
  // Every pixel of the whole locked surface set to a pixel value of its format.
  static void Fill(const pf::SurfaceDesc& dst, uint32_t pixel);
  // w pixels of each of h rows of a bottom-up 24-bit picture (dib_stride bytes a row,
  // dib_height rows) from (sx, sy), rows counted from the bottom, to dst row
  // dib_height - 1 - dy - i from column dx, as blue, green, red, 0. 32-bit surfaces only.
  static void MoveImage(const pf::SurfaceDesc& dst, const uint8_t* dib, int32_t dib_stride,
                        int32_t dib_height, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                        int32_t w, int32_t h);

  // The effect kernels: dst (dx, dy) is both the old content read and the pixels written, src
  // (sx, sy) must be another surface. On 8 bits modes 0 to 8 keep white and copy the rest.
  static void EffectAdd(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                        const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                        int32_t white);
  static void EffectLighten(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                            const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                            int32_t h, int32_t white);
  static void EffectAddPercent(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                               const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                               int32_t h, int32_t p, int32_t white);
  static void EffectLightenPercent(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                                   const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                                   int32_t h, int32_t p, int32_t white);
  // The keyed pair leave the destination alone under pure green source pixels.
  static void EffectLightenPercentKeyed(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                                        const pf::SurfaceDesc& src, int32_t sx, int32_t sy,
                                        int32_t w, int32_t h, int32_t p, int32_t white);
  static void EffectAddPercentKeyed(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                                    const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                                    int32_t h, int32_t p, int32_t white);
  static void EffectAlpha(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                          const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                          int32_t p, int32_t white);
  // colour is 0x00BBGGRR (red in the low byte); level 100 shows the source, 0 the colour.
  static void EffectTint(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                         const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                         int32_t level, int32_t colour);

  // The percentage an effect mode draws with; r is the caller's one random value (0..32767)
  // for the flickering modes 3 and 4. A non-positive param there gives param2 (mode 3) or 100
  // (mode 4) instead of dividing by it. Clamped to 0..100.
  static int32_t EffectPercent(int32_t mode, int32_t param, int32_t param2, int32_t r);
  // Runs the kernel of the mode (modes outside 0..9 draw as mode 0).
  static void EffectBlt(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                        const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                        int32_t mode, int32_t param, int32_t param2, int32_t colour, int32_t r,
                        int32_t white);

  // Exact quotients without division, as the vector loops compute them; valid for x <= 43698
  // (Div100), x <= 65535 (Div255) and x <= (2^n - 1)^2 (by a mask of n bits: DivMask for
  // n <= 8, DivMaskMul for the 5 and 6 bits of the display's 16-bit layouts).
  static constexpr uint32_t Div100(uint32_t x) { return (x * 5243u) >> 19; }
  static constexpr uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }
  static constexpr uint32_t DivMask(uint32_t x, int n) { return (x + 1 + (x >> n)) >> n; }
  static constexpr uint32_t DivMaskMul(uint32_t x, int n) {
    return n == 5 ? (x * 2115u) >> 16 : (x * 2081u) >> 17;
  }

  // Which loops run: 0 plain C++, 1 SSE2, 2 AVX2, 3 AVX-512 (for the kernels where it measured
  // faster than AVX2; AVX2 for the others). The best the processor has is chosen at start;
  // SetLevel (for tests and benchmarks) caps it there and returns the level now in use.
  static int BestLevel();
  static int SetLevel(int level);
};
