#include "game/frmschedulebutton.h"

#include "engine/wrap32.h"
#include "game/frmcalendar.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

int frmschedulebutton::Load() {
  return sprite.AddFrameFrom(&g_frmuiimage.scbase02, 0) != 0 ? 1 : 0;
}

void frmschedulebutton::CutOpaqueArea() {
  uurect r = sprite.GetMotionRect();
  // The base's rounded ends and its shadow below are not opaque.
  r.Inset(28, 12, 0, 14);
  g_frmmenubar.CutRectFromTable(r, frmmenubar::kPainted);
}

void frmschedulebutton::Draw(uusprite* target) {
  sprite.DrawAuto(target);
  if (variant < kNormal || variant > kBlink) return;
  const uupoint at = sprite.GetDrawPoint();
  frmuiimage& ui = g_frmuiimage;
  if (frmuicellset* icons = ui.scicoa.ElementAt(variant)) {
    DrawFrameAt(&icons->sprite, command, target,
                uupoint{Wrap32(int64_t{at.x} + 11), Wrap32(int64_t{at.y} + 9)});
  }
  if (frmuicellset* labels = ui.scicob.ElementAt(variant)) {
    DrawFrameAt(&labels->sprite, command, target,
                uupoint{Wrap32(int64_t{at.x} + 70), Wrap32(int64_t{at.y} + 15)});
  }
}
