// The document window on corpus documents: opening and titles, the icon grid and the text
// lines as pixels, selection, reordering by dragging (and what the saved file then holds),
// deleting, drops on the desktop, keys, and the refusal to edit a menu that is no menu.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "common/rsc_fixture.h"
#include "docwin_fixture.h"
#include "editor/app/app_main.h"
#include "editor/app/entrydlg.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/core/entry_editors.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/trees/modules/alertedit_module.h"
#include "gem/dialog/dlg.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_record.h"
#include "gem/window/menu_shortcut.h"
#include "gem/window/win_close.h"
#include "platform/keys.h"
#include "resource/tree.h"

namespace {

const char CORPUS_DESKTOP[] = "emutos+emutos/desk/desktop.rsc";

class DocWindow : public DocwinTest {
 protected:
  WINDOW_RECORD *open_on(DESK_GROUP *group, int view) {
    WINDOW_RECORD *window = docwin_open(group);
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    if (docwin_view(window) != view) docwin_set_view(window, view);
    kit_dispatch_pending();
    return window;
  }
  // A point inside list entry n's cell on the screen, near its left end (a text line's cell
  // is 306 characters wide).
  static PF_POINT cell_centre(WINDOW_RECORD *window, int n) {
    GRECT cell = docwin_cell_rect(window, n);
    return work_point(window, cell.g_x + 12, cell.g_y + cell.g_h / 2);
  }
  // A document window as a list, the desktop's double-click time (Qt's default), and the point
  // of its first dialog entry on the screen; false when there is none.
  bool open_for_clicks(PF_POINT *at) {
    open_world();
    WINDOW_RECORD *window = open_on(load(CORPUS_DESKTOP), DOCWIN_TEXT);
    if (!window) return false;
    pf_set_double_click_time(400);
    for (int n = 0; n < docwin_count(window); ++n)
      if (docwin_entries(window)[n]->kind == ENTRY_DIALOG) {
        *at = cell_centre(window, n);
        return true;
      }
    return false;
  }
  // The columns of the icon grid.
  static int columns_of_grid(WINDOW_RECORD *window) {
    return window->cell_w > 0 ? static_cast<int>(window->doc_w / window->cell_w) : 0;
  }
  static void select_only(WINDOW_RECORD *window, int n) {
    bset_clear(&win_selection);
    bset_set(&win_selection, n);
    win_sel_owner = window;
  }
  // The root sizes of a document's trees in ring order: they tell the trees apart after a
  // save without names.
  static std::vector<std::pair<int, int>> tree_sizes(RSC_DOC *doc) {
    std::vector<std::pair<int, int>> out;
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
      if (e->kind <= ENTRY_DIALOG && e->data.tree) out.push_back({e->data.tree->ob_width, e->data.tree->ob_height});
    return out;
  }
};

TEST_F(DocWindow, OpensOnACorpusDocumentWithItsPathAsTitleAndEveryEntry) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  ASSERT_NE(group, nullptr);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  RSC_DOC *doc = doc_of(group);
  EXPECT_EQ(window->id, DOCWIN_KIND);
  EXPECT_STREQ(window->title, doc->path);
  EXPECT_EQ(docwin_count(window), doc->entry_count);
  EXPECT_GT(doc->entry_count, 21) << "21 trees and the alerts and strings";
  EXPECT_EQ(docwin_entries(window)[0], doc->ring.next);
  EXPECT_EQ(window->doc_w, DOCWIN_TEXT_COLUMNS * window->cell_w) << "306 cells whatever the entries hold";
  EXPECT_EQ(window->doc_h, doc->entry_count * window->cell_h);
}

TEST_F(DocWindow, TheTitleMarksModifiedAndNamesModifiedDocuments) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  RSC_DOC *doc = doc_of(group);
  struct CASE {
    int modified, names_modified, master;
    const char *prefix;
  } cases[] = {
      {0, 0, 0, ""}, {1, 0, 0, "* "}, {0, 1, 0, " "}, {0, 1, 1, "* "}, {1, 1, 1, "** "}, {1, 1, 0, "* "},
  };
  for (const CASE &c : cases) {
    doc->modified = c.modified;
    doc->names_modified = c.names_modified;
    master_mode = c.master;
    docwin_set_title(window);
    EXPECT_EQ(std::string(window->title), std::string(c.prefix) + doc->path)
        << c.modified << c.names_modified << c.master;
  }
}

