// Text buffers of text objects: the byte counts the loader and the spec copies give the texts
// of a TEDINFO (an editable text keeps its whole field, a display template its whole field).
#include "output/listing_span.h"

#include <cstring>

#include "support/gem_types.h"

long span_string_buffer(const char *text) { return text ? static_cast<long>(std::strlen(text)) + 1 : 0; }

long span_ted_buffer(const TEDINFO *ted, int field, int type) {
  if (!ted) return 0;
  const char *text = field == SPAN_TEXT ? ted->te_ptext : field == SPAN_TEMPLATE ? ted->te_ptmplt : ted->te_pvalid;
  long own = span_string_buffer(text);
  if (!text) return 0;
  bool editable = type == G_FTEXT || type == G_FBOXTEXT;
  long field_size = 0;
  if (field == SPAN_TEXT && editable) field_size = ted->te_txtlen;
  if (field == SPAN_TEMPLATE && !editable) field_size = ted->te_tmplen;
  return field_size > own ? field_size : own;
}
