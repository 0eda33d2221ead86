// The item board: a large panel on which the player browses the goods of a shop counter, the bag
// or the dresses in the bag, fifteen to a page (name plate and icon per item), with a detail pane
// for the item under the cursor, the player's gold, a close button and two page buttons. The
// board picture is a canvas: slots, details and gold are drawn into its own frame, which is then
// put on the screen. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/uuanimpic.h"
#include "engine/uulimitlist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/frmbuttonchoice.h"
#include "game/itemrepaint.h"
#include "game/itemtable.h"

// One glyph of a number: the part of its digit strip and where it goes in the board picture.
struct itemglyph {
  uurect source;
  uupoint at;
};

class frmitem01 {
 public:
  static constexpr int32_t kSlots = 15;
  static constexpr int32_t kColumns = 3;
  enum : int32_t { kCloseButton = 0, kPageBack = 1, kPageForward = 2 };

  frmitem01() = default;
  frmitem01(const frmitem01&) = delete;
  frmitem01& operator=(const frmitem01&) = delete;

  // The board's own pictures: 0, or 1 board, goods or dress title; 2 a button; 3 the slot
  // cursor; 4 the slot backgrounds; 5 the price label.
  int Load();
  void Release();

  // 1 the board list, 2 the bag; other values change nothing.
  void SetSource(int32_t which);
  // The board picture of type 1..9 with the close button drawn into it: 0, or 1 for another
  // type or a picture that did not load (the type is already changed when the picture fails).
  int LoadBoard(int32_t type);
  // The board list := the dresses of the bag; the board pages through it.
  void BuildDressList();
  // The page slots := the source's entries of the current page, zeros after them.
  void FillPage();
  // Every slot of the page into the board picture.
  void DrawSlots();
  // The detail pane for item number n (-1 none); price and effects of the hovered slot.
  void DrawDetail(int32_t n);
  // Parameter k's label and the amount, the row at (x, y); nothing for k outside 1..9.
  void DrawParamRow(int32_t x, int32_t y, int32_t k, int32_t amount);
  // The amount of the parameter row, right of its x.
  void DrawAmount();
  // The gold number into the board picture.
  void DrawGold();
  // The gold area redrawn from the script variable "gold".
  void FlashGold();

  // The glyphs of the numbers, in drawing order.
  static std::vector<itemglyph> PriceGlyphs(int32_t gold);
  static std::vector<itemglyph> AmountGlyphs(int32_t x, int32_t y, int32_t amount);
  static std::vector<itemglyph> GoldGlyphs(int32_t x, int32_t y, int32_t value);
  // Slot i's origin in the board picture.
  static uupoint SlotOrigin(int32_t i) {
    return uupoint{26 + 146 * (i % kColumns), 189 + 53 * (i / kColumns)};
  }

  // --- opening, selection and the frame passes
  enum : int32_t { kClosed = 0, kSettling = 1, kOpening = 2, kClosing = 3, kActive = 4 };
  static constexpr int32_t kRepairs = 16;
  // The detail pane's record in list A, after the slots'.
  static constexpr int32_t kDetailRecord = 15;

