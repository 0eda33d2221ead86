// One row of the status window: a parameter's name plate, its gauge and its three-digit value,
// composed in a surface of the row's own the size of the empty gauge picture.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "screens/frmparamlabel.h"
#include "screens/uudigit3.h"
#include "screens/uugauge.h"

class frmstatusrow {
 public:
  // 1 the shared images are not loaded; 3 no row surface; 2 no plate; else 0, the row at
  // (100, 100).
  int Create();
  // Shows parameter n (0 to 10) at value 0: its plate, an empty gauge of maximum 100 for the
  // last two parameters and 500 for the others, and 000. 2 when there is no label n.
  int SetParameter(int32_t n);
  // Clamped to 0..999; shown at the next Draw.
  void SetValue(int32_t v);
  void SetPosition(int32_t px, int32_t py);
  uupoint GetSize();
  // Brings the gauge and the digits up to date in the row, then draws the row into target.
  void Draw(uusprite* target);

  uusprite sprite;
  frmparamlabel plate;
  uugauge gauge;
  uudigit3 digits;
  int32_t x = 0, y = 0;
  int32_t parameter = 0;
};
