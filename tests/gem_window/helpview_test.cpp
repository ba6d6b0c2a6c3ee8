// The help viewer: the manual's folder for the interface language, topics to pages through
// the topic tables, the fixed topics, and the alert for a topic without help with its
// argument escaped.
#include "gem/window/helpview.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gem/objects/alert.h"
#include "platform/testkit/scripted_providers.h"
#include "support/exit_list.h"
#include "support/path.h"

namespace {

// The alert hook and the language hook are plain function pointers without a context argument, so
// what they record and return lives at file scope. SetUp resets both variables, because they
// outlast each test object.
std::vector<std::string> alerts;
int language = 0;

// Stands in for the alert form: it keeps the text and answers with button 1 at once, so no test
// waits for a user.
int capture_alert(int, const char *alert) {
  alerts.push_back(alert);
  return 1;
}

int current_language(void) { return language; }

// The folder of the running test program, where the viewer looks for its manual.
std::string program_folder() {
  char buf[PATH_MAX_LEN];
  path_in_program_dir(buf, nullptr);
  return buf;
}

// Each test sets a base name, lays out a manual beside the test program and asks for a topic. The
// result is read from two places: opened() for pages shown, alerts for topics refused.
class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    pf_script_install();
    alerts.clear();
    language = 0;
    alert_set_form_hook(capture_alert);
    ui_set_language_hook(current_language);
  }
  void TearDown() override {
    // WithoutABaseNameEveryTopicIsNotFound and TheTopicIsEscapedInTheAlert never set a base name
    // and count on none being left over from an earlier test.
    exit_list_run();  // forgets the base name
    for (const std::string &path : made) std::filesystem::remove_all(path);
    alert_set_form_hook(nullptr);
    ui_set_language_hook(nullptr);
    pf_provider_set(nullptr);
  }
  // A manual folder with the given pages (without ".html").
  std::string make_manual(const std::string &name, const std::vector<std::string> &pages) {
    // The name must be the base name, the language's two letters and ".chm": base "hvde_test" in
    // German needs the folder "hvde_testde.chm".
    std::string folder = program_folder() + "/" + name;
    std::filesystem::create_directories(folder);
    made.push_back(folder);
    for (const std::string &page : pages) {
      FILE *file = std::fopen((folder + "/" + page + ".html").c_str(), "w");
      std::fputs("<html></html>", file);
      std::fclose(file);
    }
    return folder;
  }
  void make_file(const std::string &name) {
    std::string path = program_folder() + "/" + name;
    FILE *file = std::fopen(path.c_str(), "w");
    std::fclose(file);
    made.push_back(path);
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> pages;
    for (const PF_SCRIPT_HELP &help : pf_script_record().help) pages.push_back(help.file);
    return pages;
  }
  std::vector<std::string> made;
};

TEST_F(HelpViewer, WithoutABaseNameEveryTopicIsNotFound) {
  EXPECT_FALSE(helpview_available());
  EXPECT_EQ(helpview_show("Close"), 1);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "[1][No help entry for topic|Close][[OK]");
  helpview_contents();
  EXPECT_EQ(alerts.size(), 1u) << "the help commands do nothing without a base name";
}

TEST_F(HelpViewer, TheGermanManualOpensItsTableOfContents) {
  std::string manual = make_manual("hvde_testde.chm", {"varn", "index"});
  helpview_set_base("hvde_test");
  // Language is still 0 here and only a German manual exists, so having a base name is enough to
  // count as available.
  EXPECT_TRUE(helpview_available());
  // Changing the language after the base name was set still leads to the German folder, so the
  // language is asked for when a topic is shown.
  language = 1;
  EXPECT_EQ(helpview_show("Contents"), 1);
  EXPECT_EQ(opened(), std::vector<std::string>{manual + "/varn.html"});
  EXPECT_TRUE(alerts.empty());
}

