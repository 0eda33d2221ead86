#include "game/uudate.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int64_t kYear = 366;
// Weekday of day 0 of each month.
constexpr int32_t kOffsets[12] = {0, 3, 4, 5, 0, 3, 5, 1, 4, -1, 2, 4};

struct Rule {
  int32_t first, last;
};
struct MonthRules {
  int32_t holidays[3];  // national holidays; 0 ends the list
  Rule vacation;        // {0, 0}: none
  int32_t love_day, love_value;
};
constexpr MonthRules kRules[12] = {
    {{1, 8, 0}, {1, 8}, 0, 0},    {{11, 12, 0}, {0, 0}, 14, 2}, {{20, 0, 0}, {24, 31}, 14, 3},
    {{29, 0, 0}, {1, 9}, 0, 0},   {{3, 4, 5}, {0, 0}, 0, 0},    {{0, 0, 0}, {0, 0}, 0, 0},
    {{20, 0, 0}, {20, 31}, 0, 0}, {{0, 0, 0}, {1, 31}, 0, 0},   {{15, 23, 0}, {0, 0}, 0, 0},
    {{9, 0, 0}, {0, 0}, 0, 0},    {{3, 4, 23}, {0, 0}, 0, 0},   {{0, 0, 0}, {24, 31}, 24, 1},
};

bool InYear(int64_t month) {
  return month >= 1 && month <= 12;
}

}  // namespace

int32_t uudate::MonthLength(int32_t m) {
  return InYear(m) ? kLengths[m - 1] : 31;
}

int uudate::Set(int32_t m, int32_t d, int32_t add) {
  // The sum and the month are taken wide, so a day near the int32 limits neither overflows nor
  // costs a loop turn per month: the result is that of rolling one month at a time.
  int64_t mm = m;
  int64_t dd = int64_t{d} + add;
  if (!InYear(mm) && dd > 31) {
    if (mm > 12) {
      mm = 1;
      dd -= 31;
    } else {
      // Counting up from below 1 by one month of 31 days per rollover.
      const int64_t turns = std::min<int64_t>(1 - mm, (dd - 1) / 31);
      mm += turns;
      dd -= 31 * turns;
    }
  }
  if (InYear(mm)) {
    // Whole years while the day still rolls over every month of them.
    if (dd > 2 * kYear) {
      const int64_t years = dd / kYear - 1;
      dd -= years * kYear;
    }
    while (dd > kLengths[mm - 1]) {
      dd -= kLengths[mm - 1];
      mm = mm == 12 ? 1 : mm + 1;
    }
  }
  month = static_cast<int32_t>(mm);
  day = static_cast<int32_t>(std::max<int64_t>(dd, std::numeric_limits<int32_t>::min()));
  return Calc();
}

int uudate::Calc() {
  vacation = 0;
  holiday = 0;
  love_event = 0;
  if (!InYear(month)) return 0;
  const MonthRules& rules = kRules[month - 1];
  // Floored, so a day below 1 still has a weekday of 0..6.
  const int64_t w = (int64_t{day} + kOffsets[month - 1]) % 7;
  weekday = static_cast<int32_t>(w < 0 ? w + 7 : w);
  if (weekday == 0) holiday = 1;
  for (int32_t h : rules.holidays) {
    if (h != 0 && h == day) holiday = 2;
  }
  if (rules.vacation.first != 0 && day >= rules.vacation.first && day <= rules.vacation.last) {
    vacation = 1;
  }
  if (rules.love_day != 0 && day == rules.love_day) love_event = rules.love_value;
  return 0;
}
