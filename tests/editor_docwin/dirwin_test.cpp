// The directory window on folders made for each test: what a folder lists (pairs of .rsc and
// .rsx, folders first, whole names), the text lines, drives as mounted file systems, opening
// subfolders and going back up by closing, the icon grid re-flowing, Esc, selection beyond the
// 1024 the selection holds, resource files opened or dragged onto the desktop, a resource icon
// dropped on the window, the refresh after a save, and the information dialogs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "docwin_fixture.h"
#include "editor/app/desk_icons.h"
#include "editor/app/dirinfo.h"
#include "editor/app/dirwin.h"
#include "editor/app/doc_io.h"
#include "editor/app/modules/dirwin_module.h"
#include "editor/core/winpos.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_close.h"
#include "gem/window/win_scroll.h"
#include "platform/window.h"
#include "resource/spec.h"
#include "support/str.h"

namespace {

const char SMALL_RSC[] = "freemint+freemint/xaaes/src.km/widgets/mboxwdg.rsc";

class DirWindow : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    desk_icons_install();
    open_world();
    settings.asicons[win_kind_slot(DIRWIN_KIND)] = DIRWIN_TEXT;
    root = folder.path();
  }
  void TearDown() override {
    while (desk.groups && desk_remove_icon(desk.groups, 1, 0)) {
    }
    for (WINDOW_RECORD *r = win_list; r; r = r->next)
      if (r->id == DIRWIN_KIND) dirwin_destroy(r);
    master_mode = 0;
    settings.asicons[win_kind_slot(DIRWIN_KIND)] = 1;
    DocwinTest::TearDown();
  }
  void touch(const std::string &name, const std::string &content = "x") const {
    std::filesystem::create_directories(std::filesystem::path(folder.at(name)).parent_path());
    FILE *f = std::fopen(folder.at(name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fputs(content.c_str(), f);
    std::fclose(f);
  }
  void mkdirs(const std::string &name) const { std::filesystem::create_directories(folder.at(name)); }
  // A real resource file of the corpus under the name.
  void resource(const std::string &name) const {
    std::filesystem::copy_file(corpus_dir() + "/" + SMALL_RSC, folder.at(name),
                               std::filesystem::copy_options::overwrite_existing);
  }
  static std::vector<std::string> names(const DIRWIN_LISTING &listing) {
    std::vector<std::string> out;
    for (int n = 0; n < listing.count; ++n) out.push_back(listing.names + listing.entries[n].name);
    return out;
  }
  std::vector<std::string> listed(const std::string &sub = "") {
    DIRWIN_LISTING listing = {};
    EXPECT_EQ(dirwin_list(&listing, (root + "/" + sub).c_str()), 1);
    std::vector<std::string> out = names(listing);
    dirwin_listing_free(&listing);
    return out;
  }
  DESK_GROUP *folder_icon(const std::string &path, int x = 300) {
    return desk_add_icon(0, DESK_FOLDER, x, 300, path.c_str(), static_cast<const char *>(nullptr), "FOLDER");
  }
  static std::vector<std::string> window_names(WINDOW_RECORD *window) {
    std::vector<std::string> out;
    for (int n = 0; n < dirwin_count(window); ++n) out.push_back(dirwin_entry_name(window, n));
    return out;
  }
  static EVT_RECORD click_on(WINDOW_RECORD *window, int n, int clicks, int shift = 0) {
    GRECT rect = dirwin_entry_rect(window, n);
    EVT_RECORD event{};
    event.x = static_cast<int16_t>(rect.g_x + 20 + window->ws->origin_x);
    event.y = static_cast<int16_t>(rect.g_y + rect.g_h / 2 + window->ws->origin_y);
    event.clicks = static_cast<int16_t>(clicks);
    event.shift = static_cast<int16_t>(shift);
    return event;
  }
  // The texts of a running information dialog's fields, read in a step of its modal loop; OK
  // then ends it.
  static void read_dialog(int tree_index, std::vector<int> objects, int ok, std::vector<std::string> *out) {
    kit_later([tree_index, objects, ok, out] {
      OBJECT *tree = dirwin_module_tree(tree_index);
      for (int object : objects)
        out->push_back(tree[object].ob_flags & OF_HIDETREE ? "<hidden>" : obj_text_ptr(tree, object));
      int16_t x = 0, y = 0;
      objc_offset(tree, static_cast<int16_t>(ok), &x, &y);
      PF_POINT origin = {0, 0};
      pf_client_to_screen(dlgwin_top, &origin);
      kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
    });
  }
  TempDir folder{"varn_dirwin_"};
  std::string root;
};

// What a folder lists, in the order shown.
TEST_F(DirWindow, ListsFoldersFirstAndOneEntryForEachPairOfRscAndRsx) {
  struct CASE {
    const char *what;
    std::vector<std::string> files;
    int master;
    std::vector<std::string> shown;
  } cases[] = {
      {"a pair and a single", {"a.rsc", "a.rsx", "b.rsc"}, 0, {"a.rsc", "b.rsc"}},
      {"master mode shows the rsx", {"a.rsc", "a.rsx", "b.rsc"}, 1, {"a.rsx", "b.rsc"}},
      {"only a pair", {"x.rsc", "x.rsx"}, 0, {"x.rsc"}},
      {"a pair and another", {"a.rsc", "a.rsx", "c.rsc"}, 0, {"a.rsc", "c.rsc"}},
      {"base names differing in case are no pair", {"A.rsc", "a.rsx"}, 0, {"A.rsc", "a.rsx"}},
      {"other files stay out, any case of the extension counts",
       {"notes.txt", "B.RSC", "c.Rsx", "rsc", ".rsc"},
       0,
       {".rsc", "B.RSC", "c.Rsx"}},
  };
  for (const CASE &c : cases) {
    TempDir each("varn_dirlist_");
    for (const std::string &f : c.files) std::fclose(std::fopen(each.at(f).c_str(), "wb"));
    master_mode = c.master;
    DIRWIN_LISTING listing = {};
    ASSERT_EQ(dirwin_list(&listing, each.path().c_str()), 1) << c.what;
    EXPECT_EQ(names(listing), c.shown) << c.what;
    dirwin_listing_free(&listing);
  }
  master_mode = 0;
  mkdirs("zeta");
  mkdirs("alpha");
  touch("b.rsc");
  const std::string long_name = std::string(60, 'n') + ".rsc";
  touch(long_name);
  EXPECT_EQ(listed(), (std::vector<std::string>{"alpha", "zeta", "b.rsc", long_name})) << "names are kept whole";
  DIRWIN_LISTING listing = {};
  EXPECT_EQ(dirwin_list(&listing, (root + "/missing").c_str()), 0);
}

// The text lines: the mark, size, date, time and name; the 8.3 columns for a volume without
// long names (which no Linux volume is, so only the formatter meets them).
TEST_F(DirWindow, TheTextLinesShowSizeDateTimeAndName) {
  touch("data.rsc", "12345");
  mkdirs("sub");
  DIRWIN_LISTING listing = {};
  ASSERT_EQ(dirwin_list(&listing, root.c_str()), 1);
  ASSERT_EQ(listing.count, 2);
  EXPECT_EQ(listing.short_names, 0);
  char line[400];
  dirwin_format_line(&listing, &listing.entries[1], line, sizeof line);
  std::string text = line;
  EXPECT_EQ(text.substr(0, 15), "            5  ") << text;
  EXPECT_EQ(text.substr(text.size() - 10), "  data.rsc") << text;
  dirwin_format_line(&listing, &listing.entries[0], line, sizeof line);
  EXPECT_EQ(line[3], 7) << "a folder's mark";
  listing.short_names = 1;
  dirwin_format_line(&listing, &listing.entries[1], line, sizeof line);
  EXPECT_EQ(std::string(line).substr(0, 29), "     data     rsc         5  ") << line;
  listing.entries[1].attributes = DIRWIN_READ_ONLY;
  dirwin_format_line(&listing, &listing.entries[1], line, sizeof line);
  EXPECT_EQ(line[3], 127) << "a read-only file's mark";
  dirwin_listing_free(&listing);
}

// File names are UTF-8 on the disk; the window's lines show them in the Atari character set
// it draws ("\xC3\xBC" is 'u' with diaeresis, 0x81 in that set), its title in the frame's set
// ("\xC3\x9C", 'U' with diaeresis, is 0x9A in the Atari set, 0xDC in the frame's).
TEST_F(DirWindow, UtfEightNamesShowInTheAtariCharacterSet) {
  mkdirs(
      "\xC3\x9C"
      "ber");
  touch(
      "\xC3\x9C"
      "ber/Mein \xC3\xBC"
      "ber.rsc");
  DESK_GROUP *icon = folder_icon(root +
                                 "/\xC3\x9C"
                                 "ber");
  WINDOW_RECORD *window = dirwin_open_group(icon);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(std::string(window->title), root +
                                            "/\xDC"
                                            "ber/");
  DIRWIN_LISTING listing = {};
  ASSERT_EQ(dirwin_list(&listing, (root + "/\xC3\x9C"
                                          "ber")
                                      .c_str()),
            1);
  char line[400];
  dirwin_format_line(&listing, &listing.entries[0], line, sizeof line);
  EXPECT_EQ(std::string(line).substr(std::strlen(line) - 15),
            "  Mein \x81"
            "ber.rsc")
      << line;
  dirwin_listing_free(&listing);
  win_close(window, 0);
}

// Drive icons name mounted file systems: "C:" the root, "A:" the home folder; other letters
// name nothing. A folder gets its separator only when it has none.
TEST_F(DirWindow, DrivesAreTheRootAndTheHomeFolder) {
  const char *home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  std::string home_folder = std::string(home) + (std::string(home).back() == '/' ? "" : "/");
  struct CASE {
    const char *payload;
    std::string folder;
  } cases[] = {
      {"C:", "/"}, {"c:\\", "/"}, {"A:", home_folder}, {"/tmp", "/tmp/"}, {"/tmp/", "/tmp/"}, {"B:", ""},
  };
  for (const CASE &c : cases) {
    DESK_GROUP group{};
    group.kind = DESK_DRIVE;
    group.payload = const_cast<char *>(c.payload);
    char folder_path[PATH_MAX_LEN];
    size_t before = alerts().size();
    EXPECT_EQ(dirwin_group_folder(&group, folder_path), c.folder.empty() ? 0 : 1) << c.payload;
    EXPECT_EQ(folder_path, c.folder) << c.payload;
    EXPECT_EQ(alerts().size() - before, c.folder.empty() ? 1u : 0u) << c.payload << ": the can't-open alert";
  }
  std::string long_path = "/" + std::string(PATH_MAX_LEN - 2, 'p');
  DESK_GROUP group{};
  group.kind = DESK_FOLDER;
  group.payload = long_path.data();
  char folder_path[PATH_MAX_LEN];
  EXPECT_EQ(dirwin_group_folder(&group, folder_path), 0) << "no room for the separator";
}

// Three subfolders opened in a row are three closes back to the first folder; the fourth close
// closes the window.
TEST_F(DirWindow, SubfoldersOpenInTheWindowAndEachCloseGoesBackUp) {
  mkdirs("one/two/three");
  touch("one/two/three/deep.rsc");
  DESK_GROUP *icon = folder_icon(root);
  WINDOW_RECORD *window = dirwin_open_group(icon);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->owner_icon, icon);
  EXPECT_EQ(std::string(window->title), root + "/");
  for (const char *sub : {"one", "two", "three"}) {
    ASSERT_EQ(window_names(window).front(), sub);
    dirwin_open_entry(window, 0);
  }
  EXPECT_EQ(window->open_count, 4);
  EXPECT_EQ(window_names(window), std::vector<std::string>{"deep.rsc"});
  EXPECT_EQ(std::string(window->title), root + "/one/two/three/");
  for (const char *back : {"/one/two/", "/one/", "/"}) {
    win_close(window, 0);
    ASSERT_EQ(window->open_count > 0, true);
    EXPECT_EQ(std::string(window->title), root + back);
  }
  EXPECT_EQ(window_names(window), std::vector<std::string>{"one"});
  win_close(window, 0);
  EXPECT_EQ(window->open_count, 0) << "the fourth close ends it";
}

