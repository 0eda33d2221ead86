// The game's date: one fixed school year on a calendar of its own, every month of fixed length
// with a fixed weekday for each day, and the flags the story and the schedule consult.
#pragma once

#include <cstdint>

struct uudate {
  int32_t month = 1;
  int32_t day = 1;
  int32_t weekday = 0;  // 0 Sunday .. 6 Saturday
  int32_t vacation = 0;
  int32_t holiday = 0;     // 0 ordinary, 1 Sunday, 2 national holiday
  int32_t love_event = 0;  // 1 December 24, 2 February 14, 3 March 14

  // day + add, rolled over the month ends into the following months, then Calc. A day below 1
  // is kept as it is (down to the smallest int32); a month outside 1..12 counts 31 days and is
  // corrected only when the day rolls over it. Calc's result.
  int Set(int32_t month, int32_t day, int32_t add);
  // The weekday and the flags from month and day; a month outside 1..12 clears the flags and
  // keeps the weekday. 0.
  int Calc();

  // 31 for a month outside 1..12.
  static int32_t MonthLength(int32_t month);
};
