// Window classes: registration and its refusals, names without regard to case, the layer's
// own MDI client class, and class values of a window's class.
#include "platform_helpers.h"

namespace {

// Registers window classes and reads them back by name, by atom and through a window. The fixture
// adds nothing to KitTest. Tests use register_test_class where they need a working class and
// pf_register_class where a refusal is expected. Many calls answer a refusal with just 0 or false,
// so the last error is read for the reason.
class WndClass : public KitTest {};

TEST_F(WndClass, RegistrationRefusesBadClassesWithTheirErrors) {
  // This class must exist first, so that "gem_client" below meets a name in use.
  ASSERT_NE(register_test_class("GEM_Client"), 0);
  PF_WNDCLASS good = {};
  good.lpfnWndProc = pf_def_window_proc;
  good.lpszClassName = "Other";
  const struct {
    const char *what;
    // Lambdas without captures convert to this plain function pointer.
    void (*change)(PF_WNDCLASS *);
    uint32_t error;
  } cases[] = {
      {"a name in use, in other case", [](PF_WNDCLASS *c) { c->lpszClassName = "gem_client"; },
       PF_ERROR_CLASS_ALREADY_EXISTS},
      {"the MDI client's name", [](PF_WNDCLASS *c) { c->lpszClassName = "MDIClient"; }, PF_ERROR_CLASS_ALREADY_EXISTS},
      {"no procedure", [](PF_WNDCLASS *c) { c->lpfnWndProc = nullptr; }, PF_ERROR_INVALID_PARAMETER},
      {"no name", [](PF_WNDCLASS *c) { c->lpszClassName = nullptr; }, PF_ERROR_INVALID_PARAMETER},
      {"an empty name", [](PF_WNDCLASS *c) { c->lpszClassName = ""; }, PF_ERROR_INVALID_PARAMETER},
      {"41 extra bytes", [](PF_WNDCLASS *c) { c->cbWndExtra = 41; }, PF_ERROR_INVALID_PARAMETER},
      {"negative class bytes", [](PF_WNDCLASS *c) { c->cbClsExtra = -1; }, PF_ERROR_INVALID_PARAMETER},
  };
  for (const auto &bad : cases) {
    // Each case starts from a new copy of the good class, so exactly one field is wrong and the
    // error belongs to it.
    PF_WNDCLASS wndclass = good;
    bad.change(&wndclass);
    pf_set_last_error(0);
    EXPECT_EQ(pf_register_class(&wndclass), 0) << bad.what;
    EXPECT_EQ(pf_get_last_error(), bad.error) << bad.what;
  }
  EXPECT_FALSE(pf_unregister_class("Nothing", nullptr));
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_CLASS_DOES_NOT_EXIST);
  EXPECT_FALSE(pf_unregister_class("MDICLIENT", nullptr)) << "the layer's own class stays";
}

TEST_F(WndClass, ClassInfoAndAtomsFindTheClass) {
  PF_ATOM atom = register_test_class("Info", pf_def_window_proc, PF_CS_DBLCLKS, 8, (PF_HBRUSH)(uintptr_t)13);
  PF_WNDCLASS info;
  ASSERT_TRUE(pf_get_class_info(nullptr, "INFO", &info));
  EXPECT_EQ(info.style, (PF_UINT)PF_CS_DBLCLKS);
  EXPECT_EQ(info.cbWndExtra, 8);
  EXPECT_STREQ(info.lpszClassName, "Info");
  // The atom's number travels in place of the name pointer and is not the address of a string.
  PF_HWND hwnd = make_window((const char *)(uintptr_t)atom, PF_WS_POPUP, 0, 0, 10, 10);
  ASSERT_NE(hwnd, nullptr) << "an atom names the class as well";
  char name[8];
  EXPECT_EQ(pf_get_class_name(hwnd, name, sizeof name), 4);
  EXPECT_STREQ(name, "Info");
  // A buffer of 3 holds two characters and the closing null, so "Info" becomes "In" and the result
  // is 2.
  EXPECT_EQ(pf_get_class_name(hwnd, name, 3), 2) << "cut to the buffer";
  EXPECT_STREQ(name, "In");
}

TEST_F(WndClass, ClassValuesOfAWindowsClass) {
  register_test_class("Values", pf_def_window_proc, PF_CS_HREDRAW, 8, (PF_HBRUSH)(uintptr_t)13);
  PF_HWND hwnd = make_window("Values", PF_WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(pf_get_class_long_ptr(hwnd, PF_GCL_STYLE), (uintptr_t)PF_CS_HREDRAW);
  EXPECT_EQ(pf_get_class_long_ptr(hwnd, PF_GCLP_HBRBACKGROUND), 13u);
  EXPECT_EQ(pf_get_class_long_ptr(hwnd, PF_GCL_CBWNDEXTRA), 8u);
  // The old value comes back, and no icon was set before, so this 0 is a success.
  EXPECT_EQ(pf_set_class_long_ptr(hwnd, PF_GCLP_HICON, 77), 0u);
  EXPECT_EQ(pf_get_class_long_ptr(hwnd, PF_GCLP_HICON), 77u);
  // This 0 is a refusal, which the last error confirms.
  EXPECT_EQ(pf_set_class_long_ptr(hwnd, PF_GCL_CBWNDEXTRA, 40), 0u) << "sizes stay as registered";
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_INVALID_INDEX);
  EXPECT_EQ(pf_get_class_long_ptr(hwnd, 0), 0u) << "no class extra bytes";
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_INVALID_INDEX);
}

TEST_F(WndClass, TheMdiClientClassIsAlwaysThere) {
  PF_WNDCLASS info;
  ASSERT_TRUE(pf_get_class_info(nullptr, "mdiclient", &info));
  // A system color stands in a brush field as its number plus one, which keeps 0 free for no
  // brush.
  EXPECT_EQ(info.hbrBackground, (PF_HBRUSH)(uintptr_t)(PF_COLOR_APPWORKSPACE + 1));
  // A reset must leave the layer's own class registered.
  pf_class_reset();
  // A null info pointer just asks whether the class exists.
  EXPECT_TRUE(pf_get_class_info(nullptr, "MDICLIENT", nullptr));
}

}  // namespace
