/*
 * Blends rectangles of pixels between locked surfaces. A blending call checks its surfaces, limits
 * its percentage and packs the arithmetic into a small operation struct; Run then picks a row loop
 * by the destination's depth and the processor level, and the loop asks the operation for whole
 * vectors while they fit in the row and for single pixels after that. Both forms of an operation
 * must give the same bits, because one row can contain both. Surfaces of 8 bits hold palette
 * indices and take separate loops. Sources are read in the destination's format, and rectangles
 * are not clipped here. The only state kept between calls is the chosen level.
 */
#include "engine/uukernel.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// On other processors these macros stay undefined, which #if reads as 0, so the vector types drop
// out and only the Scalar loops are built.
#define UUKERNEL_SSE2 1
#if defined(__GNUC__)
#define UUKERNEL_AVX2 1
// The AVX2 and AVX-512 loops are the generic ones below inlined whole into functions built for
// those instruction sets, so one source serves every width and the plain build stays runnable
// on any x86-64.
#define UU_AVX2 __attribute__((target("avx2")))
#define UU_AVX2_FLATTEN __attribute__((target("avx2"), flatten))
#define UUKERNEL_AVX512 1
#define UU_AVX512 __attribute__((target("avx512bw")))
#define UU_AVX512_FLATTEN __attribute__((target("avx512bw"), flatten))
#endif
#endif

// The small vector helpers must melt into the loops (an out-of-line call per vector costs more
// than the work).
#if defined(__GNUC__)
#define UU_INLINE inline __attribute__((always_inline))
#else
#define UU_INLINE inline
#endif

namespace {

// A rectangle's corner in a locked surface, and the surface's pitch.
struct Plane {
  uint8_t* p = nullptr;
  ptrdiff_t pitch = 0;
  // Rows are stepped by the pitch, not by width times pixel size, because a surface may pad its
  // rows.
  uint8_t* Row(int32_t y) const { return p + y * pitch; }
};

// The address of pixel (x, y). With 16 bits and a pitch of 1600, (10, 2) lies at 2 x 1600 + 10 x 2
// = 3220 bytes. The factors are widened before multiplying, so a large offset does not overflow 32
// bits. Nothing is checked against the surface's size: the caller has to pass a rectangle that
// lies inside.
Plane At(const pf::SurfaceDesc& s, int32_t x, int32_t y) {
  return {s.bits + static_cast<ptrdiff_t>(y) * s.pitch +
              static_cast<ptrdiff_t>(x) * (s.format.bits / 8),
          s.pitch};
}

// The vector code depends on this range: two weights that add up to 100 keep a byte sum at 255 x
// 100 = 25500 or less, which fits a signed 16-bit lane, and each weight fits a signed byte.
int32_t Pct(int32_t p) {
  return std::clamp(p, 0, 100);
}

// The display's two 16-bit layouts get loops with their shifts built in; any other narrow
// layout takes them from the surface at run time.
struct Layout {
  int shift[3];
  int bits[3];
};
// In the order red, green, blue. In the first layout green has 6 bits from bit 5, so pure green is
// 0x07E0; in the second it has 5 bits and pure green is 0x03E0, with bit 15 outside every channel.
constexpr Layout k565{{11, 5, 0}, {5, 6, 5}};
constexpr Layout k555{{10, 5, 0}, {5, 5, 5}};

// The channels of a 16-bit format, shifted down to bit 0. Every formula that works on a channel
// in place and ANDs with its mask gives the same bits as working on the shifted value (the
// quotient's bits below the mask are the ones the AND drops), so the loops work shifted.
struct Chan16 {
  // The mask moved down to bit 0, which is also the channel's largest value. The mask 0x07E0 gives
  // shift 5, max 63 and bits 6.
  uint32_t max = 0;
  int shift = 0;
  int bits = 0;
};

struct Masks16 {
  Chan16 c[3];  // red, green, blue
  // The unshifted green mask. Read as a pixel it is full green with no red or blue, which is the
  // key colour of the keyed modes.
  uint32_t green = 0;
  // False when the masks cannot be worked with; Run then draws nothing.
  bool ok = false;
  bool narrow = false;             // every channel fits a byte: the vector loops can take it
  const Layout* layout = nullptr;  // one of the layouts with loops of their own
};

// Derives the channels from the surface's masks once per call, before any row is touched. A mask
// that cannot be used returns a fresh Masks16, whose ok is false, so no half-filled result gets
// out.
Masks16 MakeMasks16(const pf::PixelFormat& f) {
  Masks16 m;
  const uint32_t masks[3] = {f.r_mask, f.g_mask, f.b_mask};
  m.ok = true;
  m.narrow = true;
  for (int i = 0; i < 3; ++i) {
    const uint32_t v = masks[i];
    // Zero has to be refused before the shift below: countr_zero gives 32 for it, and shifting a
    // 32-bit value by 32 is undefined.
    if (v == 0 || v > 0xFFFF) return Masks16{};
    m.c[i].shift = std::countr_zero(v);
    m.c[i].max = v >> m.c[i].shift;
    m.c[i].bits = std::popcount(m.c[i].max);
    // Zero only when the ones are contiguous: 0x1F & 0x20 is 0, while a mask with a gap such as
    // 0x1B gives 0x1B & 0x1C = 0x18 and is refused. The division by max and the shifts by bits
    // depend on max being 2^bits - 1.
    if ((m.c[i].max & (m.c[i].max + 1)) != 0) return Masks16{};
    // The mask blend multiplies two channel values in a 16-bit lane. With 8 bits the product is at
    // most 255 x 255 = 65025; with 9 bits it could reach 261121 and overflow.
    if (m.c[i].bits > 8) m.narrow = false;
  }
  m.green = f.g_mask;
  for (const Layout* l : {&k565, &k555}) {
    bool same = true;
    for (int i = 0; i < 3; ++i)
      same = same && m.c[i].shift == l->shift[i] && m.c[i].bits == l->bits[i];
    // Rows16 later compares this pointer with the addresses of the two constants to choose a loop,
    // so it must point at them and not at a copy.
    if (same) m.layout = l;
  }
  return m;
}

inline uint32_t Get(uint32_t v, const Chan16& c) {
  return (v >> c.shift) & c.max;
}
inline uint32_t Put(uint32_t x, const Chan16& c) {
  return x << c.shift;
}
// Byte i counted from the low end. The colour loops run i from 0 to 2, so byte 3 never enters the
// arithmetic of a single pixel.
inline uint32_t Byte(uint32_t v, int i) {
  return (v >> (8 * i)) & 0xFF;
}

// --- vector primitives: the same names over 16 bytes (SSE2), 32 (AVX2) and 64 (AVX-512)

#if UUKERNEL_SSE2
struct Sse2 {
  using V = __m128i;
  // Tested with if constexpr in the row loops, so that the vector part is not even compiled for
  // Scalar, which has no V.
  static constexpr bool kSimd = true;
  static constexpr int kBytes = 16;
  // Unaligned access throughout, because a rectangle may begin at any pixel of a row.
  static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // Stores r with byte 3 of each 32-bit pixel kept as in d.
  static void StoreKeep3(uint8_t* p, V d, V r) { Store(p, Blend(Set32(0xFF000000u), d, r)); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Set16(uint32_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }
  static V Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }
  // A shift count known only at run time has to sit in the low part of a 128-bit register,
  // whatever the width of the vector it shifts.
  static __m128i Count(int n) { return _mm_cvtsi32_si128(n); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  // m ? a : b, per byte; m is all ones or all zeros in each byte.
  static V Blend(V m, V a, V b) {
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
  }
  static bool All(V m) { return _mm_movemask_epi8(m) == 0xFFFF; }
  static V AddSat8(V a, V b) { return _mm_adds_epu8(a, b); }
  static V Max8(V a, V b) { return _mm_max_epu8(a, b); }
  // Lo and Hi pair each byte with a zero, which widens it to a word; Pack narrows the two halves
  // back. Pack reads its input as signed words and limits it to 0..255, so a word must already be
  // divided down when it gets there.
  static V Lo(V a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static V Hi(V a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static V Pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  // The upper 16 bits of the unsigned 32-bit product, in other words a x b / 65536. The divisions
  // by constants below are built on it.
  static V MulHi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
  // Min16 and Max16 compare as signed, so their inputs must stay below 32768. Two narrow channels
  // add up to 510 at most.
  static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
  static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
  template <int n>
  static V Srl16(V a) {
    return _mm_srli_epi16(a, n);
  }
  template <int n>
  static V Sll16(V a) {
    return _mm_slli_epi16(a, n);
  }
  static V Srl16(V a, __m128i n) { return _mm_srl_epi16(a, n); }
  static V Sll16(V a, __m128i n) { return _mm_sll_epi16(a, n); }
  static V Eq16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
  static V Eq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  // a x wa + b x wb per byte, as words: the low and the high half.
  struct Weights {
    V wa, wb;
  };
  // The weights follow the order of MulAdd's arguments: wa goes with a and wb with b. This version
  // widens both inputs and multiplies separately, while the wider sets use one multiply-add; the
  // sums are the same.
  static Weights MakeWeights(int32_t wa, int32_t wb) { return {Set16(wa), Set16(wb)}; }
  static void MulAdd(V a, V b, const Weights& w, V* lo, V* hi) {
    *lo = Add16(Mul16(Lo(a), w.wa), Mul16(Lo(b), w.wb));
    *hi = Add16(Mul16(Hi(a), w.wa), Mul16(Hi(b), w.wb));
  }
};
#endif

#if UUKERNEL_AVX2
// Wide vectors travel wrapped in a struct: compilers then accept them as values in the generic
// helpers (which are only ever inlined into the functions built for the wide instruction set).
struct Avx2 {
  struct V {
    __m256i v;
  };
  static constexpr bool kSimd = true;
  static constexpr int kBytes = 32;
  UU_AVX2 static V Load(const uint8_t* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
  }
  UU_AVX2 static void Store(uint8_t* p, V a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a.v);
  }
  UU_AVX2 static void StoreKeep3(uint8_t* p, V d, V r) {
    // The vector operations let byte 3 take part in the arithmetic, so whatever they leave there
    // is replaced by the destination's old byte before the store.
    Store(p, Blend(Set32(0xFF000000u), d, r));
  }
  UU_AVX2 static V Zero() { return {_mm256_setzero_si256()}; }
  UU_AVX2 static V Set16(uint32_t x) { return {_mm256_set1_epi16(static_cast<int16_t>(x))}; }
  UU_AVX2 static V Set32(uint32_t x) { return {_mm256_set1_epi32(static_cast<int32_t>(x))}; }
  UU_AVX2 static __m128i Count(int n) { return _mm_cvtsi32_si128(n); }
  UU_AVX2 static V And(V a, V b) { return {_mm256_and_si256(a.v, b.v)}; }
  UU_AVX2 static V Or(V a, V b) { return {_mm256_or_si256(a.v, b.v)}; }
  // The instruction takes its second operand where the mask byte's top bit is set, hence b before
  // a. Since a mask byte is all ones or all zeros, one bit decides as well as eight.
  UU_AVX2 static V Blend(V m, V a, V b) { return {_mm256_blendv_epi8(b.v, a.v, m.v)}; }
  // One bit for each of the 32 bytes; all of them set is -1 as an int.
  UU_AVX2 static bool All(V m) { return _mm256_movemask_epi8(m.v) == -1; }
  UU_AVX2 static V AddSat8(V a, V b) { return {_mm256_adds_epu8(a.v, b.v)}; }
  UU_AVX2 static V Max8(V a, V b) { return {_mm256_max_epu8(a.v, b.v)}; }
  // Widening and packing both stay within 128-bit lanes, so they undo each other.
  UU_AVX2 static V Lo(V a) { return {_mm256_unpacklo_epi8(a.v, _mm256_setzero_si256())}; }
  UU_AVX2 static V Hi(V a) { return {_mm256_unpackhi_epi8(a.v, _mm256_setzero_si256())}; }
  UU_AVX2 static V Pack(V lo, V hi) { return {_mm256_packus_epi16(lo.v, hi.v)}; }
  UU_AVX2 static V Add16(V a, V b) { return {_mm256_add_epi16(a.v, b.v)}; }
  UU_AVX2 static V Sub16(V a, V b) { return {_mm256_sub_epi16(a.v, b.v)}; }
  UU_AVX2 static V Mul16(V a, V b) { return {_mm256_mullo_epi16(a.v, b.v)}; }
  UU_AVX2 static V MulHi16(V a, V b) { return {_mm256_mulhi_epu16(a.v, b.v)}; }
  UU_AVX2 static V Min16(V a, V b) { return {_mm256_min_epi16(a.v, b.v)}; }
  UU_AVX2 static V Max16(V a, V b) { return {_mm256_max_epi16(a.v, b.v)}; }
  template <int n>
  UU_AVX2 static V Srl16(V a) {
    return {_mm256_srli_epi16(a.v, n)};
  }
  template <int n>
  UU_AVX2 static V Sll16(V a) {
    return {_mm256_slli_epi16(a.v, n)};
  }
  UU_AVX2 static V Srl16(V a, __m128i n) { return {_mm256_srl_epi16(a.v, n)}; }
  UU_AVX2 static V Sll16(V a, __m128i n) { return {_mm256_sll_epi16(a.v, n)}; }
  UU_AVX2 static V Eq16(V a, V b) { return {_mm256_cmpeq_epi16(a.v, b.v)}; }
  UU_AVX2 static V Eq32(V a, V b) { return {_mm256_cmpeq_epi32(a.v, b.v)}; }
  // Interleaved byte pairs (a, b) against (wa, wb): one multiply-add per half.
  struct Weights {
    V pair;
  };
  UU_AVX2 static Weights MakeWeights(int32_t wa, int32_t wb) {
    // Put together as bytes, with wa low because MulAdd interleaves a below b. Weights 30 and 70
    // give 0x461E, and the bytes 200 and 100 then give 200 x 30 + 100 x 70 = 13000.
    return {Set16(static_cast<uint32_t>(wa) | static_cast<uint32_t>(wb) << 8)};
  }
  // The multiply-add takes the pixels as unsigned and the weights as signed bytes, and it
  // saturates its sums at 32767. Weights from 0 to 100 that add up to 100 or less stay within both
  // limits.
  UU_AVX2 static void MulAdd(V a, V b, const Weights& w, V* lo, V* hi) {
    *lo = {_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a.v, b.v), w.pair.v)};
    *hi = {_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a.v, b.v), w.pair.v)};
  }
};
#endif