// The entry dropped onto entry t goes directly behind it; so no entry can be dragged into
// first place, and an entry dropped onto the one before it stays.
TEST_F(DocWindow, DraggingAnEntryOntoAnotherPutsItBehindThatOne) {
  struct CASE {
    const char *what;
    int dragged, onto;
    std::vector<int> order;  // old list indexes in the new order, first five
  } cases[] = {
      {"entry 3 onto entry 0 goes second", 3, 0, {0, 3, 1, 2, 4}},
      {"entry 1 onto entry 0 stays", 1, 0, {0, 1, 2, 3, 4}},
      {"entry 2 onto entry 4", 2, 4, {0, 1, 3, 4, 2}},
  };
  open_world();
  for (const CASE &c : cases) {
    DESK_GROUP *group = load(CORPUS_DESKTOP);
    RSC_DOC *doc = doc_of(group);
    WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> before = names(doc);
    doc_set_modified(doc, 0);
    doc_set_names_modified(doc, 0);
    select_only(window, c.dragged);
    PF_POINT drop = cell_centre(window, c.onto);
    docwin_drop_entries(window, c.dragged, drop.x, drop.y, 0);
    std::vector<std::string> after = names(doc);
    for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(after[i], before[c.order[i]]) << c.what << " place " << i;
    bool moved = c.order[1] != 1 || c.order[4] != 4;
    EXPECT_EQ(doc->modified != 0, moved) << c.what;
    EXPECT_EQ(doc->names_modified != 0, moved) << c.what;
    EXPECT_EQ(docwin_entries(window)[c.onto + (c.dragged > c.onto ? 1 : 0)]->name, before[c.dragged]) << c.what;
    if (moved) {
      EXPECT_EQ(win_sel_owner, nullptr) << c.what << ": the selection goes";
    }
    win_close(window, 0);
  }
}

TEST_F(DocWindow, DraggingTheFirstEntryOntoTheLastMakesItLast) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  int last = docwin_count(window) - 1;
  // The last line must be on the screen to be a drop target.
  window->scroll_y = static_cast<int32_t>(last) * window->cell_h;
  std::string first = names(doc).front();
  select_only(window, 0);
  PF_POINT drop = cell_centre(window, last);
  docwin_drop_entries(window, 0, drop.x, drop.y, 0);
  EXPECT_EQ(names(doc).back(), first);
}

TEST_F(DocWindow, ReorderingChangesTheTreeOrderOfTheSavedFile) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  std::vector<std::pair<int, int>> before = tree_sizes(doc);
  ASSERT_GE(before.size(), 4u);
  ASSERT_NE(before[0], before[3]) << "the trees must differ to be told apart";
  select_only(window, 3);
  PF_POINT drop = cell_centre(window, 0);
  docwin_drop_entries(window, 3, drop.x, drop.y, 0);

  FxLoaded reloaded;
  fx_load(fx_image(doc), reloaded);
  ASSERT_TRUE(reloaded.ok);
  std::vector<std::pair<int, int>> saved = tree_sizes(reloaded.doc);
  ASSERT_EQ(saved.size(), before.size());
  EXPECT_EQ(saved[0], before[0]);
  EXPECT_EQ(saved[1], before[3]) << "the dragged tree is the file's second tree";
  EXPECT_EQ(saved[2], before[1]);
  EXPECT_EQ(saved[3], before[2]);
}

TEST_F(DocWindow, DeleteRemovesTheSelectedEntriesAndTheirLines) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  std::vector<std::string> before = names(doc);
  bset_clear(&win_selection);
  bset_set(&win_selection, 1);
  bset_set(&win_selection, 4);
  win_sel_owner = window;
  EVT_RECORD key{};
  evt_set_key(&key, 0x537F, 0);
  int quit = 0;
  EXPECT_EQ(docwin_key(window, &key, &quit), 1);
  std::vector<std::string> after = names(doc);
  ASSERT_EQ(after.size(), before.size() - 2);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[2]);
  EXPECT_EQ(after[3], before[5]);
  EXPECT_EQ(docwin_count(window), doc->entry_count) << "the list follows the ring";
  EXPECT_EQ(win_sel_owner, nullptr);
  EXPECT_TRUE(doc->modified);
}

