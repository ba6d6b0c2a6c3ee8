// Template engine: finds a user's template file or takes the built-in text, and expands its
// placeholders into the current output file of the output-file layer.
#include "output/tpl.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "output/tpl_lex.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

const char tpl_version[] = "2.14";

namespace {

const char MARKER[] = "%BEGIN%";
const int TITLE_MAX = 32;

char base_buffer[DOC_TITLE_SIZE + 8];
int name_language = TPL_LANG_NONE;
TPL_SOURCE current_source = {nullptr, 1, 1};

// The number of line ends in text up to at.
int line_ends(const char *text, const char *at) {
  int n = 0;
  for (const char *p = text; p < at && *p; p++)
    if (*p == '\n') n++;
  return n;
}

// An unknown placeholder letter c at `at` of text: the user learns where it stands, since the
// output that holds the message is not kept after the failure.
void report_illegal(const char *text, const char *at, char c) {
  char shown[8];
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F)
    std::snprintf(shown, sizeof shown, "%c", c);
  else
    std::snprintf(shown, sizeof shown, "\\%03o", u);
  const TPL_SOURCE &src = current_source;
  // A file's path as the system writes it, so that the user can open it as named.
  char name[PATH_MAX_LEN];
  if (!src.name || src.builtin || path_to_os(name, src.name) != 0)
    str_lcopy(name, sizeof name, src.name ? src.name : "template");
  host_msg_warningf("%s%s, line %d: Illegal character `%s' in input", src.builtin ? "built-in template " : "", name,
                    src.first_line + line_ends(text, at), shown);
}

// Reads a whole file in binary mode into a NUL-ended buffer (mem_alloc); null when it cannot
// be opened, buffered or read whole. *opened tells whether it opened.
char *load_template(const char *path, int *opened) {
  *opened = 0;
  char os_path[PATH_MAX_LEN];
  if (path_to_os(os_path, path) != 0) return nullptr;
  FILE *f = std::fopen(os_path, "rb");
  if (!f) return nullptr;
  *opened = 1;
  char *text = nullptr;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size >= 0 && size < INT32_MAX && std::fseek(f, 0, SEEK_SET) == 0) {
    text = static_cast<char *>(mem_alloc(static_cast<int32_t>(size) + 1));
    if (text) {
      size_t got = std::fread(text, 1, static_cast<size_t>(size), f);
      if (got != static_cast<size_t>(size)) {
        mem_free(text);
        text = nullptr;
      } else {
        text[size] = 0;
      }
    }
  }
  std::fclose(f);
  return text;
}

long count_of(const RSHDR32 *counts, uint32_t RSHDR32::*field) {
  return counts ? static_cast<long>(counts->*field) : 0;
}

// "%f": the size of the RSC file as written.
long file_size_of(const RSHDR32 *counts, const RSC_SIZES *layout) {
  if (!counts) return 0;
  int64_t size = counts->rsh_rssize;
  if (layout) size += layout->cicon_part + layout->ext_data_bytes;
  if (!rsc_total_needs_long_header(counts->rsh_rssize)) size -= RSHDR_SIZE;
  return static_cast<long>(size);
}

// "%R": the base name cased as the document's name rules demand.
const char *ruled_name(const RSC_DOC *doc) {
  if (doc->rule_first.upper) {
    if (doc->rule_other.upper) return tpl_base_name(doc, 1);
    if (doc->rule_other.lower) return tpl_base_name(doc, 0);
  } else if (doc->rule_first.lower && doc->rule_other.lower) {
    return tpl_base_name(doc, 2);
  }
  return tpl_base_name(doc, 3);
}

}  // namespace

// The text of the first template file that opens in the places the engine looks, in their
// order. A file that opens but cannot be buffered or read whole ends the search too: null,
// and the built-in texts are used.
char *tpl_find_template(const RSC_DOC *doc, const char *file_name, char *found) {
  char path[PATH_MAX_LEN];
  int cut = 0, opened = 0;
  char *text = nullptr;
  auto take = [&]() {
    if (text && found) path_copy(found, path);
    return text;
  };
  if (doc && doc->path[0]) {
    path_copy(path, doc->path, &cut);
    path_dirname(path);
    path_append(path, file_name, &cut);
    if (!cut && ((text = load_template(path, &opened)) || opened)) return take();
  }
  cut = 0;
  path_in_start_dir(path, file_name, &cut);
  if (!cut && ((text = load_template(path, &opened)) || opened)) return take();
  cut = 0;
  if (path_home_defaults(path, file_name, &cut) && !cut && ((text = load_template(path, &opened)) || opened))
    return take();
  cut = 0;
  path_in_program_dir(path, file_name, &cut);
  if (!cut) text = load_template(path, &opened);
  return take();
}

TPL_SOURCE tpl_set_source(TPL_SOURCE source) {
  TPL_SOURCE old = current_source;
  current_source = source;
  return old;
}

TPL_SOURCE tpl_source_of(const char *path, const char *text, const char *body, const char *name) {
  if (!path) return TPL_SOURCE{name, 1, 1};
  return TPL_SOURCE{path, 0, 1 + line_ends(text, body)};
}

int tpl_set_language(int lang) {
  int old = name_language;
  name_language = lang;
  return old;
}

