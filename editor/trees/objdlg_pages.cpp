// The box, text, string and user-defined pages of the object property dialogs.
#include <cstring>

#include "editor/core/safety.h"
#include "editor/trees/longtext.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/obj_size.h"
#include "editor/trees/objdlg_pages.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/alert.h"
#include "gem/objects/edit_text.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The parts of a colour word (box specs and te_color).
struct COLOURS {
  // Unpacked ranges are 0 to 15 for border, text and interior, and 0 to 7 for pattern, matching
  // the masks in colours_of.
  int border, text, pattern, interior;
  bool opaque;
};
// Border is in bits 12 to 15, text in 8 to 11, the opaque bit in 7, pattern in 4 to 6 and interior
// in 0 to 3. For example 0x11F1 gives border 1, text 1, opaque, pattern 7, interior 1, while
// 0x1171 differs only in being transparent.
COLOURS colours_of(uint16_t word) {
  return COLOURS{(word >> 12) & 15, (word >> 8) & 15, (word >> 4) & 7, word & 15, (word & 0x80) != 0};
}
// The inverse of colours_of. Nothing is masked here, so a part beyond its range would spill into
// the neighbouring bits.
uint16_t word_of(const COLOURS &c) {
  return static_cast<uint16_t>((c.border << 12) | (c.text << 8) | (c.opaque ? 0x80 : 0) | (c.pattern << 4) |
                               c.interior);
}

// The writing-mode list: 0 opaque, 1 transparent.
int wrmode_choice(bool opaque) { return opaque ? 0 : 1; }
bool opaque_of_choice(int choice) { return choice == 0; }

// Decides where the language variants of a text object live: in the template for these two types,
// in the text itself for the others.
bool is_formatted(int type) { return type == G_FTEXT || type == G_FBOXTEXT; }

// The page's own exits: OK and Next.
bool ok_or_next(const OBJDLG *dlg, int object) { return object == dlg->page->ok || object == dlg->page->next; }

// The checks of OK and Next for a page without own work: 0 ends the dialog.
int16_t check_exit(DLG_STATE *state, int object, int type) {
  // The type check runs only once name and flags have passed, and the first nonzero result is
  // handed back as the answer to the click.
  int result = objdlg_check_name_flags(state, type);
  if (!result) result = objdlg_check_type(state);
  if (result) return static_cast<int16_t>(result);
  return static_cast<int16_t>(objdlg_exit_ends(state, object));
}

// The one character of a field (0 for an empty field) and back.
int char_of_field(OBJECT *tree, int object) { return static_cast<uint8_t>(obj_text_ptr(tree, object)[0]); }
// Character 0 makes an empty string, which char_of_field reads back as 0, so a box without a
// character survives load and store.
void field_of_char(DLG_STATE *state, int object, int c) {
  char text[2] = {static_cast<char>(c), '\0'};
  dlg_set_text(state, object, text);
}

// Grows the object to its natural width when that is larger, or with force; the parents grow.
void natural_width(OBJDLG *dlg, bool force) {
  // Without a workstation nothing can be measured, and the object keeps its width even with force.
  WORKSTATION *ws = objdlg_measure_ws(dlg);
  if (!ws) return;
  int w = 0, h = 0;
  obj_natural_size(ws, dlg->work, &w, &h);
  // Only the width is set; the natural height is measured but not used. With force the width can
  // also shrink.
  if (w > dlg->work->ob_width || force) {
    dlg->work->ob_width = static_cast<int16_t>(w);
    // The new width goes into the work copy, but the parents to grow are those of the object in
    // the tree, hence dlg->object here.
    obj_grow_parents(dlg->object, w, dlg->work->ob_height);
  }
}

// ---- The box page ----

