// The free-image dialog and the editors of free images and mouse cursors: the sizes the dialog
// takes (whole words, the question before cutting), the name checks, the walk with Next, the
// copies offered to a document, Protected mode, the one editor an entry has, the layout code
// of such an editor, and the mouse-cursor test's pointer.
#include <string>

#include "editor/app/app_main.h"
#include "editor/core/entry_editors.h"
#include "editor/core/safety.h"
#include "editor/core/template_image.h"
#include "editor/icons/img_dialog.h"
#include "editor/icons/modules/imgdlg_module.h"
#include "editor/icons/mouse_test.h"
#include "gem/objects/obj_text.h"
#include "gem/window/mouse_shape.h"
#include "icons_fixture.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/metrics.h"
#include "resource/doc_names.h"
#include "resource/spec.h"

namespace {

class FreeImageDialog : public IconsTest {
 protected:
  void SetUp() override {
    IconsTest::SetUp();
    settings.dialwind = 0;
    settings.safety = PROTECTION_NORMAL;
    group = make_doc(LOOK_OWN, &doc);
    first = add_image("IMAGE1", 4, 8);
    second = add_image("IMAGE2", 2, 16);
    doc_set_modified(doc, 0);
    doc_set_names_modified(doc, 0);
  }

  static BITBLK *image(int width_bytes, int height, uint8_t fill = 0xA5) {
    BITBLK *made = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
    made->bi_wb = static_cast<int16_t>(width_bytes);
    made->bi_hl = static_cast<int16_t>(height);
    made->bi_color = 1;
    made->bi_pdata = bytes(static_cast<long>(width_bytes) * height);
    std::memset(made->bi_pdata, fill, static_cast<size_t>(width_bytes) * height);
    return made;
  }
  RSC_ENTRY *add_image(const char *name, int width_bytes, int height, int kind = ENTRY_IMAGE) {
    return doc_add_entry(doc, kind, name, image(width_bytes, height), 1, 0);
  }
  RSC_ENTRY *entry_named(const char *name) {
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
      if (std::string(e->name) == name) return e;
    return nullptr;
  }

  static OBJECT *tree() { return imgdlg_module_tree(IMGDLG_DIALOG); }
  // The dialog's steps on a state of their own, after the loading, as the dialog manager runs them.
  static DLG_STATE start(IMG_DIALOG_DATA *record) {
    DLG_STATE state;
    dlg_state_init(&state, tree(), IMG_NAME, img_dlg_load, img_dlg_store);
    state.filter = img_dlg_click;
    state.user = record;
    img_dlg_load(&state);
    return state;
  }
  IMG_DIALOG_DATA *record_for(RSC_ENTRY *e) {
    return img_dialog_record(doc, e, nullptr, obspec_copy_bitblk(e->data.image), e->name, e->comment);
  }
  // A click on an exit: the filter's answer, and the close step when it ends the dialog.
  static int16_t press(DLG_STATE *state, int object) {
    int16_t result = img_dlg_click(state, object);
    if (result == 0) img_dlg_close(state->user, object);
    return result;
  }
  static void type_size(int width, int height) {
    obj_set_text(tree(), IMG_WIDTH, std::to_string(width).c_str());
    obj_set_text(tree(), IMG_HEIGHT, std::to_string(height).c_str());
  }
  static int editors_on(const RSC_ENTRY *e) {
    int count = 0;
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (ICONED_STATE *state = iconed_state_of(record))
        count += state->entry == e && !state->node && record->open_count > 0;
    return count;
  }
  static bool disabled(int object) { return (tree()[object].ob_state & OS_DISABLED) != 0; }

