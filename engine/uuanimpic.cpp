/*
 * Gates sprite drawing by done and repeat.
 */
#include "engine/uuanimpic.h"

void uuanimpic::Draw(uusprite* target) {
  if (done) return;
  if (repeat > 0) {
    // 1 becomes 0, yet still draws.
    --repeat;
  } else if (repeat != -1) {
    return;
  }
  sprite.SelectFrame(frame);
  sprite.DrawAuto(target);
}
