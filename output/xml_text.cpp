// XML text writers: Atari characters as entities and character references, elements, attribute
// values and hex data. The output is plain ASCII whatever the texts hold, so the file can
// declare itself UTF-8.
#include "output/xml_text.h"

#include <cstdio>
#include <cstring>

#include "resource/outfile.h"
#include "support/str.h"

// The declarations in the DTD subset back the references that char_form writes, because an XML
// parser rejects a reference to an undeclared entity. A name changed here must change in
// glyph_entities too. The entity br expands to an empty element rather than to a character, which
// is why a line feed needs another form in attributes. %V is left for the template engine to fill.
const char XML_PROLOG[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
    "<!DOCTYPE resource SYSTEM \"varn-resource.dtd\" [\n"
    "<!ENTITY nul \"&#9216;\">              <!-- 0x00 U+2400 -->\n"
    "<!ENTITY uparrow \"&#8679;\">          <!-- 0x01 U+21E7 -->\n"
    "<!ENTITY downarrow \"&#8681;\">        <!-- 0x02 U+21E9 -->\n"
    "<!ENTITY rightarrow \"&#8680;\">       <!-- 0x03 U+21E8 -->\n"
    "<!ENTITY leftarrow \"&#8678;\">        <!-- 0x04 U+21E6 -->\n"
    "<!ENTITY ballotbox \"&#9744;\">        <!-- 0x05 U+2610 -->\n"
    "<!ENTITY ballotboxcheck \"&#9745;\">   <!-- 0x06 U+2611 -->\n"
    "<!ENTITY ballotboxx \"&#9746;\">       <!-- 0x07 U+2612 -->\n"
    "<!ENTITY checkmark \"&#10003;\">       <!-- 0x08 U+2713 -->\n"
    "<!ENTITY watch \"&#8986;\">            <!-- 0x09 U+231A -->\n"
    "<!ENTITY bell \"&#9086;\">             <!-- 0x0a U+237E -->\n"
    "<!ENTITY br \"<br/>\">                 <!-- 0x0a        -->\n"
    "<!ENTITY eightnote \"&#9834;\">        <!-- 0x0b U+266a -->\n"
    "<!ENTITY ff \"&#9228;\">               <!-- 0x0c U+240c -->\n"
    "<!ENTITY cr \"&#9229;\">               <!-- 0x0d U+240d -->\n"
    "<!ENTITY mountain \"&#9968;\">         <!-- 0x0e U+26f0 -->\n"
    "<!ENTITY umbrella \"&#9969;\">         <!-- 0x0f U+26f1 -->\n"
    "<!ENTITY circledzero \"&#9450;\">      <!-- 0x10 U+24ea -->\n"
    "<!ENTITY circledone \"&#9312;\">       <!-- 0x11 U+2460 -->\n"
    "<!ENTITY circledtwo \"&#9313;\">       <!-- 0x12 U+2461 -->\n"
    "<!ENTITY circledthree \"&#9314;\">     <!-- 0x13 U+2462 -->\n"
    "<!ENTITY circledfour \"&#9315;\">      <!-- 0x14 U+2463 -->\n"
    "<!ENTITY circledfive \"&#9316;\">      <!-- 0x15 U+2464 -->\n"
    "<!ENTITY circledsix \"&#9317;\">       <!-- 0x16 U+2465 -->\n"
    "<!ENTITY circledseven \"&#9318;\">     <!-- 0x17 U+2466 -->\n"
    "<!ENTITY circledeight \"&#9319;\">     <!-- 0x18 U+2467 -->\n"
    "<!ENTITY circlednine \"&#9320;\">      <!-- 0x19 U+2468 -->\n"
    "<!ENTITY capitalschwa \"&#399;\">      <!-- 0x1a U+018f -->\n"
    "<!ENTITY escape \"&#9243;\">           <!-- 0x1b U+241b -->\n"
    "<!ENTITY fountain \"&#9970;\">         <!-- 0x1c U+26f2 -->\n"
    "<!ENTITY flaginhole \"&#9971;\">       <!-- 0x1d U+26f3 -->\n"
    "<!ENTITY ferry \"&#9972;\">            <!-- 0x1e U+26f4 -->\n"
    "<!ENTITY sailboat \"&#9973;\">         <!-- 0x1f U+26f5 -->\n"
    "<!ENTITY del \"&#9249;\">              <!-- 0x7f U+2421 -->\n"
    "<!ENTITY increment \"&#8710;\">        <!-- 0x7f U+2206 -->\n"
    "]>\n"
    "<!-- created by VARN %V -->\n"
    "\n";

// %d marks the place where the output of xml_write_data goes, so that output must be complete
// elements that can stand inside the resource element.
const char XML_BODY[] = "\n<resource name=\"%N\" generator=\"VARN\" version=\"%V\">\n%d</resource>\n\n";

namespace {

// Entities of bytes 1 to 31, as the prolog declares them.
// clang-format off
const char *const glyph_entities[32] = {
    nullptr,        "uparrow",      "downarrow",    "rightarrow",   "leftarrow",
    "ballotbox",    "ballotboxcheck", "ballotboxx", "checkmark",    "watch",
    "br",           "eightnote",    "ff",           "cr",           "mountain",
    "umbrella",     "circledzero",  "circledone",   "circledtwo",   "circledthree",
    "circledfour",  "circledfive",  "circledsix",   "circledseven", "circledeight",
    "circlednine",  "capitalschwa", "escape",       "fountain",     "flaginhole",
    "ferry",        "sailboat",
};
// clang-format on

FILE *out() { return io_file(); }

// The entity or reference of one character; null for a character written as itself.
const char *markup_entity(unsigned char c) {
  // XML itself predefines these five names, so the prolog does not declare them. They come back
  // bare; char_form adds the ampersand and the semicolon.
  switch (c) {
    case '"': return "quot";
    case '&': return "amp";
    case '\'': return "apos";
    case '<': return "lt";
    case '>': return "gt";
    default: return nullptr;
  }
}

// What one character is written as: the character itself in tmp, or its entity or reference.
const char *char_form(unsigned char c, bool attribute, char tmp[16]) {
  // Byte 0 has a null pointer in glyph_entities, so it must be answered before the table is used.
  if (c == 0) return "&nul;";
  // A parser turns a raw line feed in an attribute into a blank, while a numeric reference keeps
  // it. This test must stay ahead of the table, which would give br.
  if (c == '\n' && attribute) return "&#10;";
  if (c < 32) {
    std::snprintf(tmp, 16, "&%s;", glyph_entities[c]);
    return tmp;
  }
  if (const char *entity = markup_entity(c)) {
    std::snprintf(tmp, 16, "&%s;", entity);
    return tmp;
  }
  // Byte 127 lies above the range of glyph_entities, so its entity is named here.
  if (c == 127) return "&increment;";
  unsigned u = xml_unicode(c);
  // A value inside this range goes out as one plain byte; a higher one becomes a decimal
  // reference, so 228 gives "&#228;".
  if (u >= 32 && u <= 127) {
    tmp[0] = static_cast<char>(u);
    tmp[1] = 0;
  } else {
    std::snprintf(tmp, 16, "&#%u;", u);
  }
  return tmp;
}

// The result of char_form may point into tmp, so it is written out before tmp goes out of scope.
void put_char(unsigned char c, bool attribute) {
  char tmp[16];
  std::fputs(char_form(c, attribute, tmp), out());
}

}  // namespace

unsigned xml_unicode(unsigned char c) { return chr_to_unicode(c); }

// Builds the same forms as xml_put_attr, but in memory. A null text counts as an empty one and
// succeeds if size is at least 1. After a return of 0 dst may hold a part without its NUL and must
// not be used as a string.
int xml_attr_escape(char *dst, size_t size, const char *text, int double_percent) {
  size_t n = 0;
  for (const char *p = text ? text : ""; *p; ++p) {
    char tmp[16];
    const char *form = char_form(static_cast<unsigned char>(*p), true, tmp);
    size_t k = std::strlen(form);
    bool percent = double_percent && *p == '%';
    // The >= keeps one byte free for the NUL: "&" becomes the five bytes of "&amp;", which fit a
    // size of 6 but not of 5. A doubled percent sign is counted before anything is copied, so a
    // pair is never split.
    if (n + k + (percent ? 1 : 0) >= size) return 0;
    std::memcpy(dst + n, form, k);
    n += k;
    if (percent) dst[n++] = '%';
  }
  if (size) dst[n] = 0;
  return size != 0;
}

void xml_indent(int level) {
  for (int i = 0; i < level; ++i) std::fputs("  ", out());
}

void xml_put_char(unsigned char c) { put_char(c, false); }

void xml_put_attr(const char *text) {
  if (!text) return;
  for (const char *p = text; *p; ++p) put_char(static_cast<unsigned char>(*p), true);
}

// A negative length selects the NUL-terminated reading; otherwise length includes the final NUL,
// which is not written.
void xml_text(int level, const char *element, const char *text, long length, long buffer) {
  xml_indent(level);
  std::fprintf(out(), "<%s>", element);
  if (text && length < 0) {
    for (const char *p = text; *p; ++p) xml_put_char(static_cast<unsigned char>(*p));
  } else if (text) {
    // The test against buffer comes before the read, so text is not touched behind its end. With
    // length 5 and buffer 3, three characters come from text and the fourth is written as "&nul;".
    for (long i = 0; i < length - 1; ++i) xml_put_char(i < buffer ? static_cast<unsigned char>(text[i]) : 0);
  }
  std::fprintf(out(), "</%s>\n", element);
}

void xml_value(int level, const char *element, long value) {
  xml_indent(level);
  std::fprintf(out(), "<%s>%ld</%s>\n", element, value, element);
}

// Separate from xml_value because %ld would show values above the signed range as negative
// numbers.
void xml_value_u(int level, const char *element, unsigned long value) {
  xml_indent(level);
  std::fprintf(out(), "<%s>%lu</%s>\n", element, value, element);
}

// A null pointer or a count of 0 still writes an empty CDATA section, so the enclosing element
// stays well formed.
int xml_hex_data(const uint8_t *bytes, long count) {
  FILE *f = out();
  std::fputs("<![CDATA[\n", f);
  for (long i = 0; bytes && i < count; ++i) {
    std::fprintf(f, "%02x", bytes[i]);
    // For 40 bytes the line ends fall after bytes 32 and 40. With exactly 32 both conditions hold
    // at once, but only one line end is written.
    if (i % 32 == 31 || i == count - 1) std::fputc('\n', f);
  }
  std::fputs("]]>\n", f);
  // The error flag of a stream stays set, so this also reports an earlier failed write to the same
  // file.
  return !std::ferror(f);
}

int xml_hex_element(int level, const char *element, const uint8_t *bytes, long count) {
  xml_indent(level);
  std::fprintf(out(), "<%s>", element);
  // After a failure the element is left without its end tag, so the file must be given up.
  if (!xml_hex_data(bytes, count)) return 0;
  xml_indent(level);
  std::fprintf(out(), "</%s>\n", element);
  return !std::ferror(out());
}

void xml_comment_lines(const char *list, int level) {
  if (!list) return;
  // Adding 1 steps over the NUL to the next line. "a", NUL, "bc", NUL, NUL gives two elements, and
  // the second NUL in a row ends the loop, so a list cannot hold an empty line in its middle.
  for (const char *line = list; *line; line += std::strlen(line) + 1) xml_text(level, "comment", line, -1, 0);
}

// Walks the list like xml_comment_lines, but writes the start tag itself because xml_text has no
// way to add an attribute. Each line of one help text repeats the same number.
void xml_bubble_lines(const char *list, int number, int level) {
  if (!list) return;
  for (const char *line = list; *line; line += std::strlen(line) + 1) {
    xml_indent(level);
    std::fprintf(out(), "<bubblegem index=\"%d\">", number);
    for (const char *p = line; *p; ++p) xml_put_char(static_cast<unsigned char>(*p));
    std::fputs("</bubblegem>\n", out());
  }
}
