// The image, icon and colour icon pages of the object property dialogs: sizes, colours, the
// icon text and its length, a preview of the work copy, the resizing of the bitmaps before the
// dialog ends, the size the object takes afterwards, and the pixel editors their Edit, preview
// and plane buttons open.
#include <cstring>
#include <string>

#include "editor/core/object_editors.h"
#include "editor/core/pic_strings.h"
#include "editor/core/safety.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/obj_size.h"
#include "editor/trees/objdlg_pages.h"
#include "editor/trees/tree_draw.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/alert.h"
#include "gem/objects/cicon.h"
#include "gem/objects/img_rows.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "platform/shell.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Bytes of a bitmap row of that many pixels: whole 16-bit words.
int line_bytes(int width) { return (width + 15) / 16 * 2; }
int round_to_16(int width) { return (width + 15) & ~15; }

// The plane buttons of the colour icon page and their plane counts.
struct PLANE_BUTTON {
  int16_t object;
  int16_t planes;
  int16_t bit;  // in OBJDLG.planes
};
const PLANE_BUTTON PLANE_BUTTONS[] = {
    {OC_PLANES_1, 1, 1}, {OC_PLANES_2, 2, 2}, {OC_PLANES_4, 4, 4}, {OC_PLANES_8, 8, 8}};

// The objects of the icon and colour icon pages.
struct ICON_PAGE {
  int16_t height, width, length, chr, preview, data, mask, text, edit;
  bool colour;
};
const ICON_PAGE ICON_OBJECTS = {OI_HEIGHT, OI_WIDTH, OI_LENGTH, OI_CHAR, OI_PREVIEW,
                                OI_DATA,   OI_MASK,  OI_TEXT,   OI_EDIT, false};
const ICON_PAGE CICON_OBJECTS = {OC_HEIGHT, OC_WIDTH, OC_LENGTH, OC_CHAR, OC_PREVIEW,
                                 OC_DATA,   OC_MASK,  OC_TEXT,   OC_EDIT, true};
const ICON_PAGE &icon_page_of(const OBJDLG *dlg) {
  return dlg->page == &objdlg_cicon_page ? CICON_OBJECTS : ICON_OBJECTS;
}

ICONBLK *iconblk_of(OBJ_NODE *work) {
  if (work->type == G_CICON) return work->spec.ciconblk ? &work->spec.ciconblk->monoblk : nullptr;
  return work->spec.iconblk;
}

// The longest language variant of a text (a slot holds the whole text when the variants are
// not split).
int longest_variant(const char *text) {
  int longest = 0;
  for (int n = 0; n < LANG_VARIANTS; ++n) {
    int length = lang_variant_length(text, n);
    if (length > longest) longest = length;
  }
  return longest;
}

// Every language variant of a text cut to most characters.
void cut_variants(char *text, int most) {
  char whole[OBJDLG_TEXT_SIZE];
  str_lcopy(whole, sizeof whole, text);
  std::string cut;
  const char *p = whole;
  for (bool first = true;; first = false) {
    const char *end = std::strchr(p, '\n');
    size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (!first) cut += '\n';
    cut.append(p, length < static_cast<size_t>(most) ? length : static_cast<size_t>(most));
    if (!end) break;
    p = end + 1;
  }
  str_lcopy(text, OBJDLG_TEXT_SIZE, cut.c_str());
}

// The preview: the work copy as the document shows it, in the preview object's place.
int draw_preview(PARMBLK *parm) {
  const OBJDLG *dlg = reinterpret_cast<const OBJDLG *>(parm->pb_parm);
  if (!dlg || !dlg->work) return 0;
  OBJ_NODE node = *dlg->work;
  node.ob_flags = parm->pb_tree ? parm->pb_tree[parm->pb_obj].ob_flags : 0;
  node.ob_state = static_cast<uint16_t>(parm->pb_currstate);
  return tree_draw_preview(node, parm);
}

// The preview object draws this dialog's work copy at its size.
void load_preview(DLG_STATE *state, int object) {
  OBJDLG *dlg = objdlg_of(state);
  OBJECT *o = &state->tree[object];
  o->ob_width = dlg->work->ob_width;
  o->ob_height = dlg->work->ob_height;
  if (o->ob_spec.userblk) o->ob_spec.userblk->ub_parm = reinterpret_cast<intptr_t>(dlg);
}

