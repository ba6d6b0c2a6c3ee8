// The settings file: the first start, the order of the written keys, a round trip of every
// key with the reader's corrections, and writes that fail.
#include <sys/stat.h>

#include "gem/objects/rsc_screen.h"
#include "gem/window/win_layout.h"
#include "platform/testkit/scripted_providers.h"
#include "settings_fixture.h"
#include "support/str.h"

namespace {

TEST_F(SettingsTest, FirstStartWithoutAFileShowsTheDefaultDesktop) {
  open_desktop();
  // Startup reads in two passes, first with 0 and no window records, then with 1 and room for
  // them. Both return 0 when there is no file, and the path stays empty.
  EXPECT_EQ(settings_load_startup(0, nullptr, 0), 0);
  WIN_LAYOUT_REC records[WIN_LAYOUT_MAX] = {};
  EXPECT_EQ(settings_load_startup(1, records, WIN_LAYOUT_MAX), 0);
  EXPECT_STREQ(settings_path, "");
  std::vector<std::string> shown = icons();
  ASSERT_EQ(shown.size(), 3u);
  // Only the kind is compared for the trash can and the last drive, as their labels are not fixed
  // by this test.
  EXPECT_EQ(shown[0].substr(0, 2), "1 ");  // the trash can with its own text
  EXPECT_EQ(shown[1], "4 FLOPPY A");
  EXPECT_EQ(shown[2].substr(0, 2), "4 ");
  // New Desktop builds the same set again.
  cmd_new_desktop();
  EXPECT_EQ(icons().size(), 3u);
}

TEST_F(SettingsTest, TheFileIsFoundInTheHomeFolderThenInTheConfigFolder) {
  std::filesystem::create_directories(dir / "config" / "Varn");
  write_file(dir / "config" / "Varn" / "varn.inf", "snapx 24\n");
  EXPECT_EQ(settings_load_startup(0, nullptr, 0), 1);
  EXPECT_EQ(settings.snapx, 24);
  EXPECT_NE(std::string(settings_path).find("config"), std::string::npos);
  // The remembered path is emptied so that the second call searches again. The file in the config
  // folder still exists, so reading 40 instead of 24 shows that the home folder comes first.
  settings_path[0] = 0;
  std::filesystem::create_directories(dir / "home" / "defaults");
  write_file(dir / "home" / "defaults" / "varn.inf", "snapx 40\n");
  EXPECT_EQ(settings_load_startup(0, nullptr, 0), 1);
  EXPECT_EQ(settings.snapx, 40);
  EXPECT_NE(std::string(settings_path).find("defaults"), std::string::npos);
}

TEST_F(SettingsTest, WritingGivesTheKeywordsInOrderAndThirtyTwoExtensionLines) {
  std::filesystem::path file = dir / "order.inf";
  ASSERT_EQ(settings_write(file.c_str(), nullptr, 0), 1);
  std::string text = read_file(file);
  std::vector<std::string> words = keywords_of(text);
  std::vector<std::string> expected = {"language", "extlang", "overlay", "snapx",   "snapy", "autosize", "editobjs",
                                       "extended", "safety",  "toolbar", "desktop", "sort",  "parts"};
  for (int n = 0; n < 32; n++) expected.push_back("extension");
  for (const char *word :
       {"flags",   "flags2",   "deskcol",   "windcol",  "backup",     "tempfiles",  "namerule", "namerule",
        "namelen", "dialmode", "dclick",    "idisplay", "menus",      "asicons",    "growbox",  "hollow",
        "menumar", "dropdown", "overwrite", "dialwind", "selector",   "askswapped", "autosave", "statusbar",
        "solid",   "compare",  "fkeys",     "draw3d",   "no_desktop", "crcstring"})
    expected.push_back(word);
  EXPECT_EQ(words, expected);
  std::vector<std::string> lines = lines_of(text);
  // The engine writes a blank before every quoted text.
  EXPECT_EQ(lines[0], "language  \"en\"");
  EXPECT_EQ(lines[3], "snapx 8");
  EXPECT_EQ(lines[13], "extension  1  \"h\"");
  // The number takes two columns, so 1 has an extra blank in front and 17 has not.
  EXPECT_EQ(lines[13 + 16], "extension 17  \"$$$\"");
  EXPECT_EQ(lines[13 + 31], "extension 32  \"bgh\"");
  EXPECT_EQ(lines[45], "flags 268959745");
  EXPECT_EQ(lines[51], "namerule 1  \"\"  \"\" 1 0 1 0");
  EXPECT_EQ(lines[52], "namerule 2  \"_\"  \"\" 0 1 1 0");
  // A successful write makes its file the current settings path; the failure tests below depend on
  // this.
  EXPECT_STREQ(settings_path, file.c_str());
}

TEST_F(SettingsTest, WritingAddsTheExtensionAndLeavesNoTemporaryFile) {
  ASSERT_EQ(settings_write((dir / "plain").c_str(), nullptr, 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "plain.inf"));
  int files = 0;
  // Only regular files count, so folders made by the fixture do not matter; a temporary file left
  // behind would make it 2.
  for (auto &entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// Every key, with values the reader corrects.
const char *every_key =
    "# a comment\n"
    "; another\n"
    "\n"
    "unknown 1 2 3\n"
    "language 1\n"
    "extlang 3\n"
    "overlay \"MyLook\"\n"
    "snapx 1\n"
    "SNAPY 12\n"
    "autosize 0\n"
    "editobjs 0\n"
    "extended 15\n"
    "safety 7\n"
    "toolbar 100 whatever\n"
    "windowpos 2 1 0 3125 2083 20000 20000\n"
    "windowpos 3 1 5 100 100 0 500\n"
    "windowpos 11 1 0 0 0 100 100\n"
    "windowpos 101 1 0 0 0 100 100\n"
    "windowpos 111 1 0 0 0 100 100\n"
    "windowpos 106 1 0 0 0 100 100\n"
    "desktop 100 0 0 0 16000 16000 0 0 0 0\n"
    "sort 9 0\n"
    "parts 0 1 0 1 0 1 0 1 0 1 0 1 1\n"
    "extension 0 \"zzz\"\n"
    "extension 33 \"zzz\"\n"
    "extension 5 \"abcd\"\n"
    "extension 6 \"\"\n"
    "resource 0 0 2000 2000 \"\"\n"
    "disk \"C:\" \"Drive C\" 100 100 2000 2000\n"
    "trashcan \"Bin\" 200 5000 2000 2000\n"
    "object\n"
    "folder \"/tmp\" \"Temp\" 4000 100 2000 2000\n"
    "prg \"/bin/true\" \"True\" 6000 100 2000 2000\n"
    "rsctree 0 0 100 100\n"
    "printer \"Printer\" 0 0 100 100\n"
    "flags 2130706433\n"
    "deskcol 9 -3\n"
    "windcol 2 20\n"
    "backup 1 0 1\n"
    "tempfiles 1\n"
    "namerule 1 \"$\" \"X\" 1 0 1 0\n"
    "namerule 2 \"_.\" \"\" 0 1 0 1\n"
    "namerule 3 \"q\" \"\" 1 1 1 1\n"
    "namelen 33 0\n"
    "dialmode 5 5\n"
    "dclick 9\n"
    "idisplay 255 1 1\n"
    "menus 1 0 1 0 1 0 1 0 1 0 1 0 1\n"
    "asicons 0 1 0 1 0 1 0 1 0 1 0 1 0\n"
    "growbox 0\n"
    "hollow 0\n"
    "menumar 3 2 1 1\n"
    "dropdown 0\n"
    "overwrite 1\n"
    "dialwind 1\n"
    "solid 1\n"
    "compare 77\n"
    "fkeys 0\n"
    "selector 1\n"
    "askswapped 1\n"
    "autosave 0\n"
    "statusbar 0 0\n"
    "draw3d 2\n"
    "no_desktop 0\n"
    "flags2 13\n"
    "crcstring 1\n";

// The input mixes good values with ones out of range, unknown keys and incomplete lines. After one
// reading the corrected values are checked one by one; then the file is written, read and written
// again to show that corrected values no longer change.
TEST_F(SettingsTest, EveryKeyRoundTripsWithTheReadersCorrections) {
  open_desktop();
  write_file(dir / "every.inf", every_key);
  WIN_LAYOUT_REC records[WIN_LAYOUT_MAX] = {};
  EXPECT_EQ(read_settings(dir / "every.inf", 1, records, WIN_LAYOUT_MAX), 1);
  int16_t cell_w = 0, cell_h = 0;
  // The grid step of 1 in the file is too small and becomes the width of a character cell, so the
  // expected value is asked for here and not fixed.
  rsc_char_cell(&cell_w, &cell_h);
  EXPECT_EQ(settings.language, 1);
  EXPECT_EQ(settings.extlang, 3);
  EXPECT_STREQ(settings.overlay, "MyLook");
  EXPECT_EQ(settings.snapx, cell_w);
  // The key is in capitals in the file, which the reader accepts; 12 is in range and stays.
  EXPECT_EQ(settings.snapy, 12);
  EXPECT_EQ(settings.autosize, 0);
  EXPECT_EQ(settings.extended, 0);
  // The replacement depends on the key: safety 7 becomes 1 and extended 15 becomes 0, while sort 9
  // is held at 2.
  EXPECT_EQ(settings.safety, 1);
  EXPECT_EQ(settings.sort, 2);
  EXPECT_EQ(settings.sort_ascending, 0);
  EXPECT_EQ(settings.parts[12], 1);
  // An extension is cut to three characters, and an empty one leaves the entry as it was.
  EXPECT_STREQ(file_ext[5], "abc");
  EXPECT_STREQ(file_ext[6], "mod");
  // The file's 2130706433 is 0x7F000001; the reader clears bits 24 to 27 and keeps the others.
  EXPECT_EQ(settings.flags, 0x70000001u);
  // Numbers beyond a limit are held at it: 9 becomes 7, -3 becomes 0, and the window colour 20
  // becomes 15.
  EXPECT_EQ(settings.deskcol, 7);
  EXPECT_EQ(settings.deskcol_color, 0);
  EXPECT_EQ(settings.windcol_color, 15);
  EXPECT_STREQ(settings.namerule[0].add, "$");
  EXPECT_STREQ(settings.namerule[1].add, "_.");
  EXPECT_EQ(settings.namelen, 32);
  EXPECT_EQ(settings.namelen_case, 0);
  // The two numbers of this key are treated differently: the first 5 falls back to 0, the second
  // is held at 2.
  EXPECT_EQ(settings.dialmode, 0);
  EXPECT_EQ(settings.dialmode_alerts, 2);
  EXPECT_EQ(settings.dclick, 3);
  EXPECT_EQ(settings.idisplay, 255);
  EXPECT_EQ(settings.menumar_fill, 1);
  EXPECT_EQ(settings.compare, 77);
  EXPECT_EQ(settings.statusbar_second, 0);
  EXPECT_EQ(settings.draw3d, 2);
  EXPECT_EQ(settings.flags2, 13u);
  EXPECT_EQ(settings.crcstring, 1);
  EXPECT_EQ(settings.desktop, 100);
  EXPECT_EQ(settings.desktop_menu, 0);
  // 16000 units across are 16000 x 640 / 20000 = 512 pixels.
  EXPECT_EQ(settings.desktop_w, 512);
  // Two window lines fill records: the first at 100, 50 of 640 x 480, the second of width
  // 0 at 0, 0; ids 11, 101, 111 and 106 are left out.
  EXPECT_EQ(records[0].id, 2);
  EXPECT_EQ(records[0].x, 100);
  EXPECT_EQ(records[0].y, 50);
  EXPECT_EQ(records[0].w, 640);
  EXPECT_EQ(records[0].h, 480);
  EXPECT_EQ(records[0].open, 1);
  EXPECT_EQ(records[1].id, 3);
  EXPECT_EQ(records[1].owner_code, 5);
  EXPECT_EQ(records[1].x, 0);
  EXPECT_EQ(records[1].y, 0);
  // Records are filled from the front without gaps, so an id of 0 marks the end of the used ones.
  EXPECT_EQ(records[2].id, 0);
  // The icons: drive, trash can, folder and program; the empty resource line left a place.
  std::vector<std::string> shown = icons();
  // Four lines make icons; the printer, rsctree and bare object lines make none.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "4 Drive C");
  EXPECT_EQ(shown[1], "1 Bin");
  EXPECT_EQ(shown[2], "5 Temp");
  EXPECT_EQ(shown[3], "6 True");
  EXPECT_EQ(desk_pos_count(), 1);

  // Written and read again, the file is the same: every value survived.
  ASSERT_EQ(settings_write((dir / "first.inf").c_str(), nullptr, 0), 1);
  // The writer takes the free place off the stack and saves it as a resource line with an empty
  // name, so it comes back when the file is read.
  EXPECT_EQ(desk_pos_count(), 0);
  std::string first = read_file(dir / "first.inf");
  EXPECT_NE(first.find("\nresource 0 0 2000 2000 \"\"\n"), std::string::npos);
  // The position is written from whole pixels: 100 units down are 2.4 pixels, held as 2, which
  // gives 83. The size is the icon's own, 72 x 40 pixels, and not the 2000 x 2000 of the input.
  EXPECT_NE(first.find("\nfolder \"/tmp\" \"Temp\" 4000 83 2250 1666\n"), std::string::npos);
  // Settings and icons are cleared so that the second file can get its values only from the first.
  settings = SETTINGS{};
  desk_remove_fixed_icons();
  EXPECT_EQ(read_settings(dir / "first.inf", 1), 1);
  ASSERT_EQ(settings_write((dir / "second.inf").c_str(), nullptr, 0), 1);
  EXPECT_EQ(read_file(dir / "second.inf"), first);
}

TEST_F(SettingsTest, TheWriterMakesWindowLinesInScreenUnits) {
  WINDOW_RECORD *window = win_create(0, 2);
  ASSERT_NE(window, nullptr);
  window->outer = GRECT{100, 50, 640, 480};
  WINDOW_RECORD *empty = win_create(0, 3);
  // A window without width gets no line at all.
  empty->outer = GRECT{10, 10, 0, 100};
  ASSERT_EQ(settings_write((dir / "windows.inf").c_str(), nullptr, 0), 1);
  std::string text = read_file(dir / "windows.inf");
  // Without records the state is 0 and the code -1; the rectangle is the window's outer one in
  // screen units.
  EXPECT_NE(text.find("\nwindowpos 2 0 -1 3125 2083 20000 20000\n"), std::string::npos);
  EXPECT_EQ(text.find("windowpos 3 "), std::string::npos);
  // With layout records, they supply state, code and rectangle; the id stays the window's.
  WIN_LAYOUT_REC records[2] = {{7, 0, 0x30010000, 100, 50, 640, 480, 2}, {0, 0, 4, -20, 0, 10, 10, 1}};
  ASSERT_EQ(settings_write((dir / "windows.inf").c_str(), records, 2), 1);
  text = read_file(dir / "windows.inf");
  // The code is written in decimal, 805371904 for 0x30010000.
  EXPECT_NE(text.find("\nwindowpos 3 2 805371904 3125 2083 20000 20000\n"), std::string::npos);
  // Fractions are cut: a width of 10 pixels is 312.5 units and becomes 312, a height of 10 is
  // 416.7 and becomes 416.
  EXPECT_NE(text.find("\nwindowpos 2 1 4 -624 0 312 416\n"), std::string::npos);
}

TEST_F(SettingsTest, LanguagesAndMissingValues) {
  struct Case {
    // A language may be given by its code, quoted or not, or by its number.
    const char *line;
    int language;
  } cases[] = {{"language \"de\"", 1}, {"language 1", 1}, {"language en", 0}, {"language 0", 0}};
  for (const Case &c : cases) {
    write_file(dir / "lang.inf", std::string(c.line) + "\n");
    read_settings(dir / "lang.inf", 0);
    EXPECT_EQ(settings.language, c.language) << c.line;
  }
  // An unknown language gives the user's when that is English or German, else English.
  write_file(dir / "lang.inf", "language fr\n");
  read_settings(dir / "lang.inf", 0);
  // Either result is right, since it depends on the user's language on the machine that runs the
  // test.
  EXPECT_TRUE(settings.language == 0 || settings.language == 1);
  // A snapx line without a value switches the grid off.
  write_file(dir / "snap.inf", "snapx\n");
  read_settings(dir / "snap.inf", 0);
  EXPECT_EQ(settings.snapx, 0);
}

// Adds nothing to the fixture, but gives the failing writes a suite name of their own.
class SettingsWriteFailure : public SettingsTest {};

TEST_F(SettingsWriteFailure, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  std::filesystem::path good = dir / "good.inf";
  ASSERT_EQ(settings_write(good.c_str(), nullptr, 0), 1);
  std::string old = read_file(good);
  // A file name without extension gets ".inf", so the full device is reached through a link.
  std::filesystem::create_symlink("/dev/full", dir / "full.inf");
  // The link leads to a device that opens but reports a full disk on writing; the second path
  // fails earlier, because its folder does not exist.
  std::vector<std::string> failing = {(dir / "full.inf").string(), (dir / "missing" / "varn.inf").string()};
  std::filesystem::path locked = dir / "locked";
  std::filesystem::create_directories(locked);
  write_file(locked / "varn.inf", old);
  // Without write permission on the folder no file can be created or renamed in it, though the old
  // file there stays readable.
  chmod(locked.c_str(), 0555);
  if (geteuid() != 0) failing.push_back((locked / "varn.inf").string());  // root writes anywhere
  // Makes the new content differ from the old, so a file overwritten by mistake shows in the
  // comparisons below.
  settings.snapx = 99;
  for (const std::string &path : failing) {
    alerts().clear();
    EXPECT_EQ(settings_write(path.c_str(), nullptr, 0), 0) << path;
    EXPECT_EQ(alerts().size(), 1u) << path;
    // A failed write must not become the current path, or the next save would go to the place that
    // just failed.
    EXPECT_STREQ(settings_path, good.c_str()) << path;
  }
  // The permission is given back so that the folder can be cleared away after the test.
  chmod(locked.c_str(), 0755);
  EXPECT_EQ(read_file(locked / "varn.inf"), old);
  EXPECT_EQ(read_file(good), old);
  // The link must still be one; a writer that put a finished file in its place would have replaced
  // it.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "full.inf"));
  // A path longer than the path buffers is refused, never cut.
  alerts().clear();
  std::string long_path = (dir / std::string(300, 'x')).string();
  EXPECT_EQ(settings_write(long_path.c_str(), nullptr, 0), 0);
  EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(SettingsWriteFailure, TheFolderNameGoesIntoTheAlertEscaped) {
  // Bars and brackets of a name would otherwise add lines and buttons to the alert.
  std::string path = (dir / "a|b]c" / "varn.inf").string();
  alerts().clear();
  EXPECT_EQ(settings_write(path.c_str(), nullptr, 0), 0);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("a\\|b\\]c"), std::string::npos) << alerts()[0];
}

TEST_F(SettingsTest, LoadConfigWithAFileThatDoesNotOpenKeepsThePath) {
  std::filesystem::path good = dir / "good.inf";
  write_file(good, "snapx 24\n");
  settings_load_file(good.c_str());
  EXPECT_EQ(settings.snapx, 24);
  EXPECT_STREQ(settings_path, good.c_str());
  settings_load_file((dir / "none.inf").c_str());
  // The one alert belongs to the second call, as the first file loaded without any; the path still
  // names the file that could be read.
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_STREQ(settings_path, good.c_str());
}

}  // namespace

namespace {

TEST_F(SettingsTest, SaveConfigAddsTheExtensionAndLoadConfigReadsTheChosenFile) {
  pf_script_install();
  // The file selector's answer has no extension; the save adds ".inf" and keeps the completed
  // path.
  pf_script_file(1, (dir / "chosen").string());
  settings.snapx = 32;
  EXPECT_EQ(settings_save(1, nullptr, 0), 1);
  ASSERT_TRUE(std::filesystem::exists(dir / "chosen.inf"));
  EXPECT_STREQ(settings_path, (dir / "chosen.inf").c_str());
  // Changed after saving, so that 32 can come only from the file. The value 4 further down serves
  // the same purpose for the cancelled selector.
  settings.snapx = 8;
  pf_script_file(1, (dir / "chosen.inf").string());
  cmd_load_config();
  EXPECT_EQ(settings.snapx, 32);
  // Cancelled, nothing changes.
  pf_script_file(0, "");
  settings.snapx = 4;
  cmd_load_config();
  EXPECT_EQ(settings.snapx, 4);
}

TEST_F(SettingsTest, SavingWithoutAPathGoesToTheHomeFoldersDefaults) {
  std::filesystem::create_directories(dir / "home" / "defaults");
  // With 0 no file is asked for, and the empty path leads to the default place.
  EXPECT_EQ(settings_save(0, nullptr, 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "home" / "defaults" / "varn.inf"));
  // A path naming a folder gets the file name.
  std::string folder = (dir / "config").string() + "/";
  // The slash at the end marks the path as a folder, so the save puts "varn.inf" after it.
  str_lcopy(settings_path, sizeof settings_path, folder.c_str());
  EXPECT_EQ(settings_save(0, nullptr, 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "config" / "varn.inf"));
}

}  // namespace

namespace {

// With the desktop in the frame and no desktop window, the file carries the saved desktop
// rectangle, so a later switch to the desktop in a window opens it there.
TEST_F(SettingsTest, WithoutADesktopWindowTheSavedDesktopRectangleIsWritten) {
  // These pixels are the 3125 2083 20000 20000 of the expected line, and they convert back without
  // loss.
  settings.desktop_x = 100;
  settings.desktop_y = 50;
  settings.desktop_w = 640;
  settings.desktop_h = 480;
  ASSERT_EQ(settings_write((dir / "desk.inf").c_str(), nullptr, 0), 1);
  std::string text = read_file(dir / "desk.inf");
  EXPECT_NE(text.find("\ndesktop 0 1 3125 2083 20000 20000 0 0 0 0\n"), std::string::npos) << text;
  // Read back with restore, the rectangle is the saved one again.
  settings = SETTINGS{};
  read_settings(dir / "desk.inf", 1);
  EXPECT_EQ(settings.desktop_x, 100);
  EXPECT_EQ(settings.desktop_y, 50);
  EXPECT_EQ(settings.desktop_w, 640);
  EXPECT_EQ(settings.desktop_h, 480);
}

}  // namespace