void box_load(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJ_NODE *work = dlg->work;
  OBJECT *tree = state->tree;
  objdlg_load_common(state, work, dlg->object);
  // Any type other than G_IBOX and G_BOXCHAR, a G_EXTBOX among them, selects entry 0, the plain
  // box.
  objdlg_set_value(tree, OB_TYPE, work->type == G_IBOX ? 1 : work->type == G_BOXCHAR ? 2 : 0);
  // The box spec packs the character in bits 24 to 31, the signed border thickness in 16 to 23 and
  // the colour word below. For example 0x41FF1171 is character 0x41, thickness -1 and colour word
  // 0x1171.
  uint32_t spec = static_cast<uint32_t>(work->spec.index);
  COLOURS c = colours_of(static_cast<uint16_t>(spec));
  objdlg_set_value(tree, OB_WRMODE, wrmode_choice(c.opaque));
  // The cast to int8_t restores the sign of the thickness: byte 0xFF becomes -1, not 255.
  objdlg_set_value(tree, OB_BORDER, objdlg_border_select(static_cast<int8_t>(spec >> 16)));
  objdlg_colour_popup(tree, OB_BORDER_COLOUR, c.border, 0);
  objdlg_set_value(tree, OB_FILL, c.pattern);
  objdlg_colour_popup(tree, OB_FILL_COLOUR, c.interior, 1);
  field_of_char(state, OB_CHAR, static_cast<int>(spec >> 24));
  objdlg_colour_popup(tree, OB_TEXT_COLOUR, c.text, 2);
}

// Rebuilds the whole spec from the fields, the counterpart of box_load; no bit of the old spec is
// carried over.
void box_store(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJ_NODE *work = dlg->work;
  OBJECT *tree = state->tree;
  objdlg_store_common(state, work);
  int type = objdlg_get_value(tree, OB_TYPE);
  // A G_EXTBOX is kept as the plain box it shows.
  work->type = static_cast<uint8_t>(type == 1 ? G_IBOX : type == 2 ? G_BOXCHAR : G_BOX);
  COLOURS c;
  c.border = objdlg_get_value(tree, OB_BORDER_COLOUR);
  c.text = objdlg_get_value(tree, OB_TEXT_COLOUR);
  c.pattern = objdlg_get_value(tree, OB_FILL);
  c.interior = objdlg_get_value(tree, OB_FILL_COLOUR);
  c.opaque = opaque_of_choice(objdlg_get_value(tree, OB_WRMODE));
  // The border list is offset by 4: entry 4 is thickness 0 and entry 3 is -1. The mask below keeps
  // a negative value inside its byte, so -1 is stored as 0xFF and does not overwrite the
  // character.
  int thickness = objdlg_get_value(tree, OB_BORDER) - 4;
  uint32_t spec = (static_cast<uint32_t>(char_of_field(tree, OB_CHAR)) << 24) |
                  (static_cast<uint32_t>(thickness & 0xFF) << 16) | word_of(c);
  work->spec.index = static_cast<intptr_t>(spec);
  // The spec now holds the value itself. With the indirect flag left on, it would be taken for the
  // address of a spec.
  work->ob_flags &= static_cast<uint16_t>(~OF_INDIRECT);
}

// Clicks on the objects shared by the pages are settled first; only what objdlg_click_common
// answers with OBJDLG_NOT_MINE is handled here.
int16_t box_click(DLG_STATE *state, int object) {
  int common = objdlg_click_common(state, object);
  if (common != OBJDLG_NOT_MINE) return static_cast<int16_t>(common);
  OBJDLG *dlg = objdlg_of(state);
  // The exit checks below test the type in the work copy, so the fields have to be stored before
  // them.
  if (!state->in_handler) box_store(state);
  // Drops the double-click bit, since the comparisons with the page's objects need the bare index.
  object &= 0x7FFF;
  if (ok_or_next(dlg, object)) return check_exit(state, object, dlg->work->type);
  return -2;
}

// The close routine of pages whose store has already completed the work copy. The change is
// applied only for OK or Next, and only if objdlg_takes_change agrees; objdlg_close_end runs in
// either case and comes last.
void plain_close(void *user, int exit_object) {
  OBJDLG *dlg = static_cast<OBJDLG *>(user);
  int object = objdlg_exit_object(exit_object);
  bool take = ok_or_next(dlg, object) && objdlg_takes_change(dlg, object);
  if (take) objdlg_apply(dlg);
  objdlg_close_end(dlg, object);
}

