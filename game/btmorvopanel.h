// The battle's enemy status panel: the enemy's picture with one gauge counting towards the
// script's value, sliding in from and out to a screen edge. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uumotion.h"
#include "engine/uusprite.h"
#include "game/btpanelcount.h"
#include "game/btstatuspanel.h"

class btmorvopanel : public btstatuspanel {
 public:
  // "btstmv03": 0, or 1 when it cannot be loaded.
  int Create();
  void Release() { panel_.Release(); }
  // The picture of enemy n: 2 (and nothing changed) outside 3..17, 1 when it cannot be loaded.
  int SetMorvoNumber(int32_t n);
  void SetMax(int32_t m) { gauge_.maximum = m; }
  // Counts to v, or to 0 when v is below it.
  void SetValue(int32_t v);

  void Open(int32_t side, int32_t delay, int32_t frames);
  // One frame of the slide, and the panel with its gauge into target when it shows.
  void Update(uusprite* target);

  int32_t GetValue() const { return value_.current; }
  int32_t GetTarget() const { return value_.target; }
  int32_t GetFast() const { return value_.fast; }
  const uucosmove& Count() const { return value_.count; }

 private:
  void Draw(uusprite* target);

  btpanelcount value_;
};
