/*
 * Draws a number digit by digit from the highest place, cutting glyphs from a strip set
 * beforehand. Places above the digit count are dropped, so 1234 on three digits shows 234.
 */
#include "screens/uunumber.h"

#include "engine/wrap32.h"

namespace {

// An int32 has at most ten decimal digits.
constexpr int32_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                100000, 1000000, 10000000, 100000000, 1000000000};

// Digit k (0 the units) of v >= 0.
int32_t DigitAt(int32_t v, int32_t k) {
  return k >= 10 ? 0 : v / kPow10[k] % 10;
}

}  // namespace

int uunumber::Set(uusprite* s, int32_t n, int32_t space) {
  strip = s;
  digits = n;
  const uupoint size = s ? s->GetSize() : uupoint{0, 0};
  cell_w = size.x / 10;
  cell_h = size.y;
  spacing = space != 0 ? space : cell_w;
  return 0;
}

void uunumber::Draw(uusprite* target, const uupoint& p) {
  if (!strip || !target) return;
  const int32_t v = value < 0 ? 0 : value;
  int32_t count = digits;
  int32_t x = p.x;
  if (center) {
    int32_t own = 1;
    while (own < 10 && v >= kPow10[own]) ++own;
    // Centring draws only the value's own digits and shifts them by half the unused width: 57 on
    // four digits with a spacing of 10 starts 10 pixels further right.
    count = digits < 1 ? 1 : own < digits ? own : digits;
    x = Wrap32(int64_t{p.x} + int64_t{digits - count} * spacing / 2);
  }
  bool leading = true;
  for (int32_t k = count - 1; k >= 0; --k) {
    const int32_t d = DigitAt(v, k);
    if (d == 0 && leading) {
      // Filling the cell, not skipping it, removes a digit drawn there earlier.
      target->FillRect(x, p.y, cell_w, cell_h, 0);
    } else {
      leading = false;
      strip->DrawPartOffset(target, uurect{d * cell_w, 0, (d + 1) * cell_w, cell_h},
                            uupoint{x, p.y});
    }
    x = Wrap32(int64_t{x} + spacing);
  }
}