// Always succeeds, for pages that have nothing to set up before loading. Compare text_prepare,
// which returns 0 when the object lacks its data.
int prepare_nothing(OBJDLG *, OBJECT *) { return 1; }

// ---- The text page ----

// The type popup: TEXT, BOXTEXT, FTEXT, FBOXTEXT.
const int TEXT_TYPES[] = {G_TEXT, G_BOXTEXT, G_FTEXT, G_FBOXTEXT};
// The justification list (Left, Centered, Right) against te_just (0 left, 1 right, 2 centred).
int just_choice(int just) { return (just & 3) == 1 ? 2 : (just & 3) == 2 ? 1 : 0; }
// Choices 1 and 2 swap because the list shows Centered before Right, while te_just numbers right 1
// and centred 2.
int just_of_choice(int choice) { return choice == 1 ? 2 : choice == 2 ? 1 : 0; }
// te_fontid shows as 0 from 1000 on.
int shown_length(int fontid) { return fontid >= 1000 || fontid < 0 ? 0 : fontid; }

// The spec of the template object is a pointer to its long-text field. It can be null, and both
// text_load and text_store test for that.
LONGTEXT_FIELD *long_field(OBJECT *tree) { return reinterpret_cast<LONGTEXT_FIELD *>(tree[OT_TEMPLATE].ob_spec.index); }

// Each underscore of a template takes one typed character: "Tel: ____" has 4 input positions.
int input_positions(const char *tmplt) {
  int n = 0;
  for (const char *p = tmplt; *p; ++p) n += *p == '_';
  return n;
}

// Fills the dialog's edit buffers from the TEDINFO. A null TEDINFO is refused here because the
// later routines of this page use it without a test.
int text_prepare(OBJDLG *dlg, OBJECT *) {
  TEDINFO *ted = dlg->work->spec.tedinfo;
  if (!ted) return 0;
  dlg->editable = dlg->editable_at_opening = is_formatted(dlg->work->type);
  str_lcopy(dlg->valid, sizeof dlg->valid, ted->te_pvalid ? ted->te_pvalid : "");
  // For formatted types the template is split into language variants and the text is single; for
  // the others the text is split and the template is single.
  if (dlg->editable) {
    objdlg_split_variants(dlg, ted->te_ptmplt);
    str_lcopy(dlg->text, sizeof dlg->text, ted->te_ptext ? ted->te_ptext : "");
    str_lcopy(dlg->tmplt, sizeof dlg->tmplt, dlg->variants[dlg->language]);
  } else {
    objdlg_split_variants(dlg, ted->te_ptext);
    str_lcopy(dlg->text, sizeof dlg->text, dlg->variants[dlg->language]);
    str_lcopy(dlg->tmplt, sizeof dlg->tmplt, ted->te_ptmplt ? ted->te_ptmplt : "");
  }
  return 1;
}

