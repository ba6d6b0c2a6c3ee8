// Menus: building bars and popups, finding items by command in submenus, state changes and
// their former states, removing without and deleting with the submenu, recursive destruction,
// and the refusals that keep the model a tree of live menus.
#include "platform/menu.h"

#include <gtest/gtest.h>

#include "platform/handle.h"

namespace {

// File: Open, separator, Save (checked, greyed); Edit: Copy & Paste, Recent (a submenu).
struct SampleMenu {
  // The four handles stay reachable so that a test can address any level directly. Once the
  // constructor is done the bar holds file and edit, and edit holds recent.
  PF_HMENU bar = pf_create_menu();
  PF_HMENU file = pf_create_popup_menu();
  PF_HMENU edit = pf_create_popup_menu();
  PF_HMENU recent = pf_create_popup_menu();

  // Fills the popups with their items and links them upwards into the bar. For a popup item the id
  // argument carries the submenu's handle as a number, so such an item has no command id of its
  // own.
  SampleMenu() {
    pf_append_menu(file, PF_MF_STRING, 101, "&Open...\tCtrl+O");
    pf_append_menu(file, PF_MF_SEPARATOR, 0, nullptr);
    pf_append_menu(file, PF_MF_STRING | PF_MF_CHECKED | PF_MF_GRAYED, 102, "&Save");
    pf_append_menu(edit, PF_MF_STRING, 201, "&Copy && Paste");
    pf_append_menu(recent, PF_MF_STRING, 301, "&1 a.rsc");
    pf_append_menu(edit, PF_MF_POPUP, pf_handle_value(recent), "&Recent");
    pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(file), "&File");
    pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(edit), "&Edit");
  }
  // Takes along whatever is still attached. A submenu that a test has detached is no longer
  // reached from here and must be destroyed or attached again by that test. If the test has
  // already destroyed the bar, this call is refused and does nothing.
  ~SampleMenu() { pf_destroy_menu(bar); }
};

TEST(Menu, DumpShowsItemsStatesAndSubmenusInOrder) {
  SampleMenu menu;
  // Each level is indented by two spaces. A tab in a text is written as a backslash and a t, so
  // every item stays on one line, while ampersands appear as they were given.
  EXPECT_EQ(pf_menu_dump(menu.bar),
            "bar\n"
            "  popup \"&File\"\n"
            "    item 101 \"&Open...\\tCtrl+O\"\n"
            "    separator\n"
            "    item 102 \"&Save\" checked grayed\n"
            "  popup \"&Edit\"\n"
            "    item 201 \"&Copy && Paste\"\n"
            "    popup \"&Recent\"\n"
            "      item 301 \"&1 a.rsc\"\n");
}

TEST(Menu, CommandsAreFoundInSubmenusAndAnswerTheirFormerState) {
  SampleMenu menu;
  // Item 301 lies two levels below the bar, in recent under edit, so the search has to descend.
  // The answer 0 is the state before the call, which is enabled.
  EXPECT_EQ(pf_enable_menu_item(menu.bar, 301, PF_MF_GRAYED | PF_MF_DISABLED), 0u);
  // Reading through recent by position confirms that the item itself was changed.
  EXPECT_EQ(pf_get_menu_state(menu.recent, 0, PF_MF_BYPOSITION), (PF_UINT)(PF_MF_GRAYED | PF_MF_DISABLED));
  EXPECT_EQ(pf_enable_menu_item(menu.bar, 301, PF_MF_ENABLED), (PF_UINT)(PF_MF_GRAYED | PF_MF_DISABLED));
  // Item 102 is checked and greyed, but the former state returned here covers the check alone.
  EXPECT_EQ(pf_check_menu_item(menu.bar, 102, PF_MF_UNCHECKED), (PF_UINT)PF_MF_CHECKED);
  EXPECT_EQ(pf_check_menu_item(menu.bar, 102, PF_MF_CHECKED), 0u);
  EXPECT_EQ(pf_get_menu_state(menu.bar, 102, PF_MF_BYCOMMAND), (PF_UINT)(PF_MF_CHECKED | PF_MF_GRAYED));
  // A state change leaves the check alone and the other way round.
  pf_enable_menu_item(menu.bar, 102, PF_MF_ENABLED);
  EXPECT_EQ(pf_get_menu_state(menu.bar, 102, PF_MF_BYCOMMAND), (PF_UINT)PF_MF_CHECKED);
  // A missing item needs an answer of its own, because 0 already means enabled or unchecked.
  EXPECT_EQ(pf_enable_menu_item(menu.bar, 999, PF_MF_GRAYED), PF_MENU_NONE);
  EXPECT_EQ(pf_check_menu_item(menu.bar, 999, PF_MF_CHECKED), PF_MENU_NONE);
}

