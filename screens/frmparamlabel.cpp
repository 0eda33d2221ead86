/*
 * Copies a picture from the shared label list into a sprite of its own, which Draw puts on a
 * target; Create must make that surface before Select refills it.
 */
#include "screens/frmparamlabel.h"

#include "screens/frmuiimage.h"

namespace {

uusprite* Label(int32_t n) {
  return n < 0 ? nullptr : g_frmuiimage.labels.ElementAt(n);
}

}  // namespace

int frmparamlabel::Create(int32_t n) {
  if (g_frmuiimage.CheckLoaded() != 0) return 1;
  uusprite* first = Label(0);
  // Label 0 sets the plate's size, so it must exist too.
  if (!Label(n) || !first) return 2;
  const uupoint size = first->GetSize();
  if (sprite.AddBlankFrame(size.x, size.y) != 0) return 3;
  first->Draw(&sprite);
  return 0;
}

int frmparamlabel::Select(int32_t n) {
  index = n;
  uusprite* label = Label(n);
  if (!label) return 2;
  label->Draw(&sprite);
  return 0;
}

void frmparamlabel::Draw(uusprite* target) {
  sprite.SetOffset(x, y);
  sprite.Draw(target);
}