// Runs on loading and again at the end of text_store after a change of language or type, so it
// must work from the dialog's buffers as well as from the work copy.
void text_load(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJ_NODE *work = dlg->work;
  OBJECT *tree = state->tree;
  TEDINFO *ted = work->spec.tedinfo;
  objdlg_load_common(state, work, dlg->object);
  objdlg_load_language(state);
  // The slot of the current language refills the buffer being edited; the other buffer has no
  // variants and stays as it is.
  str_lcopy(dlg->editable ? dlg->tmplt : dlg->text, OBJDLG_TEXT_SIZE, dlg->variants[dlg->language]);
  dlg_set_text(state, OT_TEXT, dlg->text);
  if (LONGTEXT_FIELD *field = long_field(tree)) longtext_build(field, dlg->tmplt, LONGTEXT_MAX, dlg->valid, 0);
  COLOURS c = colours_of(static_cast<uint16_t>(ted->te_color));
  objdlg_set_value(tree, OT_WRMODE, wrmode_choice(c.opaque));
  // The low three bits of te_font choose the font: 5 is the small one, and every other value shows
  // as the large one.
  objdlg_set_value(tree, OT_SIZE, (ted->te_font & 7) == 5 ? 1 : 0);
  objdlg_set_value(tree, OT_JUST, just_choice(ted->te_just));
  int type = 0;
  for (int n = 0; n < 4; ++n)
    if (TEXT_TYPES[n] == work->type) type = n;
  objdlg_set_value(tree, OT_TYPE, type);
  objdlg_colour_popup(tree, OT_TEXT_COLOUR, c.text, 2);
  objdlg_set_value(tree, OT_BORDER, objdlg_border_select(ted->te_thickness));
  objdlg_colour_popup(tree, OT_BORDER_COLOUR, c.border, 0);
  objdlg_set_value(tree, OT_FILL, c.pattern);
  objdlg_colour_popup(tree, OT_FILL_COLOUR, c.interior, 1);
  dlg_set_int(state, OT_SHOWN_LENGTH, shown_length(ted->te_fontid), 0);
  obj_set_flag_bits(tree, OT_SHOWN_LENGTH, OF_HIDETREE, !dlg->language_view);
}

// The type's editability changed: the edited texts become templates or the other way round.
void text_convert(OBJDLG *dlg, bool editable) {
  // Expects the current edits to be in dlg->variants already and dlg->language to name the
  // language shown next, as text_store arranges before the call.
  TEDINFO *ted = dlg->work->spec.tedinfo;
  if (editable) {
    // The texts become the templates; the field starts empty.
    dlg->text[0] = '\0';
    // The lengths in a TEDINFO count the terminating zero, so an empty text has length 1.
    ted->te_txtlen = 1;
    str_lcopy(dlg->tmplt, sizeof dlg->tmplt, dlg->variants[dlg->language]);
  } else {
    // Each template becomes the text it shows with the field's text in its places.
    for (auto &slot : dlg->variants) {
      // The formatted text is a block of its own, copied back into the slot and freed. If none is
      // returned, the slot keeps its template.
      char *shown = edit_format_text(nullptr, slot, 0, dlg->text, 0, dlg->valid, 0, '_', 0);
      if (shown) {
        str_lcopy(slot, OBJDLG_TEXT_SIZE, shown);
        mem_free(shown);
      }
    }
    dlg->tmplt[0] = '\0';
    ted->te_tmplen = 1;
    str_lcopy(dlg->text, sizeof dlg->text, dlg->variants[dlg->language]);
  }
  // The copies of the first language are followed in their new form.
  std::memcpy(dlg->opening, dlg->variants, sizeof dlg->opening);
  dlg->editable = editable;
}