// In the icon view a wider window shows more columns; Esc reads the folder again in its view.
TEST_F(DirWindow, TheGridReflowsAndEscRereadsInTheSameView) {
  for (int n = 0; n < 12; ++n) touch("f" + std::to_string(10 + n) + ".rsc");
  DESK_GROUP *icon = folder_icon(root);
  WINDOW_RECORD *window = dirwin_open_group(icon);
  ASSERT_NE(window, nullptr);
  dirwin_set_view(window, DIRWIN_ICONS);
  EXPECT_EQ(settings.asicons[7], DIRWIN_ICONS) << "slot 7 keeps the view";
  GRECT narrow = {0, 0, static_cast<int16_t>(3 * window->cell_w), 200};
  dirwin_size_adjust(window, &narrow, 2);
  int32_t narrow_width = window->doc_w;
  GRECT wide = {0, 0, static_cast<int16_t>(8 * window->cell_w), 200};
  dirwin_size_adjust(window, &wide, 2);
  EXPECT_EQ(narrow_width, 3 * window->cell_w);
  EXPECT_EQ(window->doc_w, 8 * window->cell_w) << "more columns";
  EXPECT_EQ(window->doc_h, 2 * window->cell_h);
  touch("new.rsc");
  EVT_RECORD esc{};
  esc.key = 0x011B;
  int quit = 0;
  EXPECT_EQ(dirwin_key(window, &esc, &quit), 1);
  EXPECT_EQ(dirwin_count(window), 13) << "read again";
  EXPECT_EQ(dirwin_view(window), DIRWIN_ICONS);
  win_close(window, 1);
}

