// The frames a screen goes on drawing once its picture has stopped changing (opened, or gone
// from view): the window is shown through two display surfaces in turn, so the rectangles it
// leaves are repaired only when each of them has been presented once more.
#pragma once

#include <cstdint>

inline constexpr int32_t kRepairFrames = 2;

// Starts the countdown of the repairing frames.
inline void StartRepairFrames(int32_t& countdown) {
  countdown = kRepairFrames;
}

// Counts one frame off a countdown; true once the last one is drawn.
inline bool CountDownFrame(int32_t& countdown) {
  return --countdown <= 0;
}
