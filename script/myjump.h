// The label table of the script text: label lines begin with "#" or a full-width asterisk or
// number sign, and the rest of the line is the name.
#pragma once

#include <array>
#include <cstdint>

#include "engine/uustring.h"

class uustrlist;

class myjump {
 public:
  static constexpr int32_t kLabels = 500;
  static constexpr int32_t kNameText = 256;

  myjump();

  // Rebuilds the table from the script's lines.
  int Build(uustrlist& lines);
  // The line of the first label of that name (A to Z in any case); -1 when there is none.
  int32_t Find(const char* name);
  int32_t Count() const { return count_; }

 private:
  struct Entry {
    uustring name;
    int32_t line = 0;
  };

  std::array<Entry, kLabels> entries_;
  int32_t count_ = 0;
};

extern myjump g_myjump;
