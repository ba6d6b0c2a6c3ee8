// Tree and text fixes of the converter, run on every tree, alert and free string of a file
// before it is saved.
#include "tools/converter/conv_fix.h"

#include <cstring>

#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/lang.h"
#include "support/mem.h"
#include "tools/converter/conv_options.h"

namespace {

// The 0-based variant that -S keeps: variant k of k options; one beyond the six variants is
// missing, and a missing variant means the first.
int kept_variant(void) {
  int k = conv_options.keep_language;
  return k >= 1 && k <= LANG_VARIANTS ? k - 1 : 0;
}

// The number of '_' in the variant of the template that the run keeps, so that a formatted
// text fits the template it is saved with.
int template_positions(const char *tmplt) {
  if (!tmplt) return 0;
  int want = conv_options.keep_language > 0 ? kept_variant() : 0;
  // Find the start and end of variant `want`; an empty or missing one falls back to the
  // first.
  const char *start = tmplt;
  for (int v = 0; v < want && start; v++) {
    start = std::strchr(start, '\n');
    if (start) start++;
  }
  if (!start || *start == 0 || *start == '\n') start = tmplt;
  int n = 0;
  for (const char *p = start; *p && *p != '\n'; p++)
    if (*p == '_') n++;
  return n;
}

// Pads (with the fill character) or cuts the text of a formatted field to n characters;
// te_txtlen then follows the text. Without memory for a longer buffer the text stays as it is.
void fit_formatted_text(TEDINFO *ted, int n, char fill) {
  char *text = ted->te_ptext;
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  if (length < n) {
    // An editable text owns te_txtlen bytes.
    int room = text ? ted->te_txtlen - 1 : -1;
    if (room < n) {
      char *grown = static_cast<char *>(mem_alloc(n + 1));
      if (!grown) return;
      if (length) std::memcpy(grown, text, static_cast<size_t>(length));
      mem_free(text);
      ted->te_ptext = text = grown;
    }
    std::memset(text + length, fill, static_cast<size_t>(n - length));
    text[n] = 0;
    length = n;
  } else if (length > n) {
    text[n] = 0;
    length = n;
  }
  if (text) ted->te_txtlen = static_cast<int16_t>(length + 1);
}

// A colour icon becomes a plain icon with its monochrome part; left alone without memory.
void cicon_to_icon(OBJ_NODE *node) {
  CICONBLK *cicon = node->spec.ciconblk;
  if (!cicon) return;
  ICONBLK *icon = obspec_copy_iconblk(&cicon->monoblk);
  if (!icon) return;
  obspec_free_ciconblk(cicon);
  node->spec.iconblk = icon;
  node->type = G_ICON;
}

// The old 3D flags of popups are moved to where the program looks for them now.
void fix_popup_flags(OBJ_NODE *node) {
  uint16_t flags = node->ob_flags;
  if (flags & 0x200) flags = static_cast<uint16_t>((flags & ~0x200) | 0x800);
  if (flags & 0x400) flags = static_cast<uint16_t>((flags & ~0x400) | 0x1000);
  node->ob_flags = flags;
}

void fix_object(OBJ_NODE *node, char fill) {
  TEDINFO *ted = nullptr;
  switch (node->type) {
    case G_TEXT:
    case G_BOXTEXT:
      if ((ted = node->spec.tedinfo)) {
        conv_trim_valid_repeat(ted->te_pvalid);
        conv_lang_keep(ted->te_ptext);
      }
      break;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: conv_lang_keep(node->spec.free_string); break;
    case G_FTEXT:
    case G_FBOXTEXT:
      if ((ted = node->spec.tedinfo)) {
        fit_formatted_text(ted, template_positions(ted->te_ptmplt), fill);
        conv_trim_valid_repeat(ted->te_pvalid);
        conv_lang_keep(ted->te_ptmplt);
      }
      break;
    case G_ICON:
      if (node->spec.iconblk) conv_lang_keep(node->spec.iconblk->ib_ptext);
      break;
    case G_CICON:
      if (node->spec.ciconblk) conv_lang_keep(node->spec.ciconblk->monoblk.ib_ptext);
      if (conv_options.remove_cicons) cicon_to_icon(node);
      break;
    default: break;
  }
  if (conv_options.fix_popups) fix_popup_flags(node);
}

}  // namespace

void conv_lang_keep(char *text) {
  if (!text || conv_options.keep_language <= 0) return;
  LANG_PARTS parts;
  lang_split(&parts, text);
  const char *kept = parts.part[kept_variant()].text;
  if (!kept || *kept == 0) kept = parts.part[0].text;
  size_t length = kept ? std::strlen(kept) : 0;
  // The kept variant lies inside the text, so it fits in place.
  if (kept && kept != text) std::memmove(text, kept, length);
  text[length] = 0;
}

void conv_trim_valid_repeat(char *text) {
  if (!text) return;
  size_t length = std::strlen(text);
  if (length < 2) return;
  size_t end = length - 1;
  while (end > 0 && text[end - 1] == text[length - 1]) end--;
  text[end + 1] = 0;
}

void conv_fix_tree(OBJ_NODE *tree, char fill) {
  tree_walk(tree, true, [fill](OBJ_NODE *node, int) {
    fix_object(node, fill);
    return true;
  });
}
