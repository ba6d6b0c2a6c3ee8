// Helpers of the date tests: a broken-down time written as a calendar shows it.
#pragma once
#include <cstdint>

#include "support/date.h"

// The broken-down time of a date (month and day counted from 1, as written) and a clock
// time; the record counts months and days from 0.
inline TIME_TM make_tm(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TIME_TM tm{};
  tm.tm_year = (int16_t)year;
  tm.tm_mon = (int16_t)(month - 1);
  tm.tm_mday = (int16_t)(day - 1);
  tm.tm_hour = (int16_t)hour;
  tm.tm_min = (int16_t)minute;
  tm.tm_sec = (int16_t)second;
  return tm;
}
