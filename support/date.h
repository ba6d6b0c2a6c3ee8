// Dates and times: the program's time value (unsigned seconds since 1900-01-01 00:00 UTC, 0 for
// "no date"), its broken-down form, local time, DOS date and time words, and the texts made of
// them for dialogs (regional settings) and outputs (a strftime of our own).
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Seconds from 1900-01-01 to 1970-01-01: a time value is a POSIX time plus this.
#define TIME_EPOCH_1970 2208988800UL

// Broken-down time. All fields are 0 in the zero time ("no date").
struct TIME_TM {
  int16_t tm_mday;  // day of the month counted from 0 (0..30)
  int16_t tm_mon;   // 0..11
  int16_t tm_year;  // full year, e.g. 2026
  int16_t tm_hour;  // 0..23
  int16_t tm_min;
  int16_t tm_sec;
  int16_t tm_yday;  // day of the year counted from 0
  int16_t tm_wday;  // 0 Sunday .. 6 Saturday
};

int tm_clear(TIME_TM *tm);
int tm_is_zero(const TIME_TM *tm);

// Time value of a broken-down time (day of year and weekday are not read); 0 for the zero time
// and for a month outside 0..11.
uint32_t time_from_tm(const TIME_TM *tm);
// Fills tm (null: one program-wide record) and returns it; t = 0 gives the zero record.
TIME_TM *time_to_tm(uint32_t t, TIME_TM *tm);
// to_local non-zero: the local time value of the UTC time t; 0: the UTC time value of the local
// time t. The offset is that of the instant converted (daylight saving included).
uint32_t time_utc_offset(uint32_t t, int to_local);
// UTC time value of a broken-down local time; 0 when time_from_tm gives 0.
uint32_t time_from_tm_local(const TIME_TM *tm);
uint32_t time_now(void);
// Broken-down local time of t; t = 0 gives the zero record. tm null: the program-wide record.
TIME_TM *time_local(uint32_t t, TIME_TM *tm);
// UTC time value of a local DOS date and time; 0 when both are 0 or the date is no date.
uint32_t dos_time_to_time(uint16_t date, uint16_t time);

// The texts of dates and times.
#include "support/date_text.h"
