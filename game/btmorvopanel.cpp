/*
 * Paints the gauge into the panel's own picture, then draws that picture on the target. SetValue
 * starts a count that moves only in drawn frames, so the delay of an opening slide holds it. A
 * count set between Open and the first draw is fast: a distance of 80 takes 40 frames, not 80.
 */
#include "game/btmorvopanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/mypath.h"

namespace {

const uupoint kGaugeAt{30, 16};

}  // namespace

int btmorvopanel::Create() {
  if (panel_.AddFrame(g_mypath.ImgFrm("btstmv03")) != 0) return 1;
  gauge_background_ = 1;
  return 0;
}

int btmorvopanel::SetMorvoNumber(int32_t n) {
  if (n < 3 || n > 17) return 2;
  char name[16];
  std::snprintf(name, sizeof name, "btstmv%02d", n);
  if (panel_.LoadFrame(g_mypath.ImgFrm(name), 0) != 0) return 1;
  gauge_.value = 0;
  gauge_.previous = 0;
  // The new picture has no gauge base yet, so the next Draw has to paint it again.
  gauge_background_ = 1;
  return 0;
}

void btmorvopanel::SetValue(int32_t v) {
  value_.Set(std::max(v, 0));
}

void btmorvopanel::Open(int32_t side, int32_t delay, int32_t frames) {
  slide_.Open(panel_, side, delay, frames);
  value_.fast = 1;
}

void btmorvopanel::Draw(uusprite* target) {
  value_.fast = 0;
  if (gauge_background_) {
    gauge_background_ = 0;
    uugauge::DrawBase118(&panel_, kGaugeAt);
  }
  value_.Advance();
  gauge_.value = std::max(value_.current, 0);
  gauge_.Draw118(&panel_, uupoint{0, 0}, kGaugeAt);
  // Tested only after the count and the gauge have moved, so a skipped frame still advances them.
  if (value_.IsFalling()) {
    // A falling value shows on every other frame.
    if (++flicker_ < 2) return;
    flicker_ = 0;
  }
  panel_.DrawAuto(target);
}

void btmorvopanel::Update(uusprite* target) {
  btpanelslide::Event event;
  if (slide_.Step(panel_, event)) Draw(target);
}
