// Texts of dates and times: time of day and date in the layouts of the regional settings, and
// the strftime of the outputs with English or German names.
#include "support/date_text.h"

#include <cstdlib>

#include "support/intl.h"
#include "support/str.h"

namespace {

// Builds date and time texts in buffers of fixed size. time_to_text and date_to_text turn the
// regional settings into flags for time_format_clock and time_format_date, while the strftime
// functions have run_format interpret a format string. Both ways write through out_char, which
// silently drops what no longer fits, and the function that set up the TEXT_OUT adds the closing
// NUL afterwards. Time values go through time_local first; strftime_va and strftime_into take a
// time already broken down and print it as it is.
const char *const weekdays_en[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *const weekdays_de[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
const char *const months_en[12] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// The names are kept in the Atari character set: 0x84 is its a-umlaut.
const char *const months_de[12] = {"Januar", "Februar", "M\x84rz",   "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// A bounded text under construction: never more than size - 1 characters.
struct TEXT_OUT {
  char *dst;
  size_t size;
  size_t len;
};

void out_char(TEXT_OUT &out, char c) {
  // Holds one byte back for the NUL: with size 3 two characters are taken. Written as a sum
  // because size - 1 would wrap for size 0.
  if (out.len + 1 < out.size) out.dst[out.len++] = c;
}

void out_text(TEXT_OUT &out, const char *s, size_t max) {
  for (size_t i = 0; s[i] && i < max; i++) out_char(out, s[i]);
}

enum { PAD_ZERO = '0', PAD_BLANK = ' ', PAD_NONE = 0 };

// Two digits of a value 0..99 (other values are taken modulo 100).
void out_two(TEXT_OUT &out, long value, int pad) {
  // The remainder of a negative number is negative in C++; adding 100 brings it back, so -1 gives
  // 99 and not characters below '0'.
  value = (value % 100 + 100) % 100;
  if (value >= 10)
    out_char(out, (char)('0' + value / 10));
  else if (pad != PAD_NONE)
    out_char(out, (char)pad);
  out_char(out, (char)('0' + value % 10));
}

void out_four(TEXT_OUT &out, long value) {
  value = (value % 10000 + 10000) % 10000;
  out_char(out, (char)('0' + value / 1000));
  out_char(out, (char)('0' + value / 100 % 10));
  out_char(out, (char)('0' + value / 10 % 10));
  out_char(out, (char)('0' + value % 10));
}

// Digits arise from the lowest up, so they are collected first and written backwards. The do loop
// makes 0 come out as "0".
void out_number(TEXT_OUT &out, unsigned long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  while (n > 0) out_char(out, digits[--n]);
}

const char *weekday_name(int wday, int english) {
  if (wday < 0 || wday > 6) return "?";
  return english ? weekdays_en[wday] : weekdays_de[wday];
}

const char *month_name(int mon, int english) {
  if (mon < 0 || mon > 11) return "???";
  return english ? months_en[mon] : months_de[mon];
}

// Week number from a day count d: 0 for d <= 0, else d / 7 rounded up.
long week_number(long d) { return d <= 0 ? 0 : (d + 6) / 7; }

// Declared ahead because run_sub and run_format call each other.
void run_format(TEXT_OUT &out, const char *format, const TIME_TM *tm, va_list *args);

void run_sub(TEXT_OUT &out, const char *format, const TIME_TM *tm) { run_format(out, format, tm, nullptr); }

// Each conversion is '%', an optional pad mark, an optional number and a letter. The number is no
// field width but a variant: for names 0 selects English, and another number or none selects
// German. args is a pointer so that each '*' takes the next argument; it is null for the built-in
// formats run through run_sub.
void run_format(TEXT_OUT &out, const char *format, const TIME_TM *tm, va_list *args) {
  for (const char *f = format; *f; f++) {
    if (*f != '%') {
      out_char(out, *f);
      continue;
    }
    f++;
    int pad = PAD_ZERO;
    if (*f == '_' || *f == ' ') {
      pad = PAD_BLANK;
      f++;
    } else if (*f == '-') {
      pad = PAD_NONE;
      f++;
    }
    long width = -1;
    if (*f == '*') {
      width = args ? va_arg(*args, int) : 0;
      f++;
    } else if (char_is_digit((unsigned char)*f)) {
      width = 0;
      while (char_is_digit((unsigned char)*f)) {
        // The number stops growing once it reaches 100000, so a long row of digits cannot overflow
        // it.
        if (width < 100000) width = width * 10 + (*f - '0');
        f++;
      }
    }
    // A format that ends inside a conversion stops here; otherwise the loop's f++ would step past
    // the NUL.
    if (!*f) break;
    int english = width == 0;
    int hour12 = tm->tm_hour % 12 == 0 ? 12 : tm->tm_hour % 12;
    switch (*f) {
      case '%': out_char(out, '%'); break;
      // The last two digits choose the language and 100 or more shortens the name to two letters:
      // for a Sunday "%0a" gives Sun, "%a" Son, "%100a" Su and "%101a" So.
      case 'a': out_text(out, weekday_name(tm->tm_wday, width >= 0 && width % 100 == 0), width >= 100 ? 2 : 3); break;
      case 'A': out_text(out, weekday_name(tm->tm_wday, english), (size_t)-1); break;
      case 'b':
      case 'h': out_text(out, month_name(tm->tm_mon, english), 3); break;
      case 'B': out_text(out, month_name(tm->tm_mon, english), (size_t)-1); break;
      case 'c': run_sub(out, "%a %b %d %H:%M:%S %Z %Y", tm); break;
      case 'C': out_two(out, tm->tm_year / 100, pad); break;
      case 'd': out_two(out, tm->tm_mday + 1, pad); break;
      case 'D': run_sub(out, width == 1 ? "%d.%m.%y" : "%m/%d/%y", tm); break;
      case 'e': out_two(out, tm->tm_mday + 1, PAD_BLANK); break;
      case 'H': out_two(out, tm->tm_hour, pad); break;
      case 'I': out_two(out, hour12, pad); break;
      case 'j':
        // The hundreds are written separately because out_two keeps only the last two digits: day
        // 245 gives '2' and then "45".
        out_char(out, (char)('0' + (tm->tm_yday + 1) / 100 % 10));
        out_two(out, tm->tm_yday + 1, PAD_ZERO);
        break;
      case 'k': out_two(out, tm->tm_hour, PAD_ZERO); break;
      case 'l': out_two(out, hour12, PAD_BLANK); break;
      case 'm': out_two(out, tm->tm_mon + 1, pad); break;
      case 'M': out_two(out, tm->tm_min, pad); break;
      case 'n': out_char(out, '\n'); break;
      case 'p': out_text(out, tm->tm_hour < 12 ? "AM" : "PM", 2); break;
      case 'r': run_sub(out, "%I:%M:%S %p", tm); break;
      case 'R': run_sub(out, "%H:%M", tm); break;
      // Gives the program's own count from 1900, not the POSIX one, and takes the fields as they
      // stand: for a local time no offset is removed.
      case 's': out_number(out, time_from_tm(tm)); break;
      case 'S': out_two(out, tm->tm_sec, pad); break;
      case 't': out_char(out, '\t'); break;
      case 'T':
      case 'X': run_sub(out, "%H:%M:%S", tm); break;
      case 'U': out_two(out, week_number(tm->tm_yday - tm->tm_wday), pad); break;
      // Day, month in capitals and full year: "%0V" gives 05-MAR-2026.
      case 'V': {
        out_two(out, tm->tm_mday + 1, pad);
        out_char(out, '-');
        const char *name = month_name(tm->tm_mon, english);
        for (int i = 0; i < 3 && name[i]; i++) out_char(out, (char)char_upper((unsigned char)name[i]));
        out_char(out, '-');
        out_four(out, tm->tm_year);
        break;
      }
      case 'w': out_two(out, tm->tm_wday, pad); break;
      // Subtracts the days since Monday, with Sunday as the last day of its week: 6 for Sunday, 0
      // for Monday.
      case 'W': out_two(out, week_number(tm->tm_yday - (tm->tm_wday == 0 ? 6 : tm->tm_wday - 1)), pad); break;
      case 'x': run_sub(out, "%b %d %Y", tm); break;
      case 'y': out_two(out, tm->tm_year % 100, pad); break;
      case 'Y': out_four(out, tm->tm_year); break;
      case 'Z': {
        // Only the capitals at the start of TZ are used, so "CET-1CEST" gives CET; an unset
        // variable gives nothing.
        const char *tz = getenv("TZ");
        for (; tz && *tz >= 'A' && *tz <= 'Z'; tz++) out_char(out, *tz);
        break;
      }
      case 'E':
      case 'O': break;
      default: out_char(out, *f); break;
    }
  }
}

// The first character of a regional setting, or the fallback when it is empty.
char intl_char(const char *key, char fallback) {
  char value[16];
  intl_get(key, nullptr, value, sizeof value);
  return value[0] ? value[0] : fallback;
}

// A setting that does not begin with a number counts as 0, as strtol gives it.
long intl_number(const char *key, const char *fallback) {
  char value[16];
  intl_get(key, fallback, value, sizeof value);
  return strtol(value, nullptr, 10);
}

}  // namespace

char *time_format_clock(char *buf, size_t size, int flags, char separator, uint32_t t) {
  if (!buf || size == 0) return buf;
  buf[0] = 0;
  // Four digits and the NUL are the least that makes a time, so smaller buffers get an empty text,
  // as does "no date".
  if (size <= 4 || t == 0) return buf;
  TIME_TM tm;
  time_local(t, &tm);
  int hour = tm.tm_hour;
  if (flags & TIME_FMT_12_HOUR) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  TEXT_OUT out = {buf, size, 0};
  out_two(out, hour, (flags & TIME_FMT_HOUR_ZERO) ? PAD_ZERO : PAD_BLANK);
  if (flags & TIME_FMT_SEPARATORS) {
    // "hh:mm" and its NUL need six bytes; with five, the hour alone is given rather than half of
    // the minutes.
    if (size == 5) {
      buf[out.len] = 0;
      return buf;
    }
    out_char(out, separator);
  }
  out_two(out, tm.tm_min, PAD_ZERO);
  if (flags & TIME_FMT_SECONDS) {
    if (flags & TIME_FMT_SEPARATORS) out_char(out, separator);
    if (out.len + 2 < size) out_two(out, tm.tm_sec, PAD_ZERO);
  }
  // The suffix is written whole or not at all. It is chosen from tm.tm_hour, since hour has
  // already been reduced to 1..12.
  if ((flags & TIME_FMT_12_HOUR) && out.len + 3 < size) out_text(out, tm.tm_hour < 12 ? " am" : " pm", 3);
  buf[out.len] = 0;
  return buf;
}

char *time_format_date(char *buf, size_t size, int flags, char separator, uint32_t t) {
  if (!buf || size == 0) return buf;
  buf[0] = 0;
  // Six digits and the NUL; a long year and the separators add two each, so "05.03.2026" needs 11.
  // A smaller buffer gets an empty text instead of a misleading part of a date.
  size_t need = 7;
  if (flags & DATE_FMT_LONG_YEAR) need += 2;
  if (flags & DATE_FMT_SEPARATORS) need += 2;
  if (size < need || t == 0) return buf;
  TIME_TM tm;
  time_local(t, &tm);
  char day[3], month[3], year[5];
  TEXT_OUT d = {day, sizeof day, 0}, m = {month, sizeof month, 0}, y = {year, sizeof year, 0};
  out_two(d, tm.tm_mday + 1, (flags & DATE_FMT_DAY_ZERO) ? PAD_ZERO : PAD_BLANK);
  out_two(m, tm.tm_mon + 1, (flags & DATE_FMT_MONTH_ZERO) ? PAD_ZERO : PAD_BLANK);
  if (flags & DATE_FMT_LONG_YEAR)
    out_four(y, tm.tm_year);
  else
    out_two(y, tm.tm_year % 100, PAD_ZERO);
  day[d.len] = month[m.len] = year[y.len] = 0;
  const char *parts[3];
  switch (flags & DATE_FMT_ORDER) {
    case DATE_FMT_DMY: parts[0] = day, parts[1] = month, parts[2] = year; break;
    case DATE_FMT_MDY: parts[0] = month, parts[1] = day, parts[2] = year; break;
    case DATE_FMT_YMD: parts[0] = year, parts[1] = month, parts[2] = day; break;
    // An order that is none of the three leaves the empty text set at the start.
    default: return buf;
  }
  TEXT_OUT out = {buf, size, 0};
  for (int i = 0; i < 3; i++) {
    if (i > 0 && (flags & DATE_FMT_SEPARATORS)) out_char(out, separator);
    out_text(out, parts[i], 4);
  }
  buf[out.len] = 0;
  return buf;
}

// The settings overrule the caller on the leading zero and the 12-hour clock, whichever way those
// flags were passed; the flags for seconds and separators go through unchanged.
char *time_to_text(char *buf, size_t size, int flags, uint32_t t) {
  char separator = intl_char("sTime", ':');
  if (intl_number("ITLZero", "1") != 0)
    flags |= TIME_FMT_HOUR_ZERO;
  else
    flags &= ~TIME_FMT_HOUR_ZERO;
  if (intl_number("iTime", "0") != 0)
    flags &= ~TIME_FMT_12_HOUR;
  else
    flags |= TIME_FMT_12_HOUR;
  return time_format_clock(buf, size, flags, separator, t);
}

char *date_to_text(char *buf, size_t size, int flags, uint32_t t) {
  // Of the caller's low five bits only those of DATE_FMT_SEPARATORS survive; leading zeros and
  // order are set afresh here and then adjusted to the settings below.
  flags = (flags & (DATE_FMT_SEPARATORS | ~0x1F)) | DATE_FMT_DAY_ZERO | DATE_FMT_MONTH_ZERO | DATE_FMT_DMY;
  flags &= ~DATE_FMT_DAY_ZERO;
  char separator = intl_char("sDate", '.');
  char picture[32];
  intl_get("sShortDate", "dd.MM.yy", picture, sizeof picture);
  int days = 0, others = 0;
  for (const char *p = picture; *p; p++) {
    if (*p == 'd' || *p == 'D')
      days++;
    else if (*p == 'M' || *p == 'm' || *p == 'y' || *p == 'Y')
      others++;
  }
  // "dd.MM.yy" has two d letters and gives day 05, while "d.M.yy" gives a blank and 5.
  if (days >= 2) flags |= DATE_FMT_DAY_ZERO;
  if (others >= 2)
    flags |= DATE_FMT_MONTH_ZERO;
  else
    flags &= ~DATE_FMT_MONTH_ZERO;
  switch (intl_number("iDate", "1")) {
    case 0: flags = (flags & ~DATE_FMT_ORDER) | DATE_FMT_MDY; break;
    case 1: flags = (flags & ~DATE_FMT_ORDER) | DATE_FMT_DMY; break;
    case 2: flags = (flags & ~DATE_FMT_ORDER) | DATE_FMT_YMD; break;
    // Any other number keeps the day, month, year order set at the top.
    default: break;
  }
  return time_format_date(buf, size, flags, separator, t);
}

// Returns the length without the NUL. A null format or tm gives an empty text, so dst is a valid
// string whenever it has room for one.
size_t strftime_into(char *dst, size_t size, const char *format, const TIME_TM *tm, va_list args) {
  if (!dst || size == 0) return 0;
  TEXT_OUT out = {dst, size, 0};
  if (format && tm) {
    // A va_list parameter may have decayed to a pointer, and then &args would not be a va_list *.
    // The local copy has the right type and leaves the caller's list alone.
    va_list copy;
    va_copy(copy, args);
    run_format(out, format, tm, &copy);
    va_end(copy);
  }
  dst[out.len] = 0;
  return out.len;
}

// The further arguments serve only '*', one int for each: "%*A" with 0 gives the English weekday.
size_t strftime_va(char *dst, size_t size, const char *format, const TIME_TM *tm, ...) {
  va_list args;
  va_start(args, tm);
  size_t n = strftime_into(dst, size, format, tm, args);
  va_end(args);
  return n;
}

// A t of 0 is printed like any other, from the zero record: "%d.%m.%Y" gives 01.01.0000. A caller
// that wants no text for "no date" has to test t first.
size_t strftime_time(char *dst, size_t size, const char *format, uint32_t t, ...) {
  TIME_TM tm;
  time_local(t, &tm);
  va_list args;
  va_start(args, t);
  size_t n = strftime_into(dst, size, format, &tm, args);
  va_end(args);
  return n;
}
