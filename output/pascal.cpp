// Pascal source of a whole resource, driver side: the numbering, the character-array literal
// writer, the built-in template text with its printer, and the generator that runs them.
#include "output/pascal.h"

#include <cstring>

#include "output/csrc_common.h"
#include "output/driver.h"
#include "output/driver_file.h"
#include "output/include.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "support/mem.h"
#include "support/str.h"

// Writes a resource as one Pascal source file by running a template through the template engine.
// pascal_write numbers the entries by ordinal, hands the template to tpl_run and passes it
// pascal_write_data as the callback for the data part. That callback renumbers the same entries
// for its address references, so both sides share the index fields of the document and the order
// of the steps matters. pas_put_string supplies the character-array literals and writes straight
// to the current output file. The NUM_ constants of the built-in text are the array bounds the
// data part uses, so their names must match there.
const char pascal_template[] =
    "(*\n"
    " * Pascal Source output of %n\n"
    " *\n"
    " * created by VARN %V\n"
    " *)\n"
    "\n"
    "CONST\n"
    "%D\n"
    "(*** constants **********)\n"
    "\n"
    "\tNUM_BB\t= %B;\n"
    "\tNUM_IB\t= %I;\n"
    "\tNUM_CIB\t= %C;\n"
    "\tNUM_CIC\t= %c;\n"
    "\tNUM_TI\t= %t;\n"
    "\tNUM_UD\t= %U;\n"
    "\tNUM_FRSTR = %S;\n"
    "\tNUM_FRIMG = %F;\n"
    "\tNUM_OBS\t= %O;\n"
    "\tNUM_TREE\t= %T;\n"
    "\n"
    "(** names ***************)\n"
    "\n"
    "\tFLAGS9  =   $0200;\n"
    "\tFLAGS10 =   $0400;\n"
    "\tFLAGS11 =   $0800;\n"
    "\tFLAGS12 =   $1000;\n"
    "\tFLAGS13 =   $2000;\n"
    "\tFLAGS14 =   $4000;\n"
    "\tFLAGS15 =   $8000;\n"
    "\tFL3DIND =   $0200;\n"
    "\tFL3DBAK =   $0400;\n"
    "\tFL3DACT =   $0600;\n"
    "\n"
    "\tSTATE8  =   $0100;\n"
    "\tSTATE9  =   $0200;\n"
    "\tSTATE10 =   $0400;\n"
    "\tSTATE11 =   $0800;\n"
    "\tSTATE12 =   $1000;\n"
    "\tSTATE13 =   $2000;\n"
    "\tSTATE14 =   $4000;\n"
    "\tSTATE15 =   $8000;\n"
    "\n"
    "(** data ***************)\n"
    "\n"
    "%d\n"
    "\tobfixed:\tBOOLEAN = FALSE;\n"
    "\n";

void pas_number(RSC_DOC *doc, RSHDR32 *counts, RSC_IMAGE *image, int ordinal) {
  (void)image;
  csrc_number(doc, counts, nullptr);
  CSRC_COUNT count{};
  int32_t free_images = 0;
  csrc_walk(
      doc, &count,
      [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
        if (cls == CSRC_STRING) e->index = ordinal ? num->spec : num->str[0];
        if (cls == CSRC_IMAGE) {
          // The walk's number for an image counts BITBLKs, so the ordinal needs a counter of its
          // own. If two BITBLKs are numbered before the first free image, that image gets 0 with
          // ordinal on and 2 with it off.
          e->index = ordinal ? free_images : num->spec;
          free_images++;
        }
        if (cls == CSRC_TREE) e->index = ordinal ? num->spec : num->first;
        return true;
      },
      [](RSC_ENTRY *, OBJ_NODE *, CSRC_NUM *) { return true; });
}

// Switches between quoted runs and #n codes as it goes; open tells whether a quote is pending. The
// text It's with n = -1 gives n = 5, four characters from the loop and the closing code:
// 'It''s'#0.
int pas_put_string(const char *text, long n) {
  FILE *f = io_file();
  if (!f) return 0;
  if (n == -1) n = text ? static_cast<long>(std::strlen(text)) + 1 : 1;
  if (n <= 1) return std::fputs("#0", f) != EOF;
  bool open = false;
  bool ended = !text;
  for (long i = 0; i < n - 1; ++i) {
    // After every 40 characters the literal goes on in a new source line; an open quote must be
    // closed first, because a Pascal string cannot span lines.
    if (i > 0 && i % 40 == 0) {
      if (open) std::fputc('\'', f);
      open = false;
      std::fputs("+\n\t\t", f);
    }
    unsigned char c = 0;
    // Once the terminator is seen, or when there is no text, nothing more is read from text; c
    // stays 0 and pads the array with #0.
    if (!ended) {
      c = static_cast<unsigned char>(text[i]);
      ended = c == 0;
    }
    if (c >= 32 && c <= 126) {
      if (!open) std::fputc('\'', f);
      open = true;
      if (c == '\'') std::fputc('\'', f);
      std::fputc(c, f);
    } else {
      if (open) std::fputc('\'', f);
      open = false;
      std::fprintf(f, "#%d", c);
    }
  }
  if (open) std::fputc('\'', f);
  std::fputs("#0", f);
  return !std::ferror(f);
}

int pascal_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs) {
  char ext[sizeof out_ext.pascal_inc];
  str_lcopy(ext, sizeof ext, out_ext.pascal_inc);
  str_lower(ext);
  RSHDR32 counts{};
  if (image) counts = image->header;
  host_progress_file(path);
  if (!out_file_begin(path)) return 0;
  pas_number(doc, &counts, image, 1);

  // The file name stands in the head comment; one that would end the comment early is
  // written broken up (the template engine writes a doubled '%' back as one).
  char safe[DOC_TITLE_SIZE * 2];
  inc_comment_text(safe, sizeof safe, tpl_base_name(doc, 2), INC_LANG_PASCAL);
  char *text = nullptr;
  if (std::strcmp(safe, tpl_base_name(doc, 2)) != 0) {
    char doubled[sizeof safe * 2];
    size_t n = 0;
    // A character may take two places, so the loop keeps room for both and the final zero. A title
    // part like 50% becomes 50%% here.
    for (const char *p = safe; *p && n + 2 < sizeof doubled; ++p) {
      doubled[n++] = *p;
      if (*p == '%') doubled[n++] = '%';
    }
    doubled[n] = 0;
    CSRC_SUBST subst = {"%n", doubled};
    text = csrc_template_text(pascal_template, &subst, 1);
  }
  int ok = tpl_run(doc, &counts, layout, image, ext, text ? text : pascal_template, nullptr, "varn_rsi.tpl",
                   pascal_write_data, defs);
  mem_free(text);
  // The data part left its own numbers in the entries; the driver's numbering comes back.
  RSHDR32 again{};
  RSC_SIZES sizes;
  doc_compute_sizes(doc, &again, &sizes, 1);
  return out_file_end(path, ok);
}

int tpl_print_pascal(FILE *stream) {
  return tpl_print_template(stream, "Template file for Pascal-sourcecode-output\n", "(*", " * ", " *)", pascal_template,
                            nullptr);
}