#if UUKERNEL_AVX512
struct Avx512 {
  struct V {
    __m512i v;
  };
  static constexpr bool kSimd = true;
  static constexpr int kBytes = 64;
  UU_AVX512 static V Load(const uint8_t* p) { return {_mm512_loadu_si512(p)}; }
  UU_AVX512 static void Store(uint8_t* p, V a) { _mm512_storeu_si512(p, a.v); }
  // Byte 3 is simply not written, so a kernel that needs no old pixel reads none.
  UU_AVX512 static void StoreKeep3(uint8_t* p, V, V r) {
    // One mask bit per byte: each hex digit 7 is binary 0111, which writes bytes 0 to 2 of a pixel
    // and skips byte 3.
    _mm512_mask_storeu_epi8(p, 0x7777777777777777ull, r.v);
  }
  UU_AVX512 static V Zero() { return {_mm512_setzero_si512()}; }
  UU_AVX512 static V Set16(uint32_t x) { return {_mm512_set1_epi16(static_cast<int16_t>(x))}; }
  UU_AVX512 static V Set32(uint32_t x) { return {_mm512_set1_epi32(static_cast<int32_t>(x))}; }
  UU_AVX512 static __m128i Count(int n) { return _mm_cvtsi32_si128(n); }
  UU_AVX512 static V And(V a, V b) { return {_mm512_and_si512(a.v, b.v)}; }
  UU_AVX512 static V Or(V a, V b) { return {_mm512_or_si512(a.v, b.v)}; }
  // The bitwise select m ? a : b as one three-input logic operation.
  UU_AVX512 static V Blend(V m, V a, V b) {
    // 0xCA is the truth table indexed by the bits m, a, b. Its low half, 1010, repeats b for m =
    // 0, and its high half, 1100, repeats a for m = 1.
    return {_mm512_ternarylogic_epi32(m.v, a.v, b.v, 0xCA)};
  }
  UU_AVX512 static bool All(V m) {
    // True when no 32-bit lane differs from all ones.
    return _mm512_cmpneq_epi32_mask(m.v, _mm512_set1_epi32(-1)) == 0;
  }
  UU_AVX512 static V AddSat8(V a, V b) { return {_mm512_adds_epu8(a.v, b.v)}; }
  UU_AVX512 static V Max8(V a, V b) { return {_mm512_max_epu8(a.v, b.v)}; }
  UU_AVX512 static V Lo(V a) { return {_mm512_unpacklo_epi8(a.v, _mm512_setzero_si512())}; }
  UU_AVX512 static V Hi(V a) { return {_mm512_unpackhi_epi8(a.v, _mm512_setzero_si512())}; }
  UU_AVX512 static V Pack(V lo, V hi) { return {_mm512_packus_epi16(lo.v, hi.v)}; }
  UU_AVX512 static V Add16(V a, V b) { return {_mm512_add_epi16(a.v, b.v)}; }
  UU_AVX512 static V Sub16(V a, V b) { return {_mm512_sub_epi16(a.v, b.v)}; }
  UU_AVX512 static V Mul16(V a, V b) { return {_mm512_mullo_epi16(a.v, b.v)}; }
  UU_AVX512 static V MulHi16(V a, V b) { return {_mm512_mulhi_epu16(a.v, b.v)}; }
  UU_AVX512 static V Min16(V a, V b) { return {_mm512_min_epi16(a.v, b.v)}; }
  UU_AVX512 static V Max16(V a, V b) { return {_mm512_max_epi16(a.v, b.v)}; }
  template <int n>
  UU_AVX512 static V Srl16(V a) {
    return {_mm512_srli_epi16(a.v, n)};
  }
  template <int n>
  UU_AVX512 static V Sll16(V a) {
    return {_mm512_slli_epi16(a.v, n)};
  }
  UU_AVX512 static V Srl16(V a, __m128i n) { return {_mm512_srl_epi16(a.v, n)}; }
  UU_AVX512 static V Sll16(V a, __m128i n) { return {_mm512_sll_epi16(a.v, n)}; }
  UU_AVX512 static V Eq16(V a, V b) {
    // Comparisons in this instruction set give one bit per lane, so the bits are expanded to lanes
    // of all ones or zeros. Blend, Or and All can then treat the result like that of the narrower
    // sets.
    return {_mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a.v, b.v))};
  }
  UU_AVX512 static V Eq32(V a, V b) {
    // Built from a masked move, since the direct expansion of mask bits to 32-bit lanes belongs to
    // an extension that the target avx512bw does not switch on.
    return {_mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(a.v, b.v), _mm512_set1_epi32(-1))};
  }
  struct Weights {
    V pair;
  };
  UU_AVX512 static Weights MakeWeights(int32_t wa, int32_t wb) {
    return {Set16(static_cast<uint32_t>(wa) | static_cast<uint32_t>(wb) << 8)};
  }
  UU_AVX512 static void MulAdd(V a, V b, const Weights& w, V* lo, V* hi) {
    *lo = {_mm512_maddubs_epi16(_mm512_unpacklo_epi8(a.v, b.v), w.pair.v)};
    *hi = {_mm512_maddubs_epi16(_mm512_unpackhi_epi8(a.v, b.v), w.pair.v)};
  }
};
#endif

