// "New type": the related types and the conversions of the spec records between them.
#include "editor/trees/obj_retype.h"

#include <cstring>

#include "editor/core/safety.h"
#include "editor/trees/treewin.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The user-defined object made back into a box: a white box with a black frame of one pixel.
const intptr_t PLAIN_BOX_SPEC = 0x00FF1001;
// What a text made of a string starts with: black text on white, a frame of one pixel inwards.
const int16_t NEW_TED_COLOR = 0x1100;
const int16_t NEW_TED_THICKNESS = -1;

int related(const OBJ_NODE *node, int second) {
  switch (node->type) {
    case G_BOX:
    case G_IBOX:
    case G_EXTBOX: return !second && node->parent ? G_USERDEF : -1;
    case G_TEXT: return second ? -1 : G_STRING;
    case G_BOXTEXT:
      if (second) return -1;
      return node->spec.tedinfo && node->spec.tedinfo->te_txtlen == 2 ? G_BOXCHAR : G_BUTTON;
    case G_IMAGE: return second ? G_CICON : G_ICON;
    case G_USERDEF: return second ? -1 : G_BOX;
    case G_BUTTON:
    case G_BOXCHAR: return second ? -1 : G_BOXTEXT;
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: return second ? -1 : G_TEXT;
    case G_ICON: return second ? G_CICON : G_IMAGE;
    case G_CICON: return second ? G_IMAGE : G_ICON;
    default: return -1;
  }
}

TEDINFO *ted_of(OBJ_NODE *node) { return node->spec.tedinfo; }

// The node's spec replaced by spec (its old record already taken apart or freed).
void become(OBJ_NODE *node, int type, OBSPEC spec) {
  node->type = static_cast<uint8_t>(type);
  node->spec = spec;
}

bool box_to_userdef(OBJ_NODE *node, int to) {
  USERBLK *user = static_cast<USERBLK *>(mem_calloc(sizeof(USERBLK)));
  if (!user) return false;
  OBSPEC spec;
  spec.userblk = user;
  become(node, to, spec);
  return true;
}

bool userdef_to_box(OBJ_NODE *node, int to) {
  obj_userdef_free(node);
  obspec_free(G_USERDEF, &node->spec);
  OBSPEC spec;
  spec.index = PLAIN_BOX_SPEC;
  become(node, to, spec);
  return true;
}

// A text object's TEDINFO gives way to a string of its text (G_STRING, G_BUTTON).
bool ted_to_string(OBJ_NODE *node, int to) {
  TEDINFO *ted = ted_of(node);
  char *text = ted && ted->te_ptext ? ted->te_ptext : str_dup("");
  if (!text) return false;
  if (ted) {
    mem_free_if(ted->te_ptmplt);
    mem_free_if(ted->te_pvalid);
    mem_free(ted);
  }
  OBSPEC spec;
  spec.free_string = text;
  become(node, to, spec);
  return true;
}

// A text of one character becomes the character of a G_BOXCHAR that keeps the colours and the
// frame.
bool boxtext_to_boxchar(OBJ_NODE *node, int to) {
  TEDINFO *ted = ted_of(node);
  if (!ted) return false;
  uint8_t character = ted->te_ptext ? static_cast<uint8_t>(ted->te_ptext[0]) : 0;
  OBSPEC spec;
  spec.index = static_cast<intptr_t>(static_cast<uint32_t>(character) << 24 |
                                     (static_cast<uint32_t>(ted->te_thickness) & 0xFF) << 16 |
                                     (static_cast<uint32_t>(ted->te_color) & 0xFFFF));
  obspec_free(node->type, &node->spec);
  become(node, to, spec);
  return true;
}

