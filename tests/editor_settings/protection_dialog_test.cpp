// The "Resource Editing mode" dialog: it opens with the radio button of the current level and,
// closed without OK, leaves the level as it was.
#include <vector>

#include "editor/app/modules/settings_module.h"
#include "editor/app/safety.h"
#include "gem/window/settings.h"
#include "gem_dialog/dialog_fixture.h"

namespace {

class ProtectionDialog : public DialogTest {};

TEST_F(ProtectionDialog, OpensOnTheCurrentLevelAndTheCloseBoxKeepsIt) {
  struct Case {
    int16_t level;
    int button;
  } cases[] = {{PROTECTION_LOCKED, SAFETY_LOCKED},       {PROTECTION_NORMAL, SAFETY_NORMAL},
               {PROTECTION_EXPERT, SAFETY_EXPERT},       {PROTECTION_PROTECTED, SAFETY_PROTECTED},
               {PROTECTION_BEGINNER, SAFETY_BEGINNER},   {7, SAFETY_EXPERT}};
  const int buttons[] = {SAFETY_PROTECTED, SAFETY_LOCKED, SAFETY_BEGINNER, SAFETY_NORMAL, SAFETY_EXPERT};
  for (const Case &c : cases) {
    settings.safety = c.level;
    std::vector<int> selected;
    kit_later([&] {
      OBJECT *tree = settings_module_tree(SAFETY_DIALOG);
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
