// The clipboard's formats in the order they were put in. Text put in as one of the three text
// formats is converted into the others when they are asked for; the converted blocks are kept
// until the next change, marked as made here, so they are never taken for the original.
#include "platform/clipboard.h"

#include <QList>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/handle.h"
#include "platform/window.h"
#include "support/log.h"

namespace {

struct Entry {
  PF_UINT format;
  PF_HGLOBAL data;
  bool made;  // converted from another text format
};

struct Clipboard {
  std::vector<Entry> entries;
  bool open = false;
  bool changed = false;  // emptied or given data since it was opened
  PF_HWND owner = nullptr;
  PF_HWND opener = nullptr;
  std::vector<std::string> names;  // registered formats, 0xC000 onwards
  const PF_CLIPBOARD_HOST *host = nullptr;
};

Clipboard &board() {
  static Clipboard *the_board = new Clipboard;
  return *the_board;
}

const PF_UINT FIRST_REGISTERED = 0xC000;
const PF_UINT TEXT_FORMATS[] = {PF_CF_UNICODETEXT, PF_CF_TEXT, PF_CF_OEMTEXT};

// Text in the clipboard's byte formats: CF_TEXT in CP1252, CF_OEMTEXT in CP437.
QString decode(PF_UINT format, const char *bytes, size_t n) {
  if (format != PF_CF_OEMTEXT) return pf_ansi_to_qstring(bytes, (int)n);
  QString text;
  for (size_t i = 0; i < n; i++) text.append(QChar((char16_t)pf_cp437_to_unicode((uint8_t)bytes[i])));
  return text;
}

std::string encode(PF_UINT format, const QString &text) {
  if (format != PF_CF_OEMTEXT) return pf_qstring_to_ansi(text);
  std::string bytes;
  for (uint32_t character : text.toUcs4()) bytes += (char)pf_unicode_to_cp437_best(character);
  return bytes;
}

bool is_text_format(PF_UINT format) {
  return format == PF_CF_TEXT || format == PF_CF_OEMTEXT || format == PF_CF_UNICODETEXT;
}

Entry *find_entry(PF_UINT format) {
  for (Entry &entry : board().entries)
    if (entry.format == format) return &entry;
  return nullptr;
}

// The text format that was put in, which the others are made from; null when there is none.
Entry *text_source() {
  for (Entry &entry : board().entries)
    if (!entry.made && is_text_format(entry.format)) return &entry;
  return nullptr;
}

bool require_open(const char *caller) {
  if (board().open) return true;
  log_printf(LOG_TRACE, "%s: the clipboard is not open", caller);
  pf_set_last_error(PF_ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

void free_entries(bool only_made) {
  std::vector<Entry> &entries = board().entries;
  for (size_t i = 0; i < entries.size();) {
    if (only_made && !entries[i].made) {
      i++;
      continue;
    }
    pf_global_free_owned(entries[i].data);
    entries.erase(entries.begin() + (long)i);
  }
}

// The text of a text block, up to its terminator or its end.
QString block_text(const Entry &entry) {
  size_t size = 0;
  const unsigned char *bytes = pf_global_peek(entry.data, &size);
  if (!bytes) return QString();
  if (entry.format == PF_CF_UNICODETEXT) {
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), bytes, units.size() * 2);
    size_t end = units.find(u'\0');
    return QString::fromUtf16(units.data(), (qsizetype)(end == std::u16string::npos ? units.size() : end));
  }
  const void *end = std::memchr(bytes, 0, size);
  size_t n = end ? (size_t)((const unsigned char *)end - bytes) : size;
  return decode(entry.format, (const char *)bytes, n);
}

// A block of the clipboard's own holding the bytes.
PF_HGLOBAL block_of(const void *bytes, size_t size) {
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  std::memcpy(pf_global_lock(block), bytes, size);
  pf_global_unlock(block);
  pf_global_give_to_clipboard(block);
  return block;
}

// A block of the clipboard's own holding the text in a format, zero-terminated.
PF_HGLOBAL text_block(PF_UINT format, const QString &text) {
  std::string bytes;
  if (format == PF_CF_UNICODETEXT) {
    bytes.assign((const char *)text.utf16(), (size_t)text.size() * 2);
    bytes.append(2, '\0');
  } else {
    bytes = encode(format, text);
    bytes.push_back('\0');
  }
  return block_of(bytes.data(), bytes.size());
}

void add_entry(PF_UINT format, PF_HGLOBAL data, bool made) { board().entries.push_back({format, data, made}); }

void publish() {
  Clipboard &clip = board();
  if (!clip.host || !clip.host->publish) return;
  PF_CLIPBOARD_CONTENT content = {false, QString(), QByteArray()};
  if (Entry *source = text_source()) {
    content.has_text = true;
    content.text = block_text(*source);
    content.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }
  if (Entry *picture = find_entry(PF_CF_DIB)) {
    size_t size = 0;
    const unsigned char *bytes = pf_global_peek(picture->data, &size);
    if (bytes) content.dib = QByteArray((const char *)bytes, (qsizetype)size);
  }
  clip.host->publish(&content);
}

// Takes over what another program put on the desktop's clipboard.
void fetch() {
  Clipboard &clip = board();
  if (!clip.host || !clip.host->fetch) return;
  PF_CLIPBOARD_CONTENT content = {false, QString(), QByteArray()};
  if (!clip.host->fetch(&content)) return;
  free_entries(false);
  clip.owner = nullptr;
  if (content.has_text) {
    // The program's texts end their lines with CR LF.
    QString text = content.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if ((size_t)text.size() * 2 + 2 > PF_GLOBAL_MAX_BYTES) {
      log_printf(LOG_TRACE, "clipboard: the desktop's text of %lld characters is too long to take",
                 (long long)text.size());
    } else if (PF_HGLOBAL block = text_block(PF_CF_UNICODETEXT, text)) {
      add_entry(PF_CF_UNICODETEXT, block, false);
    }
  }
  if (!content.dib.isEmpty() && (size_t)content.dib.size() <= PF_GLOBAL_MAX_BYTES)
    if (PF_HGLOBAL block = block_of(content.dib.constData(), (size_t)content.dib.size()))
      add_entry(PF_CF_DIB, block, false);
}

// Every format that can be had: those put in, then those that would be converted.
std::vector<PF_UINT> available_formats() {
  std::vector<PF_UINT> formats;
  for (const Entry &entry : board().entries)
    if (!entry.made) formats.push_back(entry.format);
  if (text_source())
    for (PF_UINT format : TEXT_FORMATS) {
      bool listed = false;
      for (PF_UINT have : formats) listed = listed || have == format;
      if (!listed) formats.push_back(format);
    }
  return formats;
}

}  // namespace