// Moves the fields into the work copy and the edit buffers. A changed language or editability then
// switches the slot or converts the texts, and the page is loaded again to show the result.
void text_store(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJ_NODE *work = dlg->work;
  OBJECT *tree = state->tree;
  TEDINFO *ted = work->spec.tedinfo;
  objdlg_store_common(state, work);
  // Only the low three bits are replaced, by 5 for small or 3 for large; the upper bits of te_font
  // are kept, as are those of te_just below.
  ted->te_font = static_cast<int16_t>((ted->te_font & ~7) | (objdlg_get_value(tree, OT_SIZE) == 1 ? 5 : 3));
  ted->te_just = static_cast<int16_t>((ted->te_just & ~3) | just_of_choice(objdlg_get_value(tree, OT_JUST)));
  COLOURS c;
  c.border = objdlg_get_value(tree, OT_BORDER_COLOUR);
  c.text = objdlg_get_value(tree, OT_TEXT_COLOUR);
  c.pattern = objdlg_get_value(tree, OT_FILL);
  c.interior = objdlg_get_value(tree, OT_FILL_COLOUR);
  c.opaque = opaque_of_choice(objdlg_get_value(tree, OT_WRMODE));
  ted->te_color = static_cast<int16_t>(word_of(c));
  ted->te_thickness = static_cast<int16_t>(objdlg_get_value(tree, OT_BORDER) - 4);
  // The mask keeps the index inside the four entries of TEXT_TYPES whatever the popup returns.
  work->type = static_cast<uint8_t>(TEXT_TYPES[objdlg_get_value(tree, OT_TYPE) & 3]);
  if (LONGTEXT_FIELD *field = long_field(tree)) {
    // The commit has to come before the two copies, which read the template and validation string
    // from the field.
    longtext_commit(field);
    str_lcopy(dlg->tmplt, sizeof dlg->tmplt, field->template_out);
    str_lcopy(dlg->valid, sizeof dlg->valid, field->valid_out);
  }
  ted->te_tmplen = static_cast<int16_t>(std::strlen(dlg->tmplt) + 1);
  obj_get_text(tree, OT_TEXT, dlg->text);
  ted->te_txtlen = static_cast<int16_t>(std::strlen(dlg->text) + 1);
  // A displayed length of 1000 or more shows as 0: it changes only when the user changed it.
  if (dlg->language_view) {
    int32_t shown = dlg_get_int(state, OT_SHOWN_LENGTH);
    if (shown != shown_length(ted->te_fontid)) ted->te_fontid = static_cast<int16_t>(shown);
  }
  // Saves the edit under the language and form it was typed in. It must precede the changes to
  // dlg->language and dlg->editable, or the text would land in the wrong slot or come from the
  // wrong buffer.
  str_lcopy(dlg->variants[dlg->language], OBJDLG_TEXT_SIZE, dlg->editable ? dlg->tmplt : dlg->text);
  int language = objdlg_chosen_language(state);
  bool other_language = language != dlg->language;
  dlg->language = language;
  bool editable = is_formatted(work->type);
  // A changed editability converts all variants, with or without a language change. A language
  // change alone only needs the reload, and with neither the page is already up to date.
  if (editable != (dlg->editable != 0))
    text_convert(dlg, editable);
  else if (!other_language)
    return;
  text_load(state);
}

// With master mode the variants' input positions and lengths are compared with the first
// language's: each difference asks; 0 when the user cancels.
int lengths_agree(OBJDLG *dlg) {
  if (!master_mode || !dlg->split) return 1;
  // The first pass compares the number of input positions, the second the whole length. Variant 0
  // is the reference, so the inner loop starts at 1.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i < LANG_VARIANTS; ++i) {
      const char *slot = dlg->variants[i], *first = dlg->variants[0];
      bool differs =
          pass == 0 ? input_positions(slot) != input_positions(first) : std::strlen(slot) != std::strlen(first);
      // Only button 2 cancels. Any other answer goes on to the next difference, so one exit can
      // ask several times.
      if (differs && alert_printf(objdlg_module_string(OD_TEXT_LENGTH)) == 2) return 0;
    }
  return 1;
}

int16_t text_click(DLG_STATE *state, int object) {
  int common = objdlg_click_common(state, object);
  if (common != OBJDLG_NOT_MINE) return static_cast<int16_t>(common);
  OBJDLG *dlg = objdlg_of(state);
  object &= 0x7FFF;
  switch (object) {
    // The type decides how both the text and the template are shown, so both are redrawn.
    case OT_TYPE:
      obj_dlg_redraw(state, OT_TEXT, 0);
      obj_dlg_redraw(state, OT_TEMPLATE, 0);
      return -2;
    case OT_LANGUAGE: return -3;
    case OT_PATTERN:
      // The language view on and off: the variants are split on the first switch.
      dlg->language_view = !dlg->language_view;
      // Until the first split, slot 0 holds the whole text. It is copied out first because the
      // split refills the same array it would be reading from.
      if (dlg->language_view && !dlg->split) {
        char whole[OBJDLG_TEXT_SIZE];
        std::memcpy(whole, dlg->variants[0], sizeof whole);
        dlg->split = 1;
        objdlg_split_variants(dlg, whole);
      }
      // Without the language view there is no choice of language, so editing returns to the first
      // variant.
      if (!dlg->language_view) dlg->language = 0;
      return -3;
    default: break;
  }
  if (!ok_or_next(dlg, object)) return -2;
  int result = objdlg_check_name_flags(state, dlg->work->type);
  if (!result) result = objdlg_check_type(state);
  if (result) return static_cast<int16_t>(result);
  // Only templates have input positions to compare. The comparison follows objdlg_follow_first, so
  // it sees the variants in the state that step leaves them.
  if (dlg->editable) {
    objdlg_follow_first(dlg);
    if (!lengths_agree(dlg)) return -1;
  }
  return static_cast<int16_t>(objdlg_exit_ends(state, object));
}

