// The screen manager: the back buffer every screen draws into, the background behind all
// screens, the dirty-rectangle table that limits each frame's restore and presentation to what
// changed, the screen modes and the menu bar. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/uudrawjournal.h"
#include "engine/uuinputreader.h"
#include "engine/uulimitlist.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

// The room and the girl belong to the floor above the screens: the background is the room's
// picture, and the girl's layer takes part in restores and fades. That floor registers them as
// the program starts; without them the background is a picture of its own and there is no girl.
class menubarscene {
 public:
  virtual ~menubarscene() = default;

  // Composes the room into the background; non-zero when part of it failed.
  virtual int MakeRoom() = 0;
  virtual uusprite* Background() = 0;
  virtual int GirlShown() = 0;
  virtual void GirlRedraw() = 0;
  virtual void GirlUpdate(uusprite* target) = 0;
  // The girl's idle layer inside rect of target.
  virtual void GirlRestoreIdle(const uurect& rect, uusprite* target) = 0;
  virtual void GirlDrawOnto(uusprite* target, int32_t percent) = 0;
};
// Null goes back to no room and no girl.
void RegisterMenuBarScene(menubarscene* scene);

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

  // --- the background pictures of the "bg." words (from the event folder); each 0, or 1 when
  // the picture failed and the background became black.
  // Shows the picture in mode 5, keeping the mode to go back to.
  int BgOpen(const char* name);
  // Back to the mode before BgOpen, applied again.
  int BgClose();
  // The picture as the background, the mode kept.
  int BgLoad(const char* name);
  // Dissolves the screen into the picture, speed percent a frame (3 below 1).
  int BgOverlap(const char* name);
  int BgOverlap2(const char* name, int32_t speed);
  // The album picture a background name marks as seen: the number after a leading "d" or "D";
  // -1 for none.
  static int32_t AlbumMark(const char* name);

  // --- the menu bar and the frame's end
  // Slides the bar in or out with the pointer and lights the box under it; onto the display,
  // after Present.
  void UpdateBar();
  // The bar's box clicks, then the wait for the next tick. 1 when the frames must end (quit or
  // shutdown); mode_clicked := 1 when the mode box took the click.
  int WaitNextFrame(int& mode_clicked);

  // --- the dirty-rectangle table
  // Empties the table; after a background change it queues the whole screen. The frame's draws
  // into the back buffer are journaled from here to Present: a frame that draws what the last
  // one drew draws nothing, and presents nothing the display already shows.
  void BeginFrame();
  // Queues r, keeping the live rectangles disjoint. Empty rectangles and those wholly off the
  // screen are ignored; the others are kept unclipped.
  void InsertRectToTable(const uurect& r);
  // The front rectangle against every other live one: the inner of two goes, overlapping ones
  // keep only their parts outside the front one.
  void ResolveOverlaps();
  // Stores r as live rectangle k (0 <= k <= live count), growing the pool when it is full.
  void InsertRectAt(int32_t k, const uurect& r);
  // What a screen that cuts an area from the table does there. kCovered: it draws over the
  // area, so the background need not come back, but what it leaves may show what the area held
  // (a sliding frame's trail, a blend). kPainted: its draws give every pixel of the area the
  // same value each frame whatever it held, so the frame's draws need not restore it to repeat.
  enum CutKind { kCovered, kPainted };
  // Removes c from every live rectangle.
  void CutRectFromTable(const uurect& c, CutKind kind = kCovered);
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
  uudrawjournal& Journal() { return journal_; }
  // 1 when the last Present drew nothing onto the display: the image was still and the
  // display already held it.
  int WasPresentSkipped() const { return present_skipped_; }
  // The pixels the last Present copied onto the display (overlaps counted twice).
  int64_t PresentedArea() const { return presented_area_; }

  int32_t LiveCount() const { return live_; }
  // The pool: the live rectangles first, then the spare nodes.
  const uulimitlist<uurect>& Table() const { return table_; }
  int GetMode() const { return mode_; }
  // Transition state, for tests and benchmarks.
  int IsFading() const { return fade_; }
  int IsColourFading() const { return colour_fade_; }
  int IsDissolving() const { return dissolve_; }
  int IsWiping() const { return wipe_; }
  int32_t GetFadeLevel() const { return fade_level_; }
  int32_t GetDissolveProgress() const { return dissolve_progress_; }
  int32_t GetDissolveSpeed() const { return dissolve_speed_; }
  uurect GetWipeTile() const { return {wipe_x_, wipe_y_, wipe_x_ + 121, wipe_y_ + 104}; }
  int IsBarShown() const { return bar_shown_; }
  int IsBarSlidingIn() const { return bar_sliding_in_; }
  int IsBarSlidingOut() const { return bar_sliding_out_; }
  int IsQuitLit() const { return quit_hover_; }
  int IsModeLit() const { return mode_hover_; }
  uupoint GetBarPoint() const { return bar_.GetDrawPoint(); }
  int32_t GetFullRedrawCountdown() const { return full_redraw_; }
  void SetBackgroundChanged() { background_changed_ = 1; }

 private:
  // Live rectangle i moves behind the live ones; the same index then holds the next one.
  void Drop(int32_t i);
  void SetLive(int32_t n);
  // What of this frame's rectangles the display's back surface may not show yet, into copy;
  // false when that is not known (all of them).
  bool FindUnshown(const std::vector<uurect>& rects, std::vector<uurect>& copy);
  // Loads picture path as the background; a failure leaves it black. 0 or 1.
  int LoadBackground(const char* path);
  int BgShow(const char* name);
  int StartDissolve(const char* name, int32_t speed);
  // One frame of each transition.
  void FadeStep();
  void ColourFadeStep();
  void DissolveStep();
  void WipeStep();
  // The part of picture inside box, onto the display at the bar's place.
  void DrawBarPart(uusprite& picture, const uurect& box);

  uusprite bar_;
  uusprite bar_highlight_;
  uurect quit_box_{740, 0, 800, 22};
  uurect mode_box_{0, 0, 180, 22};
  uuinputreader input_;
  int click_latch_ = 0;
  int quit_hover_ = 0;
  int mode_hover_ = 0;
  int bar_shown_ = 0;
  int bar_sliding_in_ = 0;
  int bar_sliding_out_ = 0;
  uulimitlist<uurect> table_;
  int32_t live_ = 0;
  int mode_ = 0;
  int saved_mode_ = 0;
  int32_t full_redraw_ = 0;
  int background_changed_ = 0;
  int fade_ = 0;
  int32_t fade_level_ = 0;
  int32_t fade_step_ = 0;
  int girl_layer_ = 0;
  uint32_t fade_colour_ = 0;
  int colour_fade_ = 0;
  int dissolve_ = 0;
  int32_t dissolve_progress_ = 0;
  int32_t dissolve_speed_ = 3;
  int wipe_ = 0;
  int32_t wipe_x_ = 0;
  int32_t wipe_y_ = 0;
  int32_t wipe_phase_ = 0;
  int32_t wipe_countdown_ = 0;
  uusprite spare_;
  uusprite back_;
  uudrawjournal journal_{&uubmp02::ApplyOp};
  // What the last two Presents left on the display: the rectangles, the display's back surface
  // stamp right after them and the frame whose image they came from. A window shows the last
  // one's again; a flipping display's back surface holds the one before last.
  struct Presented {
    std::vector<uurect> rects;
    uint64_t stamp = 0;
    uint64_t frame = 0;
  };
  Presented presented_[2];
  // Where the last two frames' images differed from the ones before them, newest first.
  struct Damage {
    uint64_t frame = 0;
    bool known = false;
    std::vector<uurect> rects;
  };
  Damage damage_[2];
  uint64_t frame_ = 0;
  int present_skipped_ = 0;
  int64_t presented_area_ = 0;
};

extern frmmenubar g_frmmenubar;
