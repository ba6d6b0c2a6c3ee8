// Windows: the order of messages of creation and destruction, refused creations, stale
// handles, window longs and words, subclassing, captions, relations and enumeration.
#include "platform/surface.h"
#include "platform_helpers.h"

namespace {

// Creates windows, then checks the traced messages, the answers to queries and the last error.
// SetUp registers one class for each role, because trace lines begin with the class name here and
// "Child1 WM_DESTROY" must tell one window from another. Tests that need their own procedure or
// callback write it as a static function of a local struct. Such a function can't capture locals,
// so it shares static variables with the test body.
class Window : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    for (const char *name : {"Frame", "Parent", "Child1", "Child2", "Grandchild", "Owned"}) register_test_class(name);
  }
};

TEST_F(Window, CreationSendsCreateWithItsDataThenSizeAndMoveThenShows) {
  static PF_CREATESTRUCT seen;
  static void *param_seen;
  struct Local {
    static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_CREATE) {
        // The struct is copied, so the checks after creation don't have to read through the
        // pointer that came with the message.
        seen = *(PF_CREATESTRUCT *)lParam;
        param_seen = seen.lpCreateParams;
      }
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
  };
  register_test_class("Made", Local::proc);
  int data = 42;
  PF_HWND hwnd =
      make_window("Made", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 20, 300, 200, nullptr, "Title", 0, &data);
  ASSERT_NE(hwnd, nullptr);
  // The full trace is compared, so an additional message fails the test as well. Size and move
  // come before the window is shown, and activation and focus lie between the two position
  // messages.
  EXPECT_EQ(kit_trace_lines(), (Lines{"Made WM_NCCREATE", "Made WM_CREATE", "Made WM_SIZE", "Made WM_MOVE",
                                      "Made WM_SHOWWINDOW", "Made WM_WINDOWPOSCHANGING", "Made WM_NCACTIVATE",
                                      "Made WM_ACTIVATE", "Made WM_SETFOCUS", "Made WM_WINDOWPOSCHANGED"}));
  EXPECT_EQ(param_seen, &data);
  EXPECT_EQ(seen.x, 10);
  EXPECT_EQ(seen.cx, 300);
  EXPECT_STREQ(seen.lpszName, "Title");
  char title[16];
  // The result counts the characters without the closing null, so "Title" gives 5 in a buffer of
  // 16.
  EXPECT_EQ(pf_get_window_text(hwnd, title, sizeof title), 5);
  EXPECT_STREQ(title, "Title");
  EXPECT_EQ(pf_get_active_window(), hwnd);
  EXPECT_EQ(pf_get_focus(), hwnd);
}

TEST_F(Window, SizeAndMoveOfCreationCarryTheClientArea) {
  kit_trace_clear();
  PF_HWND parent = make_window("Parent", PF_WS_POPUP, 100, 50, 400, 300);
  PF_HWND child = make_window("Child1", PF_WS_CHILD | PF_WS_BORDER, 5, 7, 100, 60, parent);
  const KIT_TRACE_ENTRY *size = nullptr, *move = nullptr;
  for (const KIT_TRACE_ENTRY &entry : kit_trace()) {
    // The parent's creation is in the trace too and has its own size and move, which must not be
    // taken for the child's.
    if (entry.hwnd != child) continue;
    if (entry.message == PF_WM_SIZE) size = &entry;
    if (entry.message == PF_WM_MOVE) move = &entry;
  }
  ASSERT_TRUE(size && move);
  EXPECT_EQ(size->wParam, (PF_WPARAM)PF_SIZE_RESTORED);
  // The outer size is 100 x 60; less one pixel on each side, that leaves 98 x 58.
  EXPECT_EQ(pf_loword(size->lParam), 98) << "the thin border takes one pixel on each side";
  EXPECT_EQ(pf_hiword(size->lParam), 58);
  // The child stands at 5,7 and its border adds one pixel each way, so its client area begins at
  // 6,8.
  EXPECT_EQ(pf_x_of_lparam(move->lParam), 6) << "the client origin in the parent's client area";
  EXPECT_EQ(pf_y_of_lparam(move->lParam), 8);
}