// The cut of a run of equal characters at the end of a validation string to one: the last
// character serves every further input position anyway.
void shorten_valid(char *valid) {
  // "XX99" becomes "XX9": the last two characters match and one goes, then '9' and 'X' differ and
  // the loop stops. At least one character remains, and an empty string is left alone.
  size_t n = std::strlen(valid);
  while (n >= 2 && valid[n - 1] == valid[n - 2]) valid[--n] = '\0';
}

// The edited texts into the work copy's TEDINFO: 1, or 0 when memory ran out.
int text_finish(OBJDLG *dlg) {
  // Builds all three new strings before touching the old ones, so on failure the TEDINFO still
  // owns its previous texts.
  TEDINFO *ted = dlg->work->spec.tedinfo;
  char *text = nullptr, *tmplt = nullptr, *valid = nullptr;
  shorten_valid(dlg->valid);
  if (dlg->editable) {
    // The text fills the template's input positions: padded with the fill character or cut.
    int n = input_positions(dlg->tmplt);
    // The document's own fill character is used when it has one, otherwise the underscore.
    int fill = dlg->doc && dlg->doc->text_fill ? dlg->doc->text_fill : '_';
    text = static_cast<char *>(mem_alloc(n + 1));
    if (text) {
      int length = static_cast<int>(std::strlen(dlg->text));
      // With 5 positions and '_' as fill, "abc" becomes "abc__" and "abcdefg" becomes "abcde".
      for (int i = 0; i < n; ++i) text[i] = i < length ? dlg->text[i] : static_cast<char>(fill);
      text[n] = '\0';
    }
    str_lcopy(dlg->variants[dlg->language], OBJDLG_TEXT_SIZE, dlg->tmplt);
    objdlg_follow_first(dlg);
    tmplt = objdlg_join_variants(dlg);
  } else {
    // Here the text has the variants: it goes back into its slot before they are joined, and the
    // template is copied as it stands.
    str_lcopy(dlg->variants[dlg->language], OBJDLG_TEXT_SIZE, dlg->text);
    objdlg_follow_first(dlg);
    text = objdlg_join_variants(dlg);
    tmplt = objdlg_dup_text(dlg->tmplt);
  }
  valid = objdlg_dup_text(dlg->valid);
  if (!text || !tmplt || !valid) {
    mem_free(text);
    mem_free(tmplt);
    mem_free(valid);
    return 0;
  }
  // The old strings belong to the work copy and are released only now that all replacements exist.
  mem_free(ted->te_ptext);
  mem_free(ted->te_ptmplt);
  mem_free(ted->te_pvalid);
  ted->te_ptext = text;
  ted->te_ptmplt = tmplt;
  ted->te_pvalid = valid;
  // Padding, cutting and joining can change the lengths text_store set, so they are taken again
  // from the final strings.
  ted->te_txtlen = static_cast<int16_t>(std::strlen(text) + 1);
  ted->te_tmplen = static_cast<int16_t>(std::strlen(tmplt) + 1);
  return 1;
}