// Selects the plain loops. It has no vector type or helper, so any use of S::V must stay behind a
// test of kSimd.
struct Scalar {
  static constexpr bool kSimd = false;
};

// Division by 100 as x * 5243 >> 19, rounded down. The factor lies slightly above 2^19 / 100, and
// the error stays too small to matter up to 43690, well past the 25500 that occurs here. For 13000
// the high half is 1040 and 1040 >> 3 = 130; for 12999 it is 1039, which gives 129.
template <class S>
UU_INLINE typename S::V Div100(typename S::V x) {
  return S::template Srl16<3>(S::MulHi16(x, S::Set16(5243)));
}
// Division by 255 as x * 0x8081 >> 23, rounded down and exact for every unsigned 16-bit x. The
// largest product, 255 x 255 = 65025, has the high half 32640, and 32640 >> 7 = 255.
template <class S>
UU_INLINE typename S::V Div255(typename S::V x) {
  return S::template Srl16<7>(S::MulHi16(x, S::Set16(0x8081)));
}
// (a x wa + b x wb) / 100 per byte; the weights add up to 100 at most.
template <class S>
UU_INLINE typename S::V Mix(typename S::V a, typename S::V b, const typename S::Weights& w) {
  typename S::V lo, hi;
  S::MulAdd(a, b, w, &lo, &hi);
  // Each quotient is at most 255 because the weights do not exceed 100 together, so the saturation
  // in Pack changes nothing.
  return S::Pack(Div100<S>(lo), Div100<S>(hi));
}
// s x p / 100 per byte, as words.
template <class S>
UU_INLINE void Scale(typename S::V s, typename S::V p, typename S::V* lo, typename S::V* hi) {
  *lo = Div100<S>(S::Mul16(S::Lo(s), p));
  *hi = Div100<S>(S::Mul16(S::Hi(s), p));
}

#if UUKERNEL_SSE2
// The 16-bit channels of a vector of pixels as shifted values, channel i = 0 red .. 2 blue.
template <class S, const Layout* L>
struct Chans {
  using V = typename S::V;
  V max[3];
  // The key colour in every lane, for comparing whole 16-bit pixels.
  V green;
  __m128i shift[3], bits[3];
  // Spreads the values over vectors once per rectangle, so the loops need not do it for each
  // pixel. The run-time counts are used only when L is null.
  UU_INLINE explicit Chans(const Masks16& m) : green(S::Set16(m.green)) {
    for (int i = 0; i < 3; ++i) {
      max[i] = S::Set16(m.c[i].max);
      shift[i] = S::Count(m.c[i].shift);
      bits[i] = S::Count(m.c[i].bits);
    }
  }
  template <int i>
  UU_INLINE V Get(V v) const {
    // With a known layout the shift is a constant in the instruction, and a channel at bit 0 needs
    // no shift at all.
    if constexpr (L != nullptr) {
      constexpr int sh = L->shift[i];
      V x = v;
      if constexpr (sh > 0) x = S::template Srl16<sh>(v);
      // The topmost channel needs no AND, as the shift has already brought in zeros above it. Red
      // in 565 qualifies with 11 + 5 = 16; in 555 it is 10 + 5 = 15, and bit 15 has to be masked
      // away.
      if constexpr (sh + L->bits[i] == 16) {
        return x;
      } else {
        return S::And(x, max[i]);
      }
    } else {
      return S::And(S::Srl16(v, shift[i]), max[i]);
    }
  }
  template <int i>
  UU_INLINE V Put(V x) const {
    if constexpr (L == nullptr) {
      return S::Sll16(x, shift[i]);
    } else if constexpr (L->shift[i] > 0) {
      return S::template Sll16<L->shift[i]>(x);
    } else {
      return x;
    }
  }
  // x / max for x <= max x max, as uukernel::DivMaskMul and DivMask.
  template <int i>
  UU_INLINE V DivMax(V x) const {
    if constexpr (L == nullptr) {
      // Exact division by 2^bits - 1 with shifts. For 5 bits, 62 gives (62 + 1 + 1) >> 5 = 2 and
      // 61 gives 63 >> 5 = 1. With 8 bits the largest sum is 65025 + 1 + 254 = 65280, which still
      // fits the lane.
      return S::Srl16(S::Add16(S::Add16(x, S::Set16(1)), S::Srl16(x, bits[i])), bits[i]);
    } else if constexpr (L->bits[i] == 5) {
      // Division by 31 through one multiplication: 961 x 2115 / 65536 is just above 31, and 960
      // gives 30.
      return S::MulHi16(x, S::Set16(2115));
    } else {
      // The constant below divides by 63 only. A new layout with another channel width stops the
      // build here until it gets a constant of its own.
      static_assert(L->bits[i] == 6);
      return S::template Srl16<1>(S::MulHi16(x, S::Set16(2081)));
    }
  }
};
#endif