// A click selects the entry under it, which is drawn inverted at once; a click elsewhere clears
// it again.
TEST_F(DirWindow, AClickSelectsAndInvertsTheEntry) {
  touch("one.rsc");
  touch("two.rsc");
  DESK_GROUP *icon = folder_icon(root);
  WINDOW_RECORD *window = dirwin_open_group(icon);
  ASSERT_NE(window, nullptr);
  kit_dispatch_pending();
  GRECT line = dirwin_entry_rect(window, 1);
  int before = black_pixels(window, line);
  EVT_RECORD click = click_on(window, 1, 1);
  dirwin_button(window, &click);
  kit_dispatch_pending();
  EXPECT_EQ(win_sel_owner, window);
  EXPECT_TRUE(bset_test(&win_selection, 1));
  EXPECT_GT(black_pixels(window, line), line.g_w * line.g_h / 2) << "inverted, " << before << " black before";
  EVT_RECORD away = click;
  away.y = static_cast<int16_t>(away.y + 10 * window->cell_h);
  dirwin_button(window, &away);
  kit_dispatch_pending();
  EXPECT_EQ(win_sel_owner, nullptr);
  EXPECT_EQ(black_pixels(window, line), before);
  win_close(window, 1);
}

// The selection holds the first 1024 entries; a double click opens an entry beyond them all the
// same.
TEST_F(DirWindow, EntriesFrom1024OnAreNotSelectedButOpenOnADoubleClick) {
  resource("a0000.rsc");
  for (int n = 1; n < 1030; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "a%04d.rsc", n);
    ASSERT_EQ(link(folder.at("a0000.rsc").c_str(), folder.at(name).c_str()), 0);
  }
  DESK_GROUP *icon = folder_icon(root);
  WINDOW_RECORD *window = dirwin_open_group(icon);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(dirwin_count(window), 1030);
  win_scroll_to(window, 1026 * window->cell_h);
  kit_dispatch_pending();
  EVT_RECORD click = click_on(window, 1027, 1);
  ASSERT_EQ(dirwin_entry_at(window, click.x - window->ws->origin_x, click.y - window->ws->origin_y), 1027);
  dirwin_button(window, &click);
  EXPECT_EQ(bset_count(&win_selection), 0) << "1027 cannot be held, and never turns into 3";
  int documents = resource_icon_count();
  EVT_RECORD twice = click_on(window, 1027, 2);
  dirwin_button(window, &twice);
  ASSERT_EQ(resource_icon_count(), documents + 1) << "opened on the desktop";
  RSC_DOC *opened = resource_icon_doc(resource_icon_at(documents));
  EXPECT_EQ(std::string(opened->path), root + "/a1027.rsc");
  EXPECT_EQ(opened->loaded, 1);
  win_close(window, 1);
}

