// Texts of dates and times: clock and date layouts, the regional settings, and the strftime of
// the outputs.
#include "support/date_text.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "support/intl.h"

#include "tests/support/date_fixture.h"

namespace {

// Month and day are given as written, from 1. The result is in seconds since 1900, the form the
// text functions take.
uint32_t at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TIME_TM tm = make_tm(year, month, day, hour, minute, second);
  return time_from_tm(&tm);
}

// size is the room the formatter is told of, not that of buf, so a case can ask for any size up to
// 64. The string is made from the returned pointer, so a time that gives no text must still return
// an empty string and not null.
std::string clock_text(size_t size, int flags, uint32_t t) {
  char buf[64];
  return time_format_clock(buf, size, flags, ':', t);
}

std::string date_text(size_t size, int flags, uint32_t t) {
  char buf[64];
  return time_format_date(buf, size, flags, '.', t);
}

// Reads the result from buf, so size must be from 1 to 128: with 0 nothing is written and buf has
// no content. No further arguments are passed, so fmt must not take a width with '*'.
std::string format(const char *fmt, const TIME_TM &tm, size_t size = 128) {
  char buf[128];
  strftime_va(buf, size, fmt, &tm);
  return buf;
}

// Restores the regional settings and TZ after each test.
class TextTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A null value takes a key back to its default. The settings belong to the whole process, and
    // the tests of the defaults rely on finding them unchanged.
    for (const char *key : {"sTime", "iTime", "ITLZero", "sDate", "sShortDate", "iDate"}) intl_set(key, nullptr);
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

}  // namespace

