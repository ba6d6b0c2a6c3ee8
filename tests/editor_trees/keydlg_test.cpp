// The key-assign dialog: the names of the keys, the key shown when it opens, every key taken as
// the new one (Esc and Return too, a Shift held alone waiting for its key), Delete and Cancel,
// a click outside, and the dialog from a property dialog's key button, whose flag and state
// buttons show the new key, which OK gives the object.
#include "editor/trees/keydlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/objdlg.h"
#include "platform/keys.h"
#include "platform/testkit/scripted_providers.h"
#include "trees_fixture.h"

namespace {

class KeyDialog : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    pf_script_install();
    open_world();
  }
  static bool enabled(int object) { return !(treewin_module_tree(TREEWIN_KEYS)[object].ob_state & OS_DISABLED); }
  static std::string shown_name() { return treewin_module_tree(TREEWIN_KEYS)[KD_KEY].ob_spec.tedinfo->te_ptext; }
};

}  // namespace

TEST(KeyNames, EachScanCodeHasTheNameOfItsKey) {
  struct Case {
    int scan;
    const char *name;
  } cases[] = {
      {0x01, "Esc"},  {0x0E, "Backspace"}, {0x0F, "Tab"},       {0x1C, "Return"},    {0x72, "Return"},
      {0x3B, "F1"},   {0x44, "F10"},       {0x54, "F1"},        {0x5D, "F10"},       {0x47, "Home"},
      {0x77, "Home"}, {0x48, "Crsr Up"},   {0x84, "Page Up"},   {0x73, "Crsr Left"}, {0x74, "Crsr Right"},
      {0x75, "End"},  {0x50, "Crsr Down"}, {0x76, "Page Down"}, {0x52, "Insert"},    {0x53, "Delete"},
      {0x61, "Undo"}, {0x62, "Help"},      {0x10, "q"},         {0x15, "z"},         {0x2C, "y"},
      {0x0C, "\x9E"}, {0x1A, "\x81"},      {0x27, "\x94"},      {0x28, "\x84"},      {0x39, " "},
      {0x60, "<"},    {0x66, "*"},         {0x70, "0"},         {0x71, "."},         {0x00, ""},
      {0x2A, ""},     {0x80, ""},          {0xFF, ""},
  };
  for (const Case &c : cases) {
    char name[KEYDLG_NAME_SIZE];
    EXPECT_EQ(std::string(keydlg_key_name(name, c.scan)), c.name) << std::hex << c.scan;
  }
}

// The dialog opens with the key's name and only its modifiers enabled.
TEST_F(KeyDialog, ItShowsTheKeyAssigned) {
  struct Case {
    uint16_t flags, state;
    bool alt, ctrl, shift;
    const char *name;
  } cases[] = {
      {0x2001, 0x5400, false, false, true, "F1"},
      {0xC000, 0x1000, true, true, false, "q"},
      {0x0000, 0x0000, false, false, false, ""},
  };
  for (const Case &c : cases) {
    bool alt = false, ctrl = false, shift = false;
    std::string name;
    kit_later([&] {
      alt = enabled(KD_ALT);
      ctrl = enabled(KD_CTRL);
      shift = enabled(KD_SHIFT);
      name = shown_name();
      click_on_top(KD_CANCEL);
    });
    uint16_t flags = c.flags, state = c.state;
    EXPECT_EQ(keydlg_run(&flags, &state), KEYDLG_CANCELLED);
    EXPECT_EQ(alt, c.alt);
    EXPECT_EQ(ctrl, c.ctrl);
    EXPECT_EQ(shift, c.shift);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(flags, c.flags) << "Cancel changes nothing";
    EXPECT_EQ(state, c.state);
  }
}