// Delete passes the protection check: Beginner mode asks (No keeps the entries), Locked mode
// refuses with its text, Normal mode deletes without a question.
TEST_F(DocWindow, DeleteAsksInBeginnerModeAndIsRefusedInLockedMode) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  static std::vector<std::string> refusals;
  refusals.clear();
  SAFETY_REFUSAL_FN previous = safety_set_refusal_hook([](const char *text) { refusals.push_back(text); });
  static int answer;
  alert_set_form_hook([](int, const char *alert) {
    alerts().push_back(alert);
    return answer;
  });
  struct CASE {
    const char *what;
    int16_t safety;
    int answer;
    bool asks, refused, deleted;
  } cases[] = {
      {"Beginner, No", PROTECTION_BEGINNER, 2, true, false, false},
      {"Beginner, Yes", PROTECTION_BEGINNER, 1, true, false, true},
      {"Locked", PROTECTION_LOCKED, 1, false, true, false},
      {"Normal", PROTECTION_NORMAL, 1, false, false, true},
  };
  for (const CASE &c : cases) {
    settings.safety = c.safety;
    answer = c.answer;
    alerts().clear();
    refusals.clear();
    int count = doc->entry_count;
    select_only(window, 2);
    docwin_delete_selected(window);
    EXPECT_EQ(alerts().size(), c.asks ? 1u : 0u) << c.what;
    if (c.asks && !alerts().empty()) {
      EXPECT_NE(alerts()[0].find("change the structure"), std::string::npos) << c.what << ": " << alerts()[0];
    }
    EXPECT_EQ(refusals.size(), c.refused ? 1u : 0u) << c.what;
    EXPECT_EQ(doc->entry_count, count - (c.deleted ? 1 : 0)) << c.what;
  }
  safety_set_refusal_hook(previous);
}

// Icons: the entry's picture at its cell, drawn inverted while selected; text: one line per
// entry, a selected line inverted.
TEST_F(DocWindow, TheGridAndTheListAreDrawnWithTheSelectionInverted) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  for (int view : {DOCWIN_ICONS, DOCWIN_TEXT}) {
    WINDOW_RECORD *window = open_on(group, view);
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->ws->draw_rect.g_w, 2 * window->cell_w);
    GRECT cell = docwin_cell_rect(window, 1);
    ASSERT_GT(cell.g_w, 0);
    win_redraw_work(window);
    kit_dispatch_pending();
    int plain = black_pixels(window, cell);
    EXPECT_GT(plain, 20) << "view " << view << ": the entry is drawn";
    select_only(window, 1);
    win_redraw_work(window);
    kit_dispatch_pending();
    int selected = black_pixels(window, cell);
    EXPECT_GT(selected, plain) << "view " << view << ": the selected entry is inverted";
    GRECT other = docwin_cell_rect(window, 2);
    EXPECT_LT(black_pixels(window, other), selected) << "view " << view << ": the next entry is not";
    if (::testing::Test::HasFailure()) kit_write_screen_png("docwin_view_" + std::to_string(view));
    bset_clear(&win_selection);
    win_sel_owner = nullptr;
    win_close(window, 0);
  }
}

// The window system's own desktop tree has no icons of entry kinds: the grid then shows each
// entry with the palette's icon of its kind.
TEST_F(DocWindow, WithoutEntryIconsOnTheDesktopTheGridTakesThePalettesIcons) {
  open_desktop();
  host.icon_base = 500;  // no such object in the desktop's tree
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = open_on(group, DOCWIN_ICONS);
  ASSERT_NE(window, nullptr);
  OBJECT *palette = doc_palette_tree();
  EXPECT_EQ(window->cell_w, palette[1].ob_width) << "the palette's dialog icon gives the cell";
  win_redraw_work(window);
  kit_dispatch_pending();
  RSC_DOC *doc = doc_of(group);
  int alert = -1;
  for (int n = 0; n < docwin_count(window) && alert < 0; ++n)
    if (docwin_entries(window)[n]->kind == ENTRY_ALERT) alert = n;
  for (int n : {0, 1, alert}) {
    if (n < 0 || n >= doc->entry_count) continue;
    GRECT cell = docwin_cell_rect(window, n);
    if (cell.g_y + cell.g_h > window->ws->draw_rect.g_y + window->ws->draw_rect.g_h) continue;
    EXPECT_GT(black_pixels(window, cell), 40) << "entry " << n << " is drawn";
  }
  GRECT cell = docwin_cell_rect(window, 0);
  EXPECT_EQ(docwin_index_at(window, cell.g_x + cell.g_w / 2, cell.g_y + 10, 1), 0) << "its own picture is hit";
}

