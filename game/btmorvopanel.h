// The battle's enemy status panel: the enemy's picture with one gauge counting towards the
// script's value, sliding in from and out to a screen edge. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"
#include "game/btpanelcount.h"
#include "game/btpanelslide.h"
#include "screens/uugauge.h"

class frmmenubar;

class btmorvopanel {
 public:
  enum : int32_t {
    kHidden = btpanelslide::kHidden,
    kShown = btpanelslide::kShown,
    kOpening = btpanelslide::kOpening,
    kClosing = btpanelslide::kClosing,
  };

  btmorvopanel() = default;
  btmorvopanel(const btmorvopanel&) = delete;
  btmorvopanel& operator=(const btmorvopanel&) = delete;

  // "btstmv03": 0, or 1 when it cannot be loaded.
  int Create();
  void Release() { panel_.Release(); }
  void SetRest(int32_t x, int32_t y) { slide_.rest_x = x, slide_.rest_y = y; }
  // The picture of enemy n: 2 (and nothing changed) outside 3..17, 1 when it cannot be loaded.
  int SetMorvoNumber(int32_t n);
  void SetMax(int32_t m) { gauge_.maximum = m; }
  // Counts to v, or to 0 when v is below it.
  void SetValue(int32_t v);

  void Open(int32_t side, int32_t delay, int32_t frames);
  void Close(int32_t delay, int32_t frames) { slide_.Close(delay, frames); }
  int IsOpen() const { return slide_.state != kHidden ? 1 : 0; }
  int IsSlideDone() const { return slide_.IsDone(panel_); }

  void AddOldRects(frmmenubar* table);
  // One frame of the slide, and the panel with its gauge into target when it shows.
  void Update(uusprite* target);
  void AddNewRects(frmmenubar* table);

  int32_t GetState() const { return slide_.state; }
  int32_t GetDelay() const { return slide_.delay; }
  int32_t GetValue() const { return value_.current; }
  int32_t GetTarget() const { return value_.target; }
  int32_t GetFast() const { return value_.fast; }
  const uucosmove& Count() const { return value_.count; }
  const uugauge& Gauge() const { return gauge_; }
  uusprite& Panel() { return panel_; }

 private:
  void Draw(uusprite* target);

  uusprite panel_;
  uugauge gauge_;
  btpanelslide slide_;
  int32_t gauge_background_ = 1;
  btpanelcount value_;
  int32_t flicker_ = 0;
};