  // Slides in from above onto page 0 of the source.
  void Open();
  // Slides up, whatever the state; the selection and the page stay.
  void Close();
  // Waits for a choice: the board settles and becomes active again.
  void Select();
  // Shows entry n of the source, hovered, and publishes it; n outside the entries is ignored.
  void SelectShow(int32_t n);
  int IsOpen() const { return state_ != kClosed ? 1 : 0; }
  int IsSelecting() const {
    return (state_ == kSettling || state_ == kActive) && choice_.IsSelecting() ? 1 : 0;
  }
  // The cursor by the keys (up, down, left, right) or, without one, by the mouse.
  void MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal);
  // Zeros published, no blink.
  void Cancel();
  // confirm: a click or decide in this frame. 1 when the choice is made.
  int Confirm(int confirm);
  // The filled slot whose screen rectangle (all edges inside) holds p, or -1.
  int32_t HitTestSlots(const uupoint& p);
  // Windows drawn over the active board hand their rectangles here; the board repairs itself
  // under them in the next update once the choice is made.
  void AddRepaintRect(const uurect& r);
  void RepaintRects();
  void RepaintRects(uusprite* target);
  void ResetRepaintList();
  void AddOldRects();
  // Into the screen manager's back buffer.
  void Update();
  void Update(uusprite* target);
  void AddNewRects();

  // --- read back and set up, for tests
  uusprite* Board() { return &board_; }
  itemtable* Source() const { return source_; }
  int32_t GetBoardType() const { return board_type_; }
  int32_t GetFilledSlots() const { return filled_; }
  const itementry* PageSlot(int32_t i) const { return page_slots_.ElementAt(i); }
  int32_t GetDetailItem() const { return detail_item_; }
  uupoint GetDetailSize() const { return detail_size_; }
  int32_t GetGold() const { return gold_; }
  void SetPage(int32_t page) { page_ = page; }
  void SetHoveredSlot(int32_t slot) { hovered_slot_ = slot; }
  uuanimpic* Button(int32_t i) { return buttons_.ElementAt(i); }
  int32_t GetState() const { return state_; }
  int32_t GetCountdown() const { return countdown_; }
  int32_t GetPage() const { return page_; }
  int32_t GetPageCount() const { return page_count_; }
  int32_t GetHoveredSlot() const { return hovered_slot_; }
  int32_t GetHoveredButton() const { return hovered_button_; }
  int32_t GetKeyColumn() const { return key_column_; }
  int32_t GetKeyRow() const { return key_row_; }
  int GetKeyMode() const { return choice_.key_mode; }
  int IsConfirming() const { return choice_.confirming; }
  const itemrepaint& RecordA(int32_t i) const { return repaint_a_[static_cast<size_t>(i)]; }
  const itemrepaint& RecordB(int32_t i) const { return repaint_b_[static_cast<size_t>(i)]; }
  int32_t GetRepaintCursor() const { return repaint_cursor_; }

 private:
  // A number's value and where it is drawn.
  struct number {
    int32_t x = 0, y = 0, value = 0;
  };
  // The fifteen records of the shown page.
  void AddPageSlots();
  void DrawPrice(int32_t gold);
  // The glyphs from the strip into the board picture, each a part drawn with the strip's key.
  void DrawGlyphs(uusprite& strip, const std::vector<itemglyph>& glyphs);
  // Draws s into the board picture at (x, y) by its own flags.
  void DrawAt(uusprite& s, int32_t x, int32_t y);

  // Slot i's rectangle on the screen, and with the board drawn at d.
  uurect SlotRect(int32_t i) const;
  static uurect SlotRectAt(int32_t i, const uupoint& d);
  // List A's records onto the slots and the detail pane of the board drawn at d.
  void PlaceRepairs(const uupoint& d);
  int SlotFilled(int32_t column, int32_t row) const { return column + 3 * row < filled_ ? 1 : 0; }
  void KeyMove(uulogicalkey vertical, uulogicalkey horizontal);
  // The buttons still to draw get count; done ones are left alone.
  void RedrawButtons(int32_t count);
  template <typename F>
  void ForEachDrawingButton(F f);
  // The buttons at the board's draw point, drawn by their counts.
  void DrawButtons(uusprite* target);
  // The whole board, the bag boards' goods and the buttons.
  void DrawWhole(uusprite* target);
  void DrawGoods(uusprite* target);
  // The hovered slot's plate and icon lit, the cursor placed on it, its details drawn.
  void DrawHover(uusprite* target);
  void EndChoice();
  // Record 15 set to the detail pane.
  void MarkDetail();
  uupoint DrawPoint() const { return board_.GetDrawPoint(); }

  uusprite board_;
  uulimitlist<uusprite> goods_;
  uusprite dress_title_;
  uusprite cursor_;
  uusprite slot_back_;
  uusprite price_label_;
  uulimitlist<uuanimpic> buttons_;
  itemtable* source_ = &itemboardlist;
  number gold_number_{338, 460, 0};
  number price_number_{366, 146, 0};
  number row_number_;
  uulist<itementry> page_slots_;
  int32_t filled_ = 0;
  int32_t hovered_slot_ = -1;
  int32_t detail_item_ = -1;
  // The size of the item picture last drawn, where the empty pane lets the board's back show.
  uupoint detail_size_;
  int32_t page_ = 0;
  int32_t board_type_ = 0;
  int32_t gold_ = 12345678;

  std::array<itemrepaint, kRepairs> repaint_a_{};
  std::array<itemrepaint, kRepairs> repaint_b_{};
  int32_t repaint_cursor_ = 0;
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  // Its cursor is unused: the hovered slot and button stand for it.
  frmbuttonchoice choice_;
  int32_t hovered_button_ = -1;
  int32_t previous_button_ = -1;
  int32_t previous_slot_ = -1;
  int32_t page_drawn_ = -1;
  int32_t page_count_ = 0;
  int32_t key_column_ = -1;
  int32_t key_row_ = -1;
};

extern frmitem01 g_frmitem01;