TEST_F(DocWindow, TheIconGridFillsTheWidthAndAPointFindsItsEntry) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = open_on(group, DOCWIN_ICONS);
  ASSERT_NE(window, nullptr);
  GRECT work = window->ws->draw_rect;
  int columns = (work.g_w + window->cell_w / 2) / window->cell_w;
  int count = docwin_count(window);
  ASSERT_GT(columns, 0);
  EXPECT_EQ(window->doc_w, std::min(columns, count) * window->cell_w);
  EXPECT_EQ(window->doc_h, (count + columns - 1) / columns * window->cell_h);
  GRECT cell = docwin_cell_rect(window, 1);
  // The folder's picture stands 20 pixels into the icon object, its label below it.
  EXPECT_EQ(docwin_index_at(window, cell.g_x + 30, cell.g_y + 16, 1), 1);
  EXPECT_EQ(docwin_index_at(window, cell.g_x + 2, cell.g_y + 2, 1), -1) << "beside the picture";
  EXPECT_EQ(docwin_index_at(window, cell.g_x + 2, cell.g_y + 2, 0), 1) << "a drop needs no hit";
  GRECT none = docwin_cell_rect(window, count);
  EXPECT_EQ(none.g_w, 0);
}

TEST_F(DocWindow, ShiftClicksToggleEntriesInTheSelection) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  auto shift_click = [&](int n) {
    GRECT cell = docwin_cell_rect(window, n);
    EVT_RECORD event{};
    event.x = static_cast<int16_t>(window->ws->origin_x + cell.g_x + 4);
    event.y = static_cast<int16_t>(window->ws->origin_y + cell.g_y + 2);
    event.button = 1;
    event.clicks = 1;
    event.shift = EVT_SHIFT;
    docwin_button(window, &event);
  };
  GRECT line = docwin_cell_rect(window, 2);
  int before = black_pixels(window, line);
  shift_click(2);
  shift_click(5);
  EXPECT_EQ(win_sel_owner, window);
  EXPECT_TRUE(bset_test(&win_selection, 2));
  EXPECT_TRUE(bset_test(&win_selection, 5));
  // Each click redraws its entry where it stands on the screen: inverted at once.
  kit_dispatch_pending();
  GRECT shown = line;
  shown.g_w = static_cast<int16_t>(window->ws->draw_rect.g_w - line.g_x);
  EXPECT_GT(black_pixels(window, shown), shown.g_w * shown.g_h / 2) << before << " black before";
  shift_click(2);
  EXPECT_FALSE(bset_test(&win_selection, 2));
  shift_click(5);
  EXPECT_EQ(bset_count(&win_selection), 0);
  EXPECT_EQ(win_sel_owner, nullptr) << "an empty selection has no owner";
}

TEST_F(DocWindow, DroppingEntriesOnTheDesktopBackgroundExplainsAndOnTheTrashDeletes) {
  WINDOW_RECORD *desktop = open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  // Opened again smaller, the window leaves room for the trash can and the bare background
  // right of it.
  win_close(window, 0);
  window->requested = {10, 10, 320, 240};
  window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  GRECT outer;
  win_get_outer(window, &outer);
  int right = outer.g_x + outer.g_w + 40;
  DESK_GROUP *trash = add_trash(right, 60);
  ASSERT_NE(trash, nullptr);
  desk_redraw();
  kit_dispatch_pending();
  int count = doc->entry_count;
  select_only(window, 0);
  PF_POINT background = screen_point(desktop, right + 20, 300);
  std::string shown = balloons_of([&] { docwin_drop_entries(window, 0, background.x, background.y, 0); });
  EXPECT_EQ(shown, "Trees can't be placed|on the desktop\n");
  EXPECT_EQ(doc->entry_count, count);
  GRECT icon;
  desk_icon_rect(trash->first, &icon);
  PF_POINT on_trash = screen_point(desktop, icon.g_x + icon.g_w / 2, icon.g_y + 10);
  docwin_drop_entries(window, 0, on_trash.x, on_trash.y, 0);
  EXPECT_EQ(doc->entry_count, count - 1);
}

