// The shared interface pictures and cell sheets, loaded once at start-up and borrowed by the
// screens (drawn directly or aliased frame by frame), never copied.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/uubmp02.h"
#include "engine/uulimitlist.h"
#include "engine/uusprite.h"
#include "screens/frmuicellset.h"

class frmuiimage {
 public:
  // Everything below, in order; 0, or the number of the picture that failed (what loaded before
  // it stays loaded). Window thread, once, before the game thread starts.
  int Load();
  // Drops every picture and empties the lists; at shutdown.
  void Release();
  // 0 when loaded; else 1, after the resource message the first time it is asked.
  int CheckLoaded();
  // One animation step {frame, duration, 0, type, target, loop count, 0}.
  static uuanimstep NewCellStep(int32_t frame, int32_t duration, int32_t type, int32_t target,
                                int32_t loops);

  int IsLoaded() const { return loaded_.load(); }

  // Gauges: the two empty gauges and a black 118 x 17 base, and the bar, marker and marker mask
  // of each width.
  uusprite stgauge1, btgauge1, gauge118;
  // The eleven parameter name plates.
  uulimitlist<uusprite> labels;
  uusprite stbar1, stbar2, stbar2m;
  uusprite btbar1, btbar2, btbar2m;
  uusprite btbas1, btbas2, btbas2m;
  // Digit strip of the status rows.
  uusprite stsuji1;
  // Schedule: the two bases with their masks, icons, day and month numbers, marks.
  uusprite scbase01, scbase02;
  frmuicellset scicoa0m;
  uulimitlist<frmuicellset> scicoa, scicob, scday, scmon;
  frmuicellset scikoy1;
  uusprite scicont1;
  // Screen effects: snow (two masked flakes), fireball (two frames), nebula, festival (four
  // frames).
  uusprite star12, star3, star4, star5, star6;
  // Save list: slot numbers, their small digits, page digits, the cursor and the slot frames.
  uulimitlist<uusprite> frmldsj123, frmldsj789;
  uulimitlist<frmuicellset> frmldsj456;
  uusprite frmldcs1, frmldcs2, frmldcs3;
  uulimitlist<uusprite> frmldrt;
  // Battle markers and their numbers.
  frmuicellset btmrvmk;
  uusprite btmrvnm;
  // Face-window frames of styles 0-9 (masked) and 10-19 (additive), and the face overlay.
  uulimitlist<uusprite> frmface, frmfcb;
  uusprite face_overlay;
  // Calendar digits and weekdays.
  uusprite clnd1sj1, clnd1sj2;
  frmuicellset clnd1wek;
  // The album's thumbnail mask.
  uusprite alb1msk;
  // Items: icons, name plates, pictures and names, the digit strips, the parameter labels and
  // the money label.
  frmuicellset it00, ig000;
  uulimitlist<uusprite> ic, is;
  uusprite itsul, itsum, itsus;
  frmuicellset itsmj1;
  uusprite itshoji;
  // The tile of the screen wipe.
  uusprite btem01;
  // The message window's heart and its mask, as memory-DC bitmaps.
  uubmp02 heart1, heart1m;

 private:
  int LoadAll();

  // Set on the window thread before the game thread starts, read on the game thread.
  std::atomic<int32_t> loaded_{0};
  int32_t resource_told_ = 0;
};

extern frmuiimage g_frmuiimage;
