// The document window's world on the test kit: the desktop with fonts and object drawing, the
// name check installed, the palette made, an icon tree whose every entry icon has the folder's
// picture, and corpus documents on resource icons of their own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "editor/app/app_main.h"
#include "editor/app/docwin.h"
#include "editor/app/namerule.h"
#include "editor/app/partsbox.h"
#include "editor/core/doc_windows.h"
#include "editor/core/entry_nav.h"
#include "gem/desktop/modules/desk_module.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/win_rect.h"
#include "gem_desktop/desk_fixture.h"
#include "platform/input.h"
#include "resource/rsc_read.h"
#include "support/log.h"

class DocwinTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // The document window and the entry dialog behind editor/core's upcalls, as at start.
    app_install();
    ASSERT_TRUE(vdi_init_device_fonts(0, nullptr));
    obj_images_fix();
    // Balloons and dialogs run in the dialog library's windows (the desktop's fixture installs
    // every layer); alerts stay captured.
    alert_set_form_hook(capture_alert);
    previous_hook = edit_set_validate_hook(name_validate_hook);
    ASSERT_TRUE(doc_palette_init());
    master_mode = 0;
    host.icon_base = 1;
    host.log_notifications = false;
  }
  void TearDown() override {
    // The records go without messages, so the document windows' lists are freed here.
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->id == DOCWIN_KIND) docwin_destroy(record);
    if (saved_icon_tree) desk.icon_tree = saved_icon_tree;
    for (DESK_GROUP *group : groups) {
      doc_free(static_cast<RSC_DOC *>(group->payload), 1);
      delete group;
    }
    groups.clear();
    bset_clear(&win_selection);
    win_sel_owner = nullptr;
    doc_palette_exit();
    companion_rsc_free();
    edit_set_validate_hook(previous_hook);
    obj_images_release();
    alert_set_install_hook(nullptr);
    master_mode = 0;
    DesktopTest::TearDown();
  }

  // The desktop with an icon tree of 28 objects, each entry icon the folder's picture, so
  // that the document window can draw every kind.
  WINDOW_RECORD *open_world() {
    WINDOW_RECORD *desktop = open_desktop();
    OBJECT *icons = desk_module_tree(DESK_ICONS);
    const OBJECT &folder = icons[DESK_ICON_FOLDER];
    icon_objects.assign(28, OBJECT{});
    icon_objects[0].ob_type = G_IBOX;
    icon_objects[0].ob_head = 1;
    icon_objects[0].ob_tail = 27;
    icon_objects[0].ob_next = -1;
    icon_objects[0].ob_width = 640;
    icon_objects[0].ob_height = 400;
    for (int n = 1; n < 28; ++n) {
      OBJECT &o = icon_objects[n];
      o = folder;
      o.ob_next = static_cast<int16_t>(n == 27 ? 0 : n + 1);
      o.ob_head = o.ob_tail = -1;
      o.ob_flags = n == 27 ? OF_LASTOB : 0;
      o.ob_state = 0;
    }
    saved_icon_tree = desk.icon_tree;
    desk.icon_tree = icon_objects.data();
    return desktop;
  }

  // A corpus document loaded on a resource icon of its own (the test frees both).
  DESK_GROUP *load(const std::string &relative) {
    std::string path = corpus_dir() + "/" + relative;
    RSC_DOC *doc = doc_new(path.c_str(), rsc_base_name(path.c_str()));
    EXPECT_NE(doc, nullptr);
    if (!doc) return nullptr;
    EXPECT_EQ(rsc_load(doc, path.c_str(), 0xF0FFFFFF), 1) << path << "\n" << host.log();
    return adopt(doc);
  }
  // A loaded document on a resource icon of its own (the test frees both).
  DESK_GROUP *adopt(RSC_DOC *doc) {
    doc->loaded = 1;
    DESK_GROUP *group = new DESK_GROUP{};
    group->kind = DESK_DOCUMENT;
    group->payload = doc;
    groups.push_back(group);
    return group;
  }
  static RSC_DOC *doc_of(DESK_GROUP *group) { return static_cast<RSC_DOC *>(group->payload); }

  // The names of a document's entries in ring order.
  static std::vector<std::string> names(RSC_DOC *doc) {
    std::vector<std::string> out;
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) out.push_back(e->name);
    return out;
  }

  // A point of a window's work area on the screen.
  static PF_POINT work_point(WINDOW_RECORD *window, int x, int y) {
    int16_t sx = 0, sy = 0;
    win_to_screen(window->ws, x, y, &sx, &sy, 1);
    return PF_POINT{sx, sy};
  }
  static uint32_t pixel(WINDOW_RECORD *window, int x, int y) {
    PF_POINT p = work_point(window, x, y);
    return kit_screen_image().pixel(p.x, p.y) & 0xFFFFFF;
  }
  // Black pixels of a rectangle of a window's work area.
  static int black_pixels(WINDOW_RECORD *window, const GRECT &rect) {
    QImage screen = kit_screen_image();
    int count = 0;
    for (int y = rect.g_y; y < rect.g_y + rect.g_h; ++y)
      for (int x = rect.g_x; x < rect.g_x + rect.g_w; ++x) {
        PF_POINT p = work_point(window, x, y);
        if (p.x >= 0 && p.y >= 0 && p.x < screen.width() && p.y < screen.height() &&
            (screen.pixel(p.x, p.y) & 0xFFFFFF) == 0)
          ++count;
      }
    return count;
  }

  // The texts of the balloons fn shows ('|' between lines, a line feed after each): each of
  // the `count` balloons is read from its popup window while it waits, then clicked away. A
  // balloon more than count leaves its loop starved and fails the test.
  template <typename FN>
  static std::string balloons_of(FN fn, int count = 1) {
    std::string shown;
    for (int i = 0; i < count; ++i)
      kit_later([&shown] {
        if (dlgwin_depth > 0) {
          const OBJECT *tree = dlgwin_stack[dlgwin_depth - 1].tree;
          std::string text;
          for (int n = 2; tree; ++n) {
            if ((tree[n].ob_type & 0xFF) == G_STRING)
              text += (n > 2 ? "|" : "") + std::string(tree[n].ob_spec.free_string);
            if (tree[n].ob_flags & OF_LASTOB) break;
          }
          shown += text + "\n";
        }
        kit_click(PF_BUTTON_LEFT, 10, 10);
      });
    fn();
    return shown;
  }

  // Loads answer every question with "go on"; entry icons are kind + 1.
  RecordingHost host;
  std::vector<DESK_GROUP *> groups;
  std::vector<OBJECT> icon_objects;
  OBJECT *saved_icon_tree = nullptr;
  EDIT_VALIDATE_HOOK previous_hook = nullptr;
};