// The three channels of a 16-bit operation, each placed back and ORed. The op's Ch16<i> gives
// channel i shifted down; aux collects whatever else it wants to keep.
template <class S, class Op, class C>
UU_INLINE typename S::V Channels(const Op& op, const C& c, typename S::V d, typename S::V s,
                                 typename S::V t, typename S::V* aux) {
  // The channel index is a template argument, so the shifts can be constants; that is why there
  // are three calls and no loop. An operation that never writes aux may be given a null pointer.
  const typename S::V r0 = c.template Put<0>(op.template Ch16<0, S>(c, d, s, t, aux));
  const typename S::V r1 = c.template Put<1>(op.template Ch16<1, S>(c, d, s, t, aux));
  const typename S::V r2 = c.template Put<2>(op.template Ch16<2, S>(c, d, s, t, aux));
  return S::Or(S::Or(r0, r1), r2);
}

// --- the operations, each as one pixel of 24/32 bits (Px, byte 3 as the operation keeps it),
// one pixel of 16 bits (Px16), a vector of 32-bit pixels (V32) and a vector of narrow 16-bit
// pixels (V16, channel by channel in Ch16). d is the destination's old pixel, s the source, t
// the second source where there is one.

#define UU_V typename S::V

struct AddOp {
  // Tells the loops whether t is to be loaded. When it is false, the pixel functions get 0 for it
  // and ignore it.
  static constexpr bool kThree = false;
  // Tells the 32-bit vector loop to put the destination's byte 3 back when storing, so V32 may
  // leave anything in it. The single-pixel loop does no such thing: Px has to carry the byte over
  // itself.
  static constexpr bool kKeep3 = true;
  uint32_t Px(uint32_t d, uint32_t s, uint32_t) const {
    uint32_t r = d & 0xFF000000u;
    // Each channel stops at its limit and does not carry into the next one: 200 + 100 gives 255.
    for (int i = 0; i < 3; ++i) r |= std::min(255u, Byte(d, i) + Byte(s, i)) << (8 * i);
    return r;
  }
  uint32_t Px16(uint32_t d, uint32_t s, uint32_t, const Masks16& m) const {
    uint32_t r = 0;
    // The result is built from the three channels alone, so bits outside the masks come out as 0,
    // for example bit 15 in 555. The vector form does the same.
    for (const Chan16& c : m.c) r |= Put(std::min(c.max, Get(d, c) + Get(s, c)), c);
    return r;
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V d, UU_V s, UU_V) const {
    return S::AddSat8(d, s);
  }
  template <int i, class S, class C>
  UU_INLINE UU_V Ch16(const C& c, UU_V d, UU_V s, UU_V, UU_V*) const {
    return S::Min16(S::Add16(c.template Get<i>(d), c.template Get<i>(s)), c.max[i]);
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V d, UU_V s, UU_V t) const {
    return Channels<S>(*this, c, d, s, t, nullptr);
  }
};

// Takes the maximum of each channel separately, so the result can be a colour that neither pixel
// had: channels 10, 200, 30 over 100, 50, 30 give 100, 200, 30.
struct LightenOp {
  static constexpr bool kThree = false;
  static constexpr bool kKeep3 = true;
  uint32_t Px(uint32_t d, uint32_t s, uint32_t) const {
    uint32_t r = d & 0xFF000000u;
    for (int i = 0; i < 3; ++i) r |= std::max(Byte(d, i), Byte(s, i)) << (8 * i);
    return r;
  }
  uint32_t Px16(uint32_t d, uint32_t s, uint32_t, const Masks16& m) const {
    uint32_t r = 0;
    for (const Chan16& c : m.c) r |= Put(std::max(Get(d, c), Get(s, c)), c);
    return r;
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V d, UU_V s, UU_V) const {
    return S::Max8(d, s);
  }
  template <int i, class S, class C>
  UU_INLINE UU_V Ch16(const C& c, UU_V d, UU_V s, UU_V, UU_V*) const {
    return S::Max16(c.template Get<i>(d), c.template Get<i>(s));
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V d, UU_V s, UU_V t) const {
    return Channels<S>(*this, c, d, s, t, nullptr);
  }
};

// The additive modes at p percent: d + s x p / 100, the key colour (when keyed) and a black
// source leaving the destination as it was. In 24 and 32 bits black adds nothing anyway; in 16
// bits it also keeps the bits outside the masks.
template <bool kKeyed>
struct AddPercentOp {
  static constexpr bool kThree = false;
  static constexpr bool kKeep3 = true;
  int32_t p;
  uint32_t Px(uint32_t d, uint32_t s, uint32_t) const {
    // Byte 3 is left out of both tests, so a source pixel counts as black or as the key whatever
    // it holds there.
    if ((s & 0xFFFFFF) == 0 || (kKeyed && (s & 0xFFFFFF) == 0x00FF00)) return d;
    uint32_t r = d & 0xFF000000u;
    // The scaled source is rounded down before it is added: with p = 50, 80 + 201 gives 80 + 100 =
    // 180. The vector form also divides first and adds afterwards, and it must stay that way to
    // match.
    for (int i = 0; i < 3; ++i) r |= std::min(255u, Byte(d, i) + Byte(s, i) * p / 100) << (8 * i);
    return r;
  }
  uint32_t Px16(uint32_t d, uint32_t s, uint32_t, const Masks16& m) const {
    // Here the whole 16-bit value is compared, including bits outside the masks. The vector form
    // compares whole lanes as well.
    if (s == 0 || (kKeyed && s == m.green)) return d;
    uint32_t r = 0;
    for (const Chan16& c : m.c) r |= Put(std::min(c.max, Get(d, c) + Get(s, c) * p / 100), c);
    return r;
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V d, UU_V s, UU_V) const {
    UU_V lo, hi;
    Scale<S>(s, S::Set16(p), &lo, &hi);
    UU_V r = S::AddSat8(d, S::Pack(lo, hi));
    // A vector cannot skip single pixels, so the sum is worked out for all of them and the keyed
    // ones then get their old value back.
    if (kKeyed) r = S::Blend(S::Eq32(S::And(s, S::Set32(0xFFFFFF)), S::Set32(0x00FF00)), d, r);
    return r;
  }
  template <int i, class S, class C>
  UU_INLINE UU_V Ch16(const C& c, UU_V d, UU_V s, UU_V, UU_V*) const {
    const UU_V add = Div100<S>(S::Mul16(c.template Get<i>(s), S::Set16(p)));
    return S::Min16(S::Add16(c.template Get<i>(d), add), c.max[i]);
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V d, UU_V s, UU_V t) const {
    // Choosing d for black pixels is the counterpart of the early return in Px16; the channel
    // result alone would clear the bits outside the masks.
    UU_V r = S::Blend(S::Eq16(s, S::Zero()), d, Channels<S>(*this, c, d, s, t, nullptr));
    if (kKeyed) r = S::Blend(S::Eq16(s, c.green), d, r);
    return r;
  }
};

// Soft lighten: a lighter source wins, a darker one is mixed in at p percent. The mix never
// falls below s where s < d and never exceeds s where s >= d, so the result is max(s, mix).
template <bool kKeyed>
struct LightenPercentOp {
  static constexpr bool kThree = false;
  static constexpr bool kKeep3 = true;
  int32_t p;
  uint32_t Px(uint32_t d, uint32_t s, uint32_t) const {
    if (kKeyed && (s & 0xFFFFFF) == 0x00FF00) return d;
    uint32_t r = d & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
      const uint32_t sc = Byte(s, i), dc = Byte(d, i);
      // With p = 30, a source of 50 over 200 gives (30 x 50 + 70 x 200) / 100 = 155, while a
      // source of 200 over 50 is taken as it is.
      r |= (sc >= dc ? sc : (p * sc + (100 - p) * dc) / 100) << (8 * i);
    }
    return r;
  }
  uint32_t Px16(uint32_t d, uint32_t s, uint32_t, const Masks16& m) const {
    if (kKeyed && s == m.green) return d;
    uint32_t r = 0;
    for (const Chan16& c : m.c) {
      const uint32_t sc = Get(s, c), dc = Get(d, c);
      r |= Put(sc >= dc ? sc : (p * sc + (100 - p) * dc) / 100, c);
    }
    return r;
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V d, UU_V s, UU_V) const {
    // The maximum takes the place of a comparison for each channel. For a source of 200 over 50 at
    // 30 percent the mix is only 95, so 200 wins as in Px; for 50 over 200 the mix of 155 wins.
    UU_V r = S::Max8(s, Mix<S>(s, d, S::MakeWeights(p, 100 - p)));
    if (kKeyed) r = S::Blend(S::Eq32(S::And(s, S::Set32(0xFFFFFF)), S::Set32(0x00FF00)), d, r);
    return r;
  }
  template <int i, class S, class C>
  UU_INLINE UU_V Ch16(const C& c, UU_V d, UU_V s, UU_V, UU_V*) const {
    const UU_V sc = c.template Get<i>(s);
    const UU_V mix = Div100<S>(
        S::Add16(S::Mul16(sc, S::Set16(p)), S::Mul16(c.template Get<i>(d), S::Set16(100 - p))));
    // Both products together reach at most 100 times the channel's maximum, so the sum fits its
    // lane and the signed comparison is valid.
    return S::Max16(sc, mix);
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V d, UU_V s, UU_V t) const {
    UU_V r = Channels<S>(*this, c, d, s, t, nullptr);
    if (kKeyed) r = S::Blend(S::Eq16(s, c.green), d, r);
    return r;
  }
};

