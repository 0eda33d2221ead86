/*
 * Paints a bar gauge by the difference between its value and the value last drawn. The empty base
 * is restored from the new end onwards, the bar is extended if the value rose, and the marker goes
 * on top last. The fixed-width variants only choose the shared pictures.
 */
#include "screens/uugauge.h"

#include "engine/wrap32.h"
#include "screens/frmuiimage.h"

namespace {

int32_t AddW(int32_t a, int32_t b) {
  return Wrap32(int64_t{a} + b);
}

// The filled length of v on a bar of width pixels.
int32_t Filled(int32_t v, int32_t width, int32_t maximum) {
  // The product is formed in 64 bits before dividing. A value of 250 out of 500 on a width of 180
  // fills 90 pixels.
  return Wrap32(int64_t{v} * width / maximum);
}

void DrawBaseAt(uusprite& base, uusprite* target, const uupoint& p) {
  base.SetOffset(p.x, p.y);
  base.Draw(target);
  base.SetOffset(0, 0);
}

}  // namespace

void uugauge::Draw(uusprite* target, const uupoint& b, const uupoint& c, int32_t width,
                   uusprite* base, uusprite* bar, uusprite* marker, uusprite* mask) {
  if (maximum <= 0 || !base || !bar || !marker || !mask) return;
  const int32_t t = Filled(value, width, maximum);
  const uupoint full = bar->GetSize();
  const uupoint tip = mask->GetSize();
  int32_t mw = tip.x;
  // Cuts the marker at the bar's end: with a bar 180 wide, a fill of 176 leaves an 8-pixel marker
  // only 4.
  if (int64_t{t} + mw >= full.x) mw = Wrap32(int64_t{full.x} - t);
  if (value == previous) return;
  const int32_t at_x = AddW(AddW(c.x, b.x), t), at_y = AddW(c.y, b.y);
  // This also wipes the old marker and, after a fall, the surplus bar.
  base->DrawPartOffset(target, uurect{AddW(b.x, t), b.y, AddW(b.x, full.x), AddW(b.y, full.y)},
                       uupoint{at_x, at_y});
  if (value > previous) {
    const int32_t tp = Filled(previous, width, maximum);
    bar->DrawPartOffset(target, uurect{tp, 0, t, full.y}, uupoint{AddW(AddW(c.x, b.x), tp), at_y});
  }
  marker->DrawMaskedBy(mask, target, at_x, at_y, t, 0, 0, 0, mw, tip.y);
  previous = value;
}

void uugauge::Draw180(uusprite* target, const uupoint& b, const uupoint& c) {
  frmuiimage& u = g_frmuiimage;
  Draw(target, b, c, 180, &u.stgauge1, &u.stbar1, &u.stbar2, &u.stbar2m);
}

void uugauge::Draw120(uusprite* target, const uupoint& b, const uupoint& c) {
  frmuiimage& u = g_frmuiimage;
  Draw(target, b, c, 120, &u.btgauge1, &u.btbar1, &u.btbar2, &u.btbar2m);
}

void uugauge::Draw118(uusprite* target, const uupoint& b, const uupoint& c) {
  frmuiimage& u = g_frmuiimage;
  Draw(target, b, c, 118, &u.gauge118, &u.btbas1, &u.btbas2, &u.btbas2m);
}

void uugauge::DrawBase120(uusprite* target, const uupoint& p) {
  DrawBaseAt(g_frmuiimage.btgauge1, target, p);
}

void uugauge::DrawBase118(uusprite* target, const uupoint& p) {
  DrawBaseAt(g_frmuiimage.gauge118, target, p);
}