  RSC_ENTRY *first = nullptr, *second = nullptr;
};

// The width is kept in whole 16-bit words: 20 pixels make 4 bytes a row; widening asks nothing
// and keeps the old rows at the left.
TEST_F(FreeImageDialog, AWidthOfTwentyMakesFourBytesARow) {
  RSC_ENTRY *narrow = add_image("NARROW", 2, 3);
  DLG_STATE state = start(record_for(narrow));
  EXPECT_STREQ(obj_text_ptr(tree(), IMG_WIDTH), "16");
  EXPECT_STREQ(obj_text_ptr(tree(), IMG_HEIGHT), "3");
  type_size(20, 3);
  ASSERT_EQ(press(&state, IMG_OK), 0);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(narrow->data.image->bi_wb, 4);
  EXPECT_EQ(narrow->data.image->bi_hl, 3);
  const uint8_t *row = narrow->data.image->bi_pdata;
  EXPECT_EQ(row[0], 0xA5);
  EXPECT_EQ(row[1], 0xA5);
  EXPECT_EQ(row[2], 0);
  EXPECT_EQ(row[3], 0);
  EXPECT_TRUE(doc->modified);
}

// Cutting a 32-pixel image to 16 asks first: No keeps the dialog and the image, Yes cuts.
TEST_F(FreeImageDialog, SixteenForThirtyTwoAsksBeforeCutting) {
  struct Case {
    int answer;
    int16_t result;
    int16_t bytes;
  };
  for (const Case &c : {Case{2, -1, 4}, Case{1, 0, 2}}) {
    shown().clear();
    answers() = {c.answer};
    IMG_DIALOG_DATA *record = record_for(first);
    DLG_STATE state = start(record);
    type_size(16, 8);
    EXPECT_EQ(press(&state, IMG_OK), c.result) << "answer " << c.answer;
    EXPECT_EQ(shown().size(), 1u);
    if (c.result != 0) {
      EXPECT_EQ(record->image->bi_wb, 4) << "the copy keeps its size";
      img_dlg_close(record, IMG_CANCEL);
    }
    EXPECT_EQ(first->data.image->bi_wb, c.bytes);
  }
}

// Renaming an entry to its own name is no clash; another entry's name shows the balloon at the
// name field and the dialog stays; an empty name and a size of 0 have their balloons.
TEST_F(FreeImageDialog, NameAndSizeChecksShowTheirBalloons) {
  struct Case {
    const char *name;
    int width, height;
    int16_t result;
    const char *balloon;
  };
  const Case cases[] = {
      {"IMAGE2", 32, 8, IMG_NAME, "This name is already in use|by an existing object\n"},
      {"", 32, 8, IMG_NAME, "Trees must have names\n"},
      {"IMAGE1", 0, 8, IMG_WIDTH, "Width out of range\n"},
      {"IMAGE1", 32, 0, IMG_HEIGHT, "Height out of range\n"},
  };
  for (const Case &c : cases) {
    IMG_DIALOG_DATA *record = record_for(first);
    DLG_STATE state = start(record);
    obj_set_text(tree(), IMG_NAME, c.name);
    type_size(c.width, c.height);
    int16_t result = 0;
    std::string balloons = balloons_of([&] { result = img_dlg_click(&state, IMG_OK); });
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(balloons, c.balloon) << c.name;
    img_dlg_close(record, IMG_CANCEL);
  }
  IMG_DIALOG_DATA *record = record_for(first);
  DLG_STATE state = start(record);
  ASSERT_EQ(press(&state, IMG_OK), 0);
  EXPECT_STREQ(first->name, "IMAGE1");
  EXPECT_FALSE(doc->names_modified) << "nothing changed";
}

// Next on the last entry applies the changes and ends: no other dialog opens (it would starve).
TEST_F(FreeImageDialog, NextOnTheLastEntryAppliesAndEnds) {
  ASSERT_EQ(doc->ring.prev, second);
  DLG_STATE state = start(record_for(second));
  EXPECT_FALSE(disabled(IMG_NEXT));
  obj_set_text(tree(), IMG_NAME, "LAST");
  type_size(32, 16);
  ASSERT_EQ(press(&state, IMG_NEXT), 0);
  EXPECT_STREQ(second->name, "LAST");
  EXPECT_EQ(second->data.image->bi_wb, 4);
  EXPECT_TRUE(doc->names_modified);
  EXPECT_EQ(dlgwin_depth, 0);
}

// Next on an entry with a neighbour applies and opens the neighbour's dialog (modal here, it is
// cancelled); in a dialog window the dialog is tied to its entry until it closes.
TEST_F(FreeImageDialog, NextOpensTheNeighboursDialogAndAWindowIsTiedToItsEntry) {
  std::string next_name;
  kit_later([&] {
    next_name = obj_text_ptr(tree(), IMG_NAME);
    click_on_top_dialog(IMG_CANCEL);
  });
  DLG_STATE state = start(record_for(first));
  obj_set_text(tree(), IMG_NAME, "RENAMED");
  ASSERT_EQ(press(&state, IMG_NEXT), 0);
  EXPECT_STREQ(first->name, "RENAMED");
  EXPECT_EQ(next_name, "IMAGE2");
  settings.dialwind = 1;
  ASSERT_EQ(img_dialog_entry(nullptr, second), 1);
  kit_dispatch_pending();
  WINDOW_RECORD *dialog = static_cast<WINDOW_RECORD *>(second->window);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(iconed_is_editor_kind(dialog->id));
  EXPECT_EQ(img_dialog_entry(nullptr, second), 1) << "topped, no second dialog";
  int dialogs = 0;
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    dialogs += record->id == WIN_ID_DIALOG && record->open_count > 0;
  EXPECT_EQ(dialogs, 1);
  // A dialog window writes its record into the shared tree before each event: the record holds
  // what was typed.
  static_cast<IMG_DIALOG_DATA *>(dlg_of_window(dialog)->user)->height = 20;
  int16_t x = 0, y = 0;
  objc_offset(tree(), IMG_OK, &x, &y);
  PF_POINT origin = {0, 0};
  pf_client_to_screen(dialog->ws->window, &origin);
  kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  kit_dispatch_pending();
  EXPECT_EQ(second->window, nullptr);
  EXPECT_EQ(second->data.image->bi_hl, 20);
}

// Protected mode: the dialog runs, but nothing it did is taken over.
TEST_F(FreeImageDialog, ProtectedTakesNothing) {
  settings.safety = PROTECTION_PROTECTED;
  DLG_STATE state = start(record_for(first));
  obj_set_text(tree(), IMG_NAME, "OTHER");
  type_size(16, 2);
  ASSERT_EQ(press(&state, IMG_OK), 0);
  EXPECT_STREQ(first->name, "IMAGE1");
  EXPECT_EQ(first->data.image->bi_wb, 4);
  EXPECT_EQ(first->data.image->bi_hl, 8);
  EXPECT_FALSE(doc->modified);
}

// A new image starts from the template, without Previous and Next, and OK adds a free image.
TEST_F(FreeImageDialog, ANewImageStartsFromTheTemplate) {
  doc_template_image_set(image(2, 5, 0x3C));
  kit_later([] {
    EXPECT_TRUE(disabled(IMG_PREVIOUS) && disabled(IMG_NEXT));
    EXPECT_STREQ(obj_text_ptr(tree(), IMG_WIDTH), "16");
    obj_set_text(tree(), IMG_NAME, "NEWIMG");
    click_on_top_dialog(IMG_OK);
  });
  EXPECT_EQ(img_new_free_image(nullptr, doc), 1);
  RSC_ENTRY *added = entry_named("NEWIMG");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->kind, ENTRY_IMAGE);
  EXPECT_EQ(added->data.image->bi_hl, 5);
  EXPECT_EQ(added->data.image->bi_pdata[0], 0x3C);
  EXPECT_NE(added->data.image, doc_template_image()) << "a copy";
  EXPECT_TRUE(doc->modified);
  doc_template_image_set(nullptr);
}