const char *tpl_base_name(const RSC_DOC *doc, int form) {
  base_buffer[0] = 0;
  if (!doc) return base_buffer;
  str_lcopy(base_buffer, TITLE_MAX + 1, doc->title);
  size_t n = std::strlen(base_buffer);
  if (n >= 4 && (str_icmp(base_buffer + n - 4, ".rsc") == 0 || str_icmp(base_buffer + n - 4, ".rsx") == 0))
    base_buffer[n - 4] = 0;
  switch (form) {
    case 0:
      str_lower(base_buffer);
      base_buffer[0] = static_cast<char>(char_upper(static_cast<unsigned char>(base_buffer[0])));
      break;
    case 1: str_upper(base_buffer); break;
    case 2: str_lower(base_buffer); break;
    default: break;
  }
  return base_buffer;
}

const char *tpl_body_start(const char *text) {
  size_t len = std::strlen(MARKER);
  for (const char *p = text; (p = std::strstr(p, MARKER)) != nullptr; p += len) {
    // Only a marker that starts a line counts: the help header of a printed template
    // mentions the marker inside its comment, ahead of the marker line itself.
    if (p != text && p[-1] != '\n' && p[-1] != '\r') continue;
    const char *q = p + len;
    if (*q == '\r') q++;
    if (*q == '\n') q++;
    return *q ? q : text;
  }
  return text;
}

int tpl_expand(const char *text, RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image, const char *ext,
               TPL_DATA_FN data, TPL_DEFS_FN defs) {
  FILE *out = io_file();
  if (!out || !text) return out != nullptr;
  if (!doc) {
    std::fputs(text, out);
    return 1;
  }
  // The text goes out through a block; it is written before every writer of a part, which
  // writes to the file itself.
  OUT_BUF block;
  obuf_begin(&block);
  OUT_BUF *b = &block;
  TPL_LEX lex;
  tpl_lex_init(&lex, name_language);
  std::string name;
  for (const char *p = text; *p; p++) {
    if (*p == '\r') continue;
    if (*p != '%') {
      tpl_lex_put(&lex, b, *p);
      continue;
    }
    char c = *++p;
    long number = -1;
    const char *value = nullptr;
    switch (c) {
      case '%': tpl_lex_put(&lex, b, '%'); continue;
      case 'N':
        name = tpl_base_name(doc, 1);
        name += (doc->out_flags & OUT_RSX) ? ".RSX" : ".RSC";
        tpl_lex_name(&lex, b, name.c_str());
        continue;
      case 'n': tpl_lex_name(&lex, b, tpl_base_name(doc, 2)); continue;
      case 'R': tpl_lex_name(&lex, b, ruled_name(doc)); continue;
      case 'h': value = ext ? ext : ""; break;
      case 'V': value = tpl_version; break;
      case 'd':
        obuf_flush(b);
        if (data && !data(doc, counts, layout, image)) return 0;
        continue;
      case 'D':
        obuf_flush(b);
        if (defs && !defs(doc, counts, layout)) return 0;
        continue;
      case 's': number = doc->n_strings; break;
      case 'S': number = count_of(counts, &RSHDR32::rsh_nstring); break;
      case 'U': number = doc->n_userblks; break;
      case 'i': number = doc->n_bitblks; break;
      case 'B': number = count_of(counts, &RSHDR32::rsh_nbb); break;
      case 'F': number = count_of(counts, &RSHDR32::rsh_nimages); break;
      case 'I': number = count_of(counts, &RSHDR32::rsh_nib); break;
      case 'C': number = doc->n_cicons; break;
      case 'c': number = doc->n_cicon_res; break;
      case 't': number = count_of(counts, &RSHDR32::rsh_nted); break;
      case 'O': number = count_of(counts, &RSHDR32::rsh_nobs); break;
      case 'T': number = count_of(counts, &RSHDR32::rsh_ntree); break;
      case 'f': number = file_size_of(counts, layout); break;
      default:
        obuf_printf(b, "\nIllegal character `%c' in input\n", c);
        obuf_flush(b);
        report_illegal(text, p, c);
        return 0;
    }
    if (value) {
      obuf_text(b, value);
    } else {
      obuf_long(b, number);
    }
  }
  obuf_flush(b);
  return 1;
}

int tpl_run(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image, const char *ext, const char *head,
            const char *body, const char *file_name, TPL_DATA_FN data, TPL_DEFS_FN defs) {
  // Without a template file name the caller has set the source.
  if (file_name && *file_name) {
    char path[PATH_MAX_LEN];
    if (char *text = tpl_find_template(doc, file_name, path)) {
      const char *start = tpl_body_start(text);
      TPL_SOURCE old = tpl_set_source(tpl_source_of(path, text, start, file_name));
      int ok = tpl_expand(start, doc, counts, layout, image, ext, data, defs);
      tpl_set_source(old);
      mem_free(text);
      return ok;
    }
    TPL_SOURCE old = tpl_set_source(tpl_source_of(nullptr, nullptr, nullptr, file_name));
    int ok = tpl_run(doc, counts, layout, image, ext, head, body, nullptr, data, defs);
    tpl_set_source(old);
    return ok;
  }
  if (head && !tpl_expand(head, doc, counts, layout, image, ext, data, defs)) return 0;
  if (body) return tpl_expand(body, doc, counts, layout, image, ext, data, defs);
  return 1;
}