PF_BOOL pf_open_clipboard(PF_HWND owner) {
  Clipboard &clip = board();
  if (clip.open) {
    log_printf(LOG_TRACE, "OpenClipboard: the clipboard is open already");
    pf_set_last_error(PF_ERROR_ACCESS_DENIED);
    return 0;
  }
  if (owner && !pf_is_window(owner)) {
    log_printf(LOG_TRACE, "OpenClipboard: the window is not valid");
    pf_set_last_error(PF_ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  clip.open = true;
  clip.changed = false;
  clip.opener = owner;
  fetch();
  return 1;
}

PF_BOOL pf_close_clipboard(void) {
  Clipboard &clip = board();
  if (!require_open("CloseClipboard")) return 0;
  clip.open = false;
  if (clip.changed) publish();
  clip.changed = false;
  return 1;
}

PF_BOOL pf_empty_clipboard(void) {
  Clipboard &clip = board();
  if (!require_open("EmptyClipboard")) return 0;
  free_entries(false);
  clip.owner = clip.opener;
  clip.changed = true;
  return 1;
}

PF_HGLOBAL pf_set_clipboard_data(PF_UINT format, PF_HGLOBAL data) {
  if (!require_open("SetClipboardData")) return nullptr;
  if (format == 0 || !data) {
    log_printf(LOG_TRACE, "SetClipboardData: format %u without data is not offered", format);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (format == PF_CF_BITMAP) {
    // A bitmap is a drawing object, not a memory block; the program puts its pictures in as DIBs.
    log_printf(LOG_TRACE, "SetClipboardData: CF_BITMAP is not offered");
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Entry *old = find_entry(format);
  if (old && old->data == data && !old->made) return data;
  // One block under two formats would be freed twice.
  if (!pf_global_give_to_clipboard(data)) return nullptr;
  // Texts made from an older text are stale now; so is an older block of this format.
  if (is_text_format(format)) {
    free_entries(true);
    old = find_entry(format);
  }
  if (old) {
    pf_global_free_owned(old->data);
    old->data = data;
    old->made = false;
  } else {
    add_entry(format, data, false);
  }
  board().changed = true;
  return data;
}

PF_HGLOBAL pf_get_clipboard_data(PF_UINT format) {
  if (!require_open("GetClipboardData")) return nullptr;
  Entry *entry = find_entry(format);
  if (entry) return entry->data;
  Entry *source = is_text_format(format) ? text_source() : nullptr;
  if (!source) return nullptr;
  PF_HGLOBAL block = text_block(format, block_text(*source));
  if (block) add_entry(format, block, true);
  return block;
}

PF_BOOL pf_is_clipboard_format_available(PF_UINT format) {
  for (PF_UINT have : available_formats())
    if (have == format) return 1;
  return 0;
}

PF_UINT pf_enum_clipboard_formats(PF_UINT format) {
  if (!require_open("EnumClipboardFormats")) return 0;
  std::vector<PF_UINT> formats = available_formats();
  if (format == 0) return formats.empty() ? 0 : formats[0];
  for (size_t i = 0; i + 1 < formats.size(); i++)
    if (formats[i] == format) return formats[i + 1];
  pf_set_last_error(PF_ERROR_SUCCESS);
  return 0;
}

PF_UINT pf_register_clipboard_format(const char *name) {
  if (!name || !*name) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<std::string> &names = board().names;
  for (size_t i = 0; i < names.size(); i++)
    if (QString::fromLatin1(names[i].c_str()).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
      return FIRST_REGISTERED + (PF_UINT)i;
  if (names.size() >= 0x10000 - FIRST_REGISTERED) {
    pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  names.push_back(name);
  return FIRST_REGISTERED + (PF_UINT)(names.size() - 1);
}

PF_HWND pf_get_clipboard_owner(void) {
  Clipboard &clip = board();
  // A window that went away owns nothing.
  if (clip.owner && !pf_is_window(clip.owner)) clip.owner = nullptr;
  return clip.owner;
}

void pf_clipboard_set_host(const PF_CLIPBOARD_HOST *host) { board().host = host; }

void pf_clipboard_reset(void) {
  Clipboard &clip = board();
  free_entries(false);
  clip.names.clear();
  clip.open = false;
  clip.changed = false;
  clip.owner = clip.opener = nullptr;
}
