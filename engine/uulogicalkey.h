// The six logical keys the keyboard is reduced to, and how a screen's highlight follows
// either the keys or the pointer.
#pragma once

#include <cstdint>

// The direction keys are also the codes of uuinputreader::GetLeftRight and GetUpDown;
// Page Up and Page Down arrive as up and down. Screens take a frame's keys as this type, so
// only LogicalKeyOf turns a number into a key.
enum uulogicalkey : int32_t {
  kKeyNone = 0,
  kKeyLeft = 1,
  kKeyRight = 2,
  kKeyUp = 3,
  kKeyDown = 4,
  kKeyDecide = 5,
  kKeyCancel = 6,
};

// A direction key puts a screen in key mode: the highlight stays where the keys put it, and a
// pointer resting anywhere does not move it.
inline void TakeKeyLead(int32_t& key_mode) {
  key_mode = 1;
}

// Key mode ends only when the pointer moves onto something that can be chosen. True when the
// pointer leads, the frame that ends key mode included.
inline bool PointerLeads(int32_t& key_mode, bool over_choice) {
  if (over_choice) key_mode = 0;
  return key_mode == 0;
}