// A resource file with a long name opens as a document with its whole path.
TEST_F(DirWindow, AResourceWithASixtyCharacterNameOpens) {
  const std::string name = std::string(56, 'L') + ".rsc";
  resource(name);
  DESK_GROUP *icon = folder_icon(root);
  WINDOW_RECORD *window = dirwin_open_group(icon);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(dirwin_count(window), 1);
  EXPECT_EQ(std::string(dirwin_entry_name(window, 0)).size(), 60u);
  dirwin_open_entry(window, 0);
  ASSERT_EQ(resource_icon_count(), 1);
  RSC_DOC *doc = resource_icon_doc(resource_icon_at(0));
  EXPECT_EQ(std::string(doc->path), root + "/" + name);
  EXPECT_EQ(doc->loaded, 1);
  win_close(window, 1);
}

// Two entries dragged onto the desktop become two document icons in the same arrangement.
TEST_F(DirWindow, TwoFilesDroppedOnTheDesktopKeepTheirArrangement) {
  resource("one.rsc");
  resource("two.rsc");
  DESK_GROUP *icon = folder_icon(root, 600);
  WINDOW_RECORD *window = dirwin_open_group(icon);
  ASSERT_NE(window, nullptr);
  bset_clear(&win_selection);
  bset_set(&win_selection, 0);
  bset_set(&win_selection, 1);
  win_sel_owner = window;
  GRECT first = dirwin_entry_rect(window, 0), second = dirwin_entry_rect(window, 1);
  WINDOW_RECORD *desktop = win_find_desktop();
  // A place of the desktop's background that no window and no icon covers.
  int16_t sx = -1, sy = -1;
  for (int y = 8; y < desktop->ws->work_h && sx < 0; y += 16)
    for (int x = 8; x < desktop->ws->work_w && sx < 0; x += 16) {
      PF_POINT p = work_point(desktop, x, y);
      WINDOW_RECORD *target = nullptr;
      int16_t tx, ty, object;
      dnd_drop(p.x, p.y, window, 0, &target, &tx, &ty, &object);
      if (target == desktop && object == 0) sx = static_cast<int16_t>(p.x), sy = static_cast<int16_t>(p.y);
    }
  ASSERT_GE(sx, 0);
  int16_t wx = 0, wy = 0;
  win_to_screen(window->ws, first.g_x, first.g_y, &wx, &wy, 1);
  dirwin_drop_entries(window, sx, sy, sx - wx, sy - wy);
  ASSERT_EQ(resource_icon_count(), 2);
  DESK_GROUP *a = resource_icon_at(0), *b = resource_icon_at(1);
  EXPECT_EQ(desk.tree[b->first].ob_x - desk.tree[a->first].ob_x, second.g_x - first.g_x);
  EXPECT_EQ(desk.tree[b->first].ob_y - desk.tree[a->first].ob_y, second.g_y - first.g_y);
  EXPECT_EQ(resource_icon_doc(a)->loaded && resource_icon_doc(b)->loaded, true);
  EXPECT_EQ(win_sel_owner, nullptr);
  win_close(window, 1);
}

