// The album: the event pictures the player has seen, as thumbnails on three pages of eleven,
// made from the pictures' files one slot per frame. Which pictures are unlocked lives in the
// settings words ALBUM1 to ALBUM3, each guarded by a check half, and is written back on every
// change. Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/uubmp02.h"
#include "engine/uubutton.h"
#include "engine/uulimitlist.h"
#include "engine/uulist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "engine/uustring.h"

class frmalbum {
 public:
  static constexpr int32_t kPictures = 33;
  static constexpr int32_t kSlots = 11;
  static constexpr int32_t kPageCount = 3;
  // The check half of a settings word is its low half exclusive-or this.
  static constexpr uint32_t kCheckMask = 0x6D2B;
  enum : int32_t { kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  enum : int32_t { kPageUp = 0, kPageDown = 1, kReturn = 2 };
  // Reads a preview file into bmp: 0, or not 0 when it cannot be read.
  using PreviewLoader = int (*)(uubmp02* bmp, const char* path);

  frmalbum();
  frmalbum(const frmalbum&) = delete;
  frmalbum& operator=(const frmalbum&) = delete;
  ~frmalbum() = default;

  // The preview names, then the pictures: 0, or the number of the first that failed (1
  // "albm01", 2 and 3 the cursor frames, 4 to 6 the buttons, 7 to 9 the page indicator).
  int Load();
  void Release();

  // Slides in and starts on page 1; "cancel" := 0.
  void Open();
  void Close();
  // Back in one frame, on the page it had.
  void Recover();
  // No input, drawing or passes until the next Open or Recover; the picture stays behind.
  void Disable() { disabled_ = 1; }
  void Select() { select_mode_ = 1; }
  // Preview n (1..33) := name, cut to 8 characters; other n nothing.
  void SetPreviewFile(const char* name, int32_t n);
  // Marks picture n as unlocked (on) or locked and writes the three words back; n of 0 or less
  // does nothing, n above 33 only writes.
  void SetFlag(int32_t n, int on);
  // The current page's unlock bits from its word; an invalid word locks the whole page.
  void ReadPageFlags();
  // One slot of a running load.
  void LoadNextThumbnail();
  void DrawThumbnails(uusprite* target);
  // "s1" := name, "s2" := "d" and name from its third character on.
  static void SetPictureVariables(const char* name);

  int IsActive() const;
  int IsSelecting() const;
  // vertical kKeyUp, kKeyDown or kKeyNone; horizontal kKeyLeft, kKeyRight or kKeyNone.
  void MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal);
  // 1 when a picture or the return button is chosen and its blink has ended.
  int Confirm(int32_t lclick, int32_t rclick, int32_t decide, int32_t cancel);
  void AddOldRects();
  void CutOpaqueArea();
  // One frame into the screen manager's back buffer.
  void Update();
  void AddNewRects();

  // Settings words: the low half with its check half; 1 when word carries its check half.
  static int32_t MakeWord(uint32_t low);
  static int IsValidWord(int32_t word);

  // Null restores the file loader.
  void SetPreviewLoader(PreviewLoader loader);

  // State, for tests.
  int32_t GetState() const { return state_; }
  int32_t GetPage() const { return page_; }
  int32_t GetRequestedPage() const { return requested_page_; }
  int32_t GetSelectView() const { return select_view_; }
  int32_t GetHoveredButton() const { return hovered_button_; }
  int32_t GetRememberedButton() const { return remembered_button_; }
  int32_t GetKeyColumn() const { return key_column_; }
  int32_t GetKeyRow() const { return key_row_; }
  int32_t GetKeyboardMode() const { return keyboard_mode_; }
  int32_t GetSelectMode() const { return select_mode_; }
  int32_t IsConfirming() const { return confirming_; }
  int32_t GetBlinkCounter() const { return blink_counter_; }
  int32_t IsLoadRunning() const { return load_running_; }
  int32_t IsDisabled() const { return disabled_; }
  int32_t IsLoaded(int32_t k) const { return k >= 0 && k < kSlots ? loaded_[k] : 0; }
  int32_t IsUnlocked(int32_t k) const { return k >= 0 && k < kSlots ? unlocked_[k] : 0; }
  const char* GetPreviewName(int32_t n);
  uusprite* GetBackground() { return &background_; }
  uusprite* GetCursor() { return &cursor_; }
  uusprite* GetIndicator() { return &indicator_; }
  uusprite* GetThumbnail(int32_t k) { return thumbnails_.ElementAt(k); }
  uubutton* GetButton(int32_t k) { return buttons_.ElementAt(k); }
  // Where slot k lies relative to the background's draw point.
  static uupoint SlotPoint(int32_t k);

 private:
  // What a running confirm was started on: only a thumbnail or the return button ends the
  // selection when its blink is over.
  enum : int32_t { kOnNothing = 0, kOnPage = 1, kOnReturn = 2, kOnThumbnail = 3 };

  void StartBlink(int32_t on);
  void EndBlink();
  void StartConfirm(int32_t on);
  // Presses page button b from the keyboard's button cell.
  void KeyPage(int32_t b);
  void ChangePage();
  void Blink();
  void DrawCursor(uusprite* target);
  // The moving picture of opening and closing with everything on it.
  void UpdateSliding(uusprite* target);
  // Buttons and indicator follow the background.
  void DrawButtons(uusprite* target);
  int32_t& PageWord(int32_t page);

  uusprite background_;
  uusprite cursor_;
  uulimitlist<uusprite> thumbnails_;
  uulimitlist<uubutton> buttons_;
  uusprite indicator_;
  uulist<uustring> names_;
  std::array<int32_t, kSlots> loaded_{};
  std::array<int32_t, kSlots> unlocked_{};
  int32_t state_ = kHidden;
  int32_t countdown_ = 0;
  int32_t keyboard_mode_ = 0;
  int32_t key_column_ = -1;
  int32_t key_row_ = -1;
  int32_t hovered_button_ = -1;
  int32_t previous_button_ = -1;
  int32_t select_view_ = -1;
  int32_t remembered_button_ = 0;
  int32_t select_mode_ = 0;
  int32_t confirming_ = 0;
  int32_t confirm_done_ = 0;
  int32_t blink_counter_ = 0;
  int32_t confirm_on_ = kOnNothing;
  int32_t confirm_slot_ = -1;
  int32_t open_x_ = 0;
  int32_t open_y_ = 0;
  int32_t requested_page_ = -1;
  int32_t page_ = 1;
  int32_t cursor_frame_ = 0;
  int32_t load_running_ = 0;
  int32_t picture_index_ = 0;
  int32_t load_countdown_ = 0;
  int32_t load_slot_ = 0;
  int32_t disabled_ = 0;
  PreviewLoader loader_;
};

extern frmalbum g_frmalbum;
