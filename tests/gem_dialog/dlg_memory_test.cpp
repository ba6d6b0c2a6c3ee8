// A dialog that cannot be made for lack of memory: the test program's mem_calloc (linked through
// a wrapper, see tests/CMakeLists.txt) refuses the dialog's record once, as an exhausted heap
// would. The wrapper sits on mem_calloc, not on the C library's calloc, because small blocks
// come from the allocator's own slabs outside the sanitizer build and never reach calloc.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "support/mem.h"

// mem_calloc(int32_t) under its linker name.
extern "C" void *__real__Z10mem_calloci(int32_t size);

namespace {

// The size of the one block to refuse; 0 refuses none.
size_t refused_size = 0;

std::vector<std::string> shown;
int note_alert(int, const char *alert) {
  shown.push_back(alert);
  return 1;
}

std::vector<int> closed;
void on_close(void *, int exit_object) { closed.push_back(exit_object); }

}  // namespace

// Refuses as mem_calloc does when the heap is exhausted: the failure is reported, null returned.
extern "C" void *__wrap__Z10mem_calloci(int32_t size) {
  if (refused_size && static_cast<size_t>(size) == refused_size) {
    refused_size = 0;
    mem_fail(size);
    return nullptr;
  }
  return __real__Z10mem_calloci(size);
}

// Message 17 is a text with the size in it: it is shown inside an alert with its number, not
// as an alert string of its own (which showed an empty box without a button).
TEST_F(DialogTest, ADialogWithoutMemoryForItsRecordSaysSoInAnAlert) {
  TreeBuilder b;
  int root = b.add(-1, G_BOX, 0, 0, 240, 120, 0, 0, 0x00011100);
  b.add_string(root, G_BUTTON, "OK", 20, 90, 60, 20, OF_SELECTABLE | OF_DEFAULT | OF_EXIT);
  OBJECT *tree = b.tree();
  shown.clear();
  closed.clear();
  alert_set_install_hook(nullptr);
  alert_set_form_hook(note_alert);
  refused_size = sizeof(DLG_STATE);
  int16_t exit_object = 1;
  EXPECT_EQ(dlg_do(tree, nullptr, &exit_object, 0, on_close, nullptr, nullptr, nullptr), nullptr);
  refused_size = 0;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(alert_is_alert_string(shown[0].c_str())) << shown[0];
  EXPECT_NE(shown[0].find("Not enough memory for " + std::to_string(sizeof(DLG_STATE)) + " bytes."), std::string::npos)
      << shown[0];
  EXPECT_EQ(closed, std::vector<int>{DLG_EXIT_NONE}) << "the close callback, once";
}
