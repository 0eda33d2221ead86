// The kana pad of name entry: 120 kana keys in four parts and three buttons (cancel, erase,
// enter), worked with the mouse. Each typed character is echoed into the message window; the
// voiced marks change the character before them. Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/uulimitlist.h"
#include "engine/uulist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

class frmkanapad01 {
 public:
  static constexpr int32_t kParts = 7;
  static constexpr int32_t kCharKeys = 120;
  static constexpr int32_t kKeys = 123;
  enum : int32_t { kCancelKey = 120, kEraseKey = 121, kEnterKey = 122 };
  enum : int32_t { kClosed = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  // The text holds 128 bytes, the IME's entry 79: a character key does nothing once this many
  // bytes are typed, so the echo and the text stay in step.
  static constexpr int32_t kMaxBytes = 78;

  // Loads only when the settings ask for the pad; 0 otherwise, 1 when a picture is missing.
  int LoadIfEnabled();
  // 0, or 2 when a part picture, 3 when a lit picture cannot be loaded. Loads once.
  int Load();
  void Release();
  // Layout 1 (names) or 2 (words): the parts' places and the keys' rectangles.
  void Layout(int32_t layout);
  void Open(int32_t layout);
  void Close();
  // Empties "keyin.word" and waits for the pad.
  void BeginSelect();
  int IsSelecting();
  int IsOpen();
  int IsVisible();
  int IsLoaded() const { return loaded_; }
  // The first key whose rectangle holds the point, edges included, becomes the hovered key.
  // Keys of the keyboard do not move it.
  void HitTest(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal);
  // Acts on a left click or the decide key, on the hovered key; 1 when the pad is left.
  int Click(int32_t lclick, int32_t rclick, int32_t decide, int32_t cancel);
  // Types the hovered key's character.
  void TypeKey();
  void DrawHighlight(uusprite* back);
  void AddOldRects();
  void Update();
  void AddNewRects();

  // --- read back, for tests
  int32_t GetState() const { return state_; }
  int32_t GetHovered() const { return hovered_; }
  void SetHovered(int32_t key) { hovered_ = key; }
  int32_t GetLength() const { return length_; }
  const char* Text() const { return text_.data(); }
  uurect KeyRect(int32_t key) const;
  uupoint Origin(int32_t part) const;
  uusprite* Part(int32_t part) { return parts_.ElementAt(part); }
  uusprite* Lit(int32_t part) { return lit_.ElementAt(part); }

 private:
  // Removes the last character from the text and the message window.
  void EraseLast();
  // The part a key lies on.
  static int32_t PartOf(int32_t key);

  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  int32_t hovered_ = -1;
  uurect hovered_rect_;
  int selecting_ = 0;
  int32_t length_ = 0;
  int loaded_ = 0;
  uulist<uupoint> origins_;
  uulimitlist<uusprite> parts_;
  uulimitlist<uusprite> lit_;
  uulist<uurect> keys_;
  std::array<char, 128> text_{};
};

extern frmkanapad01 g_frmkanapad01;
