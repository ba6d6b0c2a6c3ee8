// Dates and times: conversions between the program's time value (unsigned seconds since
// 1900-01-01 00:00 UTC), broken-down times, local time and DOS date and time words.
#include "support/date.h"

#include <ctime>

namespace {

// clang-format off
const int16_t days_before_month[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};
// clang-format on

TIME_TM shared_tm;

int is_leap(long year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The C library's broken-down time in our form.
void tm_from_c(const struct tm *c, TIME_TM *tm) {
  tm->tm_mday = (int16_t)(c->tm_mday - 1);
  tm->tm_mon = (int16_t)c->tm_mon;
  tm->tm_year = (int16_t)(c->tm_year + 1900);
  tm->tm_hour = (int16_t)c->tm_hour;
  tm->tm_min = (int16_t)c->tm_min;
  tm->tm_sec = (int16_t)c->tm_sec;
  tm->tm_yday = (int16_t)c->tm_yday;
  tm->tm_wday = (int16_t)c->tm_wday;
}

}  // namespace

int tm_clear(TIME_TM *tm) {
  *tm = TIME_TM{};
  return 0;
}

int tm_is_zero(const TIME_TM *tm) {
  return tm->tm_mday == 0 && tm->tm_mon == 0 && tm->tm_year == 0 && tm->tm_hour == 0 && tm->tm_min == 0 &&
         tm->tm_sec == 0;
}

uint32_t time_from_tm(const TIME_TM *tm) {
  if (tm_is_zero(tm)) return 0;
  // The month indexes the table: any other month is no date rather than a read past it.
  if (tm->tm_mon < 0 || tm->tm_mon > 11) return 0;
  long year = tm->tm_year;
  uint32_t days = (uint32_t)(days_before_month[0][tm->tm_mon] + tm->tm_mday);
  if (year > 1900) days += (uint32_t)((year - 1900) * 365 + (year - 1901) / 4);
  if (is_leap(year) && tm->tm_mon >= 2) days += 1;
  return days * 86400u + (uint32_t)(tm->tm_hour * 3600L + tm->tm_min * 60L + tm->tm_sec);
}

TIME_TM *time_to_tm(uint32_t t, TIME_TM *tm) {
  if (!tm) tm = &shared_tm;
  tm_clear(tm);
  if (t == 0) return tm;
  uint32_t days = t / 86400u;
  uint32_t secs = t % 86400u;
  tm->tm_wday = (int16_t)((days + 1) % 7);
  long year = 1900;
  for (;;) {
    uint32_t len = is_leap(year) ? 366 : 365;
    if (days < len) break;
    days -= len;
    year++;
  }
  const int16_t *table = days_before_month[is_leap(year)];
  int month = 11;
  while (month > 0 && table[month] > (long)days) month--;
  tm->tm_year = (int16_t)year;
  tm->tm_yday = (int16_t)days;
  tm->tm_mon = (int16_t)month;
  tm->tm_mday = (int16_t)(days - table[month]);
  tm->tm_hour = (int16_t)(secs / 3600);
  tm->tm_min = (int16_t)(secs / 60 % 60);
  tm->tm_sec = (int16_t)(secs % 60);
  return tm;
}

uint32_t time_utc_offset(uint32_t t, int to_local) {
  if (to_local) {
    // The local clock reading of the instant t itself, so that a summer date keeps its
    // summer offset whenever it is converted.
    time_t posix = (time_t)((long long)t - (long long)TIME_EPOCH_1970);
    struct tm c;
    if (!localtime_r(&posix, &c)) return t;
    TIME_TM local;
    tm_from_c(&c, &local);
    return time_from_tm(&local);
  }
  // t is a local clock reading: let the C library find the instant that shows it.
  TIME_TM local;
  time_to_tm(t, &local);
  struct tm c = {};
  c.tm_year = local.tm_year - 1900;
  c.tm_mon = local.tm_mon;
  c.tm_mday = local.tm_mday + 1;
  c.tm_hour = local.tm_hour;
  c.tm_min = local.tm_min;
  c.tm_sec = local.tm_sec;
  c.tm_isdst = -1;
  c.tm_wday = -1;  // mktime sets it on success; -1 is also a valid result
  time_t posix = mktime(&c);
  if (c.tm_wday < 0) return t;
  return (uint32_t)((long long)posix + (long long)TIME_EPOCH_1970);
}

uint32_t time_from_tm_local(const TIME_TM *tm) {
  uint32_t t = time_from_tm(tm);
  if (t == 0) return 0;
  return time_utc_offset(t, 0);
}

uint32_t time_now(void) { return (uint32_t)((long long)time(nullptr) + (long long)TIME_EPOCH_1970); }

TIME_TM *time_local(uint32_t t, TIME_TM *tm) {
  if (t == 0) return time_to_tm(0, tm);
  return time_to_tm(time_utc_offset(t, 1), tm);
}

uint32_t dos_time_to_time(uint16_t date, uint16_t time) {
  if (date == 0 && time == 0) return 0;
  TIME_TM tm;
  tm_clear(&tm);
  tm.tm_year = (int16_t)((date >> 9) + 1980);
  tm.tm_mon = (int16_t)(((date >> 5) & 15) - 1);
  tm.tm_mday = (int16_t)((date & 31) - 1);
  tm.tm_hour = (int16_t)((time >> 11) & 31);
  tm.tm_min = (int16_t)((time >> 5) & 63);
  tm.tm_sec = (int16_t)((time & 31) * 2);
  return time_from_tm_local(&tm);
}