TEST(Menu, ReadingByPositionGivesIdsSubmenusCountsAndTexts) {
  SampleMenu menu;
  struct Case {
    PF_HMENU menu;
    int position;
    PF_UINT id;
    bool has_submenu;
  };
  // clang-format off
  const Case cases[] = {
      {menu.file, 0, 101, false},        {menu.file, 1, 0, false},
      {menu.file, 2, 102, false},        {menu.file, 3, PF_MENU_NONE, false},
      {menu.edit, 1, PF_MENU_NONE, true}, {menu.bar, -1, PF_MENU_NONE, false},
  };
  // clang-format on
  for (const Case &c : cases) {
    // The answer for "no id" covers both a position out of range, such as 3 or -1, and an existing
    // item that opens a submenu. The submenu query on the next line tells the two apart. A
    // separator does exist and answers 0.
    EXPECT_EQ(pf_get_menu_item_id(c.menu, c.position), c.id) << "position " << c.position;
    EXPECT_EQ(pf_get_sub_menu(c.menu, c.position) != nullptr, c.has_submenu) << "position " << c.position;
  }
  EXPECT_EQ(pf_get_menu_item_count(menu.bar), 2);
  EXPECT_EQ(pf_get_menu_item_count(menu.file), 3);
  EXPECT_EQ(pf_get_sub_menu(menu.bar, 1), menu.edit);
  // An item with a submenu: the submenu's count in bits 8 to 15, MF_POPUP in the low byte.
  EXPECT_EQ(pf_get_menu_state(menu.bar, 0, PF_MF_BYPOSITION), (PF_UINT)(3 << 8 | PF_MF_POPUP));
  EXPECT_EQ(pf_get_menu_state(menu.file, 1, PF_MF_BYPOSITION), (PF_UINT)PF_MF_SEPARATOR);

  // Room for seven characters and the terminator, so the fourteen characters of "&Copy && Paste"
  // are cut after the first of the two ampersands.
  char text[8];
  EXPECT_EQ(pf_get_menu_string(menu.bar, 201, text, sizeof text, PF_MF_BYCOMMAND), 7);
  EXPECT_STREQ(text, "&Copy &");
  // Without a buffer the call answers the full length, which lets a caller size one.
  EXPECT_EQ(pf_get_menu_string(menu.bar, 201, nullptr, 0, PF_MF_BYCOMMAND), 14);
  EXPECT_EQ(pf_get_menu_string(menu.bar, 555, text, sizeof text, PF_MF_BYCOMMAND), 0);
  // The buffer still held "&Copy &" from the earlier call, so this shows that a failed lookup
  // empties it.
  EXPECT_STREQ(text, "");
}

TEST(Menu, InsertAndModifyPlaceItemsWhereTheyAreNamed) {
  SampleMenu menu;
  // The new item takes position 0 and the others move down by one.
  ASSERT_TRUE(pf_insert_menu(menu.file, 0, PF_MF_BYPOSITION, 100, "&New"));
  // By command: before the item with that id, in the submenu that holds it.
  ASSERT_TRUE(pf_insert_menu(menu.bar, 301, PF_MF_BYCOMMAND, 300, "&0 z.rsc"));
  // This position lies past every item, which means appending at the end.
  ASSERT_TRUE(pf_insert_menu(menu.file, PF_MENU_NONE, PF_MF_BYPOSITION, 109, "E&xit"));
  // Modifying replaces the state along with the id and text: the item was checked and greyed, and
  // afterwards it is just disabled.
  ASSERT_TRUE(pf_modify_menu(menu.bar, 102, PF_MF_BYCOMMAND | PF_MF_DISABLED, 103, "Save &as...\tCtrl+S"));
  EXPECT_EQ(pf_menu_dump(menu.file),
            "popup menu\n"
            "  item 100 \"&New\"\n"
            "  item 101 \"&Open...\\tCtrl+O\"\n"
            "  separator\n"
            "  item 103 \"Save &as...\\tCtrl+S\" disabled\n"
            "  item 109 \"E&xit\"\n");
  EXPECT_EQ(pf_get_menu_item_id(menu.recent, 0), 300u);
  EXPECT_FALSE(pf_insert_menu(menu.bar, 999, PF_MF_BYCOMMAND, 1, "x"));
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_MENU_ITEM_NOT_FOUND);
}