TEST_F(Window, DestructionGoesOwnedFirstThenParentBeforeChildrenAndNcDestroyUpwards) {
  PF_HWND parent = make_window("Parent", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 400, 300);
  PF_HWND child1 = make_window("Child1", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 100, 100, parent);
  PF_HWND grandchild = make_window("Grandchild", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 10, 10, child1);
  PF_HWND child2 = make_window("Child2", PF_WS_CHILD | PF_WS_VISIBLE, 100, 0, 100, 100, parent);
  PF_HWND owned = make_window("Owned", PF_WS_POPUP | PF_WS_VISIBLE, 50, 50, 100, 100, parent);
  ASSERT_TRUE(parent && child1 && grandchild && child2 && owned);
  // A popup given a parent is owned by it and is not its child, which is why it goes first below.
  EXPECT_EQ(pf_get_window(owned, PF_GW_OWNER), parent);
  kit_trace_clear();
  ASSERT_TRUE(pf_destroy_window(parent));
  // WM_DESTROY runs downwards, with the whole branch of Child1 before Child2. WM_NCDESTROY runs
  // upwards: Grandchild before Child1, and Parent last of all. The owned window has received both
  // before Parent gets its first.
  EXPECT_EQ(kit_trace_lines({PF_WM_DESTROY, PF_WM_NCDESTROY}),
            (Lines{"Owned WM_DESTROY", "Owned WM_NCDESTROY", "Parent WM_DESTROY", "Child1 WM_DESTROY",
                   "Grandchild WM_DESTROY", "Child2 WM_DESTROY", "Grandchild WM_NCDESTROY", "Child1 WM_NCDESTROY",
                   "Child2 WM_NCDESTROY", "Parent WM_NCDESTROY"}));
  for (PF_HWND gone : {parent, child1, grandchild, child2, owned}) EXPECT_FALSE(pf_is_window(gone));
  EXPECT_EQ(pf_get_active_window(), nullptr);
  EXPECT_EQ(pf_get_focus(), nullptr);
}

TEST_F(Window, ChildrenAreStillThereDuringTheParentsDestroy) {
  static PF_HWND child;
  // The -1 tells a procedure that was not called from one that found the child gone, which would
  // give 0.
  static int children_seen = -1;
  struct Local {
    static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_DESTROY) children_seen = pf_is_window(child) && pf_get_parent(child) == hwnd;
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
  };
  register_test_class("Watcher", Local::proc);
  PF_HWND parent = make_window("Watcher", PF_WS_POPUP, 0, 0, 100, 100);
  // The child can be made only after its parent, so the procedure sees a null child until here. It
  // reads the variable only on WM_DESTROY, when it is set.
  child = make_window("Child1", PF_WS_CHILD, 0, 0, 10, 10, parent);
  pf_destroy_window(parent);
  EXPECT_EQ(children_seen, 1);
}

TEST_F(Window, CreationRefusedByTheProcedureLeavesNoWindow) {
  struct Local {
    static PF_LRESULT refuse_nccreate(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      // WM_NCCREATE refuses with 0, but WM_CREATE refuses with -1; 0 there means going on.
      if (message == PF_WM_NCCREATE) return 0;
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
    static PF_LRESULT refuse_create(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_CREATE) return -1;
      return pf_def_window_proc(hwnd, message, wParam, lParam);
    }
  };
  // How far creation came decides what is sent on the way out: a window refused at WM_NCCREATE
  // gets WM_NCDESTROY alone, one refused at WM_CREATE gets WM_DESTROY before it.
  const struct {
    const char *name;
    PF_WNDPROC proc;
    Lines destruction;
  } cases[] = {
      {"NoNc", Local::refuse_nccreate, {"NoNc WM_NCDESTROY"}},
      {"NoCreate", Local::refuse_create, {"NoCreate WM_DESTROY", "NoCreate WM_NCDESTROY"}},
  };
  for (const auto &refusing : cases) {
    register_test_class(refusing.name, refusing.proc);
    // The count is taken anew in each round and must be the same afterwards, which shows that the
    // refused window gave its handle back.
    int before = pf_handle_count(PF_KIND_WINDOW);
    kit_trace_clear();
    EXPECT_EQ(make_window(refusing.name, PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10), nullptr) << refusing.name;
    EXPECT_EQ(kit_trace_lines({PF_WM_DESTROY, PF_WM_NCDESTROY}), refusing.destruction) << refusing.name;
    EXPECT_EQ(pf_handle_count(PF_KIND_WINDOW), before) << refusing.name;
  }
}

