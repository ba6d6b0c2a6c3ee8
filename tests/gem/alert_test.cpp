// Alerts and built-in messages: the alert-form test, printf alerts with default button
// and language, the replaceable runner, the console form and the message table.
#include "gem/objects/alert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Follows alert strings from recognition to answer: the form test, formatting by alert_printf, the
// choice of a language variant and the built-in messages by number. The fixture's tests swap the
// form runner for one that records the text and default button in globals and answers 2, so they
// read what would be shown without a form. Both hooks are global settings whose setters return the
// previous value, and each test that changes one puts it back.
TEST(AlertIsAlertString, AcceptsOnlyTheFullForm) {
  struct FormCase {
    const char *text;
    int expected;
  };
  // The icon is exactly one character, so "[12][x][y]" fails, while a further group does no harm:
  // "[1][x][y][z]" gives 1.
  const FormCase cases[] =
      {
          {"[1][Line][OK]", 1}, {"[0][a|b][Yes|No]", 1}, {"[9][][]", 1},
          {"[z][x][y]", 1},   // any character from '0' upward is an icon
          {"[/][x][y]", 0},   // '/' lies below '0'
          {"[1][x][y] ", 0},  // the last ']' must end the text
          {"[1][x]", 0},        {"[1]x][y]", 0},         {"1][x][y]", 0},
          {"[12][x][y]", 0},    {"[1][x][y][z]", 1},     {"", 0},
          {"[1][x][y", 0},      {"[1][x][]", 1},         {"[1][x]]", 0},  // the ']' of "][" cannot also end the text
      };
  for (const FormCase &c : cases) EXPECT_EQ(alert_is_alert_string(c.text), c.expected) << "'" << c.text << "'";
  // Null stays out of the table because the loop streams c.text into its failure message, and
  // streaming a null char pointer is undefined.
  EXPECT_EQ(alert_is_alert_string(nullptr), 0);
}

int runner_default = 0;
std::string runner_alert;
int runner_calls = 0;

int recording_runner(int default_button, const char *alert) {
  runner_default = default_button;
  // Copied into a std::string, so the text can still be compared after the call, whatever became
  // of the buffer behind alert.
  runner_alert = alert;
  runner_calls++;
  // The answer 2 differs from the defaults 1 and 3 in the tests that check it, which proves the
  // runner's result is passed on and not the default.
  return 2;
}

// Variant 1 is the second text of a message, after the newline; 0 is English.
int german(void) { return 1; }

class AlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the call count is reset. runner_default and runner_alert keep their last values, so a
    // test must reach the runner before reading them.
    runner_calls = 0;
    previous_runner_ = alert_set_form_hook(recording_runner);
    previous_language_ = ui_set_language_hook(nullptr);
  }
  void TearDown() override {
    alert_set_form_hook(previous_runner_);
    ui_set_language_hook(previous_language_);
  }
  FORM_ALERT_FN previous_runner_ = nullptr;
  UI_LANGUAGE_FN previous_language_ = nullptr;
};

TEST_F(AlertTest, FormAlertGoesThroughTheInstalledRunner) {
  EXPECT_EQ(form_alert(1, "[1][x][OK]"), 2);
  EXPECT_EQ(runner_alert, "[1][x][OK]");
}

TEST_F(AlertTest, PrintfTakesALeadingDigitAsTheDefaultButton) {
  EXPECT_EQ(alert_printf("3[2][Save %s?][Yes|No|Cancel]", "a.rsc"), 2);
  EXPECT_EQ(runner_default, 3);
  EXPECT_EQ(runner_alert, "[2][Save a.rsc?][Yes|No|Cancel]");
  alert_printf("[1][x][OK]");
  EXPECT_EQ(runner_default, 1) << "without a digit the first button is the default";
}

TEST_F(AlertTest, PrintfWrapsAPlainTextIntoMessage16) {
  alert_printf("Count %d", 5);
  EXPECT_EQ(runner_alert, "[0][Count 5][[OK]");
  EXPECT_EQ(runner_default, 1);
  // The first pass turns %% into a single %; a second pass would take that as the start of a
  // conversion.
  alert_printf("Done 100%%");
  EXPECT_EQ(runner_alert, "[0][Done 100%][[OK]") << "the formatted text is not formatted again";
  alert_printf("2 copies");
  EXPECT_EQ(runner_alert, "[0][ copies][[OK]") << "a leading digit is always the default button";
  EXPECT_EQ(runner_default, 2);
}

