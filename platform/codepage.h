// Code pages: the Windows "ANSI" (CP1252) and "OEM" (CP437) character sets to and from
// Unicode, with tables of the layer's own, and the character conversions between the two
// that the editor's file layer and key translation call.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

// The Unicode character of a byte. CP1252's five unassigned bytes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same number, so every byte converts back.
uint32_t pf_cp1252_to_unicode(uint8_t byte);
// CP437 as a code page: bytes below 0x20 and 0x7F are the control characters, not glyphs.
uint32_t pf_cp437_to_unicode(uint8_t byte);

// The byte of a Unicode character, or -1 when the code page has none.
int pf_unicode_to_cp1252(uint32_t character);
int pf_unicode_to_cp437(uint32_t character);
// The same with the window system's best fit: a character with an accent the code page lacks
// becomes its base letter ('A' for a capital A with macron), anything else '?'.
uint8_t pf_unicode_to_cp1252_best(uint32_t character);
uint8_t pf_unicode_to_cp437_best(uint32_t character);

// Whole texts between CP1252 byte strings and Unicode (the host's side).
QString pf_ansi_to_qstring(const char *text, int length = -1);
std::string pf_qstring_to_ansi(const QString &text);

// ANSI to OEM and back, byte by byte (source and destination may be the same buffer); the
// "Buff" forms convert exactly length bytes, the others up to the terminating 0. Return 1,
// 0 for a null pointer.
int pf_char_to_oem(const char *source, char *destination);
int pf_char_to_oem_buff(const char *source, char *destination, uint32_t length);
int pf_oem_to_char(const char *source, char *destination);
int pf_oem_to_char_buff(const char *source, char *destination, uint32_t length);
