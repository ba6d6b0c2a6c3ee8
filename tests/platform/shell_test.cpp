// Desktop services through a scripted provider: message boxes with their default caption and
// first buttons, the beep, help pages that exist, and the folder notice.
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/testkit/scripted_providers.h"

namespace {

// Runs the desktop calls against a scripted provider, which gives the answers set beforehand and
// records what it was asked, or against no provider at all to see the fallback. The provider is
// shared by the whole program, so a test installs the script first, sets an answer before the call
// that needs it, reads the record, and puts the provider back to null at the end.
TEST(MessageBox, ShowsTextAndCaptionAndAnswersTheButtonPressed) {
  pf_script_install();
  pf_script_message_box(PF_IDNO);
  EXPECT_EQ(pf_message_box(nullptr, "Save changes?", "Varn", PF_MB_YESNO | PF_MB_ICONQUESTION), PF_IDNO);
  pf_script_message_box(PF_IDOK);
  pf_message_box(nullptr, "invalid filename", nullptr, PF_MB_ICONERROR);
  const PF_SCRIPT_RECORD &record = pf_script_record();
  ASSERT_EQ(record.message_boxes.size(), 2u);
  EXPECT_EQ(record.message_boxes[0].text, QStringLiteral("Save changes?"));
  EXPECT_EQ(record.message_boxes[0].type, (PF_UINT)(PF_MB_YESNO | PF_MB_ICONQUESTION));
  EXPECT_EQ(record.message_boxes[1].caption, QStringLiteral("Error")) << "a box without a title";
  pf_provider_set(nullptr);
}

TEST(MessageBox, WithoutAProviderGivesTheFirstButton) {
  pf_provider_set(nullptr);
  struct Case {
    PF_UINT type;
    int button;
  };
  // The last but one case adds an icon to the type: the button must come from the button bits
  // alone.
  const Case cases[] = {{PF_MB_OK, PF_IDOK},
                        {PF_MB_OKCANCEL, PF_IDOK},
                        {PF_MB_ABORTRETRYIGNORE, PF_IDABORT},
                        {PF_MB_YESNOCANCEL, PF_IDYES},
                        {PF_MB_YESNO | PF_MB_ICONWARNING, PF_IDYES},
                        {PF_MB_RETRYCANCEL, PF_IDRETRY}};
  for (const Case &c : cases) EXPECT_EQ(pf_message_box(nullptr, "text", "caption", c.type), c.button) << c.type;
}

TEST(Help, OpensPagesThatExistAtTheirAnchor) {
  pf_script_install();
  // The page is written to the build folder because the call looks at the real file system; it is
  // removed again at the end.
  std::string page = std::string(VARN_BINARY_DIR) + "/shell_test_page.html";
  FILE *file = std::fopen(page.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<html></html>", file);
  std::fclose(file);
  EXPECT_EQ(pf_shell_open_help(page.c_str(), "close"), 1);
  EXPECT_EQ(pf_shell_open_help((page + ".missing").c_str(), nullptr), 0) << "a missing page is not opened";
  // The folder exists, so a check for existence alone would let it through.
  EXPECT_EQ(pf_shell_open_help(VARN_BINARY_DIR, nullptr), 0) << "a folder is not a page";
  pf_script_help_result(0);
  EXPECT_EQ(pf_shell_open_help(page.c_str(), nullptr), 0) << "the desktop may refuse";
  const PF_SCRIPT_RECORD &record = pf_script_record();
  // Four calls but two records: the missing page and the folder are turned down before the
  // provider is asked, while the call the desktop refuses has reached it and counts.
  ASSERT_EQ(record.help.size(), 2u);
  EXPECT_EQ(record.help[0].file, page);
  EXPECT_EQ(record.help[0].anchor, QStringLiteral("close"));
  std::remove(page.c_str());
  pf_provider_set(nullptr);
}

TEST(Shell, BeepAndFolderNoticeReachTheProvider) {
  pf_script_install();
  EXPECT_TRUE(pf_message_beep(0xFFFFFFFFu));
  pf_sh_change_notify(PF_SHCNE_UPDATEDIR, PF_SHCNF_PATHA | PF_SHCNF_FLUSHNOWAIT, "/tmp/out", "*");
  const PF_SCRIPT_RECORD &record = pf_script_record();
  EXPECT_EQ(record.beeps, std::vector<PF_UINT>{0xFFFFFFFFu});
  // Stops the test here if the notice did not arrive, since the next line reads the first entry.
  ASSERT_EQ(record.shell_notices.size(), 1u);
  EXPECT_EQ(record.shell_notices[0].path, "/tmp/out");
  pf_provider_set(nullptr);
  pf_sh_change_notify(PF_SHCNE_UPDATEDIR, PF_SHCNF_PATHA, "/tmp", nullptr);  // the fallback does nothing
}

}  // namespace
