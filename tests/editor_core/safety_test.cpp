// The protection levels against the three checks: who goes on, who asks, who is refused.
#include "editor/core/safety.h"

#include <string>
#include <vector>

#include "editor_settings/settings_fixture.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/alert.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "platform/input.h"
#include "platform/testkit/kit.h"
#include "platform/window_pos.h"

namespace {

std::vector<std::string> questions, refusals;
// The button answer_alert gives back: 1 lets the operation go on, 2 declines it.
int answer = 1;

// Takes the user's place at an alert: it keeps the text and answers at once, so a test can count
// the questions without clicking anything.
int answer_alert(int, const char *alert) {
  questions.push_back(alert);
  return answer;
}
void note_refusal(const char *text) { refusals.push_back(text); }

class SafetyTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    questions.clear();
    refusals.clear();
    answer = 1;
    alert_set_form_hook(answer_alert);
    safety_set_refusal_hook(note_refusal);
  }
  void TearDown() override {
    // The hook is taken off so that refusals outside these tests are not collected in this file's
    // list.
    safety_set_refusal_hook(nullptr);
    SettingsTest::TearDown();
  }
};

// GOES_ON is a result of 1 with nothing shown, ASKS leaves the result to the answer, and REFUSED
// is 0 with a refusal but no question.
enum Outcome { GOES_ON, ASKS, REFUSED };

TEST_F(SafetyTest, EveryLevelAgainstEveryCheck) {
  typedef int (*CHECK)(int);
  struct Check {
    const char *name;
    CHECK check;
    int ask;               // as the callers pass it
    const char *question;  // a piece of the check's own question
  } checks[] = {{"structure", safety_confirm_structure, 0, "change the structure"},
                {"type", safety_confirm_type_change, 0, "Changing the type"},
                {"data loss", safety_confirm_data_loss, 1, "Do it anyway ?"}};
  // The outcomes stand in the order of the checks above. Normal follows the ask argument:
  // structure and type pass 0 and go on, data loss passes 1 and asks. Expert goes on even with 1,
  // and the unnamed level 7 behaves the same.
  struct Level {
    int16_t level;
    Outcome outcome[3];
  } levels[] = {
      {PROTECTION_LOCKED, {REFUSED, REFUSED, REFUSED}}, {PROTECTION_NORMAL, {GOES_ON, GOES_ON, ASKS}},
      {PROTECTION_EXPERT, {GOES_ON, GOES_ON, GOES_ON}}, {PROTECTION_PROTECTED, {REFUSED, REFUSED, REFUSED}},
      {PROTECTION_BEGINNER, {ASKS, ASKS, ASKS}},        {7, {GOES_ON, GOES_ON, GOES_ON}},
  };
  for (const Level &level : levels)
    for (int n = 0; n < 3; n++) {
      const Check &check = checks[n];
      // Both answers are tried on every pair of level and check. Only ASKS may give different
      // results, 1 for button 1 and 0 for button 2; the other outcomes must not depend on the
      // answer.
      for (int no : {0, 1}) {
        settings.safety = level.level;
        // Emptied on each pass, because the checks below expect exactly one entry or none.
        questions.clear();
        refusals.clear();
        answer = no ? 2 : 1;
        int result = check.check(check.ask);
        std::string where = std::string(check.name) + " at level " + std::to_string(level.level);
        switch (level.outcome[n]) {
          case GOES_ON:
            EXPECT_EQ(result, 1) << where;
            EXPECT_TRUE(questions.empty() && refusals.empty()) << where;
            break;
          case ASKS:
            EXPECT_EQ(result, no ? 0 : 1) << where;
            ASSERT_EQ(questions.size(), 1u) << where;
            EXPECT_NE(questions[0].find(check.question), std::string::npos) << questions[0];
            EXPECT_TRUE(refusals.empty()) << where;
            break;
          case REFUSED:
            EXPECT_EQ(result, 0) << where;
            EXPECT_TRUE(questions.empty()) << where;
            ASSERT_EQ(refusals.size(), 1u) << where;
            EXPECT_EQ(refusals[0], "This operation is not|allowed in the current|protection mode.");
            break;
        }
      }
    }
}

// Normal with an ask of 1 and Beginner with an ask of 0 must put the very same question. The
// answer is still the 1 from SetUp, so both calls give 1.
TEST_F(SafetyTest, NormalAsksLikeBeginnerWhenTheCallerAsks) {
  settings.safety = PROTECTION_NORMAL;
  EXPECT_EQ(safety_confirm_structure(1), 1);
  settings.safety = PROTECTION_BEGINNER;
  EXPECT_EQ(safety_confirm_structure(0), 1);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], questions[1]);
}

// Delete is a structure change: Beginner asks, Locked refuses without a question.
TEST_F(SafetyTest, DeleteAsksInBeginnerModeAndIsRefusedInLockedMode) {
  settings.safety = PROTECTION_BEGINNER;
  answer = 2;
  EXPECT_EQ(safety_confirm_structure(0), 0);
  EXPECT_EQ(questions.size(), 1u);
  // A declined question and a refusal both return 0. What tells them apart is that the count of
  // questions stays at 1 here while one refusal is added.
  settings.safety = PROTECTION_LOCKED;
  EXPECT_EQ(safety_confirm_structure(0), 0);
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(refusals.size(), 1u);
}

TEST_F(SafetyTest, TheGermanInterfaceGetsTheGermanTexts) {
  ui_set_language_hook([] { return 1; });
  // Two levels are needed to see both kinds of text: Locked produces the refusal, Beginner the
  // question.
  settings.safety = PROTECTION_LOCKED;
  safety_confirm_data_loss(1);
  settings.safety = PROTECTION_BEGINNER;
  safety_confirm_type_change(0);
  // The language hook goes before the first ASSERT, which would leave the test on failure and keep
  // German set for the tests after it.
  ui_set_language_hook(nullptr);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0], "Diese Operation ist im|momentanen Bearbeitungsmodus|nicht erlaubt");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Objekttyps"), std::string::npos);
  EXPECT_EQ(questions[0].find("Changing the type"), std::string::npos) << "the German question only: " << questions[0];
}

// The refusal's balloon breaks its lines at the bars of its text: three lines of the system
// face's cell in a box three cells high, no bar shown.
TEST_F(SafetyTest, TheRefusalBalloonBreaksItsLines) {
  // With the recording hook gone the refusal is really shown, so its window can be measured.
  safety_set_refusal_hook(nullptr);
  settings.safety = PROTECTION_LOCKED;
  int height = 0;
  // Queued before the check is called, as the balloon is up only during that call. The height is
  // taken first and the click that dismisses the balloon comes last.
  kit_later([&] {
    PF_RECT shown{};
    pf_get_client_rect(dlgwin_top, &shown);
    height = shown.bottom - shown.top;
    kit_click(PF_BUTTON_LEFT, 5, 5);
  });
  EXPECT_EQ(safety_confirm_structure(0), 0);
  int16_t cell_w = 8, cell_h = 16;
  // The expected height follows the cell measured here: a cell 16 high gives 3 * 16 + 10 = 58.
  vdi_char_cell(nullptr, &cell_w, &cell_h);
  // The box of three lines and the root's 5 pixels around it on each side.
  EXPECT_EQ(height, 3 * cell_h + 10);
}

}  // namespace