// A tree dragged into the window of another document whose names do not clash is added there
// at once, with its name; the source keeps it.
TEST_F(DocWindow, DraggingATreeIntoAnotherDocumentsWindowCopiesIt) {
  open_world();
  DESK_GROUP *from = load(CORPUS_DESKTOP);
  DESK_GROUP *to = load("emutos+emutos/aes/gem.rsc");
  WINDOW_RECORD *source = open_on(from, DOCWIN_TEXT);
  WINDOW_RECORD *target = open_on(to, DOCWIN_TEXT);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  RSC_DOC *doc = doc_of(to);
  int count = doc->entry_count;
  select_only(source, 1);
  std::string name = docwin_entries(source)[1]->name;
  PF_POINT drop = cell_centre(target, 0);
  docwin_drop_entries(source, 1, drop.x, drop.y, 0);
  ASSERT_EQ(doc->entry_count, count + 1);
  RSC_ENTRY *copy = nullptr;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (name == e->name) copy = e;
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->data.tree, docwin_entries(source)[1]->data.tree) << "a copy of its own";
  EXPECT_EQ(docwin_count(target), count + 1) << "the target's list is rebuilt";
  EXPECT_EQ(doc_of(from)->entry_count, docwin_count(source)) << "the source keeps its entries";
}

// Free images and mouse cursors dragged into another document's window are added there at once
// under their free names, of their kinds, with copies of their images.
TEST_F(DocWindow, DraggingImagesIntoAnotherDocumentsWindowCopiesThemOfTheirKinds) {
  open_world();
  DESK_GROUP *from = load("emutos+emutos/aes/mform.rsc");
  DESK_GROUP *to = load("emutos+emutos/aes/gem.rsc");
  WINDOW_RECORD *source = open_on(from, DOCWIN_TEXT);
  WINDOW_RECORD *target = open_on(to, DOCWIN_TEXT);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  RSC_DOC *doc = doc_of(to);
  for (int kind : {ENTRY_IMAGE, ENTRY_MOUSE}) {
    RSC_ENTRY *original = docwin_entries(source)[kind == ENTRY_IMAGE ? 0 : 1];
    original->kind = static_cast<uint16_t>(kind);
    int count = doc->entry_count;
    select_only(source, kind == ENTRY_IMAGE ? 0 : 1);
    PF_POINT drop = cell_centre(target, 0);
    docwin_drop_entries(source, kind == ENTRY_IMAGE ? 0 : 1, drop.x, drop.y, 0);
    ASSERT_EQ(doc->entry_count, count + 1);
    RSC_ENTRY *copy = nullptr;
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
      if (std::string(original->name) == e->name) copy = e;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kind);
    ASSERT_NE(copy->data.image, original->data.image) << "a copy of its own";
    EXPECT_EQ(copy->data.image->bi_hl, original->data.image->bi_hl);
    EXPECT_EQ(std::memcmp(copy->data.image->bi_pdata, original->data.image->bi_pdata, 74), 0);
  }
  EXPECT_TRUE(doc->modified);
}

TEST_F(DocWindow, TheViewKeysWorkWhileTheMenuIsHiddenAndTheLettersAlways) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = open_on(group, DOCWIN_ICONS);
  ASSERT_NE(window, nullptr);
  EVT_RECORD key{};
  int quit = 0;
  evt_set_key(&key, 0x1400, EVT_ALT);
  ASSERT_NE(window->menu_shown, nullptr);
  EXPECT_EQ(docwin_key(window, &key, &quit), 0) << "left to the menu's shortcuts";
  window->menu_shown = nullptr;
  EXPECT_EQ(docwin_key(window, &key, &quit), 1);
  EXPECT_EQ(docwin_view(window), DOCWIN_TEXT);
  evt_set_key(&key, 0x1800, EVT_ALT);
  EXPECT_EQ(docwin_key(window, &key, &quit), 1);
  EXPECT_EQ(docwin_view(window), DOCWIN_ICONS);

  // With the palette hidden, "a" still makes an alert: its editor opens.
  window->tool_place = 0;
  settings.dialwind = 1;
  alerts().clear();
  evt_set_key(&key, 0x1E61, 0);
  EXPECT_EQ(docwin_key(window, &key, &quit), 1);
  EXPECT_TRUE(alerts().empty());
  WINDOW_RECORD *dialog = nullptr;
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == WIN_ID_DIALOG && record->open_count > 0) dialog = record;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dlg_of_window(dialog)->tree, alertedit_module_tree(ALERT_EDITOR));
  win_close(dialog, 0);
  settings.dialwind = 0;
}

