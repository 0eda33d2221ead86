// The message window: the typewriter text box. Queued segments (characters, newlines, clears)
// are typed one per frame into a colour and a mask layer, with line breaking, the hanging marks
// of "KINSOKU", scrolling and the heart; the window shows them in three styles (plain, battle,
// crystal). Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/uubmp02.h"
#include "engine/uufont.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "engine/uustring.h"

// One queued piece of text: a character of one or two bytes, a newline or a clear.
struct frmmessegment {
  enum : int32_t { kChar = 0, kNewline = 1, kClear = 2 };
  uustring text{2};
  int32_t index = 0;  // the slot, fixed in ring order
  int32_t kind = kChar;
};

class frmmes01 {
 public:
  static constexpr int32_t kSlots = 250;
  static constexpr int32_t kLines = 5;
  static constexpr int32_t kPitch = 14;
  static constexpr int32_t kLineHeight = 27;
  enum : int32_t { kPlain = 0, kBattle = 1, kCrystal = 2 };
  enum : int32_t { kClosed = 0, kShown = 1, kOpening = 2, kClosing = 3, kMoving = 4 };

  frmmes01();
  frmmes01(const frmmes01&) = delete;
  frmmes01& operator=(const frmmes01&) = delete;

  // 0, or the failing step: 1 "frmmes1", 2 "frmmes1w", 3 "frmmes1v", 4 "frmmes2w", 5 "frmmes2v",
  // 6 "frmmes3w", 7 "frmmes3v", 8 "frmmes2".
  int Load();
  void Release();
  void CreateTextLayers();

  // --- window control
  void Open();
  void Close();
  void Move(int32_t dx, int32_t dy, int32_t steps);
  // The click cursor on (1) or off (0).
  void SetWaitCursor(int on);
  // Types the next segment.
  void Step();
  // Types everything still queued at once.
  void ShowAll();
  // 1 when everything queued has been typed.
  int IsAllShown();
  // Removes the last n bytes typed.
  void EraseBack(int32_t n);

  // --- what the script words set before Open and Close
  void SetStyle(int32_t style) { style_ = style; }
  int32_t GetStyle() const { return style_; }
  // The window picture blended (1) or colour-keyed (0).
  void SetWindowBlend(int on) { window_.blend = on; }
  void SetCrystalTarget(int32_t target) { crystal_target_ = target; }
  void SetPlainPosition(int32_t x, int32_t y) { plain_pos_ = {x, y}; }
  void SetBattlePosition(int32_t x, int32_t y) { battle_pos_ = {x, y}; }
  // Hidden windows are not drawn; hiding repaints the window's area for three more frames.
  void SetHidden(int on);

  // --- the ring's write side. Text with its markup ("@n" newline, "@c" clear, "@" and any
  // other byte nothing), one segment per character or mark; what does not fit is dropped.
  // size bounds the bytes read when the text need not end inside its buffer.
  void AddText(const char* text, int32_t size = -1);
  void AddText(const uustring& text) { AddText(text.Data(), text.Capacity()); }
  // The value in decimal, queued as text.
  void AddNumber(int32_t value);

  // --- frame passes
  // 0 closed, 2 opening, 1 shown, 3 closing, 4 moving.
  int GetState();
  uurect GetDirtyRect();
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();

  // --- read back, for tests and the text scene
  const char* Line(int32_t i) const { return lines_[static_cast<size_t>(i)].Data(); }
  int32_t CurrentLine() const { return line_; }
  int32_t Column() const { return column_; }
  int IsNewlinePending() const { return newline_pending_; }
  int32_t GetAlpha() const { return alpha_; }
  int IsHidden() const { return hidden_; }
  int IsCursorOn() const { return cursor_on_; }
  int32_t ReadIndex() const { return read_; }
  int32_t WriteIndex() const { return write_; }
  const frmmessegment& Segment(int32_t slot) const {
    return ring_[static_cast<size_t>((slot % kSlots + kSlots) % kSlots)];
  }
  uusprite& WindowSprite() { return window_; }
  uusprite& TextSprite() { return text_; }
  uusprite& CursorSprite(int32_t style);
  uubmp02& ColourLayer() { return colour_layer_; }
  uubmp02& MaskLayer() { return mask_layer_; }

 private:
  // The tests' way to counts of segments that no word asks for.
  friend struct frmmes01testaccess;

  // Types n segments, -1 all; any other count types nothing.
  void ShowSegments(int32_t n);
  void WrapLine(int32_t bytes, const char* character);
  void PutChar(const char* character, int32_t bytes);
  void DrawTextAt(const char* text, int32_t bytes, int32_t column, int32_t line);
  void RedrawLines();
  void ClearLayers();
  void EraseCells(int32_t column, int32_t line, int32_t cells);
  void DrawGlyphs(const char* text, int32_t bytes);
  void Handle(const frmmessegment& seg);
  void LineAdvance();
  int IsKinsoku(const char* character) const;
  // Both sprites of the window, at once at p or sliding.
  void PlaceAt(const uupoint& p);
  void SetBlend(int32_t mode);
  // Unless hidden with the countdown run out.
  int Queues() const { return !hidden_ || countdown_ > 0; }

  uusprite window_;
  uusprite text_;
  uusprite cursor_plain_;
  uusprite cursor_crystal_;
  uusprite cursor_battle_;
  uubmp02 colour_layer_;
  uubmp02 mask_layer_;
  uufont colour_painter_;
  uufont mask_painter_;
  std::array<frmmessegment, kSlots> ring_;
  int32_t read_ = 0;
  int32_t write_ = 0;
  std::array<uustring, kLines> lines_;
  int32_t line_count_ = 5;
  int32_t bytes_per_line_ = 31;
  int32_t line_ = 0;
  int32_t column_ = 0;
  int newline_pending_ = 0;
  int first_after_clear_ = 1;
  int cursor_on_ = 0;
  uupoint plain_pos_{80, 400};
  uupoint battle_pos_{70, 376};
  uupoint current_pos_{80, 400};
  uupoint origin_{20, 18};
  uupoint pen_{0, 0};
  uupoint moved_pos_{80, 400};
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  int32_t style_ = kPlain;
  int32_t alpha_ = 0;
  int hidden_ = 0;
  uustring number_text_{64};
  int32_t crystal_target_ = 20;
};

extern frmmes01 g_frmmes01;
