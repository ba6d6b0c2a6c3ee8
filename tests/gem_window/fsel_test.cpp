// The file selector through the scripted file dialogs: what the dialog is asked (folder, name,
// filters, title, flags), how chosen names reach the callback, cancels, dialog errors, paths
// that do not fit, the folder browser, and the folder notice.
#include "gem/window/fsel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gem/objects/alert.h"
#include "platform/shell.h"
#include "platform/testkit/scripted_providers.h"
#include "support/path.h"

namespace {

// A selector test queues a scripted answer, calls fsel_input through the fixture and checks the
// request recorded by the provider, the message boxes shown and the paths that collect() stored
// here. A list holding just "(null)" is how a cancel, an error or a refusal shows up. The selector
// also moves the current folder of the process, so the fixture works in its own folder and goes
// back at the end.
struct Handed {
  std::vector<std::string> paths;  // "(null)" for a null path
};

// A std::string cannot be built from a null pointer, so the null of a cancel is stored as a text
// of its own.
void collect(const char *path, void *user) { static_cast<Handed *>(user)->paths.push_back(path ? path : "(null)"); }

int language = 0;
int current_language(void) { return language; }

class FileSelector : public ::testing::Test {
 protected:
  void SetUp() override {
    pf_script_install();
    language = 0;
    ui_set_language_hook(current_language);
    saved_cwd = std::filesystem::current_path();
    // A folder of each test's own: CTest runs the tests of this file side by side.
    folder = std::string(VARN_BINARY_DIR) + "/fsel_test_folder_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder + "/sub");
    std::filesystem::current_path(folder);
  }
  // The test folder is left before it is deleted. The hook and the provider are global and would
  // otherwise stay set for the next test.
  void TearDown() override {
    std::filesystem::current_path(saved_cwd);
    std::filesystem::remove_all(folder);
    ui_set_language_hook(nullptr);
    pf_provider_set(nullptr);
  }
  // Runs the selector on a 260-byte buffer holding initial.
  int run(const std::string &initial, int flags, const char *title, Handed *handed) {
    // The buffer is refilled on every run, so nothing of an earlier choice remains. Without a
    // Handed no callback is passed, and the choice lands in the buffer instead.
    std::memset(buffer, 0, sizeof buffer);
    std::snprintf(buffer, sizeof buffer, "%s", initial.c_str());
    return fsel_input(buffer, flags, title, handed ? collect : nullptr, handed);
  }
  const PF_FILE_REQUEST &asked() const { return pf_script_record().files.back(); }
  // Boxes add up until the script is reset, so comparing the whole list also proves that no other
  // box appeared.
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const PF_SCRIPT_MESSAGE_BOX &box : pf_script_record().message_boxes) texts.push_back(box.text.toStdString());
    return texts;
  }
  std::filesystem::path saved_cwd;
  std::string folder;
  char buffer[PATH_MAX_LEN];
};

// The pattern comes from the text after the last dot, so my.doc.rsc gives *.rsc, and a name
// without a dot gives *.*. A trailing separator stays on the folder and leaves the name empty; an
// empty initial path gives the current folder with a separator.
TEST_F(FileSelector, InitialPathsGiveTheDialogsFolderNameAndFilter) {
  struct Case {
    std::string initial;
    std::string folder;   // where the dialog opens
    std::string name;     // the name it proposes
    std::string pattern;  // the default filter
  };
  const std::string cwd = folder;
  // clang-format off
  const Case cases[] = {
      {"*.rsc", cwd, "*.rsc", "*.rsc"},
      {folder + "/sub/doc.rsc", folder + "/sub", "doc.rsc", "*.rsc"},
      {folder + "/sub/my.doc.rsc", folder + "/sub", "my.doc.rsc", "*.rsc"},
      {folder + "/sub/", folder + "/sub/", "", "*.*"},
      {folder + "/sub/README", folder + "/sub", "README", "*.*"},
      {"", cwd + "/", "", "*.*"},
  };
  // clang-format on
  for (const Case &c : cases) {
    pf_script_file(0, "");
    Handed handed;
    EXPECT_EQ(run(c.initial, 0, nullptr, &handed), 0) << c.initial;
    const PF_FILE_REQUEST &request = asked();
    EXPECT_EQ(request.folder, c.folder) << c.initial;
    EXPECT_EQ(request.name, c.name) << c.initial;
    ASSERT_EQ(request.filters.size(), 3u) << c.initial;
    EXPECT_EQ(request.filters[0].description.toStdString(), "Default   (" + c.pattern + ")") << c.initial;
    // As a glob, *.* would want a dot in the name; the bare * also matches README.
    EXPECT_EQ(request.filters[0].patterns.join(";").toStdString(), c.pattern == "*.*" ? "*" : c.pattern);
    EXPECT_EQ(request.filters[2].description.toStdString(), "All    (*.*)");
    EXPECT_EQ(request.filter_index, 0);
    EXPECT_FALSE(request.save);
    EXPECT_TRUE(request.path_must_exist);
    EXPECT_EQ(handed.paths, std::vector<std::string>{"(null)"}) << "a cancel calls back once with null";
  }
  EXPECT_TRUE(boxes().empty()) << "a cancel shows nothing";
}