void set_preview_routine(int tree, int object) {
  OBJECT *t = objdlg_module_tree(tree);
  if (t && t[object].ob_spec.userblk) t[object].ob_spec.userblk->ub_code = reinterpret_cast<void *>(draw_preview);
}

bool is_edit_action(const OBJDLG *dlg, int object) {
  if (dlg->page == &objdlg_image_page) return object == OM_EDIT || object == OM_PREVIEW;
  const ICON_PAGE &page = icon_page_of(dlg);
  if (object == page.edit || object == page.preview) return true;
  if (page.colour)
    for (const PLANE_BUTTON &b : PLANE_BUTTONS)
      if (object == b.object) return true;
  return false;
}

bool is_exit_action(const OBJDLG *dlg, int object) {
  return object == dlg->page->ok || object == dlg->page->next || is_edit_action(dlg, object);
}

// The checks before the exit: name, flags, sizes, type. 0 passed.
int exit_checks(DLG_STATE *state, int height_object, int width_object) {
  OBJDLG *dlg = objdlg_of(state);
  int result = objdlg_check_name_flags(state, dlg->work->type);
  if (result) return result;
  if (dlg->width <= 0) {
    objdlg_warn_width(state, width_object);
    return width_object;
  }
  if (dlg->height <= 0) {
    objdlg_warn_height(state, height_object);
    return height_object;
  }
  return objdlg_check_type(state);
}

// A bitmap of planes x rows of line bytes copied into a new one of another size; null when
// memory runs out.
uint8_t *resized(const uint8_t *source, int source_line, int source_rows, int line, int rows, int planes) {
  int64_t size = static_cast<int64_t>(line) * rows * planes;
  if (size <= 0 || size > INT32_MAX) return nullptr;
  uint8_t *block = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(size)));
  if (block) img_copy_rows(block, source, line, source_line, rows, source_rows, planes);
  return block;
}

// The size rule of pixel objects once the work copy is complete: at least the natural size
// (icons on the grid), the natural size itself with autosize, and the parents grown with it.
void size_rule(OBJDLG *dlg, bool grid) {
  WORKSTATION *ws = objdlg_measure_ws(dlg);
  if (!ws) return;
  int w = 0, h = 0;
  obj_natural_size(ws, dlg->work, &w, &h);
  if (grid) {
    int16_t cw, ch;
    vdi_char_cell(nullptr, &cw, &ch);
    if (settings.snapx && cw > 0) w = (w + cw - 1) / cw * cw;
    if (settings.snapy && ch > 0) h = (h + ch - 1) / ch * ch;
  }
  OBJ_NODE *work = dlg->work;
  if (work->ob_width < w || settings.autosize) work->ob_width = static_cast<int16_t>(w);
  if (work->ob_height < h || settings.autosize) {
    work->ob_height = static_cast<int16_t>(h);
    if (settings.autosize) obj_grow_parents(dlg->object, w, h);
  }
}

// ---- The image page ----

int image_prepare(OBJDLG *dlg, OBJECT *) {
  BITBLK *bitblk = dlg->work->spec.bitblk;
  if (!bitblk) return 0;
  dlg->width = static_cast<int16_t>(bitblk->bi_wb * 8);
  dlg->height = bitblk->bi_hl;
  return 1;
}

void image_load(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  objdlg_load_common(state, dlg->work, dlg->object);
  dlg_set_int(state, OM_HEIGHT, dlg->height, 0);
  dlg_set_int(state, OM_WIDTH, dlg->width, 0);
  load_preview(state, OM_PREVIEW);
  objdlg_colour_popup(state->tree, OM_COLOUR, dlg->work->spec.bitblk->bi_color, 0);
}

void image_store(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  dlg->width = static_cast<int16_t>(dlg_get_int(state, OM_WIDTH));
  dlg->height = static_cast<int16_t>(dlg_get_int(state, OM_HEIGHT));
  objdlg_store_common(state, dlg->work);
  dlg->work->spec.bitblk->bi_color = static_cast<int16_t>(objdlg_get_value(state->tree, OM_COLOUR));
  dlg->work->type = G_IMAGE;
}

