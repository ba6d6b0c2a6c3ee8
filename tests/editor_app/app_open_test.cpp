// Opening resources in the running program: files named on the command line, opening one
// again, a missing file, New and Save as with every output, and the "*" of the title.
#include <cstring>

#include "app_fixture.h"
#include "editor/app/desk_icons.h"
#include "editor/app/docwin.h"
#include "gem/objects/rect.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/window/win_close.h"
#include "platform/menu.h"
#include "resource/tree.h"

namespace {

const char *SAMPLE = "freemint+teradesk/desktop.rsc";

// A dialog entry named as the user names it: a box as its root.
RSC_ENTRY *add_dialog(RSC_DOC *d, const char *name) {
  OBJ_NODE *root = obj_new();
  root->type = G_BOX;
  root->ob_width = 20;
  root->ob_height = 10;
  RSC_ENTRY *entry = doc_add_entry(d, ENTRY_DIALOG, name, root, 1, 1);
  doc_set_modified(d, 1);
  return entry;
}

bool has_entry(const std::string &path, const char *name) {
  RSC_DOC *d = doc_new(path.c_str(), "check");
  const HOST_HOOKS *saved = host_set_hooks(nullptr);
  bool found = false;
  if (rsc_load(d, path.c_str(), DOC_LOAD_OPTIONS))
    for (RSC_ENTRY *e = d->ring.next; e != &d->ring; e = e->next) found |= std::strcmp(e->name, name) == 0;
  host_set_hooks(saved);
  doc_free(d, 1);
  return found;
}

}  // namespace

TEST_F(AppTest, AFileOnTheCommandLineOpensWithOneIconAndItsWindowTitle) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  int icons_seen = -1, entries = -1;
  std::vector<std::string> titles;
  std::string label;
  EXPECT_EQ(run({file("desktop.rsc")}, {[&] {
                  icons_seen = icons();
                  DESK_GROUP *icon = resource_icon_at(0);
                  if (icon && icon->block) label = icon->block->text;
                  entries = doc() ? doc()->entry_count : -1;
                  titles = doc_window_titles();
                  ctrl_key('Q');
                }}),
            0);
  EXPECT_EQ(icons_seen, 1);
  // The icon is labelled with the file's name, not with the folders of its path.
  EXPECT_EQ(label, "desktop");
  EXPECT_GT(entries, 0);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], file("desktop.rsc"));
  EXPECT_TRUE(alerts().empty());
}

// A name file on the command line stands for its resource file; opening the file again only
// tops its window: no second icon, no second window.
TEST_F(AppTest, ANameFileOpensItsResourceAndOpeningAgainOnlyTopsIt) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  int icons_after = -1;
  size_t windows_after = 0;
  run({file("desktop.vnf")}, {[&] {
        gui_open_resource(0, file("desktop.rsc").c_str(), 1);
        icons_after = icons();
        windows_after = doc_window_titles().size();
        ctrl_key('Q');
      }});
  EXPECT_EQ(icons_after, 1);
  EXPECT_EQ(windows_after, 1u);
}

// A missing file asks whether to make it; the new document is to be the file named (its full
// path, in the folder named, not the current one), and its first Save writes it there.
TEST_F(AppTest, AMissingFileAsksToCreateItAndSaveWritesItWhereItWasNamed) {
  std::filesystem::create_directories(file("elsewhere"));
  answers() = {1};
  std::string path;
  size_t dialogs = 99;
  run({file("elsewhere/made.rsc")}, {[&] {
                                       path = doc() ? doc()->path : "";
                                       add_dialog(doc(), "MAIN");
                                       ctrl_key('S');
                                     },
                                     [&] {
                                       dialogs = pf_script_record().files.size();
                                       ctrl_key('Q');
                                     }});
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("not found"), std::string::npos) << alerts()[0];
  EXPECT_EQ(path, file("elsewhere/made.rsc"));
  EXPECT_EQ(dialogs, 0u) << "Save asks for no name";
  EXPECT_TRUE(has_entry(file("elsewhere/made.rsc"), "MAIN"));
}

// A folder of a resource's name is refused as no file, and nothing is made.
TEST_F(AppTest, AFolderNamedLikeAResourceIsRefusedAsNoFile) {
  std::filesystem::create_directories(file("x.rsc"));
  answers() = {1};
  int icons_seen = -1;
  run({file("x.rsc")}, {[&] {
        icons_seen = icons();
        ctrl_key('Q');
      }});
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("is a folder, not a file"), std::string::npos) << alerts()[0];
  EXPECT_EQ(icons_seen, 0);
}