// A resource icon dropped on a directory window is saved into the folder it shows, and the
// save re-reads the windows that show that folder (not those of the folder above it).
TEST_F(DirWindow, AResourceDroppedOnTheWindowIsSavedThereAndTheWindowRereads) {
  mkdirs("target");
  DESK_GROUP *above = folder_icon(root, 100);
  DESK_GROUP *there = folder_icon(root + "/target", 200);
  WINDOW_RECORD *parent = dirwin_open_group(above);
  WINDOW_RECORD *window = dirwin_open_group(there);
  ASSERT_TRUE(parent && window);
  EXPECT_EQ(dirwin_count(window), 0);
  DESK_GROUP *doc_icon = desk_add_icon(0, DESK_DOCUMENT, 400, 300, "SAVED.RSC", static_cast<const char *>(nullptr));
  ASSERT_NE(doc_icon, nullptr);
  RSC_DOC *doc = resource_icon_doc(doc_icon);
  doc->loaded = 1;
  doc_add_entry(doc, ENTRY_STRING, "TEXT", str_dup("hello"), 1, 1);
  ASSERT_EQ(desk.window_drop_hook(window, doc_icon, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_TRUE(std::filesystem::exists(root + "/target/SAVED.RSC"));
  EXPECT_EQ(window_names(window), std::vector<std::string>{"SAVED.RSC"});
  EXPECT_EQ(window_names(parent), std::vector<std::string>{"target"});
  win_close(window, 1);
  win_close(parent, 1);
}

// File Information of a sparse file of 5 GB shows its whole size; Folder Information counts
// the tree; a file that cannot be read gets the can't-open alert and no dialog.
TEST_F(DirWindow, TheInformationDialogsShowSizesInSixtyFourBits) {
  int fd = open(folder.at("big.rsc").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t{5} << 30), 0);
  close(fd);
  mkdirs("sub");
  touch("sub/x.rsc", "123");
  std::vector<std::string> shown;
  read_dialog(FILE_INFO_DIALOG, {FI_NAME, FI_SIZE}, FI_OK, &shown);
  EXPECT_EQ(dirinfo_file(folder.at("big.rsc").c_str()), 1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], folder.at("big.rsc"));
  EXPECT_EQ(shown[1], "5368709120");
  shown.clear();
  read_dialog(FOLDER_INFO_DIALOG, {FO_FOLDERS, FO_FILES, FO_SIZE}, FO_OK, &shown);
  EXPECT_EQ(dirinfo_folder(root.c_str()), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "5368709123"}));
  size_t before = alerts().size();
  EXPECT_EQ(dirinfo_file(folder.at("gone.rsc").c_str()), 0);
  EXPECT_EQ(alerts().size(), before + 1);
}

// The window of a drive icon's own folder tells about the disk: its folder stands as the drive.
TEST_F(DirWindow, TheDriveFolderShowsDiskInformationWithTheFolderAsTheDrive) {
  mkdirs("sub");
  touch("sub/x.rsc");
  DESK_GROUP *drive = desk_add_icon(0, DESK_DRIVE, 100, 300, "DRIVE", root.c_str());
  ASSERT_NE(drive, nullptr);
  WINDOW_RECORD *window = dirwin_open_group(drive);
  ASSERT_NE(window, nullptr);
  std::vector<std::string> shown;
  read_dialog(DISK_INFO_DIALOG, {DI_DRIVE, DI_FOLDERS, DI_FILES}, DI_OK, &shown);
  dirwin_info(window);
  EXPECT_EQ(shown, (std::vector<std::string>{root + "/", "1", "1"}));
  // Inside it, a folder tells about itself.
  dirwin_open_entry(window, 0);
  shown.clear();
  read_dialog(FOLDER_INFO_DIALOG, {FO_NAME, FO_FILES}, FO_OK, &shown);
  dirwin_info(window);
  EXPECT_EQ(shown, (std::vector<std::string>{root + "/sub/", "1"}));
  win_close(window, 1);
}

}  // namespace