TEST_F(Window, StaleAndForeignHandlesAreRefused) {
  PF_HWND hwnd = make_window("Frame", PF_WS_POPUP, 0, 0, 10, 10);
  ASSERT_TRUE(pf_destroy_window(hwnd));
  int menu_object = 0;
  // This handle is live but of the menu kind, so it has to be refused for its kind and not for
  // being stale.
  PF_HWND foreign = pf_handle_cast<PF_HWND>(pf_handle_new(PF_KIND_MENU, &menu_object));
  // The three are a destroyed window, a live handle of another kind and a plain number.
  for (PF_HWND bad : {hwnd, foreign, (PF_HWND)(uintptr_t)0x1234}) {
    pf_set_last_error(0);
    EXPECT_FALSE(pf_is_window(bad));
    EXPECT_EQ(pf_send_message(bad, PF_WM_USER, 0, 0), 0);
    EXPECT_FALSE(pf_post_message(bad, PF_WM_USER, 0, 0));
    EXPECT_FALSE(pf_destroy_window(bad));
    EXPECT_FALSE(pf_show_window(bad, PF_SW_SHOW));
    EXPECT_EQ(pf_set_window_long_ptr(bad, 0, 1), 0);
    EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_INVALID_WINDOW_HANDLE);
  }
  // The handle was made by hand above, so the test has to free it itself.
  pf_handle_free((uintptr_t)foreign, PF_KIND_MENU, "test");
}

TEST_F(Window, FailedCreationsSetTheLastError) {
  const struct {
    const char *what;
    const char *class_name;
    uint32_t style;
    uint32_t error;
  } cases[] = {
      {"an unknown class", "Nothing", PF_WS_POPUP, PF_ERROR_CANNOT_FIND_WND_CLASS},
      {"a child without a parent", "Frame", PF_WS_CHILD, PF_ERROR_TLW_WITH_WSCHILD},
  };
  for (const auto &failing : cases) {
    pf_set_last_error(0);
    EXPECT_EQ(make_window(failing.class_name, failing.style, 0, 0, 10, 10), nullptr) << failing.what;
    EXPECT_EQ(pf_get_last_error(), failing.error) << failing.what;
  }
}

TEST_F(Window, APopupChildWithNeitherParentNorOwnerIsAFreeTopLevelWindow) {
  PF_HWND free_window = make_window("Frame", PF_WS_POPUP | PF_WS_CHILD | PF_WS_VISIBLE, 30, 40, 200, 100);
  ASSERT_NE(free_window, nullptr);
  EXPECT_EQ(pf_get_parent(free_window), nullptr);
  EXPECT_EQ(pf_get_window(free_window, PF_GW_OWNER), nullptr);
  // The two queries differ for a top-level window: pf_get_parent gives null, while the ancestor
  // query gives the desktop.
  EXPECT_EQ(pf_get_ancestor(free_window, PF_GA_PARENT), pf_get_desktop_window());
  // The rectangle is left, top, right, bottom: 30 + 200 = 230 and 40 + 100 = 140.
  EXPECT_EQ(rect_text(window_rect(free_window)), "30,40,230,140");
  EXPECT_EQ(pf_get_active_window(), free_window);
}

