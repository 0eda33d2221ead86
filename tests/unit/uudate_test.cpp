#include "game/uudate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>

namespace {

struct Flags {
  int32_t weekday, vacation, holiday, love_event;
  bool operator==(const Flags&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{weekday " << f.weekday << ", vacation " << f.vacation << ", holiday "
              << f.holiday << ", love " << f.love_event << "}";
  }
};

Flags Of(const uudate& d) {
  return {d.weekday, d.vacation, d.holiday, d.love_event};
}

uudate At(int32_t month, int32_t day, int32_t add = 0) {
  uudate d;
  d.Set(month, day, add);
  return d;
}

std::string Name(int32_t month, int32_t day) {
  return std::to_string(month) + "/" + std::to_string(day);
}

// The rolling that the date record defines, one month at a time, in 64 bits.
void Reference(int32_t month, int32_t day, int32_t add, int64_t& m, int64_t& d) {
  static constexpr int64_t kLengths[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  m = month;
  d = int64_t{day} + add;
  for (;;) {
    const int64_t len = m >= 1 && m <= 12 ? kLengths[m] : 31;
    if (d <= len) return;
    m = m + 1 > 12 ? 1 : m + 1;
    d -= len;
  }
}

}  // namespace

// Every day of the school year, walked from April 1 (a Saturday) to March 31, against the
// listed Sundays, national holidays, vacations and love-event days.
TEST(UudateTest, EveryDayOfTheYearFollowsTheRules) {
  const std::set<std::string> sundays = {
      "1/7",   "1/14",  "1/21", "1/28",  "2/4",   "2/18",  "2/25",  "3/3",  "3/10",
      "3/17",  "3/24",  "3/31", "4/2",   "4/9",   "4/16",  "4/23",  "4/30", "5/7",
      "5/14",  "5/21",  "5/28", "6/4",   "6/11",  "6/18",  "6/25",  "7/2",  "7/9",
      "7/16",  "7/23",  "7/30", "8/6",   "8/13",  "8/20",  "8/27",  "9/3",  "9/10",
      "9/17",  "9/24",  "10/1", "10/8",  "10/15", "10/22", "10/29", "11/5", "11/12",
      "11/19", "11/26", "12/3", "12/10", "12/17", "12/24", "12/31"};
  const std::set<std::string> holidays = {"1/1",  "1/8",  "2/11", "2/12", "3/20", "4/29",
                                          "5/3",  "5/4",  "5/5",  "7/20", "9/15", "9/23",
                                          "10/9", "11/3", "11/4", "11/23"};
  struct Range {
    int32_t month, first, last;
  };
  const Range vacations[] = {{1, 1, 8},   {3, 24, 31}, {4, 1, 9},
                             {7, 20, 31}, {8, 1, 31},  {12, 24, 31}};
  const std::string loves[4] = {"", "12/24", "2/14", "3/14"};
  const int32_t lengths[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

  int32_t weekday = 6;
  int32_t days = 0, sundays_seen = 0;
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t month = (i + 3) % 12 + 1;
    for (int32_t day = 1; day <= lengths[month]; ++day, weekday = (weekday + 1) % 7, ++days) {
      const std::string name = Name(month, day);
      Flags want{weekday, 0, 0, 0};
      if (weekday == 0) {
        EXPECT_TRUE(sundays.count(name) || name == "2/11") << name;
        want.holiday = 1;
        ++sundays_seen;
      }
      if (holidays.count(name)) want.holiday = 2;
      for (const Range& r : vacations) {
        if (r.month == month && day >= r.first && day <= r.last) want.vacation = 1;
      }
      for (int32_t v = 1; v <= 3; ++v) {
        if (loves[v] == name) want.love_event = v;
      }
      const uudate d = At(month, day);
      EXPECT_EQ(d.month, month) << name;
      EXPECT_EQ(d.day, day) << name;
      EXPECT_EQ(Of(d), want) << name;
    }
  }
  EXPECT_EQ(days, 366);
  EXPECT_EQ(sundays_seen, static_cast<int32_t>(sundays.size()) + 1);  // and February 11
}

TEST(UudateTest, RollsOverMonthAndYearEnds) {
  struct Case {
    int32_t month, day, add;
    int32_t want_month, want_day;
    Flags want;
  } cases[] = {
      {12, 31, 1, 1, 1, {1, 1, 2, 0}},  // the new year: Monday, vacation, holiday
      {2, 29, 1, 3, 1, {5, 0, 0, 0}},   // March follows the 29-day February
      {4, 45, 0, 5, 15, {1, 0, 0, 0}},
      {3, 40, 0, 4, 9, {0, 1, 1, 0}},  // a vacation Sunday
      {9, 14, 0, 9, 14, {4, 0, 0, 0}},
      {9, 15, 0, 9, 15, {5, 0, 2, 0}},
      {9, 23, 0, 9, 23, {6, 0, 2, 0}},
      {2, 11, 0, 2, 11, {0, 0, 2, 0}},  // Sunday and holiday: 2
      {2, 14, 0, 2, 14, {3, 0, 0, 2}},
      {12, 24, 0, 12, 24, {0, 1, 1, 1}},  // Sunday, vacation and love event at once
      {3, 14, 0, 3, 14, {4, 0, 0, 3}},
      {4, 1, 366, 4, 1, {6, 1, 0, 0}},  // a whole year on
      {4, 1, 365, 3, 31, {0, 1, 1, 0}},
      {1, 31, 29, 2, 29, {4, 0, 0, 0}},
      {1, 31, 30, 3, 1, {5, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const uudate d = At(c.month, c.day, c.add);
    const std::string what = Name(c.month, c.day) + " + " + std::to_string(c.add);
    EXPECT_EQ(d.month, c.want_month) << what;
    EXPECT_EQ(d.day, c.want_day) << what;
    EXPECT_EQ(Of(d), c.want) << what;
  }
}

// A month outside 1..12: no flags, the weekday kept, the day rolled only past 31, and the month
// corrected only by rolling over.
TEST(UudateTest, MonthOutsideTheYear) {
  struct Case {
    int32_t month, day;
    int32_t want_month, want_day;
    Flags want;
  } cases[] = {
      {13, 5, 13, 5, {3, 0, 0, 0}},
      {13, 31, 13, 31, {3, 0, 0, 0}},
      {13, 32, 1, 1, {1, 1, 2, 0}},  // past 31: January 1
      {0, 20, 0, 20, {3, 0, 0, 0}},
      {0, 32, 1, 1, {1, 1, 2, 0}},
      {-2, 94, 1, 1, {1, 1, 2, 0}},  // -1, 0, 1
      {-2, 93, 0, 31, {3, 0, 0, 0}},
      {INT_MAX, 40, 1, 9, {2, 0, 0, 0}},  // the month past 12 wraps to 1, not below
      {INT_MIN, 31, INT_MIN, 31, {3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    uudate d;
    d.weekday = 3;
    d.vacation = d.holiday = d.love_event = 1;
    d.Set(c.month, c.day, 0);
    const std::string what = Name(c.month, c.day);
    EXPECT_EQ(d.month, c.want_month) << what;
    EXPECT_EQ(d.day, c.want_day) << what;
    EXPECT_EQ(Of(d), c.want) << what;
  }
}

// A day below 1 stays; its weekday continues the month's backwards (floored), it is a Sunday
// when that weekday is 0, and no listed date matches it.
TEST(UudateTest, DaysBelowOne) {
  struct Case {
    int32_t month, day, add;
    int32_t want_day;
    Flags want;
  } cases[] = {
      {4, 0, 0, 0, {5, 0, 0, 0}},  // the day before April 1, a Saturday
      {4, -5, 0, -5, {0, 0, 1, 0}},
      {1, 1, -1, 0, {0, 0, 1, 0}},  // not January's vacation or holiday
      {10, 0, 0, 0, {6, 0, 0, 0}},  // October's offset is -1
      {10, -6, 0, -6, {0, 0, 1, 0}},
      {12, -7, 0, -7, {4, 0, 0, 0}},
      {8, INT_MIN, 0, INT_MIN, {6, 0, 0, 0}},
      {8, INT_MIN, -1, INT_MIN, {6, 0, 0, 0}},  // below the int32 range: held at its floor
      {8, -1, INT_MIN, INT_MIN, {6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const uudate d = At(c.month, c.day, c.add);
    const std::string what = Name(c.month, c.day) + " + " + std::to_string(c.add);
    EXPECT_EQ(d.month, c.month) << what;
    EXPECT_EQ(d.day, c.want_day) << what;
    EXPECT_EQ(Of(d), c.want) << what;
  }
}

// Large days and addends give what rolling one month at a time gives, and the sum never
// overflows.
TEST(UudateTest, LargeAddendsAgreeWithRollingMonthByMonth) {
  struct Case {
    int32_t month, day, add;
  } cases[] = {
      {4, INT_MAX, INT_MAX}, {12, INT_MAX, 1},
      {1, 1, INT_MAX},       {3, 31, 2000000000},
      {13, INT_MAX, 5},      {INT_MIN, INT_MAX, 40},
      {-5, 1000000, 7},      {0, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, 0}, {INT_MIN, INT_MAX, INT_MAX},
      {7, 733, 0},           {7, 732, 1},
  };
  for (const Case& c : cases) {
    int64_t m = 0, d = 0;
    Reference(c.month, c.day, c.add, m, d);
    const uudate got = At(c.month, c.day, c.add);
    EXPECT_EQ(got.month, m) << c.month << " " << c.day << " " << c.add;
    EXPECT_EQ(got.day, d) << c.month << " " << c.day << " " << c.add;
  }
  std::mt19937 gen(7);
  std::uniform_int_distribution<int32_t> month(-30, 30), day(-100, 5000), add(-100, 200000);
  for (int i = 0; i < 3000; ++i) {
    const int32_t mo = month(gen), da = day(gen), ad = add(gen);
    int64_t m = 0, d = 0;
    Reference(mo, da, ad, m, d);
    const uudate got = At(mo, da, ad);
    ASSERT_EQ(got.month, m) << mo << " " << da << " " << ad;
    ASSERT_EQ(got.day, d) << mo << " " << da << " " << ad;
  }
}