// The image's bitmap in the size entered: 0 done (or nothing to do), -1 refused or no memory.
int resize_image(OBJDLG *dlg) {
  BITBLK *bitblk = dlg->work->spec.bitblk;
  int line = line_bytes(dlg->width), rows = dlg->height;
  if (line == bitblk->bi_wb && rows == bitblk->bi_hl) return 0;
  if ((line < bitblk->bi_wb || rows < bitblk->bi_hl) && !safety_confirm_data_loss(1)) return -1;
  uint8_t *block = resized(bitblk->bi_pdata, (bitblk->bi_wb + 1) & ~1, bitblk->bi_hl, line, rows, 1);
  if (!block) return -1;
  mem_free(bitblk->bi_pdata);
  bitblk->bi_pdata = block;
  bitblk->bi_wb = static_cast<int16_t>(line);
  bitblk->bi_hl = static_cast<int16_t>(rows);
  return 0;
}

int16_t image_click(DLG_STATE *state, int object) {
  OBJDLG *dlg = objdlg_of(state);
  if (!state->in_handler) image_store(state);
  int common = objdlg_click_common(state, object);
  if (common != OBJDLG_NOT_MINE) return static_cast<int16_t>(common);
  object &= 0x7FFF;
  if (!is_exit_action(dlg, object)) return -2;
  int result = exit_checks(state, OM_HEIGHT, OM_WIDTH);
  if (result) return static_cast<int16_t>(result);
  if (settings.safety != PROTECTION_PROTECTED && resize_image(dlg)) return -1;
  return static_cast<int16_t>(objdlg_exit_ends(state, object));
}

void image_close(void *user, int exit_object) {
  OBJDLG *dlg = static_cast<OBJDLG *>(user);
  int object = objdlg_exit_object(exit_object);
  bool take = is_exit_action(dlg, object) && objdlg_takes_change(dlg, object);
  if (take) {
    size_rule(dlg, false);
    objdlg_apply(dlg);
    if (is_edit_action(dlg, object)) {
      object_editors.edit_image(dlg->entry, dlg->object);
      objdlg_set_request(dlg, 3);
    }
  }
  objdlg_close_end(dlg, object);
}

// ---- The icon and colour icon pages ----

int icon_prepare(OBJDLG *dlg, OBJECT *tree) {
  ICONBLK *icon = iconblk_of(dlg->work);
  if (!icon) return 0;
  const ICON_PAGE &page = icon_page_of(dlg);
  if (page.colour) dlg->planes = static_cast<int16_t>(cicon_planes_mask(dlg->work->spec.ciconblk));
  dlg->width = icon->ib_wicon;
  dlg->height = icon->ib_hicon;
  objdlg_split_variants(dlg, icon->ib_ptext);
  // A variant longer than the field is cut there: the beep says so.
  obj_set_text(tree, page.text, dlg->variants[dlg->language]);
  if (std::strcmp(obj_text_ptr(tree, page.text), dlg->variants[dlg->language]) != 0) pf_message_beep(0xFFFFFFFF);
  return 1;
}

void icon_load(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJECT *tree = state->tree;
  const ICON_PAGE &page = icon_page_of(dlg);
  ICONBLK *icon = iconblk_of(dlg->work);
  objdlg_load_common(state, dlg->work, dlg->object);
  objdlg_load_language(state);
  objdlg_colour_popup(tree, page.data, (icon->ib_char >> 12) & 15, 0);
  objdlg_colour_popup(tree, page.mask, (icon->ib_char >> 8) & 15, 1);
  char c[2] = {static_cast<char>(icon->ib_char & 0xFF), '\0'};
  dlg_set_text(state, page.chr, c);
  dlg_set_int(state, page.height, dlg->height, 0);
  dlg_set_int(state, page.width, dlg->width, 0);
  dlg_set_int(state, page.length, (icon->ib_wtext + 5) / 6, 0);
  load_preview(state, page.preview);
  dlg_set_text(state, page.text, dlg->variants[dlg->language]);
  if (page.colour)
    for (const PLANE_BUTTON &b : PLANE_BUTTONS)
      obj_set_state_bits(tree, b.object, OS_CHECKED, (dlg->planes & b.bit) != 0);
}