TEST_F(Window, DefaultPositionsCascadeAndChildrenGetZero) {
  // The default value in x and in width leaves position and size to the layer; the zeros beside
  // them are not used as y and height.
  PF_HWND first = make_window("Frame", PF_WS_OVERLAPPEDWINDOW, PF_CW_USEDEFAULT, 0, PF_CW_USEDEFAULT, 0);
  PF_HWND second = make_window("Frame", PF_WS_OVERLAPPEDWINDOW, PF_CW_USEDEFAULT, 0, PF_CW_USEDEFAULT, 0);
  PF_HWND child = make_window("Child1", PF_WS_CHILD, PF_CW_USEDEFAULT, PF_CW_USEDEFAULT, 50, 50, first);
  EXPECT_EQ(rect_text(window_rect(first)), "0,0,768,576") << "three quarters of 1024 x 768";
  // The size stays 768 x 576 and both corners move by 27: 768 + 27 = 795 and 576 + 27 = 603.
  EXPECT_EQ(rect_text(window_rect(second)), "27,27,795,603") << "one caption and frame further";
  PF_RECT inside = window_rect(child);
  PF_POINT origin = {0, 0};
  // The child's rectangle is in screen coordinates, so the parent's client origin is converted
  // before comparing; equal corners mean that the child is at 0,0 in its parent.
  pf_client_to_screen(first, &origin);
  EXPECT_EQ(inside.left, origin.x);
  EXPECT_EQ(inside.top, origin.y);
}

TEST_F(Window, ExtraSlotsAtZeroAndFourArePointerSizedAndIndependent) {
  // Eight extra bytes give two slots, at 0 and 4, and each must hold a whole pointer. Where
  // pointers have 8 bytes, a plain byte copy at 4 would cover bytes 4 to 11, running into the
  // first slot's value and past the end.
  register_test_class("Bound", pf_def_window_proc, 0, 8);
  PF_HWND hwnd = make_window("Bound", PF_WS_POPUP, 0, 0, 10, 10);
  static int record;
  // The return value is the old content, which is 0 in a fresh slot.
  EXPECT_EQ(pf_set_window_long_ptr(hwnd, 0, 154711), 0);
  EXPECT_EQ(pf_set_window_long_ptr(hwnd, 4, (intptr_t)&record), 0);
  EXPECT_EQ(pf_get_window_long_ptr(hwnd, 0), 154711) << "long 4 must not overwrite long 0";
  EXPECT_EQ(pf_get_window_long_ptr(hwnd, 4), (intptr_t)&record);
  EXPECT_EQ(pf_set_window_long_ptr(hwnd, 0, 7), 154711) << "the old value comes back";
  const struct {
    int offset;
    const char *why;
  } refused[] = {{8, "past the 8 extra bytes"}, {2, "between two slots"}, {-30, "no such index"}};
  for (const auto &bad : refused) {
    // A 0 can be an old value as well as a refusal, so the last error is cleared first and tells
    // the two apart.
    pf_set_last_error(0);
    EXPECT_EQ(pf_set_window_long_ptr(hwnd, bad.offset, 1), 0) << bad.why;
    EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_INVALID_INDEX) << bad.why;
  }
}

TEST_F(Window, WordsOfTwoExtraBytes) {
  register_test_class("Slot", pf_def_window_proc, 0, 2);
  PF_HWND hwnd = make_window("Slot", PF_WS_POPUP, 0, 0, 10, 10);
  // All 16 bits are set, so the read below also shows that the word comes back unsigned, not as
  // -1.
  EXPECT_EQ(pf_set_window_word(hwnd, 0, 0xFFFF), 0);
  EXPECT_EQ(pf_get_window_word(hwnd, 0), 0xFFFF);
  // The only word covers bytes 0 and 1, so offset 2 is already outside.
  EXPECT_EQ(pf_set_window_word(hwnd, 2, 5), 0) << "beyond the two bytes";
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_INVALID_INDEX);
}

