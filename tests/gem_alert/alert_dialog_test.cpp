// Alerts as dialogs: the runner behind form_alert builds the alert tree in the interface look
// and runs it through the do-dialog hook; the error alerts put names into their messages as
// plain text; built-in messages and the RLE8 alert in both languages.
#include "gem/dialog/alert_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/dialog/dlgwin.h"
#include "gem/window/ui_alert.h"
#include "gem_window/gem_fixture.h"
#include "support/log.h"

namespace {

// What the do-dialog hook was given: the texts of the lines and buttons, in tree order.
struct SEEN {
  // The texts are kept exactly as the tree holds them, so a button may keep a bracket or spaces,
  // as in "[OK" or " OK ". Pictures and touch-exit objects are left out.
  std::vector<std::string> lines;
  std::vector<std::string> buttons;
  std::string default_button;
  // Set to 1 by a run, not counted up: 0 means that no alert was shown since SetUp, and 1 that at
  // least one was.
  int runs = 0;
};
SEEN seen;
// With 0, or a number past the last button, no button matches and fake_run reports -1.
int choose = 1;  // the button the fake user chooses, from 1

// The low byte of ob_type selects which member of the ob_spec union is valid. A G_TEXT keeps its
// string in a TEDINFO, a picture has none, and the rest are read as plain strings.
std::string text_of(const OBJECT &o) {
  int type = o.ob_type & 0xFF;
  if (type == G_TEXT) return o.ob_spec.tedinfo->te_ptext;
  if (type == G_IMAGE) return "";
  return o.ob_spec.free_string;
}

// Stands in for the dialog loop. It walks the children of the root and returns the object index of
// the chosen button, not its number; form_alert turns the index into the number from 1. The last
// child's ob_next leads back to the root, index 0, which ends the loop.
int fake_run(OBJECT *tree) {
  seen = SEEN{};
  seen.runs = 1;
  int chosen = -1, n = 0;
  for (int i = tree[0].ob_head; i > 0; i = tree[i].ob_next) {
    const OBJECT &o = tree[i];
    if ((o.ob_type & 0xFF) == G_IMAGE || (o.ob_flags & OF_TOUCHEXIT)) continue;
    if (o.ob_flags & OF_EXIT) {
      seen.buttons.push_back(text_of(o));
      if (o.ob_flags & OF_DEFAULT) seen.default_button = text_of(o);
      // The walk goes on after the match, so that the record also holds the buttons behind the
      // chosen one.
      if (++n == choose) chosen = i;
    } else {
      seen.lines.push_back(text_of(o));
    }
  }
  return chosen;
}

// A language hook that answers German; a null hook gives the English texts.
int german(void) { return 1; }

class AlertDialogTest : public GemWindowTest {
 protected:
  // The look, the runner and the install hook are global, so their old values are kept for
  // TearDown. The base class must be set up before they are replaced.
  void SetUp() override {
    GemWindowTest::SetUp();
    seen = SEEN{};
    choose = 1;
    saved_look_ = look_interface;
    look_interface.look_id = LOOK_OWN;
    previous_runner_ = alert_set_form_hook(alert_dialog_form);
    // Without an install hook nothing fills an empty dlg_run_hook, which
    // WithoutARunnerTheAlertIsLoggedOnce relies on.
    previous_install_ = alert_set_install_hook(nullptr);
    dlg_run_hook = fake_run;
  }
  void TearDown() override {
    dlg_run_hook = nullptr;
    form_alert_hook = nullptr;
    dlg_window_flag = 1;
    alert_set_form_hook(previous_runner_);
    alert_set_install_hook(previous_install_);
    ui_set_language_hook(nullptr);
    log_set_alert_hook(nullptr);
    look_interface = saved_look_;
    GemWindowTest::TearDown();
  }
  OBJLOOK saved_look_;
  FORM_ALERT_FN previous_runner_ = nullptr;
  ALERT_INSTALL_FN previous_install_ = nullptr;
};

TEST_F(AlertDialogTest, TheChosenButtonIsTheResult) {
  choose = 2;
  EXPECT_EQ(form_alert(1, "[2][Save the file?][Yes|No|Cancel]"), 2);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"Save the file?"}));
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  EXPECT_EQ(seen.default_button, "Yes");
  choose = 0;  // the run ends without a choice
  EXPECT_EQ(form_alert(1, "[2][Save the file?][Yes|No]"), -1);
}