void icon_store(DLG_STATE *state) {
  OBJDLG *dlg = objdlg_of(state);
  OBJECT *tree = state->tree;
  const ICON_PAGE &page = icon_page_of(dlg);
  ICONBLK *icon = iconblk_of(dlg->work);
  dlg->width = static_cast<int16_t>(dlg_get_int(state, page.width));
  dlg->height = static_cast<int16_t>(dlg_get_int(state, page.height));
  objdlg_store_common(state, dlg->work);
  int character = static_cast<uint8_t>(obj_text_ptr(tree, page.chr)[0]);
  icon->ib_char = static_cast<int16_t>((objdlg_get_value(tree, page.data) << 12) |
                                       (objdlg_get_value(tree, page.mask) << 8) | character);
  dlg->work->type = static_cast<uint8_t>(page.colour ? G_CICON : G_ICON);
  char *slot = dlg->variants[dlg->language];
  obj_get_text(tree, page.text, slot);
  if (page.colour)
    for (size_t n = std::strlen(slot); n > 0 && slot[n - 1] == ' ';) slot[--n] = '\0';
  // The label is as wide as the longest variant, so that no variant is cut unasked.
  int32_t length = dlg_get_int(state, page.length);
  for (const auto &variant : dlg->variants)
    if (longest_variant(variant) > length) length = longest_variant(variant);
  icon->ib_wtext = static_cast<int16_t>(6 * length);
  if (icon->ib_htext <= 7) icon->ib_htext = 8;
  int language = objdlg_chosen_language(state);
  if (language == dlg->language) return;
  dlg->language = language;
  icon_load(state);
}

// The icon's bitmaps in the size entered (the width on 16 pixels): 0 done or nothing to do,
// -1 refused or no memory, with the icon as it was.
int resize_icon(OBJDLG *dlg) {
  ICONBLK *icon = iconblk_of(dlg->work);
  int width = round_to_16(dlg->width), height = dlg->height;
  int old_width = icon->ib_wicon, old_height = icon->ib_hicon;
  if (width == old_width && height == old_height) return 0;
  if ((width < old_width || height < old_height) && !safety_confirm_data_loss(1)) return -1;
  if (dlg->work->type == G_CICON)
    return cicon_resize(dlg->work->spec.ciconblk, width, height, old_width, old_height) ? 0 : -1;
  int old_line = line_bytes(old_width);
  uint8_t *data = resized(icon->ib_pdata, old_line, old_height, width / 8, height, 1);
  uint8_t *mask = resized(icon->ib_pmask, old_line, old_height, width / 8, height, 1);
  if (!data || !mask) {
    mem_free(data);
    mem_free(mask);
    return -1;
  }
  mem_free(icon->ib_pdata);
  mem_free(icon->ib_pmask);
  icon->ib_pdata = data;
  icon->ib_pmask = mask;
  icon->ib_wicon = static_cast<int16_t>(width);
  icon->ib_hicon = static_cast<int16_t>(height);
  return 0;
}

// The plane count an action of the colour icon page works on: a plane button's, else the
// screen's when the icon has it, else the most the icon has below it, else 1.
int action_planes(OBJDLG *dlg, int object) {
  for (const PLANE_BUTTON &b : PLANE_BUTTONS)
    if (object == b.object) return b.planes;
  int screen = scr_planes();
  CICONBLK *icon = dlg->work->spec.ciconblk;
  if (cicon_find_planes(icon->mainlist, screen)) return screen;
  const CICON *best = cicon_best_planes(icon, screen);
  return best ? best->num_planes : 1;
}

// The resolution of the action's planes: there, or made when the user wants one. 0 go on, -1
// stay.
int ensure_resolution(DLG_STATE *state, int planes) {
  OBJDLG *dlg = objdlg_of(state);
  CICONBLK *icon = dlg->work->spec.ciconblk;
  uint8_t **data = cicon_plane_data(icon, planes, 0);
  if (data && *data) return 0;
  if (alert_printf(objdlg_module_string(OD_NEW_RESOLUTION)) != 1) return -1;
  ICONBLK *mono = &icon->monoblk;
  CICON *made =
      object_editors.cicon_new_planes(icon, planes, mono->ib_wicon, mono->ib_hicon, (mono->ib_char >> 12) & 15);
  if (!made) return -1;
  made->next_res = icon->mainlist;
  icon->mainlist = made;
  dlg->planes = static_cast<int16_t>(cicon_planes_mask(icon));
  return 0;
}