TEST_F(Window, SubclassingReplacesTheProcedureAndCallsTheOldOneOn) {
  static PF_WNDPROC old_proc;
  static int seen_by_subclass;
  struct Local {
    static PF_LRESULT subclass(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
      if (message == PF_WM_USER) seen_by_subclass++;
      // Messages go on to the old procedure after counting; without this the text length below
      // would have nobody to answer it.
      return pf_call_window_proc(old_proc, hwnd, message, wParam, lParam);
    }
  };
  PF_HWND hwnd = make_window("Frame", PF_WS_POPUP, 0, 0, 10, 10, nullptr, "old");
  // The old procedure is known only when this call returns, so a message that reached the subclass
  // earlier would find old_proc null.
  old_proc = (PF_WNDPROC)pf_set_window_long_ptr(hwnd, PF_GWLP_WNDPROC, (intptr_t)Local::subclass);
  EXPECT_EQ(old_proc, (PF_WNDPROC)pf_def_window_proc);
  pf_send_message(hwnd, PF_WM_USER, 0, 0);
  EXPECT_EQ(seen_by_subclass, 1);
  EXPECT_EQ(pf_get_window_text_length(hwnd), 3) << "the old procedure still answers";
  EXPECT_EQ(pf_set_window_long(hwnd, PF_GWLP_WNDPROC, 1), 0) << "a procedure does not fit 32 bits";
}

TEST_F(Window, RelationsOfParentsChildrenAndOwners) {
  PF_HWND parent = make_window("Parent", PF_WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
  PF_HWND child1 = make_window("Child1", PF_WS_CHILD, 0, 0, 10, 10, parent);
  PF_HWND child2 = make_window("Child2", PF_WS_CHILD, 0, 0, 10, 10, parent);
  PF_HWND grandchild = make_window("Grandchild", PF_WS_CHILD, 0, 0, 5, 5, child1);
  // The popup is given a grandchild as its parent, but a child window can't own: the owner becomes
  // the top-level window above it, here parent.
  PF_HWND owned = make_window("Owned", PF_WS_POPUP, 0, 0, 10, 10, grandchild);
  const struct {
    const char *what;
    PF_HWND got, want;
  } cases[] = {
      {"GetParent of a child", pf_get_parent(child1), parent},
      {"GetParent of a popup is its owner", pf_get_parent(owned), parent},
      {"GetParent of an overlapped window", pf_get_parent(parent), nullptr},
      {"the owner is the top-level window of the given parent", pf_get_window(owned, PF_GW_OWNER), parent},
      {"first child", pf_get_window(parent, PF_GW_CHILD), child1},
      {"next sibling", pf_get_window(child1, PF_GW_HWNDNEXT), child2},
      {"previous sibling", pf_get_window(child2, PF_GW_HWNDPREV), child1},
      {"no next sibling", pf_get_window(child2, PF_GW_HWNDNEXT), nullptr},
      {"root", pf_get_ancestor(grandchild, PF_GA_ROOT), parent},
      {"root owner", pf_get_ancestor(owned, PF_GA_ROOTOWNER), parent},
  };
  for (const auto &relation : cases) EXPECT_EQ(relation.got, relation.want) << relation.what;
  EXPECT_TRUE(pf_is_child(parent, grandchild));
  // Being owned does not make a window a descendant.
  EXPECT_FALSE(pf_is_child(parent, owned));
}

TEST_F(Window, EnumerationVisitsDescendantsAndSkipsWindowsDestroyedOnTheWay) {
  PF_HWND parent = make_window("Parent", PF_WS_POPUP, 0, 0, 400, 300);
  PF_HWND child1 = make_window("Child1", PF_WS_CHILD, 0, 0, 10, 10, parent);
  PF_HWND grandchild = make_window("Grandchild", PF_WS_CHILD, 0, 0, 5, 5, child1);
  PF_HWND child2 = make_window("Child2", PF_WS_CHILD, 0, 0, 10, 10, parent);
  static std::vector<PF_HWND> visited;
  static PF_HWND doomed;
  struct Local {
    static PF_BOOL visit(PF_HWND hwnd, PF_LPARAM) {
      visited.push_back(hwnd);
      // The first visit destroys the doomed window, and clearing the variable keeps later visits
      // from trying again.
      if (doomed) pf_destroy_window(doomed);
      doomed = nullptr;
      return 1;
    }
    static PF_BOOL stop(PF_HWND hwnd, PF_LPARAM) {
      visited.push_back(hwnd);
      return 0;
    }
  };
  visited.clear();
  pf_enum_child_windows(parent, Local::visit, 0);
  // The walk goes into depth first: grandchild follows its parent child1 and comes before child2.
  EXPECT_EQ(visited, (std::vector<PF_HWND>{child1, grandchild, child2}));
  visited.clear();
  // The grandchild would be next after child1 and is destroyed during that visit. The walk must
  // pass over it and still reach child2.
  doomed = grandchild;
  pf_enum_child_windows(parent, Local::visit, 0);
  EXPECT_EQ(visited, (std::vector<PF_HWND>{child1, child2}));
  visited.clear();
  // Returning 0 ends the walk, so only the first child is visited.
  pf_enum_child_windows(parent, Local::stop, 0);
  EXPECT_EQ(visited, (std::vector<PF_HWND>{child1}));
}

TEST_F(Window, ClassesWithWindowsStayRegistered) {
  PF_HWND hwnd = make_window("Frame", PF_WS_POPUP, 0, 0, 10, 10);
  // One living window is enough to refuse; once it is destroyed, the same class can go.
  EXPECT_FALSE(pf_unregister_class("Frame", nullptr));
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_CLASS_HAS_WINDOWS);
  pf_destroy_window(hwnd);
  EXPECT_TRUE(pf_unregister_class("frame", nullptr)) << "class names ignore case";
}