void text_close(void *user, int exit_object) {
  OBJDLG *dlg = static_cast<OBJDLG *>(user);
  int object = objdlg_exit_object(exit_object);
  bool take = ok_or_next(dlg, object) && objdlg_takes_change(dlg, object);
  // Without memory for the new texts the change goes as with Cancel.
  if (take && !text_finish(dlg)) take = false;
  if (take) {
    // Measured after text_finish, so that the new texts count, and before objdlg_apply, so that
    // the width goes along with the change. Without force the object can only get wider.
    natural_width(dlg, false);
    objdlg_apply(dlg);
  }
  objdlg_close_end(dlg, object);
}

// ---- The string page ----

// The type list: String, Button, Shortcut, Titel.
const int STRING_TYPES[] = {G_STRING, G_BUTTON, G_SHORTCUT, G_TITLE};
// The index of G_TITLE in STRING_TYPES and of its entry in the type list; the three must stay in
// step.
enum { TITLE_CHOICE = 3 };

int string_prepare(OBJDLG *dlg, OBJECT *) {
  objdlg_split_variants(dlg, dlg->work->spec.free_string);
  return 1;
}

void string_load(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJECT *tree = state->tree;
  objdlg_load_common(state, dlg->work, dlg->object);
  objdlg_load_language(state);
  dlg_set_text(state, OS_TEXT, dlg->variants[dlg->language]);
  int type = 0;
  for (int n = 0; n < 4; ++n)
    if (STRING_TYPES[n] == dlg->work->type) type = n;
  // A title stays a title, and nothing else becomes one.
  if (OBJECT *list = objdlg_module_tree(LIST_STRTYPE)) {
    // Judged by the object in the tree, not by the work copy, whose type the page can change.
    bool title = dlg->object->type == G_TITLE;
    int n = 0;
    // Walks the root's children; the last one links back to the root, index 0, which ends the
    // loop. For a title, entries 0 to 2 are disabled and entry 3 is free; for other types it is
    // the reverse.
    for (int i = list[0].ob_head; i > 0 && n < 4; i = list[i].ob_next, ++n)
      obj_set_state_bits(list, i, OS_DISABLED, (n == TITLE_CHOICE) != title);
  }
  objdlg_set_value(tree, OS_TYPE, type);
}

void string_store(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJECT *tree = state->tree;
  objdlg_store_common(state, dlg->work);
  dlg->work->type = static_cast<uint8_t>(STRING_TYPES[objdlg_get_value(tree, OS_TYPE) & 3]);
  // The text is saved in the slot of the language it was shown in, before dlg->language moves on
  // and string_load replaces the field.
  obj_get_text(tree, OS_TEXT, dlg->variants[dlg->language]);
  int language = objdlg_chosen_language(state);
  if (language == dlg->language) return;
  dlg->language = language;
  string_load(state);
}

int16_t string_click(DLG_STATE *state, int object) {
  int common = objdlg_click_common(state, object);
  if (common != OBJDLG_NOT_MINE) return static_cast<int16_t>(common);
  OBJDLG *dlg = objdlg_of(state);
  object &= 0x7FFF;
  if (object == OS_LANGUAGE) return -3;
  if (ok_or_next(dlg, object)) return check_exit(state, object, dlg->work->type);
  return -2;
}

void string_close(void *user, int exit_object) {
  OBJDLG *dlg = static_cast<OBJDLG *>(user);
  int object = objdlg_exit_object(exit_object);
  bool take = ok_or_next(dlg, object) && objdlg_takes_change(dlg, object);
  if (take) {
    // The variants are brought in line before they are joined into the one string the object
    // keeps.
    objdlg_follow_first(dlg);
    char *text = objdlg_join_variants(dlg);
    // Without memory the object's string is not touched and the dialog closes as if the change had
    // not been taken.
    if (!text) {
      take = false;
    } else {
      mem_free(dlg->work->spec.free_string);
      dlg->work->spec.free_string = text;
      int type = dlg->work->type;
      // With autosize a string fits its text; a button keeps a width the user gave it.
      natural_width(dlg, settings.autosize && (type == G_STRING || type == G_SHORTCUT));
      objdlg_apply(dlg);
    }
  }
  objdlg_close_end(dlg, object);
}

