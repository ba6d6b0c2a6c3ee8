// Name-file dump: reads a VNF name file with the library's big-endian readers and running
// checksum and prints every field as stored; nothing is looked up or changed, so records the
// library would refuse are listed too.
#include "tools/dumper/dump_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resource/vnf_io.h"
#include "support/date.h"

const char DUMP_PROGRAM_NAME[] = "pelquin";

namespace {

enum : uint16_t { LIST_END = 0xFFFF };
// What the library keeps of a name and of a comment line; the rest is skipped with a warning.
constexpr int kNameKeep = 32;
constexpr int kCommentLines = 3;
constexpr int kCommentLineKeep = 250;
// The newest header version whose fields are known; newer headers are read that far.
constexpr uint16_t kKnownVersion = 10;
// A flags2 or language-mask long of this value was written as an unset marker; it means 0.
constexpr uint32_t kUnsetLong = 0xBBBBBBBBu;

// The file being listed; one at a time.
FILE *current = nullptr;

// clang-format off
const char *const kind_names[] = {
    "unknown form", "free form",   "menu",       "form/dialog", "Alert string",
    "Free string",  "Free image",  "Mouse cursor", "BubbleMore", "BubbleUser",
};
// clang-format on

const char *kind_name(uint16_t kind) {
  return kind < sizeof kind_names / sizeof kind_names[0] ? kind_names[kind] : "INVALID";
}

const char *bool_text(uint16_t value) { return value ? "TRUE" : "FALSE"; }

// 1 when exactly n bytes were read and the stream shows no error. A short read leaves the
// file open: the dumper reports it itself.
int dump_read_bytes(void *buffer, size_t n) {
  if (n == 0) return !std::ferror(current);
  return std::fread(buffer, 1, n, current) == n && !std::ferror(current);
}

int read_word(uint16_t *value) { return vnf_get_word(current, value); }
int read_word_sum(uint16_t *value) { return vnf_get_word_sum(current, value); }
int read_long_sum(uint32_t *value) { return vnf_get_long_sum(current, value); }

int read_bytes_sum(void *buffer, size_t n) {
  if (!dump_read_bytes(buffer, n)) return 0;
  vnf_sum_bytes(buffer, n);
  return 1;
}

// A name of a length byte and that many bytes; the first 32 are kept in buffer (33 bytes).
int dump_read_name(char *buffer) {
  uint8_t length;
  buffer[0] = 0;
  if (!vnf_get_byte(current, &length)) return 0;
  int keep = length < kNameKeep ? length : kNameKeep;
  if (!dump_read_bytes(buffer, static_cast<size_t>(keep))) return 0;
  buffer[keep] = 0;
  if (length > kNameKeep) {
    int skipped = length - kNameKeep;
    std::fprintf(stderr, "warning: name too long (%d), %d bytes skipped\n", length, skipped);
    char rest[256];
    if (!dump_read_bytes(rest, static_cast<size_t>(skipped))) return 0;
  }
  return 1;
}

// Lines of a length byte and that many bytes up to a 0 byte; the first three are printed
// (each cut to 250 characters) through format, which takes one "%s".
int dump_read_comment(const char *format) {
  for (int line = 0;; line++) {
    uint8_t length;
    if (!vnf_get_byte(current, &length)) return 0;
    if (length == 0) return 1;
    char bytes[256];
    if (!dump_read_bytes(bytes, length)) return 0;
    if (line >= kCommentLines) {
      std::fprintf(stderr, "warning: %d bytes of comment skipped\n", length);
      continue;
    }
    int keep = length < kCommentLineKeep ? length : kCommentLineKeep;
    bytes[keep] = 0;
    std::printf(format, bytes);
    if (length > keep) std::fprintf(stderr, "warning: %d bytes of comment skipped\n", length - keep);
  }
}

// A word-length string (checksummed with its length) in a new block of the C runtime; null
// for the length 0 or a failed read, which *ok tells apart.
char *dump_read_string(int *ok) {
  uint16_t length;
  *ok = 0;
  if (!read_word_sum(&length)) return nullptr;
  if (length == 0) {
    *ok = 1;
    return nullptr;
  }
  char *text = static_cast<char *>(std::malloc(static_cast<size_t>(length) + 1));
  if (!text) return nullptr;
  if (!dump_read_bytes(text, length)) {
    std::free(text);
    return nullptr;
  }
  text[length] = 0;
  vnf_sum_bytes(text, length);
  *ok = 1;
  return text;
}

const char *nil_or(const char *text) { return text ? text : "(nil)"; }

void print_date(const char *label, uint32_t t) {
  TIME_TM tm;
  time_local(t, &tm);
  std::printf("%s: %02d.%02d.%04d %02d:%02d:%02d\n", label, tm.tm_mday + 1, tm.tm_mon + 1, tm.tm_year, tm.tm_hour,
              tm.tm_min, tm.tm_sec);
}

// A date as a DOS date word and time word (versions 2 to 4) or as a time value.
int read_date(int dos, uint32_t *t) {
  if (!dos) return read_long_sum(t);
  uint16_t day;
  uint16_t time;
  if (!read_word_sum(&day) || !read_word_sum(&time)) return 0;
  *t = dos_time_to_time(day, time);
  return 1;
}

int dump_rule(int n) {
  uint16_t word[4];
  char add[41];
  char sub[41];
  for (uint16_t &w : word)
    if (!read_word_sum(&w)) return 0;
  if (!read_bytes_sum(add, 40) || !read_bytes_sum(sub, 40)) return 0;
  add[40] = sub[40] = 0;
  for (int i = 0; i < 8; i++) {
    uint32_t set;
    if (!read_long_sum(&set)) return 0;
  }
  std::printf("rule%d.upper    : %s\n", n, bool_text(word[0]));
  std::printf("rule%d.lower    : %s\n", n, bool_text(word[1]));
  std::printf("rule%d.alpha    : %s\n", n, bool_text(word[2]));
  std::printf("rule%d.alnum    : %s\n", n, bool_text(word[3]));
  std::printf("rule%d.add      : '%s'\n", n, add);
  std::printf("rule%d.sub      : '%s'\n", n, sub);
  return 1;
}

int dump_modules(void) {
  for (;;) {
    uint16_t kind;
    uint16_t enabled;
    if (!read_word_sum(&kind)) return 0;
    if (kind == 0) return 1;
    if (!read_word_sum(&enabled)) return 0;
    char *texts[7] = {};
    int ok = 1;
    for (char *&text : texts) {
      if (ok) text = dump_read_string(&ok);
    }
    if (ok) std::printf("module          : %d %s %s\n", enabled, nil_or(texts[0]), nil_or(texts[1]));
    for (char *text : texts) std::free(text);
    if (!ok) return 0;
  }
}

int dump_languages(void) {
  for (;;) {
    int ok;
    char *code = dump_read_string(&ok);
    if (!ok) return 0;
    if (!code) return 1;
    char *name = dump_read_string(&ok);
    if (ok) std::printf("language        : %s %s\n", code, nil_or(name));
    std::free(code);
    std::free(name);
    if (!ok) return 0;
  }
}

// The fields after the two name rules, read and printed as the version has them; fields the
// version lacks show the library's defaults.
int dump_version_fields(uint16_t version) {
  uint32_t created = 0;
  uint32_t changed = 0;
  if (!read_date(version <= 4, &created) || !read_date(version <= 4, &changed)) return 0;
  uint16_t fill = 64;
  uint16_t menu[4] = {2, 1, 2, 0};  // left margin, right margin, minimum space, fill space
  uint32_t flags2 = 0;
  uint32_t languages = 0;
  char overlay[33] = {};
  if (version >= 6 && !read_word_sum(&fill)) return 0;
  if (version >= 7)
    for (uint16_t &w : menu)  // the menu words are not checksummed
      if (!read_word(&w)) return 0;
  if (version >= 8) {
    if (!read_long_sum(&flags2) || !read_long_sum(&languages)) return 0;
    if (flags2 == kUnsetLong) flags2 = 0;
    if (languages == kUnsetLong) languages = 0;
  }
  if (version >= 9 && !read_bytes_sum(overlay, 32)) return 0;
  print_date("date created   ", created);
  print_date("date changed   ", changed);
  std::printf("fillchar       : $%02x\n", fill);
  std::printf("menu lmar      : %d\n", menu[0]);
  std::printf("menu rmar      : %d\n", menu[1]);
  std::printf("menu minspace  : %d\n", menu[2]);
  std::printf("menu fillspace : %d\n", menu[3]);
  std::printf("flags2         : $%08lX\n", static_cast<unsigned long>(flags2));
  std::printf("languages      : $%08lX\n", static_cast<unsigned long>(languages));
  std::printf("overlay        : %s\n", overlay);
  if (version >= 10) {
    uint16_t rsm_crc;
    if (!read_word_sum(&rsm_crc)) return 0;
    std::printf("RSM CRC        : $%04X\n", rsm_crc);
    if (!dump_modules() || !dump_languages()) return 0;
  }
  uint32_t edition;
  if (!read_long_sum(&edition)) return 0;
  std::printf("edition #      : %ld\n", static_cast<long>(static_cast<int32_t>(edition)));
  return 1;
}

// Magic to checksum; 0 when the body must not be listed. The stored name length lays out
// the body's object lines.
int dump_header(const char *path, int *name_length_out) {
  char magic[4];
  vnf_sum_reset();
  if (!read_bytes_sum(magic, 4)) return 0;
  if (std::memcmp(magic, VNF_MAGIC, 4) != 0) {
    std::fprintf(stderr, "wrong magic in %s\n", path);
    return 0;
  }
  std::printf("magic          : $%08lX\n", static_cast<unsigned long>(static_cast<uint8_t>(magic[0])) << 24 |
                                               static_cast<unsigned long>(static_cast<uint8_t>(magic[1])) << 16 |
                                               static_cast<unsigned long>(static_cast<uint8_t>(magic[2])) << 8 |
                                               static_cast<uint8_t>(magic[3]));
  uint32_t size;
  uint16_t version;
  if (!read_long_sum(&size) || !read_word_sum(&version)) return 0;
  std::printf("header size    : %ld\n", static_cast<long>(static_cast<int32_t>(size)));
  std::printf("header version : %d\n", version);
  if (!vnf_header_size_valid(version, size)) {
    std::fprintf(stderr, "incorrect header size in %s\n", path);
    return 0;
  }
  uint32_t file_size;
  uint32_t flags;
  uint16_t name_length;
  if (!read_long_sum(&file_size) || !read_long_sum(&flags) || !read_word_sum(&name_length)) return 0;
  std::printf("file size      : %ld\n", static_cast<long>(static_cast<int32_t>(file_size)));
  std::printf("flags          : $%08lX\n", static_cast<unsigned long>(flags));
  std::printf("name len       : %d\n", name_length);
  *name_length_out = name_length;
  if (!dump_rule(1) || !dump_rule(2)) return 0;
  if (version > 1 && !dump_version_fields(version)) return 0;
  if (version > kKnownVersion) {
    std::fprintf(stderr, "warning: %s too new for this version of %s\n", path, DUMP_PROGRAM_NAME);
    // The checksum word ends the stored header, wherever the newer fields end.
    if (size < 2 || std::fseek(current, static_cast<long>(size) - 2, SEEK_SET) != 0) return 0;
  }
  uint16_t computed = vnf_sum_value();
  uint16_t stored;
  if (!read_word(&stored)) return 0;
  int ok = stored == computed;
  std::printf("checksum       : $%04X $%04X (%s)\n", stored, computed, ok ? "OK" : "CRC ERROR");
  return ok;
}

// Records of a word number, a name and a comment up to the list end: the object names of a
// tree, or the items of a BubbleGEM set (bubble names "more" or "user").
int dump_object_names(int name_length) {
  for (;;) {
    uint16_t number;
    char name[kNameKeep + 1];
    if (!read_word(&number)) return 0;
    if (number == LIST_END) return 1;
    if (!dump_read_name(name)) return 0;
    std::printf("  object #%4d: %-*.*s ", number, name_length, name_length, name);
    if (!dump_read_comment(" /* %s */")) return 0;
    std::putchar('\n');
  }
}

int dump_bubble_items(const char *set) {
  for (;;) {
    uint16_t number;
    char name[kNameKeep + 1];
    if (!read_word(&number)) return 0;
    if (number == LIST_END) return 1;
    std::printf("  bgh%s #%03d: ", set, number);
    if (!dump_read_name(name) || !dump_read_comment("%s")) return 0;
    std::putchar('\n');
  }
}

// The help records after the entries, from the index already read up to the list end.
int dump_help(uint16_t index) {
  std::printf("\nBubbleGem help:\n");
  while (index != LIST_END) {
    uint16_t kind;
    if (!read_word(&kind)) return 0;
    std::printf("tree #%u (%s)\n", index, kind_name(kind));
    for (;;) {
      uint16_t number;
      if (!read_word(&number)) return 0;
      if (number == LIST_END) break;
      std::printf("  bgh #%03d: ", number);
      if (!dump_read_comment("%s")) return 0;
      std::putchar('\n');
    }
    if (!read_word(&index)) return 0;
  }
  return 1;
}

int dump_body(int name_length) {
  std::printf("\n\n");
  if (!dump_read_comment(" /* %s */")) return 0;
  for (;;) {
    std::putchar('\n');
    uint16_t index;
    if (!read_word(&index)) return 0;
    if (index == LIST_END) {
      uint16_t next;
      // A file may end right after its entry records.
      if (!read_word(&next)) return std::feof(current) && !std::ferror(current);
      return dump_help(next);
    }
    uint16_t kind;
    char name[kNameKeep + 1];
    if (!read_word(&kind) || !dump_read_name(name)) return 0;
    std::printf("tree #%u %s (%s) ", index, name, kind_name(kind));
    if (!dump_read_comment(" /* %s */")) return 0;
    std::putchar('\n');
    int ok = 1;
    if (kind <= 3)
      ok = dump_object_names(name_length);
    else if (kind == 8)
      ok = dump_bubble_items("more");
    else if (kind == 9)
      ok = dump_bubble_items("user");
    if (!ok) return 0;
  }
}

}  // namespace

int dump_file(const char *path) {
  current = std::fopen(path, "rb");
  if (!current) {
    int error = errno;
    std::fprintf(stderr, "%s: can't open %s\n", DUMP_PROGRAM_NAME, path);
    errno = error;
    std::perror(path);
    return -1;
  }
  std::printf("start output of %s\n\n", path);
  int name_length = 0;
  int ok = dump_header(path, &name_length) && dump_body(name_length);
  if (std::ferror(current)) ok = 0;
  std::fclose(current);
  current = nullptr;
  return ok ? 1 : 0;
}
