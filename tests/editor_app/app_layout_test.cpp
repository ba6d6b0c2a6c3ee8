// The window layout through the whole program: the windows open when varn ends, and the main
// window's place, come back at the next start from the settings file that the end wrote.
#include "app_fixture.h"
#include "editor/app/docwin.h"
#include "gem/window/win_rect.h"
#include "gem_window/frame_rect.h"
#include "resource/tree.h"

namespace {

const char *SAMPLE = "freemint+teradesk/desktop.rsc";

// The open window of a kind, or null.
WINDOW_RECORD *open_window(int id) {
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (r->id == id && r->open_count > 0) return r;
  return nullptr;
}
WINDOW_RECORD *document_window() { return open_window(DOCWIN_KIND); }

std::string windowpos_lines(const std::string &path) {
  std::ifstream in(path);
  std::string line, lines;
  while (std::getline(in, line))
    if (line.rfind("windowpos", 0) == 0) lines += line + "\n";
  return lines;
}

}  // namespace

// A document window moved by the user and left open at Quit: the next start without a file
// named shows the document's icon and its window again, at the place it had.
TEST_F(AppTest, TheDocumentWindowComesBackAtItsPlaceWhenNoFileIsNamed) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  GRECT left = {0, 0, 0, 0};
  run({file("desktop.rsc")}, {[&] {
                                WINDOW_RECORD *window = document_window();
                                ASSERT_NE(window, nullptr);
                                GRECT outer;
                                win_get_outer(window, &outer);
                                // Moved as the user drags it, away from where a new one opens.
                                pf_move_window(window->ws->window, outer.g_x + 37, outer.g_y + 23, outer.g_w - 40,
                                               outer.g_h - 30, 1);
                                win_get_outer(window, &left);
                              },
                              [&] { ctrl_key('Q'); }});
  const std::string inf = dir + "/home" + std::to_string(runs) + "/config/Varn/varn.inf";
  ASSERT_TRUE(exists(inf));
  // The document window's line carries the code of the first resource icon.
  EXPECT_NE(windowpos_lines(inf).find("windowpos 2 1 0 "), std::string::npos) << windowpos_lines(inf);

  same_home = true;
  int shown = 0, icon_count = 0;
  GRECT back = {0, 0, 0, 0};
  std::string title;
  run({}, {[&] {
             icon_count = icons();
             WINDOW_RECORD *window = document_window();
             shown = window != nullptr;
             if (!window) return;
             win_get_outer(window, &back);
             title = window->title ? window->title : "";
           },
           [&] { ctrl_key('Q'); }});
  EXPECT_EQ(icon_count, 1);
  ASSERT_EQ(shown, 1);
  EXPECT_NE(title.find("desktop"), std::string::npos) << title;
  // The settings keep places in 1/32000 of the screen: a pixel of rounding at most.
  EXPECT_NEAR(back.g_x, left.g_x, 1);
  EXPECT_NEAR(back.g_y, left.g_y, 1);
  EXPECT_NEAR(back.g_w, left.g_w, 1);
  EXPECT_NEAR(back.g_h, left.g_h, 1);
}

namespace {

std::string desktop_line(const std::string &path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("desktop ", 0) == 0) return line;
  return "";
}

}  // namespace

// The main window placed by the user comes back at the same place and size at every start,
// however often varn starts and ends: what the settings keep of it is what they give back.
TEST_F(AppTest, TheMainWindowComesBackAsItWasAtEveryStart) {
  GRECT placed = {0, 0, 0, 0};
  run({}, {[&] {
             show_frame();
             pf_move_window(win_layer.frame, 96, 22, 908, 632, 1);
             placed = frame_rect();
           },
           [&] { ctrl_key('Q'); }});
  ASSERT_EQ(rect_text(placed), "96,22 908x632");
  const std::string inf = dir + "/home" + std::to_string(runs) + "/config/Varn/varn.inf";
  const std::string first = desktop_line(inf);
  same_home = true;
  for (int start = 2; start <= 4; start++) {
    SCOPED_TRACE("start " + std::to_string(start));
    GRECT back = {0, 0, 0, 0};
    run({}, {[&] { back = frame_rect(); }, [&] { ctrl_key('Q'); }});
    EXPECT_EQ(rect_text(back), rect_text(placed));
    EXPECT_EQ(desktop_line(inf), first);
  }
}

// Settings files whose main window lies off the screen, or is larger than it (a window that
// grew at every start): the window comes up on the screen; one larger than the screen both
// ways fills it, maximised.
TEST_F(AppTest, AMainWindowOffTheScreenComesBackOntoIt) {
  struct Case {
    const char *rect;  // in 1/32000 of the screen
    const char *placed;
  };
  const Case cases[] = {
      {"-524 0 20000 20000", "0,0 640x480"},
      {"20000 -3000 20000 20000", "384,0 640x480"},
      {"-524 0 32625 32500", "maximised"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rect);
    const std::string home = dir + "/home" + std::to_string(runs + 1);
    std::filesystem::create_directories(home + "/config/Varn");
    {
      std::ofstream out(home + "/config/Varn/varn.inf");
      out << "windowpos 100 1 -1 " << c.rect << "\n"
          << "desktop 0 1 " << c.rect << " 0 0 0 0\n";
    }
    same_home = false;
    std::string placed;
    run({}, {[&] { placed = pf_is_zoomed(win_layer.frame) ? "maximised" : rect_text(frame_rect()); },
             [&] { ctrl_key('Q'); }});
    EXPECT_EQ(placed, c.placed);
  }
}

