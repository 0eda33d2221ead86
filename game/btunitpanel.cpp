#include "game/btunitpanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/mypath.h"

namespace {

const uupoint kGaugeAt{165, 15};
const uupoint kNumbersAt[btunitpanel::kValues] = {{294, 16}, {166, 40}, {288, 40}};

}  // namespace

int btunitpanel::Create(int32_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "btst%02d", n);
  if (panel_.AddFrame(g_mypath.ImgFrm(name)) != 0) return 1;
  gauge_background_ = 1;
  gauge_.maximum = 100;
  return 0;
}

void btunitpanel::Open(int32_t side, int32_t delay, int32_t frames) {
  slide_.Open(panel_, side, delay, frames);
  for (btpanelcount& v : values_) v.fast = 1;
}

void btunitpanel::Draw(uusprite* target) {
  if (gauge_background_) {
    gauge_background_ = 0;
    uugauge::DrawBase120(&panel_, kGaugeAt);
  }
  for (btpanelcount& v : values_) v.Advance();
  gauge_.value = std::max(values_[0].current, 0);
  // Three places show 0 to 999: a value beyond them shows the nearest end, as the status window
  // does, rather than cells off the digit strip or a dropped thousands digit.
  for (int32_t i = 0; i < kValues; ++i) numbers_[i].value = std::clamp(values_[i].current, 0, 999);
  gauge_.Draw120(&panel_, uupoint{0, 0}, kGaugeAt);
  for (int32_t i = 0; i < kValues; ++i) numbers_[i].Draw(&panel_, kNumbersAt[i]);
  if (values_[0].IsFalling() && ++flicker_ > 3) {
    // A falling value 1 skips every fourth frame.
    flicker_ = 0;
    return;
  }
  panel_.DrawAuto(target);
}

void btunitpanel::Update(uusprite* target) {
  btpanelslide::Event event;
  const bool drawn = slide_.Step(panel_, event);
  if (event == btpanelslide::kNowShown) {
    for (btpanelcount& v : values_) v.fast = 0;
  } else if (event == btpanelslide::kNowHidden) {
    for (btpanelcount& v : values_) v.Finish();
  }
  if (drawn) Draw(target);
}