// Sizes include the closing zero. "09:05" needs 6 bytes, so size 5 keeps just the hour, while
// "0905" fits it exactly. " am" takes 3 more, making 9 in all, so size 8 drops it. On the 12-hour
// clock, hour 0 is written 12 am and hour 12 is 12 pm. Without TIME_FMT_HOUR_ZERO a one-digit hour
// gets a space in front, so the width stays the same.
TEST(DateTextTest, ClockLayouts) {
  const int S = TIME_FMT_SECONDS, P = TIME_FMT_SEPARATORS, Z = TIME_FMT_HOUR_ZERO, H12 = TIME_FMT_12_HOUR;
  struct Case {
    size_t size;
    int flags;
    uint32_t t;
    const char *text;
  } cases[] = {
      {16, P, at(2026, 3, 5, 9, 5, 7), " 9:05"},
      {16, P | Z, at(2026, 3, 5, 9, 5, 7), "09:05"},
      {16, 0, at(2026, 3, 5, 9, 5, 7), " 905"},
      {16, P | S | Z, at(2026, 3, 5, 9, 5, 7), "09:05:07"},
      {16, S | Z, at(2026, 3, 5, 19, 5, 7), "190507"},
      {16, P | H12, at(2026, 3, 5, 0, 30), "12:30 am"},
      {16, P | H12 | Z, at(2026, 3, 5, 13, 30), "01:30 pm"},
      {16, P | H12, at(2026, 3, 5, 12, 0), "12:00 pm"},
      {5, P | Z, at(2026, 3, 5, 9, 5), "09"},  // size 5 ends after the hour
      {5, Z, at(2026, 3, 5, 9, 5), "0905"},
      {6, P | Z | S, at(2026, 3, 5, 9, 5, 7), "09:05"},  // no room for the seconds
      {8, P | Z | H12, at(2026, 3, 5, 9, 5), "09:05"},   // no room for " am"
      {4, P, at(2026, 3, 5, 9, 5), ""},
      {16, P, 0, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(clock_text(c.size, c.flags, c.t), c.text) << "size " << c.size << " flags " << c.flags;
}

// Unlike a clock text, a date is never shortened: it fits whole or comes out empty. Six digits and
// the closing zero need 7 bytes, two separators make it 9 and a four-digit year 11. One of the
// three orders must be among the flags.
TEST(DateTextTest, DateLayouts) {
  const int Y4 = DATE_FMT_LONG_YEAR, P = DATE_FMT_SEPARATORS, DZ = DATE_FMT_DAY_ZERO, MZ = DATE_FMT_MONTH_ZERO;
  uint32_t t = at(2026, 3, 5);
  struct Case {
    size_t size;
    int flags;
    const char *text;
  } cases[] = {
      {16, P | DZ | MZ | DATE_FMT_DMY, "05.03.26"},
      {16, P | DATE_FMT_DMY, " 5. 3.26"},
      {16, P | Y4 | DZ | MZ | DATE_FMT_MDY, "03.05.2026"},
      {16, P | Y4 | DZ | MZ | DATE_FMT_YMD, "2026.03.05"},
      {16, DZ | MZ | DATE_FMT_DMY, "050326"},
      {7, DZ | MZ | DATE_FMT_DMY, "050326"},
      {6, DZ | MZ | DATE_FMT_DMY, ""},
      {8, P | DZ | MZ | DATE_FMT_DMY, ""},        // separators need 2 more bytes
      {10, P | Y4 | DZ | MZ | DATE_FMT_DMY, ""},  // and the long year 2 more
      {11, P | Y4 | DZ | MZ | DATE_FMT_DMY, "05.03.2026"},
      {16, P | DZ | MZ, ""},  // no order
  };
  for (const Case &c : cases)
    EXPECT_EQ(date_text(c.size, c.flags, t), c.text) << "size " << c.size << " flags " << c.flags;
  // Time 0 stands for no date and gives no text, even in a large enough buffer.
  EXPECT_EQ(date_text(16, P | DATE_FMT_DMY, 0), "");
}

TEST_F(TextTest, RegionalDefaultsGiveATwelveHourClockAndDayMonthYear) {
  char buf[32];
  // 14:05 becomes 02:05 pm because iTime is "0" by default, and the zero in front comes from
  // ITLZero "1".
  EXPECT_STREQ(time_to_text(buf, sizeof buf, TIME_FMT_SEPARATORS, at(2026, 3, 5, 14, 5)), "02:05 pm");
  EXPECT_STREQ(date_to_text(buf, sizeof buf, DATE_FMT_SEPARATORS, at(2026, 3, 5)), "05.03.26");
  EXPECT_STREQ(date_to_text(buf, sizeof buf, DATE_FMT_SEPARATORS | DATE_FMT_LONG_YEAR, at(2026, 3, 5)), "05.03.26")
      << "the regional date always has a two-digit year";
}

TEST_F(TextTest, RegionalSettingsChooseSeparatorsZerosAndOrder) {
  char buf[32];
  // iTime "1" selects the 24-hour clock and drops am and pm. ITLZero "0" puts a space in place of
  // the hour's leading zero; minutes and seconds keep theirs.
  intl_set("iTime", "1");
  intl_set("ITLZero", "0");
  intl_set("sTime", ".");
  EXPECT_STREQ(time_to_text(buf, sizeof buf, TIME_FMT_SEPARATORS | TIME_FMT_SECONDS, at(2026, 3, 5, 9, 5, 7)),
               " 9.05.07");

  // One d, one M and two y: M and y count 3 together, so the month keeps its zero.
  intl_set("sShortDate", "d.M.yy");
  EXPECT_STREQ(date_to_text(buf, sizeof buf, DATE_FMT_SEPARATORS, at(2026, 3, 5)), " 5.03.26");
  // Now a single M and no y count just 1, so the month loses its zero as well.
  intl_set("sShortDate", "d/M");
  intl_set("sDate", "/");
  // iDate alone decides the order: "d/M" names the day first, yet "0" puts the month in front. "2"
  // starts with the year.
  intl_set("iDate", "0");
  EXPECT_STREQ(date_to_text(buf, sizeof buf, DATE_FMT_SEPARATORS, at(2026, 3, 5)), " 3/ 5/26");
  intl_set("iDate", "2");
  EXPECT_STREQ(date_to_text(buf, sizeof buf, DATE_FMT_SEPARATORS, at(2026, 3, 5)), "26/ 3/ 5");
}

TEST(DateTextTest, IntlKeysHaveTheirDefaults) {
  struct Case {
    const char *key;
    const char *value;
  } cases[] = {{"sTime", ":"}, {"iTime", "0"}, {"ITLZero", "1"}, {"sDate", "."}, {"sShortDate", "dd.MM.yy"},
               {"idate", "1"}};
  // The caller's fallback "x" must lose against the built-in default of a known key. "idate" finds
  // iDate, so the case of its first letters does not matter.
  char buf[32];
  for (const Case &c : cases) {
    intl_get(c.key, "x", buf, sizeof buf);
    EXPECT_STREQ(buf, c.value) << c.key;
  }
  intl_get("sCountry", "fallback", buf, sizeof buf);
  EXPECT_STREQ(buf, "fallback");
  // A key outside the known ones cannot be stored: intl_set answers 0, and reading it gives the
  // caller's fallback.
  EXPECT_EQ(intl_set("sCountry", "x"), 0);
}

TEST(DateTextTest, StrftimeNumbersAndPadding) {
  TIME_TM tm{};
  // The record comes from time_to_tm and not from make_tm, because %w, %j, %U and %W need the
  // weekday and day of year, which make_tm leaves at 0.
  time_to_tm(at(2026, 3, 5, 9, 4, 3), &tm);  // a Thursday, day of year 63
  // %j is the day of year plus one: 63 gives 064. %E and %O leave nothing in the text, and an
  // unknown letter such as q is written as it is. %k keeps its zero here, while %l is padded with
  // a space.
  struct Case {
    const char *fmt;
    const char *text;
  } cases[] = {
      {"%Y-%m-%d %H:%M:%S", "2026-03-05 09:04:03"},
      {"%_d|%-d|%e|%k|%l|%I", " 5|5| 5|09| 9|09"},
      {"%C %y %w %p", "20 26 04 AM"},
      {"%D|%1D", "03/05/26|05.03.26"},
      {"%T %X %R", "09:04:03 09:04:03 09:04"},
      {"%r", "09:04:03 AM"},
      {"%U %W", "09 09"},
      {"100%% %n%t%E%O%q", "100% \n\tq"},
      {"%j", "064"},
  };
  for (const Case &c : cases) EXPECT_EQ(format(c.fmt, tm), c.text) << c.fmt;
}

// The last digit of the width chooses the language: 0 is English, 1 German, and no width gives
// German too. A width of 100 or more cuts the name to two letters, so %101a is "Do". The umlaut is
// the single byte 0x84, so these texts are not UTF-8.
TEST(DateTextTest, StrftimeNamesFollowTheWidth) {
  TIME_TM tm{};
  time_to_tm(at(2026, 3, 5, 15), &tm);
  struct Case {
    const char *fmt;
    const char *text;
  } cases[] = {
      {"%A", "Donnerstag"}, {"%0A", "Thursday"}, {"%1A", "Donnerstag"}, {"%a", "Don"},
      {"%0a", "Thu"},       {"%100a", "Th"},     {"%101a", "Do"},       {"%B", "M\x84rz"},
      {"%0B", "March"},     {"%b", "M\x84r"},    {"%0h", "Mar"},        {"%x", "M\x84r 05 2026"},
  };
  for (const Case &c : cases) EXPECT_EQ(format(c.fmt, tm), c.text) << c.fmt;
  char buf[32];
  // The widths are read in the order of the stars, as int arguments after the record: 0 for the
  // weekday, 1 for the month.
  strftime_va(buf, sizeof buf, "%*A %*B", &tm, 0, 1);
  EXPECT_STREQ(buf, "Thursday M\x84rz") << "'*' takes the width from the arguments";

  TIME_TM bad = tm;
  // Weekdays end at 6 and month indexes at 11. Values beyond that must give question marks instead
  // of reading past the name tables.
  bad.tm_wday = 9;
  bad.tm_mon = 12;
  EXPECT_EQ(format("%A %B %b", bad), "? ??? ???");
}

TEST_F(TextTest, StrftimeZoneNameAndCutting) {
  TIME_TM tm{};
  time_to_tm(at(2026, 3, 5, 15), &tm);
  // The name expected is the first three characters of TZ. With TZ unset it is empty, and the rest
  // of the format is still written.
  setenv("TZ", "CETabc", 1);
  EXPECT_EQ(format("[%Z]", tm), "[CET]");
  EXPECT_EQ(format("%Z", tm, 3), "CE") << "the zone name is cut at the end of the buffer";
  unsetenv("TZ");
  EXPECT_EQ(format("[%Z]", tm), "[]");

  // The calls share one buffer, and their order matters: the call with size 0 must find "Thur"
  // still there. The return value counts the characters written without the closing zero, so size
  // 5 gives 4.
  char buf[8] = "xxxxxxx";
  EXPECT_EQ(strftime_va(buf, 5, "%0A", &tm), 4u);
  EXPECT_STREQ(buf, "Thur");
  EXPECT_EQ(strftime_va(buf, 0, "%0A", &tm), 0u);
  EXPECT_STREQ(buf, "Thur") << "size 0 writes nothing";
  // Numbers are cut like names, in the middle if need be.
  EXPECT_EQ(strftime_va(buf, 4, "%Y", &tm), 3u);
  EXPECT_STREQ(buf, "202");
}

TEST_F(TextTest, StrftimeTimeUsesLocalTime) {
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  char buf[32];
  // Takes a UTC time and converts it itself, unlike strftime_va, which prints the record as given:
  // noon UTC in July is 14:00 in this zone.
  strftime_time(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", at(2026, 7, 15, 12));
  EXPECT_STREQ(buf, "2026-07-15 14:00:00");
}