// A tree or menu editor window left open at Quit comes back at the next start on its entry, as
// if opened over the document window: the user's close gives the document window back.
TEST_F(AppTest, TheTreeAndMenuEditorWindowsComeBackAndTheirCloseGivesTheDocumentWindow) {
  struct Case {
    int kind;
    int id;
  };
  for (const Case &c : {Case{ENTRY_DIALOG, 3}, Case{ENTRY_MENU, 4}}) {
    SCOPED_TRACE(c.id);
    same_home = false;
    copy_in(corpus(SAMPLE), "desktop.rsc");
    std::string name;
    run({file("desktop.rsc")}, {[&] {
                                  WINDOW_RECORD *window = document_window();
                                  ASSERT_NE(window, nullptr);
                                  RSC_ENTRY *entry = nullptr;
                                  for (int n = 0; n < docwin_count(window) && !entry; ++n)
                                    if (docwin_entries(window)[n]->kind == c.kind) entry = docwin_entries(window)[n];
                                  ASSERT_NE(entry, nullptr);
                                  name = entry->name;
                                  EXPECT_EQ(docwin_open_entry(window, entry), window);
                                },
                                [&] { ctrl_key('Q'); }});
    const std::string inf = dir + "/home" + std::to_string(runs) + "/config/Varn/varn.inf";
    EXPECT_NE(windowpos_lines(inf).find("windowpos " + std::to_string(c.id) + " 1 "), std::string::npos)
        << windowpos_lines(inf);

    same_home = true;
    std::string title;
    int opens = 0, editor_after = -1, opens_after = 0;
    run({}, {[&] {
               WINDOW_RECORD *window = open_window(c.id);
               if (!window) return;
               title = window->title ? window->title : "";
               opens = window->open_count;
               menu(M_CLOSE);
             },
             [&] {
               WINDOW_RECORD *window = document_window();
               editor_after = open_window(c.id) ? 1 : 0;
               opens_after = window ? window->open_count : 0;
               ctrl_key('Q');
             }});
    EXPECT_EQ(title, name);
    EXPECT_EQ(opens, 2) << "as if opened over the document window";
    EXPECT_EQ(editor_after, 0);
    EXPECT_EQ(opens_after, 1) << "the document window is back";
  }
}

// A settings file with far more icons than the desktop takes (its lines repeated many times):
// the icons the desktop shows already are dropped (the one trash can, a drive or resource of
// the same path), the rest beyond its room refused with one message, and the file named on
// the command line still opens. The file Quit writes holds each icon once.
TEST_F(AppTest, ASettingsFileWithTooManyIconsKeepsRoomForTheCommandLine) {
  copy_in(corpus("freemint+teradesk/desktop.rsc"), "desktop.rsc");
  const std::string folder = dir + "/home" + std::to_string(runs + 1) + "/config/Varn";
  std::filesystem::create_directories(folder);
  {
    std::ofstream inf(folder + "/varn.inf");
    for (int n = 0; n < 300; n++) {
      inf << "trashcan \"RUBBISH\" 250 0 2250 1666\n";
      inf << "disk \"A:\" \"FLOPPY A\" 2750 0 2250 1666\n";
      inf << "disk \"C:\" \"FILE SYSTEM\" 5250 0 2250 1666\n";
    }
    for (int n = 0; n < 1100; n++) inf << "resource 7750 0 2250 1666 \"" << dir << "/gone" << n << ".rsc\"\n";
    for (int n = 0; n < 50; n++) inf << "resource 7750 0 2250 1666 \"" << dir << "/gone0.rsc\"\n";
  }
  same_home = true;
  answers() = {1};
  int trash = 0, drives = 0, opened = 0;
  ::testing::internal::CaptureStdout();
  run({file("desktop.rsc")}, {[&] {
        for (DESK_GROUP *g = desk.groups; g; g = g->next == desk.groups ? nullptr : g->next) {
          trash += g->kind == DESK_TRASH;
          drives += g->kind == DESK_DRIVE;
        }
        for (const std::string &title : doc_window_titles()) opened += title == file("desktop.rsc");
        ctrl_key('Q');
      }});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(trash, 1);
  EXPECT_EQ(drives, 2);
  EXPECT_EQ(opened, 1) << "the command line's file has its window";
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("no room"), std::string::npos) << alerts()[0];
  size_t lines = 0;
  for (size_t at = out.find("no room"); at != std::string::npos; at = out.find("no room", at + 1)) lines++;
  EXPECT_LE(lines, 1u) << "the refusals are not logged one by one";
  std::ifstream written(folder + "/varn.inf");
  std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  size_t trash_lines = 0, gone0 = 0;
  for (size_t at = text.find("trashcan"); at != std::string::npos; at = text.find("trashcan", at + 1)) trash_lines++;
  for (size_t at = text.find("/gone0.rsc"); at != std::string::npos; at = text.find("/gone0.rsc", at + 1)) gone0++;
  EXPECT_EQ(trash_lines, 1u);
  EXPECT_EQ(gone0, 1u);
}
