// Ending varn with unsaved changes: the quit question's three answers through the whole
// program, and the quitting mark that leaves every document's flags alone.
#include "app_fixture.h"
#include "editor/app/modules/namerule_module.h"
#include "resource/tree.h"

namespace {

const char *SAMPLE = "freemint+teradesk/desktop.rsc";

// The same change a user makes: the first entry renamed, the document marked modified.
void change(RSC_DOC *d) {
  std::snprintf(d->ring.next->name, sizeof d->ring.next->name, "%s", "CHANGED");
  doc_set_modified(d, 1);
}

std::string bytes_of(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Ctrl+Q with a modified document asks; Save writes and quits, Abandon quits and writes
// nothing, Cancel keeps the program running with the document still modified.
TEST_F(AppTest, CtrlQWithUnsavedChangesAsks) {
  struct Case {
    const char *name;
    int answer;
    bool quits, written;
  } cases[] = {{"Save", 1, true, true}, {"Abandon", 2, true, false}, {"Cancel", 3, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case in a folder of its own, so that no name file of an earlier save is read.
    const std::string folder = c.name;
    std::filesystem::create_directory(file(folder));
    const std::string rsc = file(folder + "/desktop.rsc"), vnf = file(folder + "/desktop.vnf");
    copy_in(corpus(SAMPLE), folder + "/desktop.rsc");
    const std::string before = bytes_of(rsc);
    answers() = {c.answer};
    alerts().clear();
    int still_running = 0, still_modified = 0;
    run({rsc}, {[&] {
                  change(doc());
                  ctrl_key('Q');
                },
                [&] {
                  // Reached only while the program runs on.
                  still_running = 1;
                  still_modified = doc() && doc()->modified;
                  answers() = {2};
                  ctrl_key('Q');
                }});
    ASSERT_GE(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("has been modified|but not saved.|Quit anyway ?"), std::string::npos) << alerts()[0];
    EXPECT_EQ(still_running, c.quits ? 0 : 1);
    if (!c.quits) {
      EXPECT_EQ(still_modified, 1);
    }
    // The names of a resource live in its name file.
    EXPECT_EQ(bytes_of(vnf).find("CHANGED") != std::string::npos, c.written);
    if (!c.written) {
      EXPECT_EQ(bytes_of(rsc), before);
      EXPECT_FALSE(exists(vnf));
    }
  }
}

// Quit and Cancel with an unsaved document ask one question each time the program is to end
// (Cancel once asked in its command and again in the frame's close). An answer that calls the end
// off leaves everything as it was: the program runs on, and a later plain Quit writes the
// settings file, which Cancel's own end leaves unwritten.
TEST_F(AppTest, QuitAndCancelAskOnceAndAnEndCalledOffChangesNothing) {
  struct Case {
    const char *name;
    bool cancel;
    int answer;
    bool quits;
    bool settings_written;  // at the end of the run, by the plain Quit that follows a call-off
  } cases[] = {
      {"Quit, Save", false, 1, true, true},      {"Quit, Abandon", false, 2, true, true},
      {"Quit, Cancel", false, 3, false, true},   {"Cancel, Save", true, 1, true, false},
      {"Cancel, Abandon", true, 2, true, false}, {"Cancel, Cancel", true, 3, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = std::string("q") + std::to_string(&c - cases);
    std::filesystem::create_directory(file(folder));
    copy_in(corpus(SAMPLE), folder + "/desktop.rsc");
    answers() = {c.answer};
    alerts().clear();
    int still_running = 0;
    size_t alerts_of_first_end = 0;
    run({file(folder + "/desktop.rsc")}, {[&] {
                                            change(doc());
                                            show_frame();
                                            if (c.cancel)
                                              menu(M_CANCEL);
                                            else
                                              ctrl_key('Q');
                                          },
                                          [&] {
                                            still_running = 1;
                                            alerts_of_first_end = alerts().size();
                                            answers() = {2};
                                            ctrl_key('Q');
                                          }});
    EXPECT_EQ(still_running, c.quits ? 0 : 1);
    if (!c.quits) {
      EXPECT_EQ(alerts_of_first_end, 1u) << "one question for the end called off";
    }
    EXPECT_EQ(alerts().size(), c.quits ? 1u : 2u);
    for (const std::string &alert : alerts()) EXPECT_NE(alert.find("Quit anyway ?"), std::string::npos) << alert;
    bool written = false;
    std::error_code ignored;
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(dir + "/home" + std::to_string(runs), ignored))
      written |= entry.path().filename() == "varn.inf";
    EXPECT_EQ(written, c.settings_written);
  }
}

// A settings file that cannot be written (a folder of its name) is reported once, and Quit
// still ends the program.
TEST_F(AppTest, QuitEndsAlthoughTheSettingsFileCannotBeWritten) {
  same_home = true;
  run({}, {[&] { ctrl_key('Q'); }});
  const std::string home = dir + "/home" + std::to_string(runs);
  std::error_code ignored;
  std::string inf;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(home, ignored))
    if (entry.path().filename() == "varn.inf") inf = entry.path();
  ASSERT_FALSE(inf.empty());
  std::filesystem::remove(inf);
  std::filesystem::create_directory(inf);
  alerts().clear();
  answers() = {1, 1, 1};
  int ended_second = 1;
  run({}, {[&] { ctrl_key('Q'); },
           [&] {
             ended_second = 0;
             menu(M_CANCEL);
           }});
  EXPECT_EQ(ended_second, 1) << "Quit ends the program";
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("create"), std::string::npos) << alerts()[0];
  EXPECT_NE(alerts()[0].find("/config/Varn/varn.inf"), std::string::npos) << "named as the system names it";
  answers().clear();
}

// The quit question clears no flag: once it agrees the quitting mark stands in for that, and
// when the end is called off the mark goes and the document is as modified as before.
TEST_F(AppTest, TheQuitQuestionLeavesTheFlagsAndItsMarkGoesWhenTheEndIsCalledOff) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  int agreed = -1, modified_after = -1, marked = -1, unmarked = -1, close_query_back = -1;
  run({file("desktop.rsc")}, {[&] {
        change(doc());
        answers() = {2};
        agreed = quit_query();
        modified_after = doc()->modified;
        marked = app_quitting();
        app_quit_called_off();
        unmarked = app_quitting();
        close_query_back = win_find_desktop()->callbacks.wc_close_query != nullptr;
        answers() = {2};
        ctrl_key('Q');
      }});
  EXPECT_EQ(agreed, 1);
  EXPECT_EQ(modified_after, 1);
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(unmarked, 0);
  EXPECT_EQ(close_query_back, 1);
}