// Default 5 of 3 buttons falls back to the first button, not to the nearest one, "Three".
TEST_F(AlertDialogTest, ADefaultBeyondTheButtonsMakesTheFirstTheDefault) {
  form_alert(5, "[3][Three buttons][One|Two|Three]");
  EXPECT_EQ(seen.default_button, "One");
}

// The limits are five lines and six buttons. Choosing 6 shows that the last button kept still
// gives its own number.
TEST_F(AlertDialogTest, ASeventhButtonAndASixthLineAreDropped) {
  choose = 6;
  EXPECT_EQ(form_alert(1, "[1][1|2|3|4|5|6][a|b|c|d|e|f|g]"), 6);
  EXPECT_EQ(seen.lines.size(), 5u);
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(AlertDialogTest, PrintfWithADigitMakesThatButtonTheDefault) {
  alert_printf("2[2][Replace %s?][Yes|No]", "a.rsc");
  EXPECT_EQ(seen.default_button, "No");
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"Replace a.rsc?"}));
  // A text without brackets becomes the whole message, and a single button is added to it.
  alert_printf("Just a text");
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"Just a text"}));
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"[OK"})) << "one button, no icon";
}

// Bars and brackets separate the parts of an alert string, so a name that holds them must be
// escaped on its way in and come out unchanged. Otherwise "a|b].rsc" would become two lines and
// end the text early.
TEST_F(AlertDialogTest, FileNamesWithBarsAndBracketsStayOneLine) {
  EXPECT_EQ(alert_cant_open("/tmp/a|b].rsc"), 1);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"Can't open file", "/tmp/a|b].rsc"}));
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"[Abort"}));
  alert_rename_error("x[1].rsc", "y\\z|.rsc");
  EXPECT_EQ(seen.lines[1], "x[1].rsc");
  EXPECT_EQ(seen.lines[3], "y\\z|.rsc");
  EXPECT_EQ(seen.lines.size(), 4u);
}

// The buttons stand last in an alert string, so two names of 600 characters must be cut before
// they are put in, or the button would be lost. Each name keeps between 101 and 169 characters.
TEST_F(AlertDialogTest, LongNamesAreShortenedAndTheButtonsStay) {
  std::string path(600, 'p');
  alert_rename_error(path.c_str(), path.c_str());
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"[Abort"}));
  ASSERT_EQ(seen.lines.size(), 4u);
  EXPECT_LT(seen.lines[1].size(), 170u);
  EXPECT_GT(seen.lines[1].size(), 100u);
  EXPECT_EQ(seen.lines[1].size(), seen.lines[3].size()) << "both names get the same room";
}

TEST_F(AlertDialogTest, ErrorAlertsInBothLanguages) {
  struct ErrorCase {
    int (*show)(void);
    std::vector<std::string> english;
    std::vector<std::string> german;
  };
  // clang-format off
  const ErrorCase cases[] = {
      {[] { return alert_cant_create("f.rsc"); }, {"Can't create file", "f.rsc"}, {"Kann Datei", "f.rsc", "nicht erzeugen"}},
      {[] { return alert_read_error("f.rsc"); }, {"Error reading file", "f.rsc"}, {"Fehler beim Lesen von", "f.rsc"}},
      {[] { return alert_write_error("f.rsc"); },
       {"Error writing file", "f.rsc", "(disk full?)"},
       {"Error writing file", "f.rsc", "(disk full?)"}},
      {[] { return alert_exec_error("cc", -1); },
       {"Error executing program", "cc", "(return code -1)."},
       {"Fehler beim Ausf\x81hren des", "Programms", "cc", "(Return code -1)."}},
  };
  // clang-format on
  for (const ErrorCase &c : cases) {
    // The round before leaves the German hook in place, so each case has to go back to English
    // first.
    ui_set_language_hook(nullptr);
    EXPECT_EQ(c.show(), 1);
    EXPECT_EQ(seen.lines, c.english);
    ui_set_language_hook(german);
    c.show();
    EXPECT_EQ(seen.lines, c.german);
  }
}

