// Regional settings: the "intl" profile keys that the date and time texts read (time and date
// separators, clock and date order, short-date picture). Linux has no such profile, so the keys
// hold the usual defaults until the program sets them.
#pragma once
#include <cstddef>

// Copies the value of key (matched without case) into buf of size bytes, always terminated;
// an unknown key gives def (null counts as ""). Returns the number of characters copied.
size_t intl_get(const char *key, const char *def, char *buf, size_t size);

// Sets the value of one of the known keys ("sTime", "iTime", "ITLZero", "sDate", "sShortDate",
// "iDate"); null restores its default. Returns 1, or 0 for an unknown key.
int intl_set(const char *key, const char *value);