// (a x (100 - p) + b x p) / 100: the alpha mode (a = d, b = s), the cross-fade (a, b its two
// sources) and the tint (a = the colour, b = s).
struct MixOp {
  static constexpr bool kThree = false;
  static constexpr bool kKeep3 = true;
  // The weight of the second input: 0 gives the first one and 100 the second, without rounding
  // loss at either end.
  int32_t p;
  uint32_t Px(uint32_t d, uint32_t s, uint32_t) const { return MixPx(d, d, s); }
  // Takes the pixel that lends byte 3 apart from the two being mixed, so that the cross-fade and
  // the tint can use it with inputs other than the destination.
  uint32_t MixPx(uint32_t d, uint32_t a, uint32_t b) const {
    uint32_t r = d & 0xFF000000u;
    // The division binds tighter than the shift, so the quotient is what moves into place. Both
    // products share one division: 101 and 102 at 50 percent give 10150 / 100 = 101.
    for (int i = 0; i < 3; ++i) r |= (Byte(a, i) * (100 - p) + Byte(b, i) * p) / 100 << (8 * i);
    return r;
  }
  uint32_t Px16(uint32_t d, uint32_t s, uint32_t, const Masks16& m) const {
    uint32_t r = 0;
    for (const Chan16& c : m.c) r |= Put((Get(d, c) * (100 - p) + Get(s, c) * p) / 100, c);
    return r;
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V d, UU_V s, UU_V) const {
    // The weights are in the order of the inputs: 100 - p for d and p for s.
    return Mix<S>(d, s, S::MakeWeights(100 - p, p));
  }
  template <int i, class S, class C>
  UU_INLINE UU_V Ch16(const C& c, UU_V a, UU_V b, UU_V, UU_V*) const {
    return Div100<S>(S::Add16(S::Mul16(c.template Get<i>(a), S::Set16(100 - p)),
                              S::Mul16(c.template Get<i>(b), S::Set16(p))));
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V d, UU_V s, UU_V t) const {
    return Channels<S>(*this, c, d, s, t, nullptr);
  }
};

// The cross-fade: s is A, t is B; the destination only lends byte 3.
struct CrossFadeOp : MixOp {
  static constexpr bool kThree = true;
  uint32_t Px(uint32_t d, uint32_t a, uint32_t b) const { return MixPx(d, a, b); }
  uint32_t Px16(uint32_t, uint32_t a, uint32_t b, const Masks16& m) const {
    // A goes in as the destination, since the 16-bit mix keeps nothing of the old pixel.
    return MixOp::Px16(a, b, 0, m);
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V, UU_V a, UU_V b) const {
    return Mix<S>(a, b, S::MakeWeights(100 - p, p));
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V, UU_V a, UU_V b) const {
    // The cast makes Channels call MixOp's Ch16 with A in the place of d and B in the place of s.
    // The last input is not used by it; b merely fills the place.
    return Channels<S>(static_cast<const MixOp&>(*this), c, a, b, b, nullptr);
  }
};

// The tint mixes the source with a constant colour, given here as a pixel of the destination's
// format (colour32) and as 16-bit channel values (colour16, shifted down).
struct TintOp {
  static constexpr bool kThree = false;
  static constexpr bool kKeep3 = true;
  // The weight of the source, so a high value means a weak tint: 100 leaves the source's colour
  // and 0 gives the constant colour alone. For a colour channel of 200 over a source of 100 at 25,
  // the result is (200 x 75 + 100 x 25) / 100 = 175.
  int32_t p;
  uint32_t colour32 = 0;
  // Filled in only for a destination with usable 16-bit masks; otherwise it stays 0 and is not
  // read.
  uint32_t colour16[3] = {};
  uint32_t Px(uint32_t d, uint32_t s, uint32_t) const { return MixOp{p}.MixPx(d, colour32, s); }
  uint32_t Px16(uint32_t, uint32_t s, uint32_t, const Masks16& m) const {
    uint32_t r = 0;
    for (int i = 0; i < 3; ++i) {
      const Chan16& c = m.c[i];
      r |= Put((colour16[i] * (100 - p) + Get(s, c) * p) / 100, c);
    }
    return r;
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V, UU_V s, UU_V) const {
    return Mix<S>(S::Set32(colour32), s, S::MakeWeights(100 - p, p));
  }
  template <int i, class S, class C>
  UU_INLINE UU_V Ch16(const C& c, UU_V, UU_V s, UU_V, UU_V*) const {
    // The colour's share is the same for every pixel, so it is multiplied before it is spread over
    // the lanes; only the source needs a vector multiplication.
    return Div100<S>(
        S::Add16(S::Set16(colour16[i] * (100 - p)), S::Mul16(c.template Get<i>(s), S::Set16(p))));
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V d, UU_V s, UU_V t) const {
    return Channels<S>(*this, c, d, s, t, nullptr);
  }
};

