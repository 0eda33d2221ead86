#include "screens/uudigit3.h"

#include "screens/frmuiimage.h"

uudigit3::uudigit3() : digits(new int32_t[3]{-1, -1, -1}) {}

void uudigit3::Draw(uusprite* target, const uupoint& p) {
  static constexpr int32_t kOffset[3] = {24, 12, 0};
  int32_t a = value < 0 ? 0 : value;
  for (int32_t place = 0; place < 3; ++place) {
    const int32_t d = a % 10;
    if (d != digits[place]) {
      // The strip's glyph d starts at 13 d; the cell is taken one column to the left of it.
      const int32_t sx = 13 * d - 1;
      g_frmuiimage.stsuji1.DrawPartOffset(target, uurect{sx, 0, sx + 13, 18},
                                          uupoint{p.x + kOffset[place], p.y});
      digits[place] = d;
    }
    a /= 10;
  }
}
