// The alert editor's form of an alert string: what a text reads as (icon, lines, buttons, per
// language) and what the form builds back, for whole texts, texts with parts missing, escapes
// and more parts than the editor shows.
#include "editor/trees/alert_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const ALERT_TEXT &form, int language) {
  std::vector<std::string> out;
  for (const auto &line : form.lines[language]) out.push_back(line);
  return out;
}
std::vector<std::string> buttons_of(const ALERT_TEXT &form, int language) {
  std::vector<std::string> out;
  for (const auto &button : form.buttons[language]) out.push_back(button);
  return out;
}
std::string built(const ALERT_TEXT &form, int language) {
  char buffer[ALERT_BUILD_SIZE];
  alert_build(buffer, sizeof buffer, &form, language);
  return buffer;
}

TEST(AlertText, TextsReadAsTheirPartsAndBuildBack) {
  struct CASE {
    const char *text;
    int icon;
    std::vector<std::string> lines, buttons;
    const char *back;
  } cases[] = {
      {"[1][Message line][Button]",
       1,
       {"Message line", "", "", "", ""},
       {"Button", "", ""},
       "[1][Message line][Button]"},
      // An empty line between two others is written as a blank.
      {"[2][first||third][Yes|No]", 2, {"first", "", "third", "", ""}, {"Yes", "No", ""}, "[2][first| |third][Yes|No]"},
      {"[2][first| |third][OK]", 2, {"first", " ", "third", "", ""}, {"OK", "", ""}, "[2][first| |third][OK]"},
      // No button: the buttons part is a blank.
      {"[3][one line][]", 3, {"one line", "", "", "", ""}, {"", "", ""}, "[3][one line][ ]"},
      {"[3][one line][ ]", 3, {"one line", "", "", "", ""}, {"", "", ""}, "[3][one line][ ]"},
      // A single blank at the end reads as empty.
      {"[1][a| ][B| ]", 1, {"a", "", "", "", ""}, {"B", "", ""}, "[1][a][B]"},
      // An escaped bar stays in its line and is escaped again.
      {"[1][a\\|b][OK]", 1, {"a|b", "", "", "", ""}, {"OK", "", ""}, "[1][a\\|b][OK]"},
      {"[1][x\\[y\\]z\\\\][\\[OK\\]]",
       1,
       {"x[y]z\\", "", "", "", ""},
       {"[OK]", "", ""},
       "[1][x\\[y\\]z\\\\][\\[OK\\]]"},
      // Another backslash is kept as it is, and doubled on the way back.
      {"[1][c:\\dir][OK]", 1, {"c:\\dir", "", "", "", ""}, {"OK", "", ""}, "[1][c:\\\\dir][OK]"},
      // Six buttons keep three; six lines keep five and the buttons after them.
      {"[1][x][1|2|3|4|5|6]", 1, {"x", "", "", "", ""}, {"1", "2", "3"}, "[1][x][1|2|3]"},
      {"[1][a|b|c|d|e|f][OK]", 1, {"a", "b", "c", "d", "e"}, {"OK", "", ""}, "[1][a|b|c|d|e][OK]"},
      // The icon character: above '9' reads 9, below '0' reads 0.
      {"[A][x][OK]", 9, {"x", "", "", "", ""}, {"OK", "", ""}, "[9][x][OK]"},
      {"[ ][x][OK]", 0, {"x", "", "", "", ""}, {"OK", "", ""}, "[0][x][OK]"},
      // Short and broken texts: the missing parts are empty, and nothing is read past the end.
      {"", 0, {"", "", "", "", ""}, {"", "", ""}, ""},
      {"[1]", 1, {"", "", "", "", ""}, {"", "", ""}, ""},
      {"[1][x", 1, {"x", "", "", "", ""}, {"", "", ""}, "[1][x][ ]"},
      {"[1][x]", 1, {"x", "", "", "", ""}, {"", "", ""}, "[1][x][ ]"},
      {"[1][x][OK", 1, {"x", "", "", "", ""}, {"OK", "", ""}, "[1][x][OK]"},
      {"[1][x\\", 1, {"x\\", "", "", "", ""}, {"", "", ""}, "[1][x\\\\][ ]"},
      {"[", 0, {"", "", "", "", ""}, {"", "", ""}, ""},
      {"[1][][OK]", 1, {"", "", "", "", ""}, {"OK", "", ""}, "[1][ ][OK]"},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.text);
    ALERT_TEXT form;
    alert_parse(&form, c.text);
    EXPECT_EQ(form.icon, c.icon);
    EXPECT_EQ(lines_of(form, 0), c.lines);
    EXPECT_EQ(buttons_of(form, 0), c.buttons);
    EXPECT_EQ(built(form, 0), c.back);
  }
}