int16_t icon_click(DLG_STATE *state, int object) {
  int common = objdlg_click_common(state, object);
  if (common != OBJDLG_NOT_MINE) return static_cast<int16_t>(common);
  OBJDLG *dlg = objdlg_of(state);
  const ICON_PAGE &page = icon_page_of(dlg);
  object &= 0x7FFF;
  if (object == dlg->page->language) return -3;
  if (!is_exit_action(dlg, object)) return -2;
  int result = exit_checks(state, page.height, page.width);
  if (result) return static_cast<int16_t>(result);
  if (settings.safety != PROTECTION_PROTECTED) {
    int planes = page.colour ? action_planes(dlg, object) : 1;
    if (page.colour && (planes < 1 || planes > 8)) {
      bubble_show_obj(state, object, pic_msg_cannot_display());
      return -1;
    }
    if (resize_icon(dlg)) return -1;
    if (page.colour && ensure_resolution(state, planes)) return -1;
    dlg->edit_planes = planes;
  }
  return static_cast<int16_t>(objdlg_exit_ends(state, object));
}

void icon_close(void *user, int exit_object) {
  OBJDLG *dlg = static_cast<OBJDLG *>(user);
  int object = objdlg_exit_object(exit_object);
  bool take = is_exit_action(dlg, object) && objdlg_takes_change(dlg, object);
  if (take) {
    ICONBLK *icon = iconblk_of(dlg->work);
    objdlg_follow_first(dlg);
    int most = icon->ib_wtext / 6;
    if (most > OBJDLG_TEXT_SIZE - 1) most = OBJDLG_TEXT_SIZE - 1;
    for (auto &variant : dlg->variants) cut_variants(variant, most);
    char *text = objdlg_join_variants(dlg);
    if (!text) {
      take = false;
    } else {
      mem_free(icon->ib_ptext);
      icon->ib_ptext = text;
      size_rule(dlg, true);
      bool colour = dlg->page == &objdlg_cicon_page;
      objdlg_apply(dlg);
      if (is_edit_action(dlg, object)) {
        if (colour)
          object_editors.edit_cicon(dlg->entry, dlg->object, dlg->edit_planes);
        else
          object_editors.edit_icon(dlg->entry, dlg->object);
        objdlg_set_request(dlg, 3);
      }
    }
  }
  objdlg_close_end(dlg, object);
}

}  // namespace

void objdlg_pixels_init(void) {
  set_preview_routine(OBJDLG_IMAGE, OM_PREVIEW);
  set_preview_routine(OBJDLG_ICON, OI_PREVIEW);
  set_preview_routine(OBJDLG_CICON, OC_PREVIEW);
}

// clang-format off
const OBJDLG_PAGE objdlg_image_page = {
    OBJDLG_IMAGE, OM_CANCEL, OM_NEXT, OM_OK, OM_COMMENTS, OM_BUBBLEGEM, OM_KEY, -1, -1,
    image_prepare, image_load, image_store, image_click, image_close};
const OBJDLG_PAGE objdlg_icon_page = {
    OBJDLG_ICON, OI_CANCEL, OI_NEXT, OI_OK, OI_COMMENTS, OI_BUBBLEGEM, OI_KEY, OI_LANGUAGE, OI_LANGUAGE_LABEL,
    icon_prepare, icon_load, icon_store, icon_click, icon_close};
const OBJDLG_PAGE objdlg_cicon_page = {
    OBJDLG_CICON, OC_CANCEL, OC_NEXT, OC_OK, OC_COMMENTS, OC_BUBBLEGEM, OC_KEY, OC_LANGUAGE, OC_LANGUAGE_LABEL,
    icon_prepare, icon_load, icon_store, icon_click, icon_close};
// clang-format on