// With the menu shown, Alt+T and Alt+O are the shortcuts of its items "As text" and "As
// icons", which check the item of the view in force.
TEST_F(DocWindow, TheMenusShortcutsSwitchTheViewAndItsItemsShowIt) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = open_on(group, DOCWIN_ICONS);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->menu_shown, nullptr);
  struct CASE {
    uint16_t key;
    int view;
  } cases[] = {{0x1400, DOCWIN_TEXT}, {0x1800, DOCWIN_ICONS}};
  for (const CASE &c : cases) {
    int handled = 0;
    EXPECT_EQ(menu_shortcut_find(window, &handled, c.key), 1) << std::hex << c.key;
    EXPECT_EQ(docwin_view(window), c.view) << std::hex << c.key;
    docwin_menu_update(window);
    OBJECT *menu = window->menu_kept;
    EXPECT_EQ((menu[DW_AS_TEXT].ob_state & OS_CHECKED) != 0, c.view == DOCWIN_TEXT);
    EXPECT_EQ((menu[DW_AS_ICONS].ob_state & OS_CHECKED) != 0, c.view == DOCWIN_ICONS);
    EXPECT_EQ(settings.asicons[win_kind_slot(DOCWIN_KIND)], c.view) << "the view is remembered";
  }
}

// With dialogs in windows the entry dialog stays open as a window, so the letter keys can be
// seen to open it for their kind while the palette is hidden.
TEST_F(DocWindow, TheLettersDAndMOpenTheEntryDialogOfTheirKindWithThePaletteHidden) {
  open_world();
  settings.dialwind = 1;
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  window->tool_place = 0;
  struct CASE {
    uint16_t key;
    int kind;
  } cases[] = {{0x2064, ENTRY_DIALOG}, {0x324D, ENTRY_MENU}};
  for (const CASE &c : cases) {
    EVT_RECORD key{};
    int quit = 0;
    evt_set_key(&key, c.key, 0);
    EXPECT_EQ(docwin_key(window, &key, &quit), 1);
    WINDOW_RECORD *dialog = nullptr;
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->id == WIN_ID_DIALOG && record->open_count > 0) dialog = record;
    ASSERT_NE(dialog, nullptr) << c.key;
    DLG_STATE *state = dlg_of_window(dialog);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->tree, docwin_module_tree(NAME_TYPE_DIALOG));
    const ENTRYDLG_RECORD *record = static_cast<const ENTRYDLG_RECORD *>(state->user);
    EXPECT_EQ(record->kind, c.kind);
    EXPECT_EQ(record->entry, nullptr) << "a new entry";
    EXPECT_EQ(record->doc, doc_of(group));
    int count = doc_of(group)->entry_count;
    win_close(dialog, 0);
    EXPECT_EQ(doc_of(group)->entry_count, count) << "closed, the dialog adds nothing";
  }
}

TEST_F(DocWindow, AMenuEntryWhoseTreeIsNoMenuIsNotOpened) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  RSC_ENTRY *dialog = nullptr;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind == ENTRY_DIALOG && !tree_is_menu(e->data.tree)) dialog = e;
  ASSERT_NE(dialog, nullptr);
  dialog->kind = ENTRY_MENU;
  std::string shown = balloons_of([&] { EXPECT_EQ(docwin_open_entry(window, dialog), nullptr); });
  EXPECT_NE(shown.find("I can't edit this menu,"), std::string::npos) << shown;
  dialog->kind = ENTRY_DIALOG;
  alerts().clear();
  EXPECT_EQ(docwin_open_entry(window, dialog), window) << "the tree editor takes the window's record over";
  EXPECT_EQ(window->id, 3);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(DocWindow, RefreshingWithKeepRebuildsTheListAndKeepsTheScrollInRange) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_TEXT);
  ASSERT_NE(window, nullptr);
  window->scroll_y = window->doc_h;  // far below the end
  ASSERT_NE(doc_add_entry(doc, ENTRY_DIALOG, "NEWONE", nullptr, 1, 1), nullptr);
  doc_refresh_windows(0, doc, nullptr, 1);
  EXPECT_EQ(docwin_count(window), doc->entry_count);
  int32_t visible = window->ws->draw_rect.g_h / window->cell_h * window->cell_h;
  EXPECT_EQ(window->scroll_y, std::max<int32_t>(0, window->doc_h - visible));
  EXPECT_EQ(window->title[0], '*') << "the title shows the change";
}

}  // namespace