// An offered image whose name is free becomes an entry without a dialog (one would starve); a
// taken name runs the dialog so that it can be renamed.
TEST_F(FreeImageDialog, AnOfferedImageWithAFreeNameIsAddedAtOnce) {
  EXPECT_EQ(img_dialog_new(nullptr, doc, image(2, 4), "OFFERED", "a comment\0"), 1);
  RSC_ENTRY *added = entry_named("OFFERED");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->kind, ENTRY_IMAGE);
  EXPECT_STREQ(added->comment, "a comment");
  std::string name_shown;
  kit_later([&] {
    name_shown = obj_text_ptr(tree(), IMG_NAME);
    obj_set_text(tree(), IMG_NAME, "RENAMED");
    click_on_top_dialog(IMG_OK);
  });
  EXPECT_EQ(img_dialog_new(nullptr, doc, image(2, 4), "IMAGE1", nullptr), 1);
  EXPECT_EQ(name_shown, "IMAGE1");
  EXPECT_NE(entry_named("RENAMED"), nullptr);
}

// The editor of an entry is one window: opening it again, the dialog's Edit and its preview top
// it; a second editor's close would have cleared the first one's tie to the entry.
TEST_F(FreeImageDialog, ASecondOpeningTopsTheEditor) {
  const ENTRY_EDITOR *row = entry_editor(ENTRY_IMAGE);
  WINDOW_RECORD *editor = row->open(nullptr, first);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->id, WINDOW_KIND_FREE_IMAGE);
  EXPECT_EQ(first->window, editor);
  EXPECT_EQ(row->open(nullptr, first), editor);
  for (int exit : {IMG_EDIT, IMG_PREVIEW}) {
    DLG_STATE state = start(record_for(first));
    ASSERT_EQ(press(&state, exit), 0);
    kit_dispatch_pending();
    EXPECT_EQ(editors_on(first), 1);
    EXPECT_EQ(first->window, editor);
  }
  EXPECT_EQ(win_close(editor, ICONED_CLOSE_CANCEL), 1);
  EXPECT_EQ(first->window, nullptr);
  // Without an editor, Edit opens one on the entry with the dialog's changes.
  DLG_STATE state = start(record_for(first));
  type_size(48, 8);
  ASSERT_EQ(press(&state, IMG_EDIT), 0);
  WINDOW_RECORD *opened = static_cast<WINDOW_RECORD *>(first->window);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(iconed_state_of(opened)->width, 48);
}

