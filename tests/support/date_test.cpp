// Time values, broken-down times, local time and DOS dates.
#include "support/date.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/date_fixture.h"

namespace {

// Sets TZ for one test and restores UTC afterwards.
class ZoneTest : public ::testing::Test {
 protected:
  // Changes TZ for the whole process. tzset() makes the C library read the variable again, as a
  // changed environment alone need not reach a later conversion.
  void use_zone(const char *zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // Runs after a failed assertion too, so a test that stops early does not leave its zone to the
  // next one.
  void TearDown() override { use_zone("UTC"); }
};

}  // namespace

// Values are seconds since 1900-01-01 00:00:00, so one second past that midnight is 1. The 59 days
// are January's 31 and February's 28. 2208988800 is the distance from 1900 to 1970, added to a
// Unix time to get the expected value.
TEST(DateTest, TimeFromTmCountsFrom1900) {
  struct Case {
    TIME_TM tm;
    uint32_t value;
  } cases[] = {
      {make_tm(1900, 1, 1, 0, 0, 1), 1},
      {make_tm(1900, 3, 1), 59u * 86400},  // 1900 is not a leap year
      {make_tm(1904, 3, 1), 131328000u},   // 1520 days: 1904 is one
      {make_tm(1970, 1, 1), 2208988800u},
      {make_tm(2000, 3, 1), (uint32_t)(951868800LL + 2208988800LL)},  // 2000 is one
      {make_tm(2026, 3, 5, 12, 34, 56), (uint32_t)(1772714096LL + 2208988800LL)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(time_from_tm(&c.tm), c.value) << c.tm.tm_year << "-" << c.tm.tm_mon + 1 << "-" << c.tm.tm_mday + 1;
}

// A result of 0 means "no date". The bad months are put straight into the record, since make_tm
// would subtract 1 from them: valid indexes run from 0 to 11, so 12 is the first one past
// December.
TEST(DateTest, TimeFromTmGivesNoDateForTheZeroTimeAndForeignMonths) {
  TIME_TM tm{};
  EXPECT_EQ(time_from_tm(&tm), 0u);
  for (int month : {-1, 12, 13, 100}) {
    TIME_TM bad = make_tm(2000, 1, 1);
    bad.tm_mon = (int16_t)month;
    EXPECT_EQ(time_from_tm(&bad), 0u) << "month index " << month;
  }
}

TEST(DateTest, TimeToTmOfZeroIsTheZeroRecord) {
  // Starts from a filled record, so a field that time_to_tm leaves alone shows up.
  TIME_TM tm = make_tm(2001, 2, 3, 4, 5, 6);
  time_to_tm(0, &tm);
  EXPECT_TRUE(tm_is_zero(&tm));
  EXPECT_EQ(tm.tm_wday, 0);
  EXPECT_EQ(tm.tm_yday, 0);
}

// The cases stay within what 32 bits hold: the first is value 1, since 0 means no date, and the
// last, 2036-02-07 06:28:15, is 4294967295, the largest uint32_t.
TEST(DateTest, TimeToTmAndBackAgree) {
  TIME_TM cases[] = {make_tm(1900, 1, 1, 0, 0, 1),  make_tm(1900, 3, 1),       make_tm(1904, 2, 29, 23, 59, 59),
                     make_tm(2000, 2, 29),          make_tm(2000, 12, 31, 12), make_tm(2026, 3, 5, 12, 34, 56),
                     make_tm(2036, 2, 7, 6, 28, 15)};
  for (const TIME_TM &c : cases) {
    TIME_TM back;
    time_to_tm(time_from_tm(&c), &back);
    EXPECT_EQ(back.tm_year, c.tm_year);
    EXPECT_EQ(back.tm_mon, c.tm_mon) << c.tm_year;
    EXPECT_EQ(back.tm_mday, c.tm_mday) << c.tm_year << "-" << c.tm_mon + 1;
    EXPECT_EQ(back.tm_hour, c.tm_hour);
    EXPECT_EQ(back.tm_min, c.tm_min);
    EXPECT_EQ(back.tm_sec, c.tm_sec);
  }
}

TEST(DateTest, TimeToTmFillsWeekdayAndDayOfYear) {
  TIME_TM tm;
  time_to_tm(1, &tm);
  // Weekdays count from Sunday as 0, so Monday is 1 and Thursday 4.
  EXPECT_EQ(tm.tm_wday, 1) << "1900-01-01 was a Monday";
  TIME_TM day = make_tm(2026, 3, 5);
  time_to_tm(time_from_tm(&day), &tm);
  EXPECT_EQ(tm.tm_wday, 4) << "2026-03-05 is a Thursday";
  // Counted from 0: 31 days of January, 28 of February and 4 of March come before the 5th.
  EXPECT_EQ(tm.tm_yday, 63);
  // Without a record to fill, the result is in one that time_to_tm supplies.
  TIME_TM *shared = time_to_tm(time_from_tm(&day), nullptr);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->tm_year, 2026);
}

TEST(DateTest, NowIsTheSystemClock) {
  long long expected = (long long)time(nullptr) + 2208988800LL;
  long long now = time_now();
  // The two clocks are read one after the other, so a second may pass between them.
  EXPECT_LE(std::llabs(now - expected), 2);
}

TEST_F(ZoneTest, LocalOffsetIsThatOfTheInstantConverted) {
  // POSIX counts zones west of UTC as positive: CET-1 is one hour ahead of UTC. Summer time adds
  // another hour from the last Sunday of March to the last Sunday of October.
  use_zone("CET-1CEST,M3.5.0,M10.5.0/3");
  TIME_TM winter = make_tm(2026, 1, 15, 12);
  TIME_TM summer = make_tm(2026, 7, 15, 12);
  EXPECT_EQ(time_utc_offset(time_from_tm(&winter), 1), time_from_tm(&winter) + 3600);
  EXPECT_EQ(time_utc_offset(time_from_tm(&summer), 1), time_from_tm(&summer) + 7200);
  // With 0 as second argument the offset is taken off, turning local time into UTC.
  EXPECT_EQ(time_utc_offset(time_from_tm(&winter), 0), time_from_tm(&winter) - 3600);
  EXPECT_EQ(time_utc_offset(time_from_tm(&summer), 0), time_from_tm(&summer) - 7200);

  TIME_TM local;
  time_local(time_from_tm(&summer), &local);
  EXPECT_EQ(local.tm_hour, 14) << "12:00 UTC in July is 14:00 in Central Europe";
  EXPECT_EQ(time_from_tm_local(&local), time_from_tm(&summer));
}

TEST_F(ZoneTest, LocalTimeOfZeroIsTheZeroRecord) {
  use_zone("CET-1CEST,M3.5.0,M10.5.0/3");
  TIME_TM tm = make_tm(2001, 2, 3);
  // The zone must not turn "no date" into a time: adding the winter offset would give 3600, and
  // taking it off 0 would wrap around.
  time_local(0, &tm);
  EXPECT_TRUE(tm_is_zero(&tm));
  TIME_TM zero{};
  EXPECT_EQ(time_from_tm_local(&zero), 0u);
}

TEST_F(ZoneTest, DosDateAndTimeAreLocal) {
  // 2026-07-15 14:30:20 local: year 46, month 7, day 15; 14:30, 10 two-second units.
  uint16_t date = (uint16_t)((46 << 9) | (7 << 5) | 15);
  // Hours take the top 5 bits, minutes 6 and two-second units the low 5, so odd seconds cannot be
  // stored.
  uint16_t time = (uint16_t)((14 << 11) | (30 << 5) | 10);
  TIME_TM utc = make_tm(2026, 7, 15, 14, 30, 20);
  EXPECT_EQ(dos_time_to_time(date, time), time_from_tm(&utc));
  use_zone("CET-1CEST,M3.5.0,M10.5.0/3");
  TIME_TM summer = make_tm(2026, 7, 15, 12, 30, 20);
  // The same two words now mean 14:30:20 summer time, two hours ahead of UTC, hence 12:30:20 in
  // the expected record.
  EXPECT_EQ(dos_time_to_time(date, time), time_from_tm(&summer));
}

TEST(DateTest, DosDatesWithoutAMonthAreNoDate) {
  EXPECT_EQ(dos_time_to_time(0, 0), 0u);
  // The month field has 4 bits and can hold 0 to 15, but only 1 to 12 name a month.
  for (int month : {0, 13, 14, 15}) {
    uint16_t date = (uint16_t)((46 << 9) | (month << 5) | 1);
    EXPECT_EQ(dos_time_to_time(date, 0), 0u) << "DOS month field " << month;
  }
}