// A modified document without entries of data asks nothing.
TEST_F(AppTest, QuitAsksNothingForAModifiedDocumentWithoutData) {
  run({}, {[&] { ctrl_key('N'); },
           [&] {
             doc_set_modified(doc(), 1);
             ctrl_key('Q');
           }});
  EXPECT_TRUE(alerts().empty());
}

// Quit writes the settings file; Cancel ends the program the same way but leaves it unwritten,
// although saving at exit is on.
TEST_F(AppTest, QuitWritesTheSettingsAndCancelDoesNot) {
  struct Case {
    const char *name;
    bool cancel;
    bool written;
  } cases[] = {{"Quit", false, true}, {"Cancel", true, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    run({}, {[&] {
          if (c.cancel) {
            show_frame();
            menu(M_CANCEL);
          } else {
            ctrl_key('Q');
          }
        }});
    bool found = false;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir, ignored))
      found |= entry.path().filename() == "varn.inf";
    EXPECT_EQ(found, c.written);
    std::filesystem::remove_all(dir + "/home" + std::to_string(runs), ignored);
  }
}

// Name rules changed through the Namerules dialog and OK, the names left as they are: the
// document's names have changed meaning, so Ctrl+Q asks, and Abandon leaves the file as it was.
TEST_F(AppTest, ChangedNameRulesWithoutConversionMakeQuitAsk) {
  struct Case {
    const char *name;
    int rule_button;
    std::deque<int> answers;  // the conversion question's No when it comes, then Abandon
  } cases[] = {{"rule 1 to lower case, names not converted", NR_RULE1_LOWER, {2, 2}},
               {"rule 2 letters only", NR_RULE2_ALPHA, {2}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    copy_in(corpus(SAMPLE), "desktop.rsc");
    const std::string before = bytes_of(file("desktop.rsc"));
    answers() = c.answers;
    alerts().clear();
    int modified = -1;
    auto click = [](int object) { click_in_dialog(namerule_module_tree(NAMERULE_DIALOG), object); };
    run({file("desktop.rsc")}, {[&] {
                                  show_frame();
                                  ctrl_key('R');
                                },
                                [&] { click(c.rule_button); }, [&] { click(NR_OK); },
                                [&] {
                                  modified = doc() && (doc()->modified || doc()->names_modified);
                                  ctrl_key('Q');
                                }});
    EXPECT_EQ(modified, 1);
    ASSERT_EQ(alerts().size(), c.answers.size());
    EXPECT_NE(alerts().back().find("has been modified|but not saved.|Quit anyway ?"), std::string::npos)
        << alerts().back();
    EXPECT_EQ(bytes_of(file("desktop.rsc")), before);
    EXPECT_FALSE(exists(file("desktop.vnf")));
  }
}