// A string, or a G_BOXCHAR's character, becomes the text of a new TEDINFO: G_BUTTON and
// G_BOXCHAR a G_BOXTEXT, whose frame an exit and a default button widen as they widened the
// button's, the others a G_TEXT.
bool string_to_ted(OBJ_NODE *node, int to) {
  bool boxchar = node->type == G_BOXCHAR;
  uint32_t value = static_cast<uint32_t>(node->spec.index);
  // The text made here, or the string the node owns, which moves into the TEDINFO.
  bool made = boxchar || !node->spec.free_string;
  char *text = boxchar ? static_cast<char *>(mem_calloc(2)) : made ? str_dup("") : node->spec.free_string;
  TEDINFO *ted = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  char *tmplt = str_dup(""), *valid = str_dup("");
  if (!ted || !tmplt || !valid || !text) {
    mem_free_if(ted);
    mem_free_if(tmplt);
    mem_free_if(valid);
    if (made) mem_free_if(text);
    return false;
  }
  ted->te_ptext = text;
  ted->te_ptmplt = tmplt;
  ted->te_pvalid = valid;
  ted->te_font = 3;
  ted->te_fontid = 0;
  ted->te_just = 2;
  ted->te_fontsize = 0;
  ted->te_tmplen = 1;
  if (boxchar) {
    text[0] = static_cast<char>((value >> 24) & 0xFF);
    ted->te_thickness = static_cast<int8_t>((value >> 16) & 0xFF);
    ted->te_color = static_cast<int16_t>(value & 0xFFFF);
    ted->te_txtlen = 2;
  } else {
    ted->te_thickness = NEW_TED_THICKNESS;
    ted->te_color = NEW_TED_COLOR;
    ted->te_txtlen = static_cast<int16_t>(std::strlen(text) + 1);
  }
  if (node->type == G_BUTTON || boxchar) {
    if (node->ob_flags & OF_EXIT) ted->te_thickness--;
    if (node->ob_flags & OF_DEFAULT) ted->te_thickness--;
  }
  OBSPEC spec;
  spec.tedinfo = ted;
  become(node, to, spec);
  return true;
}

// An image's bits become an icon's data with a clear mask of as many bytes, an empty text and
// the image's colour as the icon's foreground; into *icon.
bool icon_of_image(const BITBLK *image, ICONBLK *icon) {
  long bytes = bitblk_data_size(image);
  uint8_t *mask = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(bytes > 0 ? bytes : 1)));
  char *text = str_dup("");
  if (!mask || !text) {
    mem_free_if(mask);
    mem_free_if(text);
    return false;
  }
  *icon = ICONBLK{};
  icon->ib_pmask = mask;
  icon->ib_pdata = image->bi_pdata;
  icon->ib_ptext = text;
  icon->ib_char = static_cast<int16_t>(image->bi_color << 12);
  icon->ib_xicon = image->bi_x;
  icon->ib_yicon = image->bi_y;
  icon->ib_wicon = static_cast<int16_t>(((image->bi_wb + 1) / 2) * 16);
  icon->ib_hicon = image->bi_hl;
  icon->ib_htext = 8;
  return true;
}

// A record of the icon type `to` (G_ICON or G_CICON, then with no colour resolutions) holding
// mono; false when memory ran out.
bool new_icon_record(int to, const ICONBLK &mono, OBSPEC *spec) {
  if (to == G_CICON) {
    CICONBLK *colour = static_cast<CICONBLK *>(mem_calloc(sizeof(CICONBLK)));
    if (!colour) return false;
    colour->monoblk = mono;
    spec->ciconblk = colour;
  } else {
    ICONBLK *icon = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
    if (!icon) return false;
    *icon = mono;
    spec->iconblk = icon;
  }
  return true;
}

bool image_to_icon(OBJ_NODE *node, int to) {
  BITBLK *image = node->spec.bitblk;
  ICONBLK mono;
  if (!image || !icon_of_image(image, &mono)) return false;
  OBSPEC spec;
  if (!new_icon_record(to, mono, &spec)) {
    mem_free(mono.ib_pmask);
    mem_free(mono.ib_ptext);
    return false;
  }
  // The data went to the icon; only the record is left to free.
  mem_free(image);
  become(node, to, spec);
  return true;
}

ICONBLK *mono_of(OBJ_NODE *node) {
  if (node->type == G_ICON) return node->spec.iconblk;
  return node->spec.ciconblk ? &node->spec.ciconblk->monoblk : nullptr;
}

// Frees what is left of an icon's record once its data moved elsewhere.
void free_icon_record(OBJ_NODE *node) {
  if (node->type == G_ICON)
    obspec_free_iconblk(node->spec.iconblk);
  else
    obspec_free_ciconblk(node->spec.ciconblk);
}