namespace {

bool entry_dialog_open(void) {
  return dlgwin_depth > 0 && dlgwin_stack[dlgwin_depth - 1].tree == docwin_module_tree(NAME_TYPE_DIALOG);
}

}  // namespace

// Two quick clicks on an entry, 10 to 120 ms apart, as a mouse or a tool makes them: the first
// is over (its button up) before the window handles it, and still the window sees a double
// click within the desktop's double-click time, which opens the entry's editor (here an editor
// of the test's own, which counts its openings), not the entry dialog of a single click.
TEST_F(DocWindow, QuickClicksAtHumanSpeedAreADoubleClick) {
  PF_POINT at = {0, 0};
  ASSERT_TRUE(open_for_clicks(&at));
  static int opened;
  opened = 0;
  ENTRY_EDITOR counting = {};
  counting.open = [](WINDOW_RECORD *window, RSC_ENTRY *) {
    opened++;
    return window;
  };
  entry_editors_register(ENTRY_DIALOG, &counting);
  struct SEEN {
    uint32_t gap;
    bool dialog_before_second = true, dialog_after = true;
    int opened = 0;
  };
  std::vector<SEEN> seen = {{10}, {60}, {120}};
  // The clicks come at their times, whatever the program does meanwhile.
  int64_t at_time = kit_now() + 100;
  for (SEEN &s : seen) {
    kit_at(at_time, [&] {
      alerts().clear();
      kit_click(PF_BUTTON_LEFT, at.x, at.y);
    });
    kit_at(at_time + s.gap, [&] {
      s.dialog_before_second = entry_dialog_open();
      kit_click(PF_BUTTON_LEFT, at.x, at.y);
    });
    kit_later([&] {
      s.dialog_after = entry_dialog_open();
      s.opened = opened;
      opened = 0;
    });
    at_time += 2000;
  }
  kit_later([] { pf_post_quit_message(0); });
  kit_run_loop();
  EXPECT_EQ(kit_script_left(), 0u);
  for (const SEEN &s : seen) {
    SCOPED_TRACE(std::to_string(s.gap) + " ms apart");
    EXPECT_FALSE(s.dialog_before_second) << "the first click opened the entry dialog";
    EXPECT_FALSE(s.dialog_after);
    EXPECT_EQ(s.opened, 1) << "the entry's editor opens once";
  }
  entry_editors_reset();
  app_install();
}

// One quick click alone opens the entry dialog once the double-click time has passed without a
// second press.
TEST_F(DocWindow, AQuickSingleClickOpensTheEntryDialogAfterTheDoubleClickTime) {
  PF_POINT at = {0, 0};
  ASSERT_TRUE(open_for_clicks(&at));
  int64_t clicked = 0, shown = 0;
  bool open = false;
  kit_later([&] {
    clicked = kit_now();
    kit_click(PF_BUTTON_LEFT, at.x, at.y);
  });
  kit_later([&] {
    shown = kit_now();
    open = entry_dialog_open();
    pf_post_quit_message(0);
  });
  kit_run_loop();
  EXPECT_TRUE(open);
  EXPECT_GE(shown - clicked, 400) << "the dialog waited for a second press";
  EXPECT_TRUE(alerts().empty());
}

