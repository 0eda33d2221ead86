/*
 * Draws a sprite in the frame its current state picks.
 */
#include "engine/uubutton.h"

void uubutton::Draw(uusprite* target) {
  sprite.SelectFrame(state);
  sprite.DrawAuto(target);
}