TEST(Menu, RemoveKeepsTheSubmenuDeleteAndModifyDestroyIt) {
  SampleMenu menu;
  // Removing the Recent submenu from its popup hands it back: it lives on and can be used again.
  ASSERT_TRUE(pf_remove_menu(menu.edit, 1, PF_MF_BYPOSITION));
  EXPECT_TRUE(pf_is_menu(menu.recent));
  EXPECT_EQ(pf_get_menu_item_count(menu.edit), 1);
  // The file popup already has three items, so recent lands at position 3, the position deleted
  // further down.
  ASSERT_TRUE(pf_append_menu(menu.file, PF_MF_POPUP, pf_handle_value(menu.recent), "&Recent"));
  EXPECT_EQ(pf_get_menu_item_id(menu.bar, 0), PF_MENU_NONE);
  // Deleting destroys it.
  ASSERT_TRUE(pf_delete_menu(menu.file, 3, PF_MF_BYPOSITION));
  EXPECT_FALSE(pf_is_menu(menu.recent));
  // Modifying an item that opened a submenu into a plain item destroys the submenu.
  ASSERT_TRUE(pf_modify_menu(menu.bar, 1, PF_MF_BYPOSITION | PF_MF_STRING, 5, "&Edit"));
  EXPECT_FALSE(pf_is_menu(menu.edit));
  // The bar has two items, so position 7 names nothing and the call fails.
  EXPECT_FALSE(pf_remove_menu(menu.bar, 7, PF_MF_BYPOSITION));
}

TEST(Menu, DestroyTakesEverySubmenuStillHeldAndLeaksNothing) {
  // Taken before the sample exists, so the final comparison covers every menu this test creates.
  int before = pf_handle_count(PF_KIND_MENU);
  // Declared outside the block because this submenu outlives the sample menu.
  PF_HMENU kept;
  {
    SampleMenu menu;
    kept = menu.recent;
    ASSERT_TRUE(pf_remove_menu(menu.edit, 1, PF_MF_BYPOSITION));
    PF_HMENU file = menu.file;
    PF_HMENU edit = menu.edit;
    ASSERT_TRUE(pf_destroy_menu(menu.bar));
    EXPECT_FALSE(pf_is_menu(file));
    EXPECT_FALSE(pf_is_menu(edit));
    EXPECT_TRUE(pf_is_menu(kept)) << "a submenu removed first survives";
    // The sample's destructor repeats this very call at the end of the block, so the refusal is
    // also what lets the test destroy the bar early.
    EXPECT_FALSE(pf_destroy_menu(menu.bar)) << "a stale handle is refused";
    EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_INVALID_MENU_HANDLE);
  }
  // Once removed, the submenu belongs to no other menu, so destroying it falls to the test. The
  // count would otherwise end one too high.
  ASSERT_TRUE(pf_destroy_menu(kept));
  EXPECT_EQ(pf_handle_count(PF_KIND_MENU), before);
}

TEST(Menu, RefusesWhatWouldBreakTheTree) {
  SampleMenu menu;
  PF_HMENU other_bar = pf_create_menu();
  // Each case is one append that must fail. The first two would close a ring: edit already holds
  // recent, so putting edit into recent would leave recursive search and destruction without an
  // end.
  struct Case {
    const char *what;
    PF_HMENU into;
    PF_UINT flags;
    uintptr_t id;
  };
  // clang-format off
  const Case cases[] = {
      {"a popup inside itself", menu.file, PF_MF_POPUP, pf_handle_value(menu.file)},
      {"a popup inside its own submenu", menu.recent, PF_MF_POPUP, pf_handle_value(menu.edit)},
      {"a bar as a submenu", menu.file, PF_MF_POPUP, pf_handle_value(other_bar)},
      {"a made-up submenu", menu.file, PF_MF_POPUP, 0x1234},
      {"a bitmap item", menu.file, 0x0004, 7},
      {"a separator that is a popup", menu.file, PF_MF_SEPARATOR | PF_MF_POPUP, pf_handle_value(menu.recent)},
  };
  // clang-format on
  for (const Case &c : cases) {
    // Counting before and after shows that a refused append leaves no half-made item behind.
    int count = pf_get_menu_item_count(c.into);
    EXPECT_FALSE(pf_append_menu(c.into, c.flags, c.id, "x")) << c.what;
    EXPECT_EQ(pf_get_menu_item_count(c.into), count) << c.what;
  }
  // An invalid menu answers -1, which keeps it apart from a menu with 0 items.
  EXPECT_EQ(pf_get_menu_item_count(pf_handle_cast<PF_HMENU>(0x4242)), -1);
  EXPECT_EQ(pf_get_menu_item_id(nullptr, 0), PF_MENU_NONE);
  // This bar was never attached to the sample menu, so the sample's destructor does not reach it.
  pf_destroy_menu(other_bar);
}

TEST(Menu, EveryChangeCountsForThePresentation) {
  SampleMenu menu;
  // The tests compare the counter for being different or equal, never for a certain step, so a
  // change may raise it by more than one.
  unsigned before = pf_menu_generation();
  pf_check_menu_item(menu.bar, 101, PF_MF_CHECKED);
  EXPECT_NE(pf_menu_generation(), before);
  before = pf_menu_generation();
  pf_get_menu_state(menu.bar, 101, PF_MF_BYCOMMAND);
  EXPECT_EQ(pf_menu_generation(), before) << "reading changes nothing";
}

}  // namespace
