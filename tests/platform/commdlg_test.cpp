// Common dialogs through a scripted provider: what the file dialogs and the folder browser
// are asked (filters, folder, name, flags, title), what comes back, and the extended error
// that tells a cancel from a failure.
#include "platform/commdlg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/testkit/scripted_providers.h"

namespace {

// The tests queue an answer with a pf_script_ call, run a dialog function and then look at two
// sides: the request the provider recorded, and what the caller got back. The answer has to be
// queued before the dialog is called, because a dialog without one counts as starved and is
// cancelled. Requests are recorded in call order and read by index. The filter list is pairs of
// description and pattern, each ended by a 0, with an empty string at the end that the literal's
// own terminator supplies.
const char FILTER[] = "Default   (*.rsc)\0*.rsc\0Text  (*.txt)\0*.txt\0All    (*.*)\0*.*\0";

struct FileDialog : public ::testing::Test {
  void SetUp() override {
    pf_script_install();
    std::memset(file, 0, sizeof file);
    // The values are given by position and must follow the field order of the struct. The 1 is the
    // filter index, which counts from 1 here and from 0 in the request.
    ofn = PF_OPENFILENAME{nullptr,
                          FILTER,
                          1,
                          file,
                          sizeof file,
                          "\\home\\user\\rsc\\",
                          "Open a resource",
                          PF_OFN_PATHMUSTEXIST | PF_OFN_HIDEREADONLY};
  }
  // Takes the scripted provider out again, so its state does not reach tests that run later.
  void TearDown() override { pf_provider_set(nullptr); }
  char file[260];
  PF_OPENFILENAME ofn;
};

TEST_F(FileDialog, RequestCarriesFiltersFolderNameAndFlags) {
  // The name the dialog starts with and the path it returns share this one buffer.
  std::strcpy(file, "desk.rsc");
  pf_script_file(1, "/home/user/rsc/desk.rsc");
  ASSERT_TRUE(pf_get_open_file_name(&ofn));
  const PF_FILE_REQUEST &request = pf_script_record().files.at(0);
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, QStringLiteral("Open a resource"));
  EXPECT_EQ(request.folder, "/home/user/rsc/") << "'\\' separators arrive as '/'";
  EXPECT_EQ(request.name, "desk.rsc");
  ASSERT_EQ(request.filters.size(), 3u);
  EXPECT_EQ(request.filters[0].description, QStringLiteral("Default   (*.rsc)"));
  EXPECT_EQ(request.filters[0].patterns, QStringList{QStringLiteral("*.rsc")});
  EXPECT_EQ(request.filters[2].patterns, QStringList{QStringLiteral("*")}) << "*.* means every file";
  EXPECT_EQ(request.filter_index, 0);
  EXPECT_TRUE(request.path_must_exist);
  EXPECT_FALSE(request.file_must_exist);
  EXPECT_FALSE(request.overwrite_prompt);
  EXPECT_STREQ(file, "/home/user/rsc/desk.rsc");
  EXPECT_EQ(pf_comm_dlg_extended_error(), 0u);
}

TEST_F(FileDialog, SaveAsksBeforeReplacingAndAPathInTheNameOpensItsFolder) {
  std::strcpy(file, "/tmp/out/new.rsc");
  ofn.Flags |= PF_OFN_OVERWRITEPROMPT;
  ofn.nFilterIndex = 2;
  // The last argument is the filter in use when the dialog ends, counted from 0, so 2 is written
  // back as 3.
  pf_script_file(1, "/tmp/out/new.rsc", 2);
  ASSERT_TRUE(pf_get_save_file_name(&ofn));
  const PF_FILE_REQUEST &request = pf_script_record().files.at(0);
  EXPECT_TRUE(request.save);
  EXPECT_TRUE(request.overwrite_prompt);
  // The folder within the name wins over the initial folder given in SetUp.
  EXPECT_EQ(request.folder, "/tmp/out/");
  EXPECT_EQ(request.name, "new.rsc");
  EXPECT_EQ(request.filter_index, 1);
  EXPECT_EQ(ofn.nFilterIndex, 3u) << "the filter in use at the end is written back";
  // The overwrite question belongs to saving only.
  ofn.Flags = PF_OFN_OVERWRITEPROMPT | PF_OFN_FILEMUSTEXIST;
  // A cancel is enough here, since the request is recorded before the answer matters.
  pf_script_file(0, "");
  pf_get_open_file_name(&ofn);
  EXPECT_FALSE(pf_script_record().files.at(1).overwrite_prompt);
  EXPECT_TRUE(pf_script_record().files.at(1).path_must_exist) << "a file that must exist needs its path";
}