// "close" fails although close.html exists, because the keyword is matched with its case. "$Close"
// and a null topic get their pages too.
TEST_F(HelpViewer, FixedTopicsAlwaysOpenWhileKeywordsNeedTheTable) {
  std::string manual = make_manual("hvfix_testen.chm", {"varn", "index", "close"});
  helpview_set_base("hvfix_test");
  struct Case {
    const char *topic;
    const char *page;  // null: reported as not found
  };
  // clang-format off
  const Case cases[] = {
      {"Contents", "varn"}, {"Index", "index"},  {nullptr, "index"},
      {"Help", "varn"},     {"$Close", "close"}, {"Close", "close"},
      {"close", nullptr},   {"Nothing here", nullptr},
  };
  // clang-format on
  for (const Case &c : cases) {
    // The record of opened pages adds up, so it is emptied for each case; otherwise opened() would
    // also hold the pages of earlier cases.
    pf_script_reset();
    pf_script_install();
    alerts.clear();
    helpview_show(c.topic);
    const char *name = c.topic ? c.topic : "(null)";
    if (c.page) {
      EXPECT_EQ(opened(), std::vector<std::string>{manual + "/" + c.page + ".html"}) << name;
      EXPECT_TRUE(alerts.empty()) << name;
    } else {
      EXPECT_TRUE(opened().empty()) << name;
      ASSERT_EQ(alerts.size(), 1u) << name;
      EXPECT_EQ(alerts[0], std::string("[1][No help entry for topic|") + c.topic + "][[OK]");
    }
  }
}

TEST_F(HelpViewer, LanguagesWithoutATableKnowOnlyTheFixedTopics) {
  std::string manual = make_manual("hves_testes.chm", {"varn", "close"});
  helpview_set_base("hves_test");
  language = 2;
  helpview_show("Close");
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(alerts.size(), 1u);
  helpview_show("Contents");
  EXPECT_EQ(opened(), std::vector<std::string>{manual + "/varn.html"});
}

TEST_F(HelpViewer, OldStyleHelpFilesAreNotUsed) {
  make_file("hvold_testen3.hlp");
  make_file("hvold_testen.hlp");
  helpview_set_base("hvold_test");
  helpview_show("Contents");
  EXPECT_TRUE(opened().empty());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "[1][No help entry for topic|Contents][[OK]");
}

TEST_F(HelpViewer, APageTheManualLacksIsReported) {
  make_manual("hvgap_testen.chm", {"varn"});
  helpview_set_base("hvgap_test");
  helpview_show("Trashcan");
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(HelpViewer, TheTopicIsEscapedInTheAlert) {
  // With no base name set, every topic ends in the alert, which makes it a direct way to see the
  // escaping of | [ ] and the backslash.
  helpview_show("a|b [c] \\d");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "[1][No help entry for topic|a\\|b \\[c\\] \\\\d][[OK]");
  alerts.clear();
  language = 1;
  // Escaping would double the 600 brackets to 1200 characters, so the topic must be cut. The
  // German text around it takes 13 characters before and 23 after, leaving at most 301 of the 337
  // for the topic.
  helpview_show(std::string(600, '[').c_str());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_LE(alerts[0].size(), 337u);
  EXPECT_EQ(alerts[0].substr(0, 17), "[1][Hilfe zu|\\[\\[");
  // The cut must fall on the topic alone: the closing text and the button have to survive whole,
  // or the alert string would be malformed.
  EXPECT_EQ(alerts[0].substr(alerts[0].size() - 23), "|nicht vorhanden.][[OK]");
}

TEST(HelpTopics, KeywordsLeadToTheirPagesInTheirLanguage) {
  struct Case {
    const char *keyword;
    int language;
    const char *page;
  };
  // Umlauts are written as Atari character codes, such as \x94 for o umlaut. The literals are
  // split after an escape because a following e or f would be read as another hex digit. "Find
  // Obj" shows that a mere beginning of a keyword does not match.
  const Case cases[] = {
      {"Find Objects", 0, "find"},
      {"Find", 0, "find"},
      {"Suchfunktion", 1, "find"},
      {"Gr\x94\x9E"
       "e und Position \x84ndern",
       1, "size"},
      {"\x99"
       "ffnen",
       1, "open"},
      {"Show info", 0, "info"},
      {"Load_2FSave Icon", 0, "iconsave"},
      {"UDOTOC", 1, "varn"},
      {"Close", 1, nullptr},
      {"Papierkorb", 0, nullptr},
      {"Find Obj", 0, nullptr},
      {"Close", 3, nullptr},
      {"Close", 7, "close"},
      {"Printer", 0, nullptr},
  };
  for (const Case &c : cases) {
    const char *page = helpview_topic_page(c.keyword, c.language);
    if (c.page)
      EXPECT_STREQ(page, c.page) << c.keyword << " in " << c.language;
    else
      EXPECT_EQ(page, nullptr) << c.keyword << " in " << c.language;
  }
}

}  // namespace