TEST_F(AlertTest, PrintfOfNullIsMinusOne) {
  EXPECT_EQ(alert_printf(nullptr), -1);
  EXPECT_EQ(alert_printf_button(1, nullptr), -1);
  EXPECT_EQ(runner_calls, 0);
}

TEST_F(AlertTest, PrintfUsesTheInterfaceLanguageVariant) {
  // The literals below are split after \x94 because a hex escape swallows every hex digit that
  // follows, including the two f of "ffnen".
  ui_set_language_hook(german);
  // Held in a variable: both variants take the same one argument.
  const char *format =
      "[1][Open %s][OK]\n[1][%s \x94"
      "ffnen][OK]";
  alert_printf(format, "x");
  EXPECT_EQ(runner_alert,
            "[1][x \x94"
            "ffnen][OK]");
  alert_printf("Plain");
  EXPECT_EQ(runner_alert, "[0][Plain][OK]") << "German variant of message 16";
}

TEST_F(AlertTest, PrintfButtonFormatsWithTheGivenDefault) {
  EXPECT_EQ(alert_printf_button(1, "[1][%s][OK]", "Disk full"), 2);
  EXPECT_EQ(runner_default, 1);
  EXPECT_EQ(runner_alert, "[1][Disk full][OK]");
}

TEST(AlertConsole, ShowsTheLinesAsOneLineOnStandardError) {
  FORM_ALERT_FN previous = alert_set_form_hook(nullptr);
  testing::internal::CaptureStderr();
  // In the string itself a backslash precedes the second bar, making it text. The first bar
  // separates two lines, which are printed with a blank between them.
  int button = form_alert(2, "[1][Can't open file|a\\|b.rsc][[Retry|[Abort]");
  int beyond = form_alert(5, "[3][Only one][OK]");
  std::string err = testing::internal::GetCapturedStderr();
  alert_set_form_hook(previous);
  EXPECT_EQ(button, 2) << "the default button is the console's answer";
  EXPECT_EQ(beyond, 1) << "a default beyond the buttons becomes button 1";
  EXPECT_EQ(err, "Can't open file a|b.rsc\nOnly one\n");
}

TEST(UiString, HoldsTheFiftyBilingualMessages) {
  EXPECT_STREQ(ui_string(16), "[0][%s][[OK]\n[0][%s][OK]");
  EXPECT_STREQ(ui_string(45),
               "[1][Can't open file|%s][[Abort]\n[1][Kann Datei|%s|nicht \x94"
               "ffnen][[Abbruch]");
  EXPECT_STREQ(ui_string(48), "[1][Error writing file|%s|(disk full?)][[Abort]");
  // Numbers outside 0 to 49 give an empty string, not null, so the result can be used as text
  // unchecked.
  EXPECT_STREQ(ui_string(50), "");
  EXPECT_STREQ(ui_string(-1), "");
  std::string rename = ui_string(49);
  EXPECT_NE(rename.find("|to" + std::string(30, ' ') + "|"), std::string::npos) << "\"to\" is padded with 30 blanks";
}

TEST(UiString, LangGivesTheInterfaceVariantAndUnsplitRestores) {
  UI_LANGUAGE_FN previous = ui_set_language_hook(german);
  // One LANG_PARTS serves several calls, so each ui_string_lang is undone by lang_unsplit before
  // the next; the full text read at the end shows both variants joined again.
  LANG_PARTS parts;
  EXPECT_STREQ(ui_string_lang(&parts, 17), "Nicht genug Speicher frei f\x81r %ld Bytes.");
  lang_unsplit(&parts);
  ui_set_language_hook(previous);
  EXPECT_STREQ(ui_string_lang(&parts, 17), "Not enough memory for %ld bytes.");
  lang_unsplit(&parts);
  EXPECT_STREQ(ui_string(17), "Not enough memory for %ld bytes.\nNicht genug Speicher frei f\x81r %ld Bytes.");
  EXPECT_STREQ(ui_string_lang(&parts, 38), "Info") << "a one-variant message falls back";
  lang_unsplit(&parts);
}

TEST(UiString, LanguageOutsideTheSixVariantsMeansEnglish) {
  UI_LANGUAGE_FN previous = ui_set_language_hook([]() { return 17; });
  EXPECT_EQ(ui_language(), 0);
  ui_set_language_hook(previous);
  EXPECT_EQ(alert_init(), 1);
}

}  // namespace