// ---- The user-defined page ----

void user_load(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  objdlg_load_common(state, dlg->work, dlg->object);
  const USERBLK *block = dlg->work->spec.userblk;
  // An object without a USERBLK shows parameter 0, and user_store then leaves the parameter out.
  dlg_set_uint(state, OU_PARAMETER, block ? static_cast<uint32_t>(block->ub_parm) : 0, 0);
}

void user_store(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  objdlg_store_common(state, dlg->work);
  USERBLK *block = dlg->work->spec.userblk;
  if (!block) return;
  // A drawing routine's name carried by a loaded file goes: the program draws its own way.
  if (block->ub_code && !host_is_userdef_default(block->ub_code)) mem_free(block->ub_code);
  // Cleared in every case, so no pointer to the freed name remains.
  block->ub_code = nullptr;
  block->ub_parm = static_cast<intptr_t>(dlg_get_uint(state, OU_PARAMETER));
  // The spec is used as a direct pointer to the USERBLK, so the object must not be marked
  // indirect.
  dlg->work->ob_flags &= static_cast<uint16_t>(~OF_INDIRECT);
}

int16_t user_click(DLG_STATE *state, int object) {
  int common = objdlg_click_common(state, object);
  if (common != OBJDLG_NOT_MINE) return static_cast<int16_t>(common);
  OBJDLG *dlg = objdlg_of(state);
  object &= 0x7FFF;
  if (ok_or_next(dlg, object)) return check_exit(state, object, dlg->work->type);
  return -2;
}

}  // namespace

// DLG_EXIT_NONE is passed through before the mask, which would turn -1 into 32767, an apparent
// object index.
int objdlg_exit_object(int exit_object) { return exit_object == DLG_EXIT_NONE ? exit_object : exit_object & 0x7FFF; }

// Either the entry or its window can be absent; callers such as natural_width then leave the size
// alone.
WORKSTATION *objdlg_measure_ws(const OBJDLG *dlg) {
  WINDOW_RECORD *window = dlg->entry ? static_cast<WINDOW_RECORD *>(dlg->entry->window) : nullptr;
  return window ? window->ws : nullptr;
}

// A null text is copied as an empty string, so a null result can only mean that memory ran out,
// which is how text_finish reads it.
char *objdlg_dup_text(const char *text) { return str_dup(text ? text : ""); }

// clang-format off
const OBJDLG_PAGE objdlg_box_page = {
    OBJDLG_BOX, OB_CANCEL, OB_NEXT, OB_OK, OB_COMMENTS, OB_BUBBLEGEM, OB_KEY, -1, -1,
    prepare_nothing, box_load, box_store, box_click, plain_close};
const OBJDLG_PAGE objdlg_text_page_def = {
    OBJDLG_TEXT, OT_CANCEL, OT_NEXT, OT_OK, OT_COMMENTS, OT_BUBBLEGEM, OT_KEY, OT_LANGUAGE, OT_LANGUAGE_LABEL,
    text_prepare, text_load, text_store, text_click, text_close};
const OBJDLG_PAGE objdlg_string_page = {
    OBJDLG_STRING, OS_CANCEL, OS_NEXT, OS_OK, OS_COMMENTS, OS_BUBBLEGEM, OS_KEY, OS_LANGUAGE, OS_LANGUAGE_LABEL,
    string_prepare, string_load, string_store, string_click, string_close};
// The two -1 entries stand where the text and string pages name their language object and its
// label; this page has neither.
const OBJDLG_PAGE objdlg_user_page = {
    OBJDLG_USER, OU_CANCEL, OU_NEXT, OU_OK, OU_COMMENTS, OU_BUBBLEGEM, OU_KEY, -1, -1,
    prepare_nothing, user_load, user_store, user_click, plain_close};
// clang-format on
