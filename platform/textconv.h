// Text between the layer's byte strings and Unicode: the Windows "ANSI" code page (CP1252),
// in which the layer's texts are written, and the "OEM" code page (CP437). The clipboard's
// three text formats, the dialogs' titles and the host's captions go through here.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

enum {
  PF_CP_ANSI = 1252,
  PF_CP_OEM = 437,
};

// n bytes of the code page as Unicode (a zero byte is a character like any other).
QString pf_text_decode(int code_page, const char *bytes, size_t n);
// Unicode in the code page; a character it lacks becomes '?'.
std::string pf_text_encode(int code_page, const QString &text);