// The mask blends: t is the mask pixel (0 source, all ones destination). kBright scales the
// source to p percent first; its copied pixels then lose byte 3 and the bits outside the masks.
// Masks are mostly all source or all destination, so a vector holding only those two skips
// the arithmetic.
template <bool kBright>
struct MaskOp {
  static constexpr bool kThree = true;
  // Byte 3 comes from the operation itself here: from s or d where a pixel is copied, and 0 where
  // it is blended or where the source was scaled.
  static constexpr bool kKeep3 = false;
  int32_t p = 100;
  uint32_t Px(uint32_t d, uint32_t s, uint32_t m) const {
    if (kBright) {
      uint32_t scaled = 0;
      for (int i = 0; i < 3; ++i) scaled |= Byte(s, i) * p / 100 << (8 * i);
      s = scaled;
    }
    // The shortcuts compare the whole mask pixel, byte 3 included. A mask of 0xFF000000 is
    // therefore not a plain copy: it goes through the formula, which gives the source's colour
    // with byte 3 as 0. V32 compares whole lanes and behaves alike.
    if (m == 0) return s;
    if (m == 0x00FFFFFF) return d;
    uint32_t r = 0;
    for (int i = 0; i < 3; ++i) {
      const uint32_t mc = Byte(m, i);
      // The two shares are divided separately and each is rounded down, so equal inputs can lose
      // one step: for d = s = 100 and a mask of 128 it is 50 + 49 = 99. The vector form keeps two
      // divisions for the same result; joining them would change pixels.
      r |= (Byte(d, i) * mc / 255 + (255 - mc) * Byte(s, i) / 255) << (8 * i);
    }
    return r;
  }
  uint32_t Px16(uint32_t d, uint32_t s, uint32_t m, const Masks16& ms) const {
    if (kBright) {
      uint32_t scaled = 0;
      for (const Chan16& c : ms.c) scaled |= Put(Get(s, c) * p / 100, c);
      s = scaled;
    }
    if (m == 0) return s;
    // Only a mask with all 16 bits set copies d whole. In 555 a mask of 0x7FFF goes through the
    // formula, which gives the same channels but clears bit 15.
    if (m == 0xFFFF) return d;
    uint32_t r = 0;
    for (const Chan16& c : ms.c) {
      const uint32_t mc = Get(m, c);
      r |= Put((c.max - mc) * Get(s, c) / c.max + Get(d, c) * mc / c.max, c);
    }
    return r;
  }
  template <class S>
  UU_INLINE UU_V V32(UU_V d, UU_V s, UU_V m) const {
    UU_V slo, shi;
    if (kBright) {
      Scale<S>(s, S::Set16(p), &slo, &shi);
      // Clears byte 3 of the scaled source, as Px does by building its value from three channels,
      // so that pixels copied under a zero mask agree.
      s = S::And(S::Pack(slo, shi), S::Set32(0x00FFFFFF));
    }
    const UU_V zero = S::Eq32(m, S::Zero()), either = S::Or(zero, S::Eq32(m, S::Set32(0x00FFFFFF)));
    // The answer for the pixels that are plain copies. In lanes with any other mask value it holds
    // d, which the last Blend replaces.
    const UU_V easy = S::Blend(zero, s, d);
    if (S::All(either)) return easy;
    if (!kBright) {
      // The source is widened only after the early exit, since a vector of plain copies does not
      // need it. With kBright, Scale has already filled both halves.
      slo = S::Lo(s);
      shi = S::Hi(s);
    }
    const UU_V k255 = S::Set16(255), mlo = S::Lo(m), mhi = S::Hi(m);
    const UU_V lo =
        S::Add16(Div255<S>(S::Mul16(S::Lo(d), mlo)), Div255<S>(S::Mul16(S::Sub16(k255, mlo), slo)));
    const UU_V hi =
        S::Add16(Div255<S>(S::Mul16(S::Hi(d), mhi)), Div255<S>(S::Mul16(S::Sub16(k255, mhi), shi)));
    // Plain copies keep byte 3 as easy has it; blended pixels have it cleared.
    return S::Blend(either, easy, S::And(S::Pack(lo, hi), S::Set32(0x00FFFFFF)));
  }
  template <int i, class S, class C>
  UU_INLINE UU_V Ch16(const C& c, UU_V d, UU_V s, UU_V m, UU_V* scaled) const {
    UU_V sc = c.template Get<i>(s);
    if (kBright) {
      // The scaled channel is also collected in V16's variable, because pixels under a zero mask
      // need the whole scaled source and not the blend. This saves taking the channels apart a
      // second time.
      sc = Div100<S>(S::Mul16(sc, S::Set16(p)));
      *scaled = S::Or(*scaled, c.template Put<i>(sc));
    }
    const UU_V mc = c.template Get<i>(m);
    return S::Add16(c.template DivMax<i>(S::Mul16(S::Sub16(c.max[i], mc), sc)),
                    c.template DivMax<i>(S::Mul16(c.template Get<i>(d), mc)));
  }
  template <class S, class C>
  UU_INLINE UU_V V16(const C& c, UU_V d, UU_V s, UU_V m) const {
    const UU_V zero = S::Eq16(m, S::Zero()), either = S::Or(zero, S::Eq16(m, S::Set16(0xFFFF)));
    // With kBright the early exit is not available: the copied pixels need the scaled source,
    // which exists only after Channels has run.
    if (!kBright && S::All(either)) return S::Blend(zero, s, d);
    // Must begin as zero, since each channel is ORed into it.
    UU_V scaled = S::Zero();
    const UU_V r = Channels<S>(*this, c, d, s, m, &scaled);
    return S::Blend(either, S::Blend(zero, kBright ? scaled : s, d), r);
  }
};

#undef UU_V

// --- the row loops: vectors over each row, the plain pixel operation for the rest

template <class S, class Op>
UU_INLINE void Rows32(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op) {
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* dr = d.Row(y);
    const uint8_t* sr = s.Row(y);
    const uint8_t* tr = t.Row(y);
    int32_t x = 0;
    if constexpr (S::kSimd) {
      constexpr int32_t n = S::kBytes / 4;
      // Whole vectors only, so nothing beyond the rectangle is read or written. With 8 pixels to a
      // vector, a row of 19 takes two vectors, and pixels 16 to 18 go to the loop below.
      for (; x + n <= w; x += n) {
        const size_t o = static_cast<size_t>(x) * 4;
        const typename S::V tv = Op::kThree ? S::Load(tr + o) : S::Zero();
        const typename S::V dv = S::Load(dr + o);
        const typename S::V r = op.template V32<S>(dv, S::Load(sr + o), tv);
        if constexpr (Op::kKeep3) {
          // The old pixels are passed along because the narrower sets merge byte 3 from them.
          S::StoreKeep3(dr + o, dv, r);
        } else {
          S::Store(dr + o, r);
        }
      }
    }
    // Finishes the row from where the vectors stopped; for Scalar x is still 0 and this loop does
    // the whole row.
    for (; x < w; ++x) {
      const size_t o = static_cast<size_t>(x) * 4;
      uint32_t dv, sv, tv = 0;
      // Copied through memcpy because the address need not be aligned for a 32-bit access.
      std::memcpy(&dv, dr + o, 4);
      std::memcpy(&sv, sr + o, 4);
      if (Op::kThree) std::memcpy(&tv, tr + o, 4);
      dv = op.Px(dv, sv, tv);
      std::memcpy(dr + o, &dv, 4);
    }
  }
}

// Works from pixel x to the end of one row: the remainder after the vectors, or the whole row when
// called with 0.
template <class Op>
UU_INLINE void Tail16(uint8_t* dr, const uint8_t* sr, const uint8_t* tr, int32_t x, int32_t w,
                      const Op& op, const Masks16& m) {
  for (; x < w; ++x) {
    const size_t o = static_cast<size_t>(x) * 2;
    uint16_t dv, sv, tv = 0;
    std::memcpy(&dv, dr + o, 2);
    std::memcpy(&sv, sr + o, 2);
    if (Op::kThree) std::memcpy(&tv, tr + o, 2);
    dv = static_cast<uint16_t>(op.Px16(dv, sv, tv, m));
    std::memcpy(dr + o, &dv, 2);
  }
}

#if UUKERNEL_SSE2
template <class S, const Layout* L, class Op>
UU_INLINE void Rows16Vec(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op,
                         const Masks16& m) {
  // Built once for the rectangle and kept across its rows.
  const Chans<S, L> c(m);
  constexpr int32_t n = S::kBytes / 2;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* dr = d.Row(y);
    const uint8_t* sr = s.Row(y);
    const uint8_t* tr = t.Row(y);
    int32_t x = 0;
    for (; x + n <= w; x += n) {
      const size_t o = static_cast<size_t>(x) * 2;
      const typename S::V tv = Op::kThree ? S::Load(tr + o) : S::Zero();
      // Stores the vector whole: a 16-bit operation has already settled the bits outside the
      // masks.
      S::Store(dr + o, op.template V16<S>(c, S::Load(dr + o), S::Load(sr + o), tv));
    }
    Tail16(dr, sr, tr, x, w, op, m);
  }
}
#endif

template <class S, class Op>
UU_INLINE void Rows16(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op,
                      const Masks16& m) {
#if UUKERNEL_SSE2
  if constexpr (S::kSimd) {
    // The layout known at compile time comes first, then the vector loop with run-time shifts.
    // Channels wider than a byte fall through to the single-pixel loop below.
    if (m.layout == &k565) return Rows16Vec<S, &k565>(d, s, t, w, h, op, m);
    if (m.layout == &k555) return Rows16Vec<S, &k555>(d, s, t, w, h, op, m);
    if (m.narrow) return Rows16Vec<S, nullptr>(d, s, t, w, h, op, m);
  }
#endif
  for (int32_t y = 0; y < h; ++y) Tail16(d.Row(y), s.Row(y), t.Row(y), 0, w, op, m);
}

// Pixels of three bytes do not line up with 32-bit lanes, so this depth goes pixel by pixel at
// every level. It shares Px with the 32-bit loop and stores only the low three bytes.
template <class Op>
void Rows24(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op) {
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* dr = d.Row(y);
    const uint8_t* sr = s.Row(y);
    const uint8_t* tr = t.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t o = static_cast<size_t>(x) * 3;
      const uint32_t tv = Op::kThree ? pf::LoadPixel(tr + o, 3) : 0;
      pf::StorePixel(dr + o, 3, op.Px(pf::LoadPixel(dr + o, 3), pf::LoadPixel(sr + o, 3), tv));
    }
  }
}

#if UUKERNEL_AVX2
// Holds the instruction set boundary: everything inlined beneath it may use AVX2, so it may be
// called only after the level has been checked.
template <class Op>
UU_AVX2_FLATTEN void Rows32Avx2(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op) {
  Rows32<Avx2>(d, s, t, w, h, op);
}
template <class Op>
UU_AVX2_FLATTEN void Rows16Avx2(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op,
                                const Masks16& m) {
  Rows16<Avx2>(d, s, t, w, h, op, m);
}
#endif

