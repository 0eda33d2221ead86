// One command button of the schedule screen: the shared button base with the command's icon
// and label over it, normal, highlighted or in the blink's phase.
#pragma once

#include <cstdint>

#include "engine/uusprite.h"

class frmschedulebutton {
 public:
  enum : int32_t { kNormal = 0, kHighlighted = 1, kBlink = 2 };

  // Off: every draw blends the base and draws the icon and the label anew, as the composed
  // picture must show (for comparisons).
  static void SetComposing(int on);

  // The shared base picture as the only frame (an alias, with its mask): 0, or 1 when it is not
  // there.
  int Load();
  void Release();
  // Cuts where the base will be opaque after its next motion step out of the dirty table.
  void CutOpaqueArea();
  void MoveCircle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t period) {
    sprite.MoveCircle(cx, cy, rx, ry, period);
  }
  // The base, then the icon and the label of the command in the variant's sheets.
  void Draw(uusprite* target);
  // 1 when the last draw was of the composed picture.
  int WasComposed() const { return composed_; }

  uusprite sprite;
  int32_t layout_x = 0, layout_y = 0;
  int32_t command = 0;  // index 0..17: the command number - 1
  int32_t variant = kNormal;

 private:
  // What the composed picture was made from: the command, the variant, and the change stamps
  // and keys of every picture it was drawn from and of itself.
  struct Made {
    int32_t command = -1, variant = -1;
    uint64_t stamps[6] = {};
    uint32_t keys[6] = {};
    uint32_t keyed = 0;  // bit i: picture i has a colour key
    bool operator==(const Made&) const = default;
  };
  // The base with the icon and the label drawn on it, up to date, or null. The bobbing buttons
  // move every frame; one masked draw of this picture gives the pixels of the three draws, as
  // long as the icon and the label lie where the base's mask shows the base whole (so what
  // they draw never blends with what lies under the button).
  uubmp02* Composed();
  bool Describe(Made* made);
  // The icon and the label with the base's top-left at at.
  void DrawParts(uusprite* target, const uupoint& at);

  uusprite picture_;
  Made made_;
  Made refused_;    // what the picture was last refused for
  int failed_ = 0;  // the picture could not be made: the three draws, until Release
  int composed_ = 0;
};
