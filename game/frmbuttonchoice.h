// The choice among a menu's three-frame buttons (normal, highlighted, pressed): the cursor by
// keys or mouse, and the blink of the chosen button that must end before the choice is handed
// on. The menus that own one draw the frames themselves. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulogicalkey.h"

struct frmbuttonchoice {
  int IsSelecting() const { return selecting || confirming ? 1 : 0; }

  // vertical: up or down, through step(cursor, -1 or 1), which gives the new cursor. Without a
  // key, the button hit() finds under the mouse (-1 for none); after a key the cursor stays
  // until the mouse is over a button again.
  template <typename Step, typename Hit>
  void MoveCursor(uulogicalkey vertical, Step step, Hit hit) {
    if (!selecting) return;
    if (vertical != kKeyNone) {
      TakeKeyLead(key_mode);
      if (vertical == kKeyUp) cursor = step(cursor, -1);
      if (vertical == kKeyDown) cursor = step(cursor, 1);
      return;
    }
    const int32_t over = hit();
    if (PointerLeads(key_mode, over != -1)) cursor = over;
  }

  // A choice of the cursor's button (its number from 1 into parameter, where that exists) starts
  // a blink of the given frames. 1 once the blink is over.
  int Confirm(int confirm, const char* parameter, int32_t frames);
  // Ends the selection with a blink of the given frames.
  void StartBlink(int32_t frames);
  // 1, and the blink ends, once it is over.
  int TakeBlinkDone();
  // One frame of the blink: the frames left, below 0 once it is over.
  int32_t StepBlink();

  // 1 after a key moved the cursor.
  int key_mode = 0;
  int32_t cursor = -1;
  int selecting = 0;
  // From the choice to the end of its blink; done once the blink's frames are over.
  int confirming = 0, confirm_done = 0;
  int32_t blink = 0;
};