// Long entry names in the icon grid are cut at their cells, as GEM desktops cut icon texts:
// between the labels of two neighbours there is always more room than between two letters
// (whose glyphs leave one column free).
TEST_F(DocWindow, LongNamesInTheIconGridAreCutAtTheirCells) {
  open_world();
  RSC_DOC *doc = doc_new("", "LONG");
  doc->loaded = 1;
  for (const char *name : {"BASE_DB_NOERROR", "BASE_DB_NOMEMORY", "BASE_DB_NOTFOUND", "BASE_DB_NOWRITE"}) {
    OBJ_NODE *root = obj_new();
    root->type = G_BOX;
    doc_add_entry(doc, ENTRY_DIALOG, name, root, 1, 1);
  }
  DESK_GROUP *group = new DESK_GROUP{};
  group->kind = DESK_DOCUMENT;
  group->payload = doc;
  groups.push_back(group);
  WINDOW_RECORD *window = open_on(group, DOCWIN_ICONS);
  ASSERT_NE(window, nullptr);
  win_redraw_work(window);
  kit_dispatch_pending();
  ASSERT_GE(columns_of_grid(window), 2);
  const ICONBLK *label = desk.icon_tree[docwin_entries(window)[0]->icon].ob_spec.iconblk;
  for (int n = 0; n + 1 < columns_of_grid(window) && n + 1 < docwin_count(window); n++) {
    GRECT left = docwin_cell_rect(window, n), right = docwin_cell_rect(window, n + 1);
    QImage screen = kit_screen_image();
    int run = 0, widest = 0;
    for (int x = left.g_x + left.g_w / 2; x < right.g_x + right.g_w / 2; x++) {
      bool ink = false;
      for (int y = left.g_y + label->ib_ytext; y < left.g_y + label->ib_ytext + label->ib_htext; y++) {
        PF_POINT p = work_point(window, x, y);
        ink |= (screen.pixel(p.x, p.y) & 0xFFFFFF) == 0;
      }
      run = ink ? 0 : run + 1;
      widest = std::max(widest, run);
    }
    EXPECT_GE(widest, 4) << "the labels of entries " << n << " and " << n + 1 << " run into each other";
  }
  if (::testing::Test::HasFailure()) kit_write_screen_png("docwin_long_names");
  win_close(window, 0);
}

// A rubber band in either view selects the entries it touches and draws them as selected;
// what looks selected is what Delete would take.
TEST_F(DocWindow, ARubberBandSelectsWhatItTouchesAndDrawsItSelected) {
  open_world();
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  for (int view : {DOCWIN_ICONS, DOCWIN_TEXT}) {
    SCOPED_TRACE(view == DOCWIN_ICONS ? "icons" : "text");
    WINDOW_RECORD *window = open_on(group, view);
    ASSERT_NE(window, nullptr);
    win_redraw_work(window);
    kit_dispatch_pending();
    GRECT one = docwin_cell_rect(window, 1);
    std::vector<int> plain;
    for (int n = 0; n < 4; n++) plain.push_back(black_pixels(window, docwin_cell_rect(window, n)));
    // From a point of no entry (in icon view the corner of entry 1's cell beside its picture,
    // in text view the margin left of the lines) into entry 1's cell only.
    GRECT work = window->ws->draw_rect;
    PF_POINT from = work_point(window, one.g_x + 2, one.g_y + 2);
    PF_POINT to = work_point(window, one.g_x + one.g_w / 2, one.g_y + one.g_h / 2);
    if (view == DOCWIN_TEXT) {
      from = work_point(window, work.g_x + 2, one.g_y + 2);
      to = work_point(window, one.g_x + 20, one.g_y + one.g_h / 2);
    }
    kit_later([to] { kit_move(to.x, to.y); });
    kit_later([to] { kit_button_up(PF_BUTTON_LEFT, to.x, to.y); });
    kit_advance(1000);
    kit_button_down(PF_BUTTON_LEFT, from.x, from.y);
    kit_dispatch_pending();
    kit_dispatch_pending();
    std::vector<int> chosen;
    for (int n = 0; n < docwin_count(window) && n < 1024; n++)
      if (win_sel_owner == window && bset_test(&win_selection, n)) chosen.push_back(n);
    EXPECT_FALSE(chosen.empty()) << "the band selects";
    for (int n = 0; n < 4; n++) {
      bool in = std::find(chosen.begin(), chosen.end(), n) != chosen.end();
      int now = black_pixels(window, docwin_cell_rect(window, n));
      if (in)
        EXPECT_GT(now, plain[n]) << "entry " << n << " is selected and drawn so";
      else
        EXPECT_EQ(now, plain[n]) << "entry " << n << " is not selected and not drawn so";
    }
    if (::testing::Test::HasFailure()) kit_write_screen_png("docwin_band_" + std::to_string(view));
    bset_clear(&win_selection);
    win_sel_owner = nullptr;
    win_close(window, 0);
  }
}