TEST(AlertText, LinesAndButtonsKeepTheirLengthsAndLongerOnesAreCut) {
  std::string line44(44, 'L'), button24(24, 'B');
  std::string text = "[1][" + line44 + "X|" + line44 + "][" + button24 + "Y]";
  ALERT_TEXT form;
  alert_parse(&form, text.c_str());
  EXPECT_EQ(lines_of(form, 0)[0], line44);
  EXPECT_EQ(lines_of(form, 0)[1], line44);
  EXPECT_EQ(buttons_of(form, 0)[0], button24);
  // The longest form there is fits the build buffer with every character escaped.
  for (auto &line : form.lines[0]) std::string(44, '|').copy(line, 44), line[44] = 0;
  for (auto &button : form.buttons[0]) std::string(24, ']').copy(button, 24), button[24] = 0;
  std::string longest = built(form, 0);
  EXPECT_EQ(longest.size(), 4 + 5 * 88 + 4 + 2 + 3 * 48 + 2 + 1u);
  ALERT_TEXT again;
  alert_parse(&again, longest.c_str());
  EXPECT_EQ(lines_of(again, 0), lines_of(form, 0));
  EXPECT_EQ(buttons_of(again, 0), buttons_of(form, 0));
}

TEST(AlertText, EveryLanguageIsReadAndAMissingOneIsTheFirst) {
  ALERT_TEXT form;
  alert_parse(&form, "[1][Disk full][OK]\n[3][Disk voll][Gut|Abbruch]");
  EXPECT_EQ(built(form, 0), "[1][Disk full][OK]") << "the icon is the last variant's, here the first";
  EXPECT_EQ(lines_of(form, 1)[0], "Disk voll");
  EXPECT_EQ(buttons_of(form, 1), (std::vector<std::string>{"Gut", "Abbruch", ""}));
  for (int language = 2; language < LANG_VARIANTS; language++) {
    EXPECT_EQ(lines_of(form, language), lines_of(form, 0)) << language;
    EXPECT_EQ(buttons_of(form, language), buttons_of(form, 0)) << language;
  }
  alert_parse(&form, "[1][a][OK]\n[2][b][OK]\n[3][c][OK]\n[4][d][OK]\n[5][e][OK]\n[6][f][OK]");
  EXPECT_EQ(form.icon, 6);
  EXPECT_EQ(built(form, 3), "[6][d][OK]");
  alert_parse(&form, nullptr);
  EXPECT_EQ(built(form, 0), "");
}

TEST(AlertText, AFieldEndsAtItsBarOrBracketAndKeepsWhatItsRoomHolds) {
  const char *text = "ab\\|c|de]";
  const char *cursor = text;
  char field[4];
  EXPECT_EQ(alert_parse_field(field, sizeof field, &cursor), 3);
  EXPECT_STREQ(field, "ab|");
  EXPECT_STREQ(cursor, "de]") << "past the bar";
  EXPECT_EQ(alert_parse_field(field, sizeof field, &cursor), 2);
  EXPECT_STREQ(cursor, "]") << "the bracket is left";
  EXPECT_EQ(alert_parse_field(field, sizeof field, &cursor), -1);
  const char *end = "";
  EXPECT_EQ(alert_parse_field(field, sizeof field, &end), -1);
  // A buffer too small for the whole build gets what fits, terminated.
  ALERT_TEXT form;
  alert_parse(&form, "[1][Message line][Button]");
  char small[8];
  alert_build(small, sizeof small, &form, 0);
  EXPECT_STREQ(small, "[1][Mes");
}

}  // namespace