TEST_F(FileDialog, CancelFailureAndLongPathsGiveTheirExtendedErrors) {
  struct Case {
    const char *what;
    int result;
    // The buffer holds 260 bytes. A slash and 258 letters are 259 characters and fit with the
    // terminator; a slash and 300 letters do not.
    std::string path;
    PF_UINT error;
    PF_UINT expected_error;
  };
  // clang-format off
  const Case cases[] = {
      {"a plain cancel", 0, "", 0, 0},
      {"a failing dialog", -1, "", 0, PF_CDERR_DIALOGFAILURE},
      {"a failure with its code", -1, "", PF_CDERR_MEMALLOCFAILURE, PF_CDERR_MEMALLOCFAILURE},
      {"a path longer than the buffer", 1, "/" + std::string(300, 'a'), 0, PF_FNERR_BUFFERTOOSMALL},
      {"a path that exactly fits", 1, "/" + std::string(258, 'b'), 0, 0},
      {"an empty choice", 1, "", 0, PF_FNERR_INVALIDFILENAME},
  };
  // clang-format on
  for (const Case &c : cases) {
    // Refilled on each turn, because the case that fits overwrites the buffer and the checks need
    // a known text.
    std::strcpy(file, "keep.rsc");
    pf_script_file(c.result, c.path, -1, c.error);
    PF_BOOL chosen = pf_get_open_file_name(&ofn);
    EXPECT_EQ(chosen, c.expected_error == 0 && c.result == 1) << c.what;
    // A cancel and a failure both return false, and only this code tells them apart. The path that
    // fits comes right after a failing case and expects 0, so an old error must not linger.
    EXPECT_EQ(pf_comm_dlg_extended_error(), c.expected_error) << c.what;
    if (!chosen) {
      EXPECT_STREQ(file, "keep.rsc") << c.what << ": the buffer stays as it was";
    }
  }
  pf_provider_set(nullptr);
  EXPECT_FALSE(pf_get_open_file_name(&ofn));
  EXPECT_EQ(pf_comm_dlg_extended_error(), (PF_UINT)PF_CDERR_INITIALIZATION) << "no provider";
}

TEST_F(FileDialog, AStarvedScriptCancelsInsteadOfWaiting) {
  // Nothing is queued, so the call has to return by itself; a test that forgot its answer fails
  // instead of hanging.
  EXPECT_FALSE(pf_get_open_file_name(&ofn));
  EXPECT_EQ(pf_script_record().starved, 1);
}

TEST(FolderBrowser, GivesTheFolderItsOwnNameAndRefusesLongPaths) {
  pf_script_install();
  char name[260];
  PF_BROWSEINFO info = {nullptr, name, "Choose a folder", PF_BIF_RETURNONLYFSDIRS, "\\home\\user"};
  pf_script_folder(1, "/home/user/projects/");
  // The list belongs to the caller and is given back with pf_co_task_mem_free, also when its path
  // turns out to be too long.
  PF_ITEMIDLIST *list = pf_sh_browse_for_folder(&info);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(pf_script_record().folders.at(0).folder, "/home/user");
  EXPECT_EQ(pf_script_record().folders.at(0).title, QStringLiteral("Choose a folder"));
  // The name is the last part of the path without the slash at its end, while the full path read
  // below keeps that slash.
  EXPECT_STREQ(name, "projects");
  char path[260];
  ASSERT_TRUE(pf_sh_get_path_from_id_list(list, path));
  EXPECT_STREQ(path, "/home/user/projects/");
  pf_co_task_mem_free(list);

  // A slash and 270 letters are more than a 260 byte path buffer can take. The browser itself
  // still succeeds; the refusal comes when the path is read, and it leaves an empty string.
  pf_script_folder(1, "/" + std::string(270, 'x'));
  list = pf_sh_browse_for_folder(&info);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(pf_sh_get_path_from_id_list(list, path));
  EXPECT_STREQ(path, "");
  pf_co_task_mem_free(list);

  pf_script_folder(0, "");
  // A cancel gives null, so there is no list to free.
  EXPECT_EQ(pf_sh_browse_for_folder(&info), nullptr);
  pf_provider_set(nullptr);
}

}  // namespace