// Paths are shown and stored as the system names them: a relative path on the command line
// becomes the full path with '/' (in the title and in the settings file), and a name with
// blanks and an umlaut shows its own letters in the title.
TEST_F(AppTest, PathsAreShownAndStoredAsTheSystemNamesThem) {
  std::filesystem::create_directories(file("sub"));
  const std::string name =
      "Mein \xC3\x9C"
      "ber Datei.rsc";
  copy_in(corpus(SAMPLE), "sub/" + name);
  // Relative to the current folder (the program's start folder, which it keeps).
  const std::string relative = std::filesystem::relative(file("sub"), std::filesystem::current_path()).string();
  ASSERT_EQ(relative.find(".."), 0u) << relative;
  same_home = true;
  std::vector<std::string> titles;
  std::string label;
  run({relative + "/" + name}, {[&] {
        titles = doc_window_titles();
        label = resource_icon_at(0)->block->text;
        ctrl_key('Q');
      }});
  // The window titles are in the platform's character set (CP1252): the U with umlaut is 0xDC.
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], dir +
                           "/sub/Mein \xDC"
                           "ber Datei.rsc");
  EXPECT_EQ(label,
            "Mein \x9A"
            "ber Dat")
      << "the icon's label (13 characters) in the Atari set";
  std::string inf;
  std::error_code ignored;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dir + "/home" + std::to_string(runs), ignored))
    if (entry.path().filename() == "varn.inf") inf = entry.path();
  std::ifstream in(inf);
  std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(settings.find("\"" + dir + "/sub/Mein "), std::string::npos) << settings;
  EXPECT_EQ(settings.find("\\sub"), std::string::npos) << settings;
  // The next start takes the document back with the path as the system names it.
  std::string restored;
  run({}, {[&] {
        restored = doc() ? doc()->path : "";
        ctrl_key('Q');
      }});
  EXPECT_EQ(restored, dir + "/sub/" + name);
}

// Save as asks for the name in a save dialog (whose button saves), not in an open one.
TEST_F(AppTest, SaveAsAsksInASaveDialog) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  std::vector<PF_FILE_REQUEST> asked;
  run({file("desktop.rsc")}, {[&] {
                                pf_script_file(0, "");
                                ctrl_key('M');
                              },
                              [&] {
                                asked = pf_script_record().files;
                                ctrl_key('Q');
                              }});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_FALSE(asked[0].overwrite_prompt) << "the save asks its own question";
}