#if UUKERNEL_AVX512
// The 32-bit add and lighten run at the speed of memory at any width, and their AVX-512 loops
// measured no faster than the AVX2 ones (kernel_bench's Kernel_Mode0_Add/32 and
// Kernel_Mode1_Lighten/32 against their /AVX2 lines, with these set true): they keep to AVX2.
template <class Op>
constexpr bool kWider32 = true;
template <>
constexpr bool kWider32<AddOp> = false;
template <>
constexpr bool kWider32<LightenOp> = false;

// In 16 bits the same holds for lighten alone: its AVX2 loop measured faster than its AVX-512 one
// (Kernel_Mode1_Lighten/16 against its /AVX2 line: 59 against 48 us), where every other kernel
// gains from the width.
template <class Op>
constexpr bool kWider16 = true;
template <>
constexpr bool kWider16<LightenOp> = false;

template <class Op>
UU_AVX512_FLATTEN void Rows32Avx512(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op) {
  Rows32<Avx512>(d, s, t, w, h, op);
}
template <class Op>
UU_AVX512_FLATTEN void Rows16Avx512(Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op,
                                    const Masks16& m) {
  Rows16<Avx512>(d, s, t, w, h, op, m);
}
#endif

// -1 until first needed, then a level from 0 to 3. It guards no other data, so relaxed access is
// enough.
std::atomic<int> g_level{-1};

// Asks the processor on first use and remembers the answer. Two threads that both find -1 get the
// same value from BestLevel, so it does not matter which one stores last.
int Level() {
  int level = g_level.load(std::memory_order_relaxed);
  if (level < 0) {
    level = uukernel::BestLevel();
    g_level.store(level, std::memory_order_relaxed);
  }
  return level;
}

// Runs op over w x h pixels of the 16, 24 or 32-bit destination d; other depths draw nothing.
template <class Op>
void Run(const pf::PixelFormat& f, Plane d, Plane s, Plane t, int32_t w, int32_t h, const Op& op) {
  // Nothing reads it in a build without vector code, hence the attribute.
  [[maybe_unused]] const int level = Level();
  switch (f.bits) {
    case 16: {
      const Masks16 m = MakeMasks16(f);
      if (!m.ok) return;
#if UUKERNEL_AVX512
      // An operation whose flag is false drops this branch at compile time; level 3 then also
      // passes the test for 2 below and runs the AVX2 loop.
      if constexpr (kWider16<Op>) {
        if (level >= 3) return Rows16Avx512(d, s, t, w, h, op, m);
      }
#endif
#if UUKERNEL_AVX2
      if (level >= 2) return Rows16Avx2(d, s, t, w, h, op, m);
#endif
#if UUKERNEL_SSE2
      if (level >= 1) return Rows16<Sse2>(d, s, t, w, h, op, m);
#endif
      return Rows16<Scalar>(d, s, t, w, h, op, m);
    }
    case 24:
      return Rows24(d, s, t, w, h, op);
    case 32:
#if UUKERNEL_AVX512
      if constexpr (kWider32<Op>) {
        if (level >= 3) return Rows32Avx512(d, s, t, w, h, op);
      }
#endif
#if UUKERNEL_AVX2
      if (level >= 2) return Rows32Avx2(d, s, t, w, h, op);
#endif
#if UUKERNEL_SSE2
      if (level >= 1) return Rows32<Sse2>(d, s, t, w, h, op);
#endif
      return Rows32<Scalar>(d, s, t, w, h, op);
    default:
      return;
  }
}

// An empty or negative size counts as nothing to draw. This looks at the pointer and the size
// only, not at whether the rectangle lies inside the surface.
bool Usable(const pf::SurfaceDesc& s, int32_t w, int32_t h) {
  return s.bits != nullptr && w > 0 && h > 0;
}

// Modes 0 to 8 on palette indices: white stays, everything else takes the source.
void KeepWhite8(Plane d, Plane s, int32_t w, int32_t h, int32_t white) {
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* dr = d.Row(y);
    const uint8_t* sr = s.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      // The test is on the destination's index, not the source's. A white outside 0..255 matches
      // no pixel, and the source is then copied everywhere.
      if (dr[x] != white) dr[x] = sr[x];
    }
  }
}

// Runs an effect: the kernel on 16, 24 and 32 bits, white-keeping copy on 8.
template <class Op>
void Effect(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy, const pf::SurfaceDesc& src,
            int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t white, const Op& op) {
  if (!Usable(dst, w, h) || src.bits == nullptr) return;
  const Plane d = At(dst, dx, dy), s = At(src, sx, sy);
  if (dst.format.bits == 8) return KeepWhite8(d, s, w, h, white);
  // The source is passed a second time as t. These operations do not read it, but the loops still
  // compute its row addresses and need a valid plane.
  Run(dst.format, d, s, s, w, h, op);
}

template <class Op>
void Masked(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy, const pf::SurfaceDesc& src,
            int32_t sx, int32_t sy, const pf::SurfaceDesc& mask, int32_t mx, int32_t my, int32_t w,
            int32_t h, int32_t white, const Op& op) {
  if (!Usable(dst, w, h) || src.bits == nullptr || mask.bits == nullptr) return;
  const Plane d = At(dst, dx, dy), s = At(src, sx, sy), m = At(mask, mx, my);
  if (dst.format.bits != 8) return Run(dst.format, d, s, m, w, h, op);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* dr = d.Row(y);
    const uint8_t* sr = s.Row(y);
    const uint8_t* mr = m.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      // With palette indices there is no partial blend: a white mask pixel keeps the destination
      // and any other value copies the source.
      if (mr[x] != white) dr[x] = sr[x];
    }
  }
}

}  // namespace

void uukernel::CrossFade(const pf::SurfaceDesc& dst, const pf::SurfaceDesc& a,
                         const pf::SurfaceDesc& b, int32_t p, int32_t x, int32_t y, int32_t w,
                         int32_t h) {
  if (!Usable(dst, w, h) || a.bits == nullptr || b.bits == nullptr) return;
  p = Pct(p);
  // One position serves all three surfaces, so both pictures must cover the same rectangle as the
  // destination.
  const Plane d = At(dst, x, y), pa = At(a, x, y), pb = At(b, x, y);
  if (dst.format.bits != 8) return Run(dst.format, d, pa, pb, w, h, CrossFadeOp{{p}});
  for (int32_t row = 0; row < h; ++row) {
    uint8_t* dr = d.Row(row);
    const uint8_t* ar = pa.Row(row);
    const uint8_t* br = pb.Row(row);
    for (int32_t col = 0; col < w; ++col) {
      // Indices count as signed bytes, so 200 enters as -56. Equal indices come back unchanged;
      // 200 and 100 at 50 percent give (-2800 + 5000) / 100 = 22.
      const int32_t mixed =
          (static_cast<int8_t>(ar[col]) * (100 - p) + static_cast<int8_t>(br[col]) * p) / 100;
      dr[col] = static_cast<uint8_t>(mixed);
    }
  }
}

void uukernel::MaskBlend(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                         const pf::SurfaceDesc& src, int32_t sx, int32_t sy,
                         const pf::SurfaceDesc& mask, int32_t mx, int32_t my, int32_t w, int32_t h,
                         int32_t white) {
  // Without kBright the percentage in the operation is never read, so its default stands.
  Masked(dst, dx, dy, src, sx, sy, mask, mx, my, w, h, white, MaskOp<false>{});
}

void uukernel::MaskBlendBright(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                               const pf::SurfaceDesc& src, int32_t sx, int32_t sy,
                               const pf::SurfaceDesc& mask, int32_t mx, int32_t my, int32_t w,
                               int32_t h, int32_t p, int32_t white) {
  Masked(dst, dx, dy, src, sx, sy, mask, mx, my, w, h, white, MaskOp<true>{Pct(p)});
}