bool icon_to_image(OBJ_NODE *node, int to) {
  ICONBLK *icon = mono_of(node);
  if (!icon) return false;
  BITBLK *image = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  if (!image) return false;
  image->bi_pdata = icon->ib_pdata;
  image->bi_wb = static_cast<int16_t>(((icon->ib_wicon + 15) / 16) * 2);
  image->bi_hl = icon->ib_hicon;
  image->bi_x = icon->ib_xicon;
  image->bi_y = icon->ib_yicon;
  image->bi_color = static_cast<int16_t>(static_cast<uint16_t>(icon->ib_char) >> 12);
  icon->ib_pdata = nullptr;
  free_icon_record(node);
  OBSPEC spec;
  spec.bitblk = image;
  become(node, to, spec);
  return true;
}

// An icon becomes a colour icon of no colour resolutions, a colour icon an icon of its
// monochrome part (its resolutions go): the monochrome data move into the new record.
bool icon_to_icon(OBJ_NODE *node, int to) {
  ICONBLK *mono = mono_of(node);
  OBSPEC spec;
  if (!mono || !new_icon_record(to, *mono, &spec)) return false;
  if (node->type == G_ICON) {
    mem_free(mono);
  } else {
    *mono = ICONBLK{};
    obspec_free_ciconblk(node->spec.ciconblk);
  }
  become(node, to, spec);
  return true;
}

// When a conversion loses data and the data-loss question comes first.
enum LOSS { LOSS_NONE, LOSS_ALWAYS, LOSS_COLOURS };

// clang-format off
const struct {
  int from, to;
  LOSS loss;
  bool (*convert)(OBJ_NODE *node, int to);
} conversions[] = {
    {G_BOX,      G_USERDEF, LOSS_NONE,    box_to_userdef},
    {G_IBOX,     G_USERDEF, LOSS_NONE,    box_to_userdef},
    {G_EXTBOX,   G_USERDEF, LOSS_NONE,    box_to_userdef},
    {G_TEXT,     G_STRING,  LOSS_NONE,    ted_to_string},
    {G_BOXTEXT,  G_BOXCHAR, LOSS_NONE,    boxtext_to_boxchar},
    {G_BOXTEXT,  G_BUTTON,  LOSS_NONE,    ted_to_string},
    {G_IMAGE,    G_ICON,    LOSS_NONE,    image_to_icon},
    {G_IMAGE,    G_CICON,   LOSS_NONE,    image_to_icon},
    {G_USERDEF,  G_BOX,     LOSS_NONE,    userdef_to_box},
    {G_BUTTON,   G_BOXTEXT, LOSS_NONE,    string_to_ted},
    {G_BOXCHAR,  G_BOXTEXT, LOSS_NONE,    string_to_ted},
    {G_STRING,   G_TEXT,    LOSS_NONE,    string_to_ted},
    {G_TITLE,    G_TEXT,    LOSS_NONE,    string_to_ted},
    {G_SHORTCUT, G_TEXT,    LOSS_NONE,    string_to_ted},
    {G_ICON,     G_IMAGE,   LOSS_ALWAYS,  icon_to_image},
    {G_ICON,     G_CICON,   LOSS_NONE,    icon_to_icon},
    {G_CICON,    G_ICON,    LOSS_COLOURS, icon_to_icon},
    {G_CICON,    G_IMAGE,   LOSS_COLOURS, icon_to_image},
};
// clang-format on

int retype(RSC_ENTRY *entry, OBJ_NODE *node, int second) {
  if (!entry || !node) return 0;
  int to = related(node, second);
  for (const auto &row : conversions) {
    if (row.from != node->type || row.to != to) continue;
    if (!safety_confirm_type_change(0)) return 0;
    bool colours = node->type == G_CICON && node->spec.ciconblk && node->spec.ciconblk->mainlist;
    bool loses = row.loss == LOSS_ALWAYS || (row.loss == LOSS_COLOURS && colours);
    if (loses && !safety_confirm_data_loss(1)) return 0;
    if (!row.convert(node, to)) return 0;
    entry_tree_changed(entry, static_cast<WINDOW_RECORD *>(entry->window));
    return 1;
  }
  return 0;
}

}  // namespace

int obj_related_type(const OBJ_NODE *node, int second) { return node ? related(node, second) : -1; }

int obj_retype(RSC_ENTRY *entry, OBJ_NODE *node) { return retype(entry, node, 0); }

int obj_retype_alt(RSC_ENTRY *entry, OBJ_NODE *node) { return retype(entry, node, 1); }