// Every key is the new key, Esc and Return among them; the modifiers held go into the flags,
// the other flag bits and the state's low byte stay. A Shift pressed alone waits for its key.
TEST_F(KeyDialog, AnyKeyIsTakenWithItsModifiers) {
  struct Case {
    const char *name;
    std::vector<int> held;  // pressed first, each in a step of its own, and released at the end
    std::function<void()> press;
    uint16_t flags, state;
  } cases[] = {
      {"q", {}, [] { kit_key('Q', "q"); }, 0x0001, 0x1011},
      {"Esc", {}, [] { kit_key(PF_VK_ESCAPE); }, 0x0001, 0x0111},
      {"Return", {}, [] { kit_key(PF_VK_RETURN, "\r"); }, 0x0001, 0x1C11},
      {"Shift alone, then F1", {PF_VK_SHIFT}, [] { kit_key(PF_VK_F1); }, 0x2001, 0x5411},
      {"Ctrl+Alt+A", {PF_VK_CONTROL, PF_VK_MENU}, [] { kit_key('A', "a"); }, 0xC001, 0x1E11},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int vk : c.held) kit_later([vk] { kit_key_down(vk); });
    kit_later(c.press);
    uint16_t flags = 0xE001, state = 0x3B11;
    EXPECT_EQ(keydlg_run(&flags, &state), KEYDLG_CHANGED);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(state, c.state);
    for (int vk : c.held) kit_key_up(vk);
    kit_dispatch_pending();
  }
}

// Delete clears the key and its modifiers only; a click outside the dialog beeps and the
// dialog stays.
TEST_F(KeyDialog, DeleteClearsOnlyTheKeyAndAClickOutsideBeeps) {
  size_t beeps = pf_script_record().beeps.size();
  size_t beeps_seen = 0;
  kit_later([] { kit_click(PF_BUTTON_LEFT, 2, 2); });
  kit_later([&] {
    beeps_seen = pf_script_record().beeps.size() - beeps;
    click_on_top(KD_DELETE);
  });
  uint16_t flags = 0xE001, state = 0x5401;
  EXPECT_EQ(keydlg_run(&flags, &state), KEYDLG_CHANGED);
  EXPECT_EQ(beeps_seen, 1u);
  EXPECT_EQ(flags, OF_SELECTABLE);
  EXPECT_EQ(state, OS_SELECTED);
}

// The key button of a property dialog opens the dialog on the key its buttons show; the new key
// shows in the flag and state buttons at once and becomes the object's with OK, whatever else
// the object's flags and state hold; a cancelled key dialog changes nothing.
TEST_F(KeyDialog, ThePropertyDialogsKeyButtonGivesTheObjectItsKey) {
  ASSERT_TRUE(objdlg_module_init());
  objdlg_install();
  settings.dialwind = 0;
  RSC_DOC *doc = nullptr;
  make_doc(LOOK_OWN, &doc);
  OBJ_NODE *root = mk(G_BOX, 0, 0, 400, 240);
  OBJ_NODE *button = add(root, mk_string(G_BUTTON, "Go", 16, 16, 64, 16, OF_SELECTABLE | OF_EXIT, OS_SELECTED));
  RSC_ENTRY *entry = add_tree(doc, ENTRY_DIALOG, "DLG", root);
  OBJECT *page = objdlg_module_tree(OBJDLG_STRING);
  // Each object starts with Alt+Ctrl+F1 as its key.
  const uint16_t flags = OF_SELECTABLE | OF_EXIT | 0xC000, state = 0x3B00 | OS_SELECTED;
  struct Case {
    const char *name;
    std::vector<int> held;
    std::function<void()> in_key_dialog;
    uint16_t flags, state;
    bool grid_shift;  // the Shift flag button (13) selected while the property dialog runs
  } cases[] = {
      {"Shift+F1",
       {PF_VK_SHIFT},
       [] { kit_key(PF_VK_F1); },
       OF_SELECTABLE | OF_EXIT | 0x2000,
       0x5400 | OS_SELECTED,
       true},
      {"Delete", {}, [] { click_on_top(KD_DELETE); }, OF_SELECTABLE | OF_EXIT, OS_SELECTED, false},
      {"Cancel", {}, [] { click_on_top(KD_CANCEL); }, flags, state, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    button->ob_flags = flags;
    button->ob_state = state;
    bool grid_shift = !c.grid_shift;
    kit_later([] { click_on_top(OS_KEY); });
    for (int vk : c.held) kit_later([vk] { kit_key_down(vk); });
    kit_later(c.in_key_dialog);
    kit_later([&] {
      for (int vk : c.held) kit_key_up(vk);
      grid_shift = (page[OD_FLAG_13].ob_state & OS_SELECTED) != 0;
      click_on_top(OS_OK);
    });
    objdlg_open(entry, button, 0);
    EXPECT_EQ(grid_shift, c.grid_shift);
    EXPECT_EQ(button->ob_flags, c.flags);
    EXPECT_EQ(button->ob_state, c.state);
  }
  objdlg_module_exit();
}
