// A three-digit counter from the shared digit strip: only the places whose digit changed since
// the last draw are redrawn; leading zeros show as zeros.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/uurect.h"
#include "engine/uusprite.h"

class uudigit3 {
 public:
  uudigit3();
  ~uudigit3() = default;
  uudigit3(const uudigit3&) = delete;
  uudigit3& operator=(const uudigit3&) = delete;

  // The value's last three digits at p, p + 12 and p + 24; a negative value as 000.
  void Draw(uusprite* target, const uupoint& p);

  int32_t value = 0;
  // The digit last drawn at the ones, tens and hundreds; -1 none yet.
  std::unique_ptr<int32_t[]> digits;
};
