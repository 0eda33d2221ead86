// A battle unit's status panel: the unit's picture with a gauge and three numbers counting
// towards the script's values, sliding in from and out to a screen edge. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uumotion.h"
#include "engine/uusprite.h"
#include "game/btpanelcount.h"
#include "game/btstatuspanel.h"
#include "screens/uudigit3.h"

class btunitpanel : public btstatuspanel {
 public:
  static constexpr int32_t kValues = 3;

  btunitpanel() = default;
  ~btunitpanel() { panel_.Release(); }

  // "btst" + n in two digits: 0, or 1 when it cannot be loaded.
  int Create(int32_t n);
  // Count value 1 (gauge and number), 2 or 3 (numbers) to v, whatever v is.
  void SetSonsho(int32_t v) { values_[0].Set(v); }
  void SetKougeki(int32_t v) { values_[1].Set(v); }
  void SetBougyo(int32_t v) { values_[2].Set(v); }

  void Open(int32_t side, int32_t delay, int32_t frames);
  // One frame of the slide, and the panel with its gauge and numbers into target when it shows.
  void Update(uusprite* target);

  // Value i (0 to 2) as counted so far, and the value it counts to.
  int32_t GetValue(int32_t i) const { return values_[i].current; }
  int32_t GetTarget(int32_t i) const { return values_[i].target; }
  int32_t GetFast(int32_t i) const { return values_[i].fast; }
  const uucosmove& Count(int32_t i) const { return values_[i].count; }
  // The number the panel shows for value i.
  int32_t Shown(int32_t i) const { return numbers_[i].value; }

 private:
  void Draw(uusprite* target);

  uudigit3 numbers_[kValues];
  btpanelcount values_[kValues];
};
