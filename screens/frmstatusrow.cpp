/*
 * Composes the row in layers: Create copies the empty gauge picture in as the background,
 * SetParameter adds the plate, and Draw renews the gauge and digits before copying the row out.
 */
#include "screens/frmstatusrow.h"

#include <algorithm>

#include "screens/frmuiimage.h"

namespace {

constexpr uupoint kBar{83, 1};
constexpr uupoint kBase{0, 0};
constexpr uupoint kDigits{278, 6};

}  // namespace

int frmstatusrow::Create() {
  if (g_frmuiimage.CheckLoaded() != 0) return 1;
  uusprite& empty = g_frmuiimage.stgauge1;
  const uupoint size = empty.GetSize();
  if (sprite.AddBlankFrame(size.x, size.y) != 0) return 3;
  empty.Draw(&sprite);
  if (plate.Create(parameter) != 0) return 2;
  SetPosition(100, 100);
  return 0;
}

int frmstatusrow::SetParameter(int32_t n) {
  // A refused n returns before parameter changes or anything is drawn, so the row keeps its old
  // picture.
  if (plate.Select(n) != 0) return 2;
  parameter = n;
  plate.x = 0;
  plate.y = 1;
  plate.Draw(&sprite);
  gauge.value = 0;
  digits.value = 0;
  gauge.Draw180(&sprite, kBar, kBase);
  digits.Draw(&sprite, kDigits);
  gauge.maximum = n == 9 || n == 10 ? 100 : 500;
  return 0;
}

void frmstatusrow::SetValue(int32_t v) {
  v = std::clamp(v, 0, 999);
  // Both take the same clamped number: 1200 becomes 999 and -5 becomes 0, which keeps the digits
  // to three places.
  gauge.value = v;
  digits.value = v;
}

void frmstatusrow::SetPosition(int32_t px, int32_t py) {
  x = px;
  y = py;
  sprite.SetOffset(px, py);
}

uupoint frmstatusrow::GetSize() {
  const uurect r = sprite.GetMotionRect();
  return uupoint{r.right - r.left, r.bottom - r.top};
}

void frmstatusrow::Draw(uusprite* target) {
  gauge.Draw180(&sprite, kBar, kBase);
  digits.Draw(&sprite, kDigits);
  sprite.Draw(target);
}
