// A battle unit's status panel: the unit's picture with a gauge and three numbers counting
// towards the script's values, sliding in from and out to a screen edge. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"
#include "game/btpanelcount.h"
#include "game/btpanelslide.h"
#include "screens/uudigit3.h"
#include "screens/uugauge.h"

class frmmenubar;

class btunitpanel {
 public:
  enum : int32_t {
    kHidden = btpanelslide::kHidden,
    kShown = btpanelslide::kShown,
    kOpening = btpanelslide::kOpening,
    kClosing = btpanelslide::kClosing,
  };
  static constexpr int32_t kValues = 3;

  btunitpanel() = default;
  btunitpanel(const btunitpanel&) = delete;
  btunitpanel& operator=(const btunitpanel&) = delete;
  ~btunitpanel() { panel_.Release(); }

  // "btst" + n in two digits: 0, or 1 when it cannot be loaded.
  int Create(int32_t n);
  void SetRest(int32_t x, int32_t y) { slide_.rest_x = x, slide_.rest_y = y; }
  // Count value 1 (gauge and number), 2 or 3 (numbers) to v, whatever v is.
  void SetSonsho(int32_t v) { values_[0].Set(v); }
  void SetKougeki(int32_t v) { values_[1].Set(v); }
  void SetBougyo(int32_t v) { values_[2].Set(v); }

  void Open(int32_t side, int32_t delay, int32_t frames);
  void Close(int32_t delay, int32_t frames) { slide_.Close(delay, frames); }
  int IsOpen() const { return slide_.state != kHidden ? 1 : 0; }
  int IsSlideDone() const { return slide_.IsDone(panel_); }

  void AddOldRects(frmmenubar* table);
  // One frame of the slide, and the panel with its gauge and numbers into target when it shows.
  void Update(uusprite* target);
  void AddNewRects(frmmenubar* table);

  int32_t GetState() const { return slide_.state; }
  int32_t GetDelay() const { return slide_.delay; }
  // Value i (0 to 2) as counted so far, and the value it counts to.
  int32_t GetValue(int32_t i) const { return values_[i].current; }
  int32_t GetTarget(int32_t i) const { return values_[i].target; }
  int32_t GetFast(int32_t i) const { return values_[i].fast; }
  const uucosmove& Count(int32_t i) const { return values_[i].count; }
  const uugauge& Gauge() const { return gauge_; }
  // The number the panel shows for value i.
  int32_t Shown(int32_t i) const { return numbers_[i].value; }
  uusprite& Panel() { return panel_; }

 private:
  void Draw(uusprite* target);

  uusprite panel_;
  uugauge gauge_;
  uudigit3 numbers_[kValues];
  btpanelslide slide_;
  int32_t gauge_background_ = 1;
  btpanelcount values_[kValues];
  int32_t flicker_ = 0;
};
