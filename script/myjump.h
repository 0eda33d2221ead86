// The label table of the script text.
#pragma once

#include <cstdint>

class uustrlist;

class myjump {
 public:
  // Rebuilds the table from the script's lines.
  int Build(uustrlist& lines);
  // The line of the first label of that name (A to Z in any case); -1 when there is none.
  int32_t Find(const char* name);
};

extern myjump g_myjump;
