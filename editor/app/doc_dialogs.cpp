// The Resource Information, Output files and Extended types dialogs.
#include "editor/app/doc_dialogs.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/app/docwin.h"
#include "editor/app/host_gui.h"
#include "editor/app/settings_file.h"
#include "editor/core/choice_lists.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/info_tree.h"
#include "editor/core/modules/info_module.h"
#include "editor/core/name_balloon.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_rect.h"
#include "output/driver.h"
#include "output/outmod.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "support/date_text.h"
#include "support/file.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

bool selected(const OBJECT *tree, int object) { return obj_selected(tree, object); }
void set_state(OBJECT *tree, int object, uint16_t bit, bool on) { obj_set_state_bits(tree, object, bit, on); }
void set_hidden(OBJECT *tree, int object, bool on) { obj_set_flag_bits(tree, object, OF_HIDETREE, on); }
bool ended_with(int exit_object, int object) {
  return exit_object != DLG_EXIT_NONE && (exit_object & 0x7FFF) == object;
}

// The interface language's variant of a module string, with the two blanks of a popup item.
std::string popup_item(const char *text) {
  char *variant = lang_pick_dup(text, ui_language());
  std::string item = std::string("  ") + (variant ? variant : text);
  mem_free(variant);
  return item;
}

// The line between a popup's first item and the others: dashes as wide as any popup here.
const char *const POPUP_LINE = "----------------------------------------";

// A list of texts as choices of a list object of the given width.
OBJECT *choices_of(const std::vector<std::string> &texts, int width) {
  std::vector<const char *> pointers;
  for (const std::string &text : texts) pointers.push_back(text.c_str());
  return dlg_choices_build(pointers.data(), static_cast<int>(pointers.size()), width);
}

// Items of a popup that can be seen but not chosen.
void make_unchoosable(OBJECT *choices, int first, int last) {
  for (int item = first; item <= last; item++) {
    choices[item].ob_state |= OS_DISABLED;
    choices[item].ob_flags &= static_cast<uint16_t>(~OF_SELECTABLE);
  }
}

// The document of a dialog's icon, loaded when it is not yet; true without an icon (the
// defaults), false when the icon's document does not load.
bool icon_document(DESK_GROUP *icon, RSC_DOC **doc) {
  *doc = resource_icon_doc(icon);
  return !icon || (*doc && doc_ensure_loaded(*doc));
}

// A windowed dialog may outlive its document: its icon must still hold the document, loaded.
bool document_still_there(const RSC_DOC *doc, const DESK_GROUP *icon) {
  return doc && icon && doc_icon(doc) == icon && doc->loaded;
}

// Every open document window, tree editor and help-text window of the document drawn anew.
void redraw_document_windows(RSC_DOC *doc) {
  for (WINDOW_RECORD *window = win_list; window; window = window->next) {
    if (window->open_count <= 0 || !window->owner_icon || window->owner_icon->payload != doc) continue;
    if (window->id == WINDOW_KIND_DOCUMENT || window->id == WINDOW_KIND_TREE || window->id == WINDOW_KIND_HELP)
      win_redraw_work(window);
  }
}

// "date time" of a time value in the regional settings; "" for none.
std::string date_and_time(uint32_t t) {
  char date[40] = "", time[40] = "";
  date_to_text(date, sizeof date, DATE_FMT_SEPARATORS | DATE_FMT_LONG_YEAR, t);
  time_to_text(time, sizeof time, TIME_FMT_SEPARATORS, t);
  if (!date[0]) return "";
  return std::string(date) + (time[0] ? " " : "") + time;
}

}  // namespace

// --- Resource Information ---