// Fills the surface's whole width and height with a value that must already be in its pixel
// format. Rows are written one at a time, so padding between them stays as it was.
void uukernel::Fill(const pf::SurfaceDesc& dst, uint32_t pixel) {
  if (!Usable(dst, dst.width, dst.height)) return;
  const int bits = dst.format.bits;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
  const int bytes = bits / 8;
  for (int32_t y = 0; y < dst.height; ++y) {
    uint8_t* row = dst.bits + static_cast<ptrdiff_t>(y) * dst.pitch;
    switch (bytes) {
      case 1:
        std::memset(row, static_cast<int>(pixel & 0xFF), static_cast<size_t>(dst.width));
        break;
      case 2:
        for (int32_t x = 0; x < dst.width; ++x) pf::StorePixel(row + 2 * x, 2, pixel);
        break;
      case 3:
        for (int32_t x = 0; x < dst.width; ++x) pf::StorePixel(row + 3 * x, 3, pixel);
        break;
      default:
        for (int32_t x = 0; x < dst.width; ++x) pf::StorePixel(row + 4 * x, 4, pixel);
        break;
    }
  }
}

// Copies 24-bit rows into a 32-bit surface while turning them upside down: the source row goes up
// as the destination row goes down. Any other destination depth is left alone.
void uukernel::MoveImage(const pf::SurfaceDesc& dst, const uint8_t* dib, int32_t dib_stride,
                         int32_t dib_height, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                         int32_t w, int32_t h) {
  if (!Usable(dst, w, h) || dib == nullptr || dst.format.bits != 32) return;
  for (int32_t i = 0; i < h; ++i) {
    const uint8_t* in =
        dib + static_cast<ptrdiff_t>(sy + i) * dib_stride + static_cast<ptrdiff_t>(sx) * 3;
    uint8_t* out = At(dst, dx, dib_height - 1 - dy - i).p;
    for (int32_t x = 0; x < w; ++x) {
      out[4 * x] = in[3 * x];
      out[4 * x + 1] = in[3 * x + 1];
      out[4 * x + 2] = in[3 * x + 2];
      out[4 * x + 3] = 0;
    }
  }
}

void uukernel::EffectAdd(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                         const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                         int32_t white) {
  Effect(dst, dx, dy, src, sx, sy, w, h, white, AddOp{});
}

void uukernel::EffectLighten(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                             const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                             int32_t h, int32_t white) {
  Effect(dst, dx, dy, src, sx, sy, w, h, white, LightenOp{});
}

// The percentage is limited here as well as in EffectPercent, because this can be called without
// going through EffectBlt.
void uukernel::EffectAddPercent(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                                const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                                int32_t h, int32_t p, int32_t white) {
  Effect(dst, dx, dy, src, sx, sy, w, h, white, AddPercentOp<false>{Pct(p)});
}

void uukernel::EffectLightenPercent(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                                    const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                                    int32_t h, int32_t p, int32_t white) {
  Effect(dst, dx, dy, src, sx, sy, w, h, white, LightenPercentOp<false>{Pct(p)});
}

void uukernel::EffectLightenPercentKeyed(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                                         const pf::SurfaceDesc& src, int32_t sx, int32_t sy,
                                         int32_t w, int32_t h, int32_t p, int32_t white) {
  Effect(dst, dx, dy, src, sx, sy, w, h, white, LightenPercentOp<true>{Pct(p)});
}

void uukernel::EffectAddPercentKeyed(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                                     const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w,
                                     int32_t h, int32_t p, int32_t white) {
  Effect(dst, dx, dy, src, sx, sy, w, h, white, AddPercentOp<true>{Pct(p)});
}

void uukernel::EffectAlpha(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                           const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                           int32_t p, int32_t white) {
  Effect(dst, dx, dy, src, sx, sy, w, h, white, MixOp{Pct(p)});
}

void uukernel::EffectTint(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                          const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                          int32_t level, int32_t colour) {
  if (!Usable(dst, w, h) || src.bits == nullptr) return;
  const Plane d = At(dst, dx, dy), s = At(src, sx, sy);
  // Palette indices cannot be tinted, so the source is copied whole; unlike the other effects,
  // white pixels of the destination are overwritten too.
  if (dst.format.bits == 8) {
    for (int32_t y = 0; y < h; ++y) std::memcpy(d.Row(y), s.Row(y), static_cast<size_t>(w));
    return;
  }
  const uint32_t c = static_cast<uint32_t>(colour);
  TintOp op;
  op.p = Pct(level);
  // Swaps the lowest and the third byte and drops the top one: 0x332211 becomes 0x112233, the
  // order in which the loops and RgbToPixel take it.
  op.colour32 = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
  const Masks16 m = MakeMasks16(dst.format);
  if (m.ok) {
    const uint32_t pixel = pf::RgbToPixel(dst.format, pf::SystemPalette(), op.colour32);
    // The colour is converted to the surface's format first and then taken apart, so it has the
    // same precision as the source channels it is mixed with.
    for (int i = 0; i < 3; ++i) op.colour16[i] = Get(pixel, m.c[i]);
  }
  Run(dst.format, d, s, s, w, h, op);
}

// Works out the percentage that EffectBlt hands on. Outside modes 3 and 4 it is param itself;
// those two lower a starting value by a remainder of r. The arithmetic is in 64 bits so that
// extreme arguments cannot overflow before the clamp.
int32_t uukernel::EffectPercent(int32_t mode, int32_t param, int32_t param2, int32_t r) {
  int64_t p = param;
  // Starts at param2 and drops by 0 to param - 1 for a non-negative r: with param 50, param2 100
  // and r 70, the remainder is 20 and the result 80. A param of 0 or less would make the division
  // invalid or meaningless, so param2 is used as it is.
  if (mode == 3)
    p = param <= 0 ? param2 : static_cast<int64_t>(param2) - static_cast<int64_t>(r) % param;
  // The same with a fixed start of 100: param 40 and r 130 leave 10 and give 90.
  if (mode == 4) p = param <= 0 ? 100 : 100 - static_cast<int64_t>(r) % param;
  return static_cast<int32_t>(std::clamp<int64_t>(p, 0, 100));
}

void uukernel::EffectBlt(const pf::SurfaceDesc& dst, int32_t dx, int32_t dy,
                         const pf::SurfaceDesc& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
                         int32_t mode, int32_t param, int32_t param2, int32_t colour, int32_t r,
                         int32_t white) {
  // An unknown mode is drawn as plain addition. This comes before EffectPercent, so that both see
  // the same mode.
  if (mode < 0 || mode > 9) mode = 0;
  const int32_t p = EffectPercent(mode, param, param2, r);
  switch (mode) {
    case 1:
      return EffectLighten(dst, dx, dy, src, sx, sy, w, h, white);
    // These three share one effect and differ only in how EffectPercent arrived at p.
    case 2:
    case 3:
    case 4:
      return EffectAddPercent(dst, dx, dy, src, sx, sy, w, h, p, white);
    case 5:
      return EffectLightenPercent(dst, dx, dy, src, sx, sy, w, h, p, white);
    case 6:
      return EffectLightenPercentKeyed(dst, dx, dy, src, sx, sy, w, h, p, white);
    case 7:
      return EffectAddPercentKeyed(dst, dx, dy, src, sx, sy, w, h, p, white);
    case 8:
      return EffectAlpha(dst, dx, dy, src, sx, sy, w, h, p, white);
    case 9:
      // Here the percentage serves as the tint's level, and white is not passed on.
      return EffectTint(dst, dx, dy, src, sx, sy, w, h, p, colour);
    default:
      return EffectAdd(dst, dx, dy, src, sx, sy, w, h, white);
  }
}

// The highest level that both this build and the processor offer: 3 for AVX-512, 2 for AVX2, 1 for
// SSE2 and 0 for plain loops. The tests run from the widest down, so the first match is the best.
int uukernel::BestLevel() {
#if UUKERNEL_AVX2
  // Fills in the data that the two tests below read; it has to come first in case this runs before
  // the program's constructors.
  __builtin_cpu_init();
#if UUKERNEL_AVX512
  if (__builtin_cpu_supports("avx512bw")) return 3;
#endif
  if (__builtin_cpu_supports("avx2")) return 2;
#endif
#if UUKERNEL_SSE2
  return 1;
#else
  return 0;
#endif
}

int uukernel::SetLevel(int level) {
  // A request above the processor's ability is lowered, since its instructions would stop the
  // program: 3 becomes 2 where only AVX2 is present. A negative one becomes 0, so it can never
  // store the -1 that means undecided.
  level = std::clamp(level, 0, BestLevel());
  g_level.store(level, std::memory_order_relaxed);
  return level;
}
