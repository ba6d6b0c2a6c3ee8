// Texts put into alerts: the four escapes of the alert grammar, and the shortening that keeps
// a formatted alert inside the length the alert code takes.
#include "support/alert_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/mem.h"

namespace {

std::string escaped(const char *text, size_t room) {
  char *copy = alert_escape_arg(text, room);
  std::string result = copy ? copy : "(null)";
  mem_free(copy);
  return result;
}

TEST(AlertEscape, EscapesTheFourCharactersOfTheGrammar) {
  struct Case {
    const char *text;
    const char *expected;
  };
  const Case cases[] = {
      {"Close", "Close"},       {"a|b", "a\\|b"}, {"[1][x][OK]", "\\[1\\]\\[x\\]\\[OK\\]"},
      {"C:\\dir", "C:\\\\dir"}, {"", ""},         {nullptr, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(escaped(c.text, 1000), c.expected) << (c.text ? c.text : "null");
}

TEST(AlertEscape, ShortensWithoutPartingAnEscape) {
  EXPECT_EQ(escaped("abcdef", 4), "abcd");
  EXPECT_EQ(escaped("abc|def", 4), "abc") << "the escape and its bar go together or not at all";
  EXPECT_EQ(escaped("abc|def", 5), "abc\\|");
  EXPECT_EQ(escaped("||", 0), "");
}

TEST(AlertEscape, AFormattedAlertKeepsItsClosingBrackets) {
  const char *format = "[1][No help entry for topic|%s][[OK]";
  std::string topic(500, ']');
  size_t room = alert_arg_room(format, 1);
  char *arg = alert_escape_arg(topic.c_str(), room);
  ASSERT_NE(arg, nullptr);
  char text[1024];
  std::snprintf(text, sizeof text, format, arg);
  mem_free(arg);
  EXPECT_LE(std::strlen(text), (size_t)ALERT_TEXT_MAX);
  EXPECT_TRUE(alert_is_alert_string(text)) << text;
  EXPECT_EQ(std::string(text).substr(std::strlen(text) - 6), "][[OK]");
  EXPECT_EQ(alert_arg_room("%s%s", 2), (size_t)ALERT_TEXT_MAX);
  EXPECT_EQ(alert_arg_room(std::string(400, 'x').c_str(), 0), 0u);
}

// A name of the system goes into an alert in the alert's character set, then escaped.
TEST(AlertEscape, ANameOfTheSystemIsShownInTheAlertsSet) {
  char *shown = alert_escape_name(
      "/home/me/[\xC3\x9C"
      "ber].rsc",
      100);
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown,
               "/home/me/\\[\x9A"
               "ber\\].rsc");
  mem_free(shown);
}

// The texts of an alert share the room its format leaves; what the conversions are does not
// count as the format's own text, its numbers take the room the caller gives them.
TEST(AlertEscape, TheTextsOfAnAlertShareItsRoom) {
  struct Case {
    const char *format;
    int texts;
    size_t numbers;
    size_t share;
  } cases[] = {
      {"%s%s", 2, 0, ALERT_TEXT_MAX / 2},
      {"[1][%s|%s][[OK]", 2, 0, (ALERT_TEXT_MAX - 11) / 2},
      {"[1][%ld %s][[OK]", 1, 11, ALERT_TEXT_MAX - 11 - 11},
      {"[1][(%d vs. %d) 100%%][[OK]", 0, 12, ALERT_TEXT_MAX - 22 - 12},
      {"[1][%-*.*s][[OK]", 1, 0, ALERT_TEXT_MAX - 10},
  };
  for (const Case &c : cases) EXPECT_EQ(alert_arg_share(c.format, c.texts, c.numbers), c.share) << c.format;
  EXPECT_EQ(alert_arg_share(std::string(400, 'x').c_str(), 1, 0), 0u);
  EXPECT_EQ(alert_arg_share("[1][%s][[OK]", 1, 1000), 0u) << "numbers wider than the room leave none";
}

}  // namespace