TEST_F(FileSelector, TitlesAreTakenInTheInterfaceLanguage) {
  pf_script_file(0, "");
  run("*.rsc", 0, nullptr, nullptr);
  EXPECT_EQ(asked().title.toStdString(), "File selector:");
  language = 1;
  pf_script_file(0, "");
  run("*.rsc", 0, "Load resource\nResource laden", nullptr);
  EXPECT_EQ(asked().title.toStdString(), "Resource laden");
  pf_script_file(0, "");
  // The literal is split because a hex escape takes every hex digit that follows it: the e would
  // join \x9E.
  run("*.rsc", 0,
      "Gr\x94\x9E"
      "e",
      nullptr);
  EXPECT_EQ(asked().title, QString::fromUtf8("Größe")) << "converted from the Atari set";
  EXPECT_EQ(asked().filters[0].description.toStdString(), "Standard  (*.rsc)");
}

TEST_F(FileSelector, AChosenFileReachesTheCallbackAndBecomesTheCurrentFolder) {
  pf_script_file(1, folder + "/sub/doc.rsc");
  Handed handed;
  EXPECT_EQ(run("*.rsc", FSEL_NAME_REQUIRED, nullptr, &handed), 1);
  EXPECT_EQ(handed.paths, std::vector<std::string>{folder + "/sub/doc.rsc"});
  EXPECT_EQ(std::filesystem::current_path().string(), folder + "/sub");
}

// The name is cut at the blank and the folder is put before each part, so one answer calls back
// twice while the result is still 1.
TEST_F(FileSelector, ANameWithABlankGivesTwoNames) {
  pf_script_file(1, folder + "/sub/first second.rsc");
  Handed handed;
  EXPECT_EQ(run("*.rsc", 0, nullptr, &handed), 1);
  EXPECT_EQ(handed.paths, (std::vector<std::string>{folder + "/sub/first", folder + "/sub/second.rsc"}));
}

TEST_F(FileSelector, WithoutACallbackTheChoiceGoesIntoTheBuffer) {
  pf_script_file(1, folder + "/sub/first second.rsc");
  EXPECT_EQ(run("*.rsc", 0, nullptr, nullptr), 1);
  EXPECT_EQ(std::string(buffer), folder + "/sub/second.rsc") << "the last name is the one kept";
  // The next run() puts *.rsc back before this cancel, so the check is against the initial text
  // and not second.rsc.
  pf_script_file(0, "");
  EXPECT_EQ(run("*.rsc", 0, nullptr, nullptr), 0);
  EXPECT_EQ(std::string(buffer), "*.rsc") << "a cancel leaves the buffer alone";
}

TEST_F(FileSelector, TheSaveDialogAsksBeforeReplacing) {
  pf_script_file(1, folder + "/out.rsc");
  Handed handed;
  EXPECT_EQ(run(folder + "/old.rsc", FSEL_SAVE, nullptr, &handed), 1);
  EXPECT_TRUE(asked().save);
  EXPECT_TRUE(asked().overwrite_prompt);
  EXPECT_EQ(handed.paths, std::vector<std::string>{folder + "/out.rsc"});
}