TEST_F(AlertDialogTest, TheRle8AlertReadsOk) {
  alert_nyi_rle8();
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{" OK "}));
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"NYI: BMP RLE8 compression"}));
  ui_set_language_hook(german);
  alert_nyi_rle8();
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{" OK "}));
  EXPECT_EQ(seen.lines.size(), 2u);
}

TEST_F(AlertDialogTest, WindowSystemMessagesGoThroughTheAlertTree) {
  EXPECT_EQ(ui_alert(1, 14), 1);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"No more windows available"}));
  ui_set_language_hook(german);
  ui_alert(1, 14);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"Keine weiteren Fenster", "mehr verf\x81gbar"}));
  ui_alert(1, 12);
  // The literal is split after \x94 because a hex escape takes in all hex digits that follow, and
  // the two letters f would be read as part of it.
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"Der Drucker kann nicht",
                                                  "ge\x94"
                                                  "ffnet werden."}));
}

TEST_F(AlertDialogTest, WithoutARunnerTheAlertIsLoggedOnce) {
  dlg_run_hook = nullptr;
  // An ERROR line shows an alert of its own; it must not come back for ever.
  static int alerts_of_log = 0;
  alerts_of_log = 0;
  // The alert made here finds no runner either and would be logged in its turn. A count of 1
  // proves that this circle is broken after the first round.
  log_set_alert_hook([](const char *text) {
    alerts_of_log++;
    return alert_printf_button(1, "[1][%s][OK]", text);
  });
  testing::internal::CaptureStdout();
  EXPECT_EQ(form_alert(1, "[1][Nobody runs me][OK]"), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Form_Alert([1][Nobody runs me][OK])"), std::string::npos) << out;
  EXPECT_EQ(alerts_of_log, 1);
}

// A question asked with form_alert before any other alert of the program (the pixel editor's
// palette question, say) puts the runner in place as alert_show does: it is shown, not logged.
TEST_F(AlertDialogTest, AFormAlertBeforeAnyOtherInstallsTheRunner) {
  dlg_run_hook = nullptr;
  // Plays the part of the install hook: it supplies the missing runner while form_alert is under
  // way. The lambda can capture nothing, as it is passed as a plain function pointer.
  alert_set_install_hook([](int, int mode) {
    dlg_run_hook = fake_run;
    return mode;
  });
  choose = 3;
  EXPECT_EQ(form_alert(3, "[2][What to do with the palette?][Ignore|Match Icon|Copy]"), 3);
  EXPECT_EQ(seen.runs, 1) << "the alert was not shown";
  EXPECT_EQ(seen.default_button, "Copy");
}

TEST_F(AlertDialogTest, TheFormAlertHookTakesOverForPlainLooksAndFlagTwo) {
  static std::string hooked;
  // No alert has more than six buttons, so the answer 7 can only come from this hook and not from
  // the tree.
  form_alert_hook = [](int, const char *text) {
    hooked = text;
    return 7;
  };
  EXPECT_EQ(form_alert(1, "[1][x][OK]"), 1) << "look 1 shows the tree";
  dlg_window_flag = 2;
  EXPECT_EQ(form_alert(1, "[1][x][OK]"), 7);
  EXPECT_EQ(hooked, "[1][x][OK]");
  // The flag goes back to 1 so that the next result depends on the look alone.
  dlg_window_flag = 1;
  look_interface.look_id = LOOK_AES;
  EXPECT_EQ(form_alert(1, "[1][y][OK]"), 7);
  EXPECT_EQ(hooked, "[1][y][OK]");
}

TEST_F(AlertDialogTest, HelpShowsTheTopicOfTheInterfaceLanguage) {
  EXPECT_EQ(help_show_topic(nullptr), 0);
  EXPECT_EQ(seen.runs, 0);
  // The topic holds the English and the German name, parted by a line feed. With this hook the
  // second one is taken, and its bar does not split the line.
  ui_set_language_hook(german);
  // Without a manual the viewer says that it has no help on the topic.
  EXPECT_EQ(help_show_topic("Options|all\nOptionen|alle"), 1);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"Hilfe zu", "Optionen|alle", "nicht vorhanden."}));
}

}  // namespace