int resource_info_dialog(RSC_DOC *doc) {
  if (!doc || !doc_ensure_loaded(doc)) return 0;
  OBJECT *tree = info_module_tree(RESOURCE_INFO);
  if (!tree) return 0;
  RSHDR32 header = {};
  RSC_SIZES sizes = {};
  rsc_measure(doc, nullptr, &header, &sizes);
  obj_set_text(tree, RI_NAME, doc->title);
  // clang-format off
  const struct {
    int16_t object;
    int64_t value;
  } numbers[] = {
      {RI_MENUS, sizes.n_menus},         {RI_DIALOGS, sizes.n_trees},        {RI_ALERTS, sizes.n_alerts},
      {RI_STRINGS, sizes.n_free_strings}, {RI_IMAGES, header.rsh_nimages},   {RI_TREES, header.rsh_ntree},
      {RI_TEDINFOS, header.rsh_nted},    {RI_ICONBLKS, header.rsh_nib},      {RI_BITBLKS, header.rsh_nbb},
      {RI_CICONBLKS, doc->n_cicons},     {RI_CICONS, doc->n_cicon_res},      {RI_OBJECTS, header.rsh_nobs},
      {RI_STRING_SPACE, sizes.string_bytes + sizes.cicon_text_bytes},
      {RI_IMAGE_SPACE, sizes.bitmap_bytes + sizes.cicon_data_bytes},
  };
  // clang-format on
  for (const auto &row : numbers) info_set_number(tree, row.object, row.value);
  // The file with the 36-byte header: what the layout sums for the 72-byte one, less 36, and
  // how much more the short header can take.
  bool short_header = !rsc_total_needs_long_header(sizes.total);
  int64_t parts = sizes.cicon_part + sizes.ext_data_bytes;
  info_set_number(tree, RI_TOTAL, sizes.total + parts - (short_header ? RSHDR32_SIZE - RSHDR_SIZE : 0));
  set_hidden(tree, RI_REMAINING, !short_header);
  if (short_header) info_set_number(tree, RI_REMAINING, RSC_SHORT_HEADER_MAX_TOTAL - sizes.total);
  obj_set_text(tree, RI_CREATED, date_and_time(doc->date_created).c_str());
  obj_set_text(tree, RI_CHANGED, date_and_time(doc->date_changed).c_str());
  int16_t cancel = RI_OK;
  dlg_do(tree, info_filter, &cancel, 0, nullptr, nullptr, nullptr, nullptr);
  return 1;
}

// --- Output files ---

