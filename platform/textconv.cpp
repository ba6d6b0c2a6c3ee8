// Text conversion between the code pages and Unicode. Interim form until the layer's own
// code-page tables join this branch: printable ASCII both ways (where CP1252 and CP437
// agree), bytes above as Latin-1, and '?' for every character beyond ASCII on the way back.
#include "platform/textconv.h"

QString pf_text_decode(int, const char *bytes, size_t n) { return QString::fromLatin1(bytes, (qsizetype)n); }

std::string pf_text_encode(int, const QString &text) {
  std::string out;
  for (QChar c : text) out.push_back(c.unicode() < 0x80 ? (char)c.unicode() : '?');
  return out;
}