// A code without a text of its own is shown in decimal: 0x4711 is 18193. An error still calls back
// once with null, as a cancel does; the box tells the two apart.
TEST_F(FileSelector, DialogErrorsAreShownWithTheirTexts) {
  struct Case {
    PF_UINT code;
    const char *text;
  };
  // clang-format off
  const Case cases[] = {
      {0x3002, "invalid filename"}, {9, "could not allocate memory"},
      {0xFFFF, "Common dialog error"}, {0x4711, "common dialog error #18193"},
  };
  // clang-format on
  for (const Case &c : cases) {
    // Empties the record so that each case finds just its own box.
    pf_script_reset();
    pf_script_install();
    pf_script_file(-1, "", -1, c.code);
    Handed handed;
    EXPECT_EQ(run("*.rsc", 0, nullptr, &handed), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.text});
    EXPECT_EQ(pf_script_record().message_boxes[0].type, (PF_UINT)PF_MB_ICONERROR);
    EXPECT_EQ(handed.paths, std::vector<std::string>{"(null)"});
  }
}

// The 300 letters alone exceed the 260 bytes of the buffer. The callback gets null, not a
// shortened path that could name another file.
TEST_F(FileSelector, APathTooLongForTheBufferIsRefusedNeverCut) {
  std::string chosen = folder + "/" + std::string(300, 'n') + ".rsc";
  pf_script_file(1, chosen);
  Handed handed;
  EXPECT_EQ(run("*.rsc", 0, nullptr, &handed), 0);
  EXPECT_EQ(handed.paths, std::vector<std::string>{"(null)"});
  EXPECT_EQ(boxes(), std::vector<std::string>{"buffer too small"});

  // An initial folder so long that its pattern no longer fits is refused before any dialog.
  pf_script_reset();
  pf_script_install();
  // These 258 characters and their ending null still fit the 260-byte buffer, but *.* makes them
  // 261.
  std::string deep = "/" + std::string(256, 'd') + "/";
  Handed refused;
  EXPECT_EQ(run(deep, 0, nullptr, &refused), 0);
  EXPECT_TRUE(pf_script_record().files.empty());
  EXPECT_EQ(refused.paths, std::vector<std::string>{"(null)"});
  EXPECT_EQ(boxes(), std::vector<std::string>{"buffer too small"});
}

TEST_F(FileSelector, TheFolderBrowserReportsTheFolderWithAPattern) {
  pf_script_folder(1, folder + "/sub");
  Handed handed;
  EXPECT_EQ(run(folder + "/", FSEL_FOLDER, "Folder\nOrdner", &handed), 1);
  ASSERT_EQ(pf_script_record().folders.size(), 1u);
  EXPECT_EQ(pf_script_record().folders[0].folder, folder) << "selected without its separator";
  EXPECT_EQ(pf_script_record().folders[0].title.toStdString(), "Folder\nOrdner") << "the prompt as given";
  EXPECT_EQ(handed.paths, std::vector<std::string>{folder + "/sub/*.*"});
  EXPECT_EQ(std::filesystem::current_path().string(), folder + "/sub");

  pf_script_folder(1, folder + "/sub");
  Handed required;
  EXPECT_EQ(run(folder + "/", FSEL_FOLDER | FSEL_NAME_REQUIRED, nullptr, &required), 0);
  EXPECT_EQ(required.paths, std::vector<std::string>{"(null)"}) << "a folder is no name";

  pf_script_folder(0, "");
  Handed cancelled;
  EXPECT_EQ(run(folder + "/", FSEL_FOLDER, nullptr, &cancelled), 0);
  EXPECT_EQ(cancelled.paths, std::vector<std::string>{"(null)"});

  pf_script_folder(1, "/" + std::string(300, 'f'));
  Handed too_long;
  EXPECT_EQ(run(folder + "/", FSEL_FOLDER, nullptr, &too_long), 0);
  EXPECT_EQ(too_long.paths, std::vector<std::string>{"(null)"});
  // One box for all four runs: the refused folder and the cancel stay silent, and only the folder
  // too long for the buffer is reported.
  EXPECT_EQ(boxes(), std::vector<std::string>{"buffer too small"});
}

TEST(ShellNotice, TellsTheFolderWithoutItsSeparator) {
  pf_script_install();
  shell_dir_changed("/tmp/out/");
  shell_dir_changed("work\\out\\");
  const PF_SCRIPT_RECORD &record = pf_script_record();
  ASSERT_EQ(record.shell_notices.size(), 2u);
  EXPECT_EQ(record.shell_notices[0].path, "/tmp/out");
  EXPECT_EQ(record.shell_notices[1].path, "work/out");
  EXPECT_EQ(record.shell_notices[0].event, (long)PF_SHCNE_UPDATEDIR);
  pf_provider_set(nullptr);
}

}  // namespace
