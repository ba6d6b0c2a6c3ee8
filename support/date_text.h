// Texts of dates and times: the time of day and the date for dialogs (with the regional
// settings of support/intl.h) and a strftime of our own for the outputs.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "support/date.h"

// Flags of time_format_clock.
enum {
  TIME_FMT_SECONDS = 1,
  TIME_FMT_SEPARATORS = 2,
  TIME_FMT_HOUR_ZERO = 4,
  TIME_FMT_12_HOUR = 8,
};
// Flags of time_format_date; the order is one of the three values under DATE_FMT_ORDER.
enum {
  DATE_FMT_LONG_YEAR = 1,
  DATE_FMT_SEPARATORS = 2,
  DATE_FMT_DAY_ZERO = 4,
  DATE_FMT_MONTH_ZERO = 8,
  DATE_FMT_ORDER = 0x30,
  DATE_FMT_DMY = 0x10,
  DATE_FMT_MDY = 0x20,
  DATE_FMT_YMD = 0x30,
};

// Time of day (local) of t into buf; the empty text for size 4 or less or t = 0.
char *time_format_clock(char *buf, size_t size, int flags, char separator, uint32_t t);
// Date (local) of t into buf; the empty text when it does not fit, for t = 0 or order 0.
char *time_format_date(char *buf, size_t size, int flags, char separator, uint32_t t);
// time_format_clock / time_format_date with the regional settings ("intl" keys).
char *time_to_text(char *buf, size_t size, int flags, uint32_t t);
char *date_to_text(char *buf, size_t size, int flags, uint32_t t);

// A strftime of our own: English or German names chosen by the width, '*' widths from args.
// Writes at most size - 1 characters and always terminates (size 0 writes nothing); returns
// the number of characters written.
size_t strftime_into(char *dst, size_t size, const char *format, const TIME_TM *tm, va_list args);
size_t strftime_va(char *dst, size_t size, const char *format, const TIME_TM *tm, ...);
// strftime_into on the local time of t.
size_t strftime_time(char *dst, size_t size, const char *format, uint32_t t, ...);
