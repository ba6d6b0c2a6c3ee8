// The "Resource Editing mode" dialog: it opens with the radio button of the current level and,
// closed without OK, leaves the level as it was.
#include <vector>

#include "editor/core/modules/options_module.h"
#include "editor/core/safety.h"
#include "gem/vdi/settings.h"
#include "gem_dialog/dialog_fixture.h"
#include "platform/input.h"
#include "resource/spec.h"

namespace {

class ProtectionDialog : public DialogTest {
 protected:
  // Clicks an object of the running dialog a few pixels into it.
  static void click_on(int object) {
    int16_t x, y;
    // The object's offset within its tree is added to the client origin of the window on top, so
    // the click lands right only while the dialog is that window.
    objc_offset(options_module_tree(SAFETY_DIALOG), static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = client_origin(dlgwin_top);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }
};

TEST_F(ProtectionDialog, OkTakesTheChosenLevelAndCancelDoesNot) {
  struct Case {
    int button;
    int exit;
    int16_t level;
  } cases[] = {{SAFETY_BEGINNER, SAFETY_OK, PROTECTION_BEGINNER},
               {SAFETY_PROTECTED, SAFETY_OK, PROTECTION_PROTECTED},
               {SAFETY_LOCKED, SAFETY_CANCEL, PROTECTION_NORMAL},
               {SAFETY_EXPERT, SAFETY_OK, PROTECTION_EXPERT}};
  for (const Case &c : cases) {
    // Each case starts again from Normal. The Cancel row expects Normal back, which would fail if
    // the level chosen in the row before were still set.
    settings.safety = PROTECTION_NORMAL;
    // Both clicks are queued before the dialog starts, the radio button first and the exit button
    // second, since the level is checked only once protection_dialog() has returned.
    kit_later([&] { click_on(c.button); });
    kit_later([&] { click_on(c.exit); });
    protection_dialog();
    EXPECT_EQ(settings.safety, c.level) << c.button;
  }
}

TEST_F(ProtectionDialog, OpensOnTheCurrentLevelAndTheCloseBoxKeepsIt) {
  // The last row sets 7, a level besides the five named ones: Expert's button is shown selected,
  // yet closing leaves 7 in the settings rather than Expert's value.
  struct Case {
    int16_t level;
    int button;
  } cases[] = {{PROTECTION_LOCKED, SAFETY_LOCKED},     {PROTECTION_NORMAL, SAFETY_NORMAL},
               {PROTECTION_EXPERT, SAFETY_EXPERT},     {PROTECTION_PROTECTED, SAFETY_PROTECTED},
               {PROTECTION_BEGINNER, SAFETY_BEGINNER}, {7, SAFETY_EXPERT}};
  const int buttons[] = {SAFETY_PROTECTED, SAFETY_LOCKED, SAFETY_BEGINNER, SAFETY_NORMAL, SAFETY_EXPERT};
  for (const Case &c : cases) {
    settings.safety = c.level;
    std::vector<int> selected;
    // The buttons are read while the dialog is open and judged after it returns; a failing ASSERT
    // in here would leave the lambda before close_top().
    kit_later([&] {
      OBJECT *tree = options_module_tree(SAFETY_DIALOG);
      for (int button : buttons)
        if (tree[button].ob_state & OS_SELECTED) selected.push_back(button);
      close_top();
    });
    protection_dialog();
    ASSERT_EQ(selected.size(), 1u) << c.level;
    EXPECT_EQ(selected[0], c.button) << c.level;
    EXPECT_EQ(settings.safety, c.level);
  }
}

}  // namespace