namespace {

// The check box of each output bit: the word (1 or 2) and the bit.
struct OUTPUT_BOX {
  int16_t object;
  int word;
  uint32_t bit;
};
// clang-format off
const OUTPUT_BOX output_boxes[] = {
    {OF_CHEADER, 1, OUT_CHEADER},     {OF_PASCAL, 1, OUT_PASCAL},    {OF_MODULA, 1, OUT_MODULA},
    {OF_FORTRAN, 1, OUT_FORTRAN},     {OF_GFA, 1, OUT_GFA},          {OF_CSOURCE1, 1, OUT_CSOURCE1},
    {OF_ASSEMBLER, 1, OUT_ASS},       {OF_ASOURCE, 1, OUT_ASOURCE},  {OF_CSOURCE2, 1, OUT_CSOURCE2},
    {OF_BASIC, 1, OUT_BASIC},         {OF_FORTH, 1, OUT_FORTH},      {OF_MM2, 1, OUT_MM2},
    {OF_TDI, 1, OUT_TDI},             {OF_RSD, 1, OUT_NRSC},         {OF_VERBOSE, 1, OUT_VERBOSE},
    {OF_DEF, 1, OUT_DEF},             {OF_DFN, 1, OUT_DFN},          {OF_HRD, 1, OUT_HRD},
    {OF_VNF, 1, OUT_VNF},             {OF_LPR, 1, OUT_LPR},          {OF_CDATA, 1, OUT_CDATA},
    {OF_PSOURCE, 1, OUT_PSOURCE},     {OF_MARRAY, 1, OUT_MARRAY},    {OF_RSC, 1, OUT_RSC},
    {OF_RCSOURCE, 1, OUT_RCSOURCE},   {OF_RSX, 1, OUT_RSX},          {OF_RSM, 1, OUT_RSM},
    {OF_SDL, 2, OUT2_SDL},            {OF_EXTERNAL, 2, OUT2_EXTERNAL}, {OF_XML, 2, OUT2_XML},
    {OF_BGH, 2, OUT2_BGH},
};
// clang-format on

// The two forms of a pair of outputs that cannot both be on (the C sources, the assembler
// include file and source).
struct OUTPUT_PAIR {
  int16_t object, other;
  uint32_t bit, other_bit;
};
const OUTPUT_PAIR output_pairs[] = {
    {OF_CSOURCE1, OF_CSOURCE2, OUT_CSOURCE1, OUT_CSOURCE2},
    {OF_CSOURCE2, OF_CSOURCE1, OUT_CSOURCE2, OUT_CSOURCE1},
    {OF_ASSEMBLER, OF_ASOURCE, OUT_ASS, OUT_ASOURCE},
    {OF_ASOURCE, OF_ASSEMBLER, OUT_ASOURCE, OUT_ASS},
};

// The definition files: without any of them the names are not saved.
constexpr uint32_t DEFINITION_BITS = 0xC00F2000;

OUTPUT_FILES_RECORD *output_record(DLG_STATE *state) { return static_cast<OUTPUT_FILES_RECORD *>(state->user); }

uint32_t &word_of(OUTPUT_FILES_RECORD *record, int word) { return word == 1 ? record->flags : record->flags2; }

// The ordinal of the first module in the popup (0 is its title, 1 the line); the modules follow
// in registry order.
constexpr int FIRST_MODULE_ITEM = 2;
DOC_MODULE *doc_copy_of(RSC_DOC *doc, const OUTMOD_DEF *def) {
  return doc ? module_find(doc, 3, def->name, def->base_name) : nullptr;
}

OBJECT *build_module_choices(OUTPUT_FILES_RECORD *record, int width) {
  std::vector<std::string> texts = {popup_item(info_module_string(INFO_MODULES))};
  if (record->modules > 0) texts.push_back(POPUP_LINE);
  for (OUTMOD_DEF *def = outmod_first(); def; def = def->next) {
    DOC_MODULE *copy = doc_copy_of(record->doc, def);
    texts.push_back("  " + std::string(copy && copy->name ? copy->name : def->label ? def->label : ""));
  }
  OBJECT *choices = choices_of(texts, width);
  if (!choices) return nullptr;
  if (record->modules > 0) make_unchoosable(choices, 2, 2);
  int n = 0;
  for (OUTMOD_DEF *def = outmod_first(); def; def = def->next, n++) {
    DOC_MODULE *copy = doc_copy_of(record->doc, def);
    bool on = record->doc ? copy && copy->enabled : def->enabled != 0;
    if (on) choices[1 + FIRST_MODULE_ITEM + n].ob_state |= OS_SELECTED | OS_CHECKED;
  }
  return choices;
}

// The generator slots of the source outputs: an empty slot means the output is never written.
bool generator_present(int object) {
  switch (object) {
    case OF_CSOURCE1: return out_drivers.csrc1 != nullptr;
    case OF_CSOURCE2: return out_drivers.csrc2 != nullptr;
    case OF_ASOURCE: return out_drivers.asm_source != nullptr;
    case OF_PSOURCE: return out_drivers.pascal != nullptr;
    case OF_RCSOURCE: return out_drivers.rc != nullptr;
    case OF_SDL: return out_drivers.sdl != nullptr;
    default: return true;
  }
}

// A name that no file can have.
bool no_file_name(const char *name) { return !name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The document's path with its file name replaced by name; a name without an extension takes
// the old one.
bool renamed_path(const RSC_DOC *doc, const char *name, char *path) {
  int cut = 0;
  path_copy(path, doc->path, &cut);
  const char *dot = std::strrchr(path_basename(doc->path), '.');
  *path_basename(path) = 0;
  path_append(path, name, &cut);
  if (dot) path_add_ext(path, dot + 1, &cut);
  return !cut;
}

}  // namespace

void output_files_init(DLG_STATE *state) {
  OUTPUT_FILES_RECORD *record = output_record(state);
  OBJECT *tree = state->tree;
  for (const OUTPUT_BOX &box : output_boxes) {
    set_state(tree, box.object, OS_SELECTED, (word_of(record, box.word) & box.bit) != 0);
    set_state(tree, box.object, OS_DISABLED, !generator_present(box.object));
  }
  // A pair shows only the form that is on alone.
  for (const OUTPUT_PAIR &pair : output_pairs)
    if ((record->flags & pair.bit) && (record->flags & pair.other_bit))
      set_state(tree, pair.object, OS_SELECTED, false);
  set_state(tree, OF_EXTERNAL, OS_DISABLED, record->modules == 0);
  set_state(tree, OF_MODULES, OS_DISABLED, record->modules == 0);
  set_hidden(tree, OF_INTEL, true);
  set_hidden(tree, OF_RSX, true);
  set_state(tree, OF_ATARI, OS_SELECTED, record->swapped != 0);
  set_state(tree, OF_CRC, OS_SELECTED, record->crcstring != 0);
  set_hidden(tree, OF_NAME, record->doc == nullptr);
  obj_set_text(tree, OF_NAME, record->name);
}

void output_files_exit(DLG_STATE *state) {
  OUTPUT_FILES_RECORD *record = output_record(state);
  OBJECT *tree = state->tree;
  for (const OUTPUT_BOX &box : output_boxes) {
    uint32_t &word = word_of(record, box.word);
    word = selected(tree, box.object) ? word | box.bit : word & ~box.bit;
  }
  record->swapped = selected(tree, OF_ATARI);
  record->crcstring = selected(tree, OF_CRC);
  char name[DOC_TITLE_SIZE + 8] = "";
  if (obj_text_capacity(tree, OF_NAME) <= static_cast<int>(sizeof name)) obj_get_text(tree, OF_NAME, name);
  str_lcopy(record->name, sizeof record->name, name);
  // The module marks go straight into the document's copies (or the registry), as the popup
  // sets them; a document whose icon went meanwhile is left alone.
  if (!record->module_choices || (record->doc && !document_still_there(record->doc, record->icon))) return;
  RSC_DOC *doc = record->doc;
  bool any_enabled = false, changed = false;
  int n = 0;
  for (OUTMOD_DEF *def = outmod_first(); def; def = def->next, n++) {
    bool on = obj_ext_is_selected(tree, OF_MODULES, FIRST_MODULE_ITEM + n) != 0;
    any_enabled |= on;
    if (!doc) {
      def->enabled = on;
      continue;
    }
    if (DOC_MODULE *copy = doc_copy_of(doc, def)) {
      changed |= (copy->enabled != 0) != on;
      copy->enabled = on;
    }
  }
  if (!doc) return;
  doc->long_header = doc->rsm_block || any_enabled;
  // A module switched on or off changes what the name file keeps: Quit must ask.
  if (changed) {
    doc_set_modified(doc, 1);
    doc_set_names_modified(doc, 1);
  }
}

int16_t output_files_filter(DLG_STATE *state, int object) {
  OUTPUT_FILES_RECORD *record = output_record(state);
  OBJECT *tree = state->tree;
  int n = object & 0x7FFF;
  if (object == DLG_EXIT_NONE || n == OF_CANCEL) return 0;
  if (n == OF_OK) {
    if (record->doc && no_file_name(record->name)) {
      name_balloon_missing_file_name(state, OF_NAME);
      return OF_NAME;
    }
    // A new name for a file that exists: the overwrite question, whose new name is taken.
    if (record->doc && record->doc->path[0] && settings.safety != PROTECTION_PROTECTED &&
        !path_icmp(record->name, record->doc->title)) {
      char path[PATH_MAX_LEN];
      if (!renamed_path(record->doc, record->name, path)) {
        gui_path_too_long(record->doc->path);
        return OF_NAME;
      }
      if (!gui_ask_overwrite(path, "rsc", 0)) return OF_NAME;
      // The name typed in the question, written as the name was (with or without extension).
      const char *chosen = path_basename(path);
      str_lcopy(record->name, sizeof record->name, std::strchr(record->name, '.') ? chosen : rsc_base_name(chosen));
      obj_set_text(tree, OF_NAME, record->name);
    }
    if (!(record->flags & DEFINITION_BITS) && alert_printf("%s", info_module_string(INFO_ASK_NO_NAMES)) != 2) return -2;
    return 0;
  }
  for (const OUTPUT_PAIR &pair : output_pairs)
    if (n == pair.object && (record->flags & pair.bit) && (record->flags & pair.other_bit)) {
      record->flags &= ~pair.other_bit;
      dlg_call_init(state);
      obj_dlg_redraw(state, pair.object, 0);
      obj_dlg_redraw(state, pair.other, 0);
    }
  if ((n == OF_RSC || n == OF_RSX) && !(record->flags & (OUT_RSC | OUT_RSX))) {
    record->flags |= OUT_RSC;
    dlg_call_init(state);
    obj_dlg_redraw(state, OF_RSC, 0);
    obj_dlg_redraw(state, OF_RSX, 0);
  }
  if (n == OF_EXTERNAL) obj_dlg_redraw(state, OF_MODULES, 0);
  if (n == OF_MODULES) obj_dlg_redraw(state, OF_EXTERNAL, 0);
  return -2;
}

void output_files_close(void *user, int exit_object) {
  OUTPUT_FILES_RECORD *record = static_cast<OUTPUT_FILES_RECORD *>(user);
  RSC_DOC *doc = record->doc;
  if (ended_with(exit_object, OF_OK)) {
    if (!doc) {
      settings.flags = record->flags;
      settings.flags2 = record->flags2;
      settings.crcstring = record->crcstring;
      settings_apply();
    } else if (!document_still_there(doc, record->icon)) {
      log_printf(LOG_INFO, "Output files: the document went while its dialog was open");
    } else if (settings.safety != PROTECTION_PROTECTED) {
      if (!path_icmp(record->name, doc->title)) {
        char path[PATH_MAX_LEN];
        if (!doc->path[0] || renamed_path(doc, record->name, path)) {
          str_lcopy(doc->title, sizeof doc->title, record->name);
          if (doc->path[0]) str_lcopy(doc->path, sizeof doc->path, path);
          doc_set_modified(doc, 1);
          doc_renamed(doc);
        }
      }
      if (record->flags != doc->out_flags || record->flags2 != doc->out_flags2 || record->swapped != doc->swapped ||
          record->crcstring != doc->layout.embed_rsm_crc)
        doc_set_modified(doc, 1);
      doc->out_flags = record->flags;
      doc->out_flags2 = record->flags2;
      doc->swapped = record->swapped;
      doc->layout.embed_rsm_crc = record->crcstring;
    }
  }
  dlg_choices_free(info_module_tree(OUTPUT_FILES), OF_MODULES, record->module_choices);
  mem_free(record);
}

int output_files_dialog(DESK_GROUP *icon) {
  OBJECT *tree = info_module_tree(OUTPUT_FILES);
  RSC_DOC *doc = nullptr;
  if (!tree || !icon_document(icon, &doc)) return 0;
  OUTPUT_FILES_RECORD *record = static_cast<OUTPUT_FILES_RECORD *>(mem_calloc(sizeof(OUTPUT_FILES_RECORD)));
  if (!record) return 0;
  record->doc = doc;
  record->icon = doc ? icon : nullptr;
  record->flags = doc ? doc->out_flags : settings.flags;
  record->flags2 = doc ? doc->out_flags2 : settings.flags2;
  record->swapped = doc ? doc->swapped : 0;
  record->crcstring = doc ? doc->layout.embed_rsm_crc : settings.crcstring;
  if (doc) str_lcopy(record->name, sizeof record->name, doc->title);
  for (OUTMOD_DEF *def = outmod_first(); def; def = def->next) record->modules++;
  record->module_choices = build_module_choices(record, tree[OF_MODULES].ob_width);
  if (!record->module_choices) {
    mem_free(record);
    return 0;
  }
  dlg_choices_link(tree, OF_MODULES, record->module_choices);
  int16_t cancel = OF_CANCEL;
  dlg_do(tree, output_files_filter, &cancel, 0, output_files_close, output_files_init, output_files_exit, record);
  return 1;
}

// --- Extended types ---

namespace {

// The radio button of each look id.
// clang-format off
const struct {
  int16_t object;
  int32_t look;
} look_buttons[] = {
    {ET_NONE, LOOK_NONE},         {ET_OWN, LOOK_OWN},       {ET_FLYDIAL, LOOK_FLYDIAL}, {ET_MYDIAL, LOOK_MYDIAL},
    {ET_MAGICLIB, LOOK_MAGICLIB}, {ET_WINDOWS, LOOK_WINDOWS}, {ET_WDIALOG, LOOK_WDIALOG}, {ET_AES, LOOK_AES},
    {ET_SYSGEM, LOOK_SYSGEM},     {ET_OTHERS, LOOK_OTHER},
};
// clang-format on

EXT_TYPES_RECORD *ext_record(DLG_STATE *state) { return static_cast<EXT_TYPES_RECORD *>(state->user); }

// The Overlays popup: "Off", and the current overlay (which names no module of this system, as
// its registry holds only output modules) after a line.
constexpr int OVERLAY_ITEM = 2;
OBJECT *build_overlay_choices(const EXT_TYPES_RECORD *record, int width) {
  std::vector<std::string> texts = {popup_item(info_module_string(INFO_OFF))};
  if (record->overlay[0]) {
    texts.push_back(POPUP_LINE);
    texts.push_back(std::string("  ") + record->overlay);
  }
  OBJECT *choices = choices_of(texts, width);
  if (choices) make_unchoosable(choices, 2, static_cast<int>(texts.size()));
  return choices;
}

bool windows_look_shown(const EXT_TYPES_RECORD *record) {
  return master_mode || settings.extended == LOOK_WINDOWS || (record->doc && record->doc->ext_dialect == LOOK_WINDOWS);
}

}  // namespace

void ext_types_init(DLG_STATE *state) {
  EXT_TYPES_RECORD *record = ext_record(state);
  OBJECT *tree = state->tree;
  for (const auto &button : look_buttons) set_state(tree, button.object, OS_SELECTED, button.look == record->look);
  set_hidden(tree, ET_WINDOWS, !windows_look_shown(record));
  set_hidden(tree, ET_FOR, record->doc == nullptr);
  obj_set_text(tree, ET_FOR, record->name);
  obj_ext_select(tree, ET_OVERLAYS, record->overlay[0] ? OVERLAY_ITEM : 0);
  if (record->language_popup) obj_ext_select(tree, ET_LANGUAGE, record->language);
  set_hidden(tree, ET_LANGUAGE_LABEL, (tree[ET_LANGUAGE].ob_flags & OF_HIDETREE) != 0);
  // Without an overlay there is nothing to choose among the other libraries.
  bool others = record->overlay[0] != 0;
  set_state(tree, ET_OTHERS, OS_DISABLED, !others);
  set_state(tree, ET_OVERLAYS, OS_DISABLED, !others);
}

void ext_types_exit(DLG_STATE *state) {
  EXT_TYPES_RECORD *record = ext_record(state);
  OBJECT *tree = state->tree;
  // The program's own kinds count as chosen when no button is.
  record->look = LOOK_OWN;
  for (const auto &button : look_buttons)
    if (selected(tree, button.object)) record->look = button.look;
  if (record->language_popup) record->language = dlg_choice_chosen(tree, ET_LANGUAGE);
  if (dlg_choice_chosen(tree, ET_OVERLAYS) == 0) record->overlay[0] = 0;
}

int16_t ext_types_filter(DLG_STATE *state, int object) {
  EXT_TYPES_RECORD *record = ext_record(state);
  int n = object & 0x7FFF;
  if (object == DLG_EXIT_NONE || n == ET_CANCEL || n == ET_OK) return 0;
  if (n == ET_LANGUAGE && record->language_popup) {
    // Built again, so that its entries are named in the interface language as it is now.
    dlg_language_popup_free(state->tree, ET_LANGUAGE, record->language_popup);
    record->language_popup = dlg_language_popup(state->tree, ET_LANGUAGE, LANG_POPUP_ALL, record->language, 0);
    obj_dlg_redraw(state, ET_LANGUAGE, 0);
  }
  return -2;
}

void ext_types_close(void *user, int exit_object) {
  EXT_TYPES_RECORD *record = static_cast<EXT_TYPES_RECORD *>(user);
  RSC_DOC *doc = record->doc;
  if (ended_with(exit_object, ET_OK)) {
    if (!doc) {
      settings.extended = record->look;
      settings.extlang = record->language;
      str_lcopy(settings.overlay, sizeof settings.overlay, record->overlay);
      settings_apply();
    } else if (!document_still_there(doc, record->icon)) {
      log_printf(LOG_INFO, "Extended types: the document went while its dialog was open");
    } else if (settings.safety != PROTECTION_PROTECTED) {
      const char *overlay = doc->overlay ? doc->overlay : "";
      if (record->look != doc->ext_dialect || record->language != doc->lang_count ||
          std::strcmp(record->overlay, overlay) != 0) {
        char *copy = record->overlay[0] ? str_dup(record->overlay) : nullptr;
        if (!record->overlay[0] || copy) {
          doc_set_modified(doc, 1);
          doc->ext_dialect = record->look;
          doc->lang_count = record->language;
          mem_free(doc->overlay);
          doc->overlay = copy;
          redraw_document_windows(doc);
          doc_relayout_windows(doc);
        }
      }
    }
  }
  OBJECT *tree = info_module_tree(EXT_TYPES);
  dlg_choices_free(tree, ET_OVERLAYS, record->overlay_choices);
  dlg_language_popup_free(tree, ET_LANGUAGE, record->language_popup);
  mem_free(record);
}

int ext_types_dialog(DESK_GROUP *icon) {
  OBJECT *tree = info_module_tree(EXT_TYPES);
  RSC_DOC *doc = nullptr;
  if (!tree || !icon_document(icon, &doc)) return 0;
  EXT_TYPES_RECORD *record = static_cast<EXT_TYPES_RECORD *>(mem_calloc(sizeof(EXT_TYPES_RECORD)));
  if (!record) return 0;
  record->doc = doc;
  record->icon = doc ? icon : nullptr;
  record->look = doc ? doc->ext_dialect : settings.extended;
  record->language = doc ? doc->lang_count : settings.extlang;
  str_lcopy(record->overlay, sizeof record->overlay, doc ? (doc->overlay ? doc->overlay : "") : settings.overlay);
  if (doc) str_lcopy(record->name, sizeof record->name, doc->title);
  record->overlay_choices = build_overlay_choices(record, tree[ET_OVERLAYS].ob_width);
  if (!record->overlay_choices) {
    mem_free(record);
    return 0;
  }
  dlg_choices_link(tree, ET_OVERLAYS, record->overlay_choices);
  // The six languages of the texts, offered in master mode only.
  record->language_popup = dlg_language_popup(tree, ET_LANGUAGE, LANG_POPUP_ALL, record->language, 0);
  if (master_mode && !record->language_popup) {
    dlg_choices_free(tree, ET_OVERLAYS, record->overlay_choices);
    mem_free(record);
    return 0;
  }
  int16_t cancel = ET_CANCEL;
  dlg_do(tree, ext_types_filter, &cancel, 0, ext_types_close, ext_types_init, ext_types_exit, record);
  return 1;
}
