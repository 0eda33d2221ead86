/*
 * Draws the board again over one area for a counted number of frames.
 */
#include "game/itemrepaint.h"

uurect itemrepaint::Area() const {
  return uurect{rect.left + offset.x, rect.top + offset.y, rect.right + offset.x,
                rect.bottom + offset.y};
}

void itemrepaint::Repaint(uusprite* target, uusprite* board) {
  if (countdown == -1) {
    board->DrawAuto(target);
    return;
  }
  if (countdown <= 0) return;
  --countdown;
  const uurect area = Area();
  // Taken off again below, or later draws to the target would stay cut.
  target->SetClip(&area);
  board->DrawMaskedClipped(target);
  target->ClearClip();
}
