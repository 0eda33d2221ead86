// Process-wide platform set-up and the desktop the program sees.
#pragma once

#include <cstdint>
#include <string>

namespace pf {

// Brings up the platform on the main thread: the video and event subsystems (falling back to
// the headless driver when no display can be opened). Safe to call more than once.
bool Init();
// Tears down what Init brought up.
void Shutdown();
// True when the platform runs without a display (asked for, or no display could be opened).
// Settled by Init until Shutdown: every presented frame asks.
bool IsHeadlessVideo();
// The folder VELL02_CAPTURE names for a file of every presented frame, as Init found it; empty
// for none.
const std::string& CaptureFolder();

struct Desktop {
  int width = 0;
  int height = 0;
  int depth = 0;        // bits per pixel: 8, 16, 24 or 32
  bool rgb555 = false;  // 16-bit pixels as 5-5-5 instead of 5-6-5
  // Work area: the desktop without task bars, in screen coordinates.
  int work_left = 0;
  int work_top = 0;
  int work_right = 0;
  int work_bottom = 0;
};

// The random generator's start-up seed: the current time in seconds, or VELL02_SEED for tests.
uint32_t StartupSeed();

// The virtual desktop: the real display's values, overridden by VELL02_DESKTOP=WxHxD (D 15 is
// 16-bit 5-5-5) and
// VELL02_WORKAREA=L,T,R,B for tests.
Desktop GetDesktop();

}  // namespace pf
