// The screen manager: the back buffer every screen draws into, the background behind all
// screens, the dirty-rectangle table that limits each frame's restore and presentation to what
// changed, the screen modes and the menu bar. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulimitlist.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmmenubar {
 public:
  static constexpr int32_t kPoolNodes = 300;
  static constexpr uurect kScreen = {0, 0, 800, 600};

  frmmenubar();
  frmmenubar(const frmmenubar&) = delete;
  frmmenubar& operator=(const frmmenubar&) = delete;

  // 0; 1 no back buffer, 3 "frmbar1", 4 "frmbar2", 5 mode 0 could not be applied.
  int Load();
  void Release();

  // mode := the value with every transition stopped, then ApplyScreenMode's result.
  int SetScreenMode(int mode);
  // Makes the current mode's background; 0, or 1 when its picture or room failed.
  int ApplyScreenMode();

  // --- the dirty-rectangle table
  // Empties the table; after a background change it queues the whole screen.
  void BeginFrame();
  // Queues r, keeping the live rectangles disjoint. Empty rectangles and those wholly off the
  // screen are ignored; the others are kept unclipped.
  void InsertRectToTable(const uurect& r);
  // The front rectangle against every other live one: the inner of two goes, overlapping ones
  // keep only their parts outside the front one.
  void ResolveOverlaps();
  // Stores r as live rectangle k (0 <= k <= live count), growing the pool when it is full.
  void InsertRectAt(int32_t k, const uurect& r);
  // Removes c from every live rectangle: an opaque screen paints it whole.
  void CutRectFromTable(const uurect& c);
  // The background, then the girl picture's idle layer, into the back buffer inside every live
  // rectangle.
  void RestoreBackground();
  // The live rectangles onto the display's back surface (with the whole screen while the
  // full-redraw countdown runs).
  void Present();
  void PresentAll();

  uusprite* GetBackground();
  void DrawOnBackground(uusprite* sprite);
  uusprite* GetBackBuffer() { return &back_; }

  int32_t LiveCount() const { return live_; }
  // The pool: the live rectangles first, then the spare nodes.
  const uulimitlist<uurect>& Table() const { return table_; }
  int GetMode() const { return mode_; }
  int32_t GetFullRedrawCountdown() const { return full_redraw_; }
  void SetBackgroundChanged() { background_changed_ = 1; }

 private:
  // Live rectangle i moves behind the live ones; the same index then holds the next one.
  void Drop(int32_t i);
  void SetLive(int32_t n);

  // The menu bar's and the transitions' running state join the flags below with the modes
  // that use them.
  uusprite bar_;
  uusprite bar_highlight_;
  uurect quit_box_{740, 0, 800, 22};
  uurect mode_box_{0, 0, 180, 22};
  uulimitlist<uurect> table_;
  int32_t live_ = 0;
  int mode_ = 0;
  int32_t full_redraw_ = 0;
  int background_changed_ = 0;
  int fade_ = 0;
  int girl_layer_ = 0;
  int colour_fade_ = 0;
  int dissolve_ = 0;
  int wipe_ = 0;
  uusprite spare_;
  uusprite back_;
};

extern frmmenubar g_frmmenubar;
