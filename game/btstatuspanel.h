// What the battle's status panels share: a picture with a gauge that slides in from and out to a
// screen edge, and queues its rectangles while it is not hidden. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"
#include "game/btpanelslide.h"
#include "screens/uugauge.h"

class frmmenubar;

class btstatuspanel {
 public:
  // The slide's states.
  static constexpr int32_t kHidden = btpanelslide::kHidden, kShown = btpanelslide::kShown,
                           kOpening = btpanelslide::kOpening, kClosing = btpanelslide::kClosing;

  btstatuspanel(const btstatuspanel&) = delete;
  btstatuspanel& operator=(const btstatuspanel&) = delete;

  void SetRest(int32_t x, int32_t y) { slide_.rest_x = x, slide_.rest_y = y; }
  void Close(int32_t delay, int32_t frames) { slide_.Close(delay, frames); }
  int IsOpen() const { return slide_.state != kHidden ? 1 : 0; }
  int IsSlideDone() const { return slide_.IsDone(panel_); }

  void AddOldRects(frmmenubar* table);
  void AddNewRects(frmmenubar* table);

  int32_t GetState() const { return slide_.state; }
  int32_t GetDelay() const { return slide_.delay; }
  const uugauge& Gauge() const { return gauge_; }
  uusprite& Panel() { return panel_; }

 protected:
  btstatuspanel() = default;
  ~btstatuspanel() = default;

  uusprite panel_;
  uugauge gauge_;
  btpanelslide slide_;
  // 1 until the gauge's background is drawn into the panel.
  int32_t gauge_background_ = 1;
  int32_t flicker_ = 0;
};