TEST_F(Window, AMenuBarTakesARowOfTheNonClientArea) {
  PF_HWND hwnd = make_window("Frame", PF_WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
  int menu_object = 0;
  // The window needs just a valid handle of the menu kind for the bar's row, so no real menu is
  // built.
  PF_HMENU menu = pf_handle_cast<PF_HMENU>(pf_handle_new(PF_KIND_MENU, &menu_object));
  int before = client_rect(hwnd).bottom;
  EXPECT_TRUE(pf_set_menu(hwnd, menu));
  EXPECT_EQ(pf_get_menu(hwnd), menu);
  // The bar's row is 20 pixels high and is taken from the client area, while the window keeps its
  // outer size.
  EXPECT_EQ(client_rect(hwnd).bottom, before - 20);
  // The handle is freed while the window still has it, so the same value is stale in the next
  // call.
  pf_handle_free((uintptr_t)menu, PF_KIND_MENU, "test");
  EXPECT_FALSE(pf_set_menu(hwnd, menu)) << "a stale menu handle";
}

TEST_F(Window, TheHostHearsWhatItMustPresent) {
  static std::vector<std::string> events;
  struct Local {
    static void observe(PF_HWND, PF_WINDOW_EVENT event, const PF_RECT *rect) {
      // The array is indexed with the event's number, so its order must follow PF_WINDOW_EVENT and
      // a new event needs a name here.
      static const char *const names[] = {"created", "destroyed", "geometry",   "shown",   "hidden",  "zorder",
                                          "text",    "style",     "activation", "enabled", "surface", "frame"};
      std::string line = names[event];
      if (rect) line += " " + rect_text(*rect);
      // Repeats in a row are folded into one line, so the test fixes the order of events and not
      // how often each is reported.
      if (events.empty() || events.back() != line) events.push_back(line);
    }
  };
  events.clear();
  pf_set_window_observer(Local::observe);
  PF_HWND hwnd = make_window("Frame", PF_WS_POPUP, 0, 0, 100, 100);
  pf_show_window(hwnd, PF_SW_SHOWNA);
  pf_move_window(hwnd, 10, 10, 100, 100, 1);
  pf_set_window_text(hwnd, "new");
  // QRect takes x, y, width and height, so the right edge would be 505; it is cut to the window's
  // 100, and the bottom is 5 + 10 = 15.
  pf_window_surface_changed(hwnd, QRect(5, 5, 500, 10));
  pf_destroy_window(hwnd);
  // The observer is not tied to one window, so it is taken off before other tests create theirs.
  pf_set_window_observer(nullptr);
  // Destroying a shown window reports it hidden first.
  EXPECT_EQ(events, (std::vector<std::string>{"created", "shown", "geometry", "text", "surface 5,5,100,15", "hidden",
                                              "destroyed"}));
}

}  // namespace