// New, a dialog entry named MAIN through the "Name and Type" dialog (the letter d in the
// document window, the name typed, Return), which opens in the tree editor in the document
// window's place; closed, the document window is back. Save as: the resource, its name file and
// its C include are written, the entry is read back from the resource with its name from the
// name file, and the title loses its "*".
TEST_F(AppTest, NewThenSaveAsWritesEveryOutputAndTheTitleLosesItsStar) {
  std::string before, after, editor;
  int entries_before = -1, entries_after = -1;
  pf_script_file(1, file("fresh.rsc"));
  run({}, {[&] { ctrl_key('N'); },
           [&] {
             entries_before = doc() ? doc()->entry_count : -1;
             kit_key('D', "d");
           },
           [&] {
             for (const char *c : {"M", "A", "I", "N"}) kit_key(c[0], c);
             kit_key(PF_VK_RETURN);
           },
           [&] {
             WINDOW_RECORD *top = win_get_top();
             editor = top && top->id == 3 && top->title ? top->title : "";
             menu(M_CLOSE);
           },
           [&] {
             entries_after = doc() ? doc()->entry_count : -1;
             auto titles = doc_window_titles();
             before = titles.empty() ? "" : titles[0];
             ctrl_key('M');
           },
           [&] {
             auto titles = doc_window_titles();
             after = titles.empty() ? "" : titles[0];
             ctrl_key('Q');
           }});
  EXPECT_EQ(entries_after, entries_before + 1);
  EXPECT_EQ(editor, "MAIN");
  EXPECT_EQ(before.rfind("*", 0), 0u) << "[" << before << "]";
  EXPECT_EQ(after.find('*'), std::string::npos) << after;
  EXPECT_TRUE(has_entry(file("fresh.rsc"), "MAIN"));
  ASSERT_TRUE(exists(file("fresh.vnf")));
  std::ifstream include(file("fresh.h"));
  std::string text((std::istreambuf_iterator<char>(include)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("MAIN"), std::string::npos) << text;
  // A resource file keeps no names: without the name file beside it the entry is not MAIN.
  std::filesystem::rename(file("fresh.vnf"), file("kept.vnf"));
  EXPECT_FALSE(has_entry(file("fresh.rsc"), "MAIN"));
}

// A first start: the main menu in the frame with its five titles, the Window menu's document
// items, and the desktop drawn in its fill.
TEST_F(AppTest, TheMainMenuAndTheDesktopShowAtTheStart) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  std::string dump;
  uint32_t fill = 0, expected = 0;
  run({file("desktop.rsc")}, {[&] {
        dump = pf_menu_dump(pf_get_menu(win_layer.frame));
        show_frame();
        kit_dispatch_pending();
        WINDOW_RECORD *desktop = win_find_desktop();
        // A corner of the desktop that no window covers.
        PF_POINT p = kit_screen_point(desktop->ws->window, desktop->ws->origin_x + desktop->ws->work_w - 4,
                                      desktop->ws->origin_y + desktop->ws->work_h - 60);
        fill = kit_screen_image().pixel(p.x, p.y) & 0xFFFFFF;
        expected = vdi_colour_ref(desk.fill_colour) & 0xFFFFFF;
        ctrl_key('Q');
      }});
  for (const char *title : {"\"&File \"", "\"&Window \"", "\"&Options \"", "\"&Preferences \"", "\"&Help\""})
    EXPECT_NE(dump.find(title), std::string::npos) << title << " in\n" << dump;
  EXPECT_NE(dump.find("item 49 \"desktop"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\\tCtrl+1\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("item 50 \"untitled"), std::string::npos) << dump;
  EXPECT_EQ(fill, expected);
}

// A named path too long for a path buffer is refused with a message and opens nothing; it is
// never cut into the name of another file. A name file stands for its resource file, and its
// too long path is refused the same way.
TEST_F(AppTest, ACommandLinePathTooLongForAPathBufferIsRefused) {
  const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
  const std::string folder = file(deep);
  std::filesystem::create_directories(folder);
  copy_in(corpus(SAMPLE), deep + "/desktop.rsc");
  for (const char *name : {"desktop.rsc", "desktop.vnf"}) {
    SCOPED_TRACE(name);
    answers() = {1};
    alerts().clear();
    int icons_seen = -1;
    run({folder + "/" + name}, {[&] {
          icons_seen = icons();
          ctrl_key('Q');
        }});
    EXPECT_EQ(icons_seen, 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("is too long"), std::string::npos) << alerts()[0];
  }
}

// Alt+T and Alt+O, typed while the document window is on top, are the shortcuts of its menu's
// "As text" and "As icons", although the menu bar on screen is the main menu's.
TEST_F(AppTest, AltTAndAltOTypedSwitchTheDocumentWindowsView) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  int as_text = -1, as_icons = -1;
  auto alt_key = [](int vk) {
    show_frame();
    kit_key_down(PF_VK_MENU);
    kit_key(vk);
    kit_key_up(PF_VK_MENU);
  };
  auto view = [] {
    for (WINDOW_RECORD *r = win_list; r; r = r->next)
      if (r->id == DOCWIN_KIND && r->open_count > 0) return docwin_view(r);
    return -1;
  };
  run({file("desktop.rsc")}, {[&] { alt_key('T'); },
                              [&] {
                                as_text = view();
                                alt_key('O');
                              },
                              [&] {
                                as_icons = view();
                                ctrl_key('Q');
                              }});
  EXPECT_EQ(as_text, DOCWIN_TEXT);
  EXPECT_EQ(as_icons, DOCWIN_ICONS);
}

// A new resource icon never lies on another icon: a file that fails to open gives its place
// back once (its removal puts the place it was given on the free places again), and a free
// place that an icon has taken since is passed over.
TEST_F(AppTest, NewResourceIconsNeverCoverAnotherIcon) {
  std::ofstream(file("bad.rsc")) << "this is no resource file";
  std::vector<GRECT> rects;
  auto icon_rects = [&] {
    rects.clear();
    DESK_GROUP *group = desk.groups;
    if (group) do {
        GRECT rect;
        desk_icon_rect(group->first, &rect);
        rects.push_back(rect);
        group = group->next;
      } while (group != desk.groups);
  };
  answers() = {1, 1, 1, 1};
  run({file("bad.rsc")}, {[&] {
                            show_frame();
                            // A free place that the trash can lies on.
                            GRECT trash = {0, 0, 0, 0};
                            for (DESK_GROUP *g = desk.groups; g; g = g->next == desk.groups ? nullptr : g->next)
                              if (g->kind == DESK_TRASH)
                                trash = {desk.tree[g->first].ob_x, desk.tree[g->first].ob_y,
                                         desk.tree[g->first].ob_width, desk.tree[g->first].ob_height};
                            desk_pos_push(&trash);
                            ctrl_key('N');
                          },
                          [&] { ctrl_key('N'); }, [&] { ctrl_key('N'); },
                          [&] {
                            icon_rects();
                            answers() = {2, 2, 2};
                            ctrl_key('Q');
                          }});
  EXPECT_EQ(icons(), 0) << "the program has ended";
  ASSERT_GE(rects.size(), 6u) << "the trash, two drives and three new documents";
  for (size_t i = 0; i < rects.size(); i++)
    for (size_t j = i + 1; j < rects.size(); j++) {
      GRECT a = rects[i], b = rects[j];
      EXPECT_FALSE(rc_intersect(&a, &b)) << "icons " << i << " and " << j << " at " << rects[i].g_x << ","
                                         << rects[i].g_y << " and " << rects[j].g_x << "," << rects[j].g_y;
    }
}
