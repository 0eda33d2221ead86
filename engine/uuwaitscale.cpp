/*
 * Shortens a frame count by the current mode, which is read once per call.
 */
#include "engine/uuwaitscale.h"

uuwaitscale g_uuwaitscale;

int uuwaitscale::Scale(int n) const {
  int mode = mode_.load();
  if (n == 0 || mode == 0) return 0;
  // The 64-bit product cannot overflow; 10 gives 6, and 1 gives 0.
  if (mode == 1) return static_cast<int>(static_cast<long long>(n) * 2 / 3);
  return n;
}

void uuwaitscale::NextMode() {
  int mode = mode_.load() + 1;
  mode_.store(mode >= 3 ? 0 : mode);
}
