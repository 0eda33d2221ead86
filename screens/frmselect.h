// The choice window: up to 14 lines of text in a framed box that grows with its longest item
// and its item count; the player points at a line or moves a highlight bar with the up and down
// keys, and the frame loop confirms. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulimitlist.h"
#include "engine/uulist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uustring.h"
#include "engine/uutextline.h"
#include "screens/uuframe.h"

class frmselect {
 public:
  static constexpr int32_t kItems = 14;
  static constexpr int32_t kItemBytes = 40;
  enum : int32_t { kClosed = 0, kOpen = 1, kClosing = 3 };

  // 0, or 1 when a picture or a text line cannot be made.
  int Load();
  void Release();

  void Clear();
  // The next item, cut at 40 bytes; ignored once 14 items exist.
  void AddItem(const char* text);
  // Layout, then every item's text into its line.
  void RenderItems();
  // The frame's and the bar's tiles and the line limit from the items.
  void Layout();
  void Open();
  void Close();
  // The frame and the base of the lines and the bar.
  void Locate(int32_t x, int32_t y);

  // 0 closed, 1 open, 3 closing.
  int GetState() { return state_; }
  // The selected item from 0, or -1; after a choice the chosen one until the next Open.
  int32_t GetIndex() { return selected_; }
  int32_t GetCount() const { return count_; }
  // The pointer and this frame's vertical key (kKeyUp, kKeyDown or kKeyNone).
  void Input(const uupoint& mouse, uulogicalkey vertical);
  // The first used line whose whole picture holds the point, or -1.
  int32_t HitTest(const uupoint& p);

  // --- frame passes
  // The frame's drawn bounds in this frame and its repair rectangle.
  uurect GetDrawnBounds() { return frame_.GetDrawnBounds(); }
  uurect GetDirtyBounds() { return frame_.GetDirtyBounds(); }
  void CutOpaqueArea();
  void Update();

  // --- read back, for tests
  uuframe& Frame() { return frame_; }
  uuframe& Bar() { return bar_; }
  uutextline* Line(int32_t i) { return lines_.ElementAt(i); }
  const char* Item(int32_t i) const;
  int32_t LineLimit() const { return lines_.Limit(); }
  int IsKeyMode() const { return key_mode_; }
  uupoint Position() const { return {x_, y_}; }
  void SetSelected(int32_t index) { selected_ = index; }

 private:
  uuframe frame_;
  uuframe bar_;
  uulimitlist<uutextline> lines_;
  uulist<uustring> items_;
  int32_t count_ = 0;
  int32_t x_ = 0, y_ = 0;
  int32_t margin_x_ = 16;
  int32_t margin_y_ = 22;
  int32_t char_width_ = 16;
  int32_t pitch_ = 29;
  int32_t key_mode_ = 0;
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  int32_t selected_ = -1;
};

extern frmselect g_frmselect;