// A mouse cursor opens in an editor of kind 16; the saved layout names the entry, and the
// layout restore opens its editor again.
TEST_F(FreeImageDialog, TheLayoutNamesTheEntryOfTheEditor) {
  RSC_ENTRY *cursor = add_image("CURSOR", 2, 37, ENTRY_MOUSE);
  // The document's icon is the only resource icon of the desktop's ring while the test runs;
  // the ring comes back however the test ends.
  struct RING {
    DESK_GROUP *kept, *group;
    ~RING() {
      desk.groups = kept;
      group->next = group->prev = nullptr;
    }
  } ring{desk.groups, group};
  group->next = group->prev = group;
  desk.groups = group;
  for (RSC_ENTRY *e : {first, cursor}) {
    WINDOW_RECORD *editor = entry_editor(e->kind)->open(nullptr, e);
    ASSERT_NE(editor, nullptr);
    int kind = e == cursor ? WINDOW_KIND_MOUSE : WINDOW_KIND_FREE_IMAGE;
    EXPECT_EQ(editor->id, kind);
    uint32_t code = static_cast<uint32_t>(win_position_code(editor));
    EXPECT_EQ((code >> 16) & 0xFFF, static_cast<uint32_t>(e->index));
    EXPECT_EQ(code >> 28, static_cast<uint32_t>(e->kind));
    EXPECT_EQ(win_close(editor, ICONED_CLOSE_CANCEL), 1);
    int32_t saved = static_cast<int32_t>(code);
    EXPECT_EQ(app_restore_window(0, kind, nullptr, &saved), 1);
    ASSERT_NE(e->window, nullptr);
    EXPECT_EQ(static_cast<WINDOW_RECORD *>(e->window)->id, kind);
    win_close(static_cast<WINDOW_RECORD *>(e->window), ICONED_CLOSE_CANCEL);
  }
}

// The test of a mouse form shows it as the pointer until a click: data bits black, mask bits
// alone white, the screen elsewhere, pointing at the form's hot spot; then the pointer of before.
TEST_F(FreeImageDialog, TheCursorTestShowsTheFormAsGemDoes) {
  RSC_ENTRY *cursor = add_image("CURSOR", 2, 37, ENTRY_MOUSE);
  uint8_t *d = cursor->data.image->bi_pdata;
  std::memset(d, 0, 74);
  d[1] = 3;      // hot spot x
  d[3] = 2;      // hot spot y
  d[5] = 1;      // planes
  d[7] = 1;      // foreground
  d[10] = 0xF0;  // mask row 0: four pixels
  d[12] = 0xF0;  // mask row 1
  d[42] = 0xC0;  // data row 0: the first two
  ASSERT_TRUE(entry_is_mouse_cursor(cursor));
  PF_HCURSOR before = pf_get_cursor();
  std::string rows;
  int hot_x = -1, hot_y = -1;
  kit_later_poll([&] {
    PF_CURSOR_SHAPE shape;
    ASSERT_TRUE(pf_cursor_shape(pf_get_cursor(), &shape));
    hot_x = shape.hot_x;
    hot_y = shape.hot_y;
    for (int y = 0; y < 3; y++) {
      for (int x = 0; x < 6; x++) {
        bool bitmap = shape.bitmap.pixelIndex(x, y), mask = shape.mask.pixelIndex(x, y);
        rows += !mask ? ' ' : bitmap ? '#' : '.';
      }
      rows += '|';
    }
    kit_click(PF_BUTTON_LEFT, 50, 50);
  });
  EXPECT_EQ(img_test_mouse_cursor(cursor), 1);
  PF_MSG left;
  EXPECT_FALSE(pf_peek_message(&left, nullptr, PF_WM_LBUTTONDOWN, PF_WM_MBUTTONDBLCLK, PF_PM_NOREMOVE))
      << "the click ended the test and reaches no window";
  EXPECT_EQ(rows, "##..  |....  |      |");
  EXPECT_EQ(hot_x, 3);
  EXPECT_EQ(hot_y, 2);
  EXPECT_EQ(pf_get_cursor(), before);
  // A free image of another size than a cursor's makes none: only the busy pointer came and went.
  RSC_ENTRY *wide = add_image("WIDE", 8, 16);
  EXPECT_EQ(img_test_mouse_cursor(wide), 0);
  EXPECT_EQ(pf_get_cursor(), before);
}

}  // namespace
