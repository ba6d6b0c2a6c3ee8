// Tests of the host-function dispatch: quiet answers without a host, the recording host's log
// and scripted answers, and the identity of the default user-drawing routine.
#include "resource/host.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/recording_host.h"
#include "resource/doc.h"
#include "resource/tree.h"

namespace {

// Drives the host_ functions through the table that host_set_hooks installs and reads back their
// answers and side effects. The table is shared by the whole program, so a test that sets one
// itself keeps the returned old table and puts it back at its end, while a RecordingHost does this
// by its lifetime. First come a null table and a nearly empty one, then scripted answers, the call
// log and nesting, and last the default user-drawing routine.
TEST(HostDefaults, WithoutAHostQuestionsStopAndServicesAnswerQuietly) {
  const HOST_HOOKS *previous = host_set_hooks(nullptr);
  char path[260] = "/tmp/x.rsc";
  EXPECT_EQ(host_ask_overwrite(path, "rsc", 1), 0);
  EXPECT_STREQ(path, "/tmp/x.rsc");
  EXPECT_EQ(host_ask_swapped("/tmp/x.rsc", 0), 0);
  EXPECT_EQ(host_ask_unknown_data(), 0);
  EXPECT_EQ(host_ask_name_rules(), 0);
  EXPECT_EQ(host_ask_tree_problem(1, 2, 0x1234, "bad"), 0);
  EXPECT_EQ(host_msg_tree_missing(3), 0);
  EXPECT_EQ(host_ask_over_64k(), 0);
  EXPECT_EQ(host_msg_length_differs("T", "O", 1, 2), 1) << "cannot stop a language merge";
  EXPECT_EQ(host_doc_type_icon(3), 0);
  int16_t w = 0, h = 0;
  host_vdi_char_cell(&w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(host_is_alert_string("[1][Text][OK]"), 1);
  EXPECT_EQ(host_is_alert_string("plain text"), 0);
  host_msg_read_errors("x", "Trees");  // messages are dropped
  host_progress_step(16);

  RSC_ENTRY entry{};
  OBJ_NODE *root = obj_new();
  // With a null parent the box becomes the entry's tree itself; with a parent, as in the second
  // call, it is hung below that object. Both ways set the owner.
  EXPECT_EQ(host_menu_layout_box(&entry, nullptr, root), &entry);
  EXPECT_EQ(entry.data.tree, root);
  EXPECT_EQ(root->owner, &entry);
  OBJ_NODE *child = obj_new();
  host_menu_layout_box(&entry, root, child);
  EXPECT_EQ(root->child, child);
  EXPECT_EQ(child->owner, &entry);
  obj_tree_free(root);
  host_set_hooks(previous);
}

TEST(HostDefaults, EmptySlotsOfAnInstalledTableAnswerQuietly) {
  // The braces null all slots, so the one set below is the only one that can answer.
  HOST_HOOKS partial{};
  partial.ask_name_rules = [] { return 1; };
  const HOST_HOOKS *previous = host_set_hooks(&partial);
  EXPECT_EQ(host_get_hooks(), &partial);
  EXPECT_EQ(host_ask_name_rules(), 1);
  EXPECT_EQ(host_ask_unknown_data(), 0);
  host_doc_renamed(nullptr);
  // The old table goes back before `partial` leaves scope, since the dispatch would otherwise hold
  // a dangling pointer.
  EXPECT_EQ(host_set_hooks(previous), &partial);
}

TEST(RecordingHostTest, LogsCallsAndAnswersFromTheScript) {
  RecordingHost host;
  host.answer("host_ask_name_rules", {0, 1});
  EXPECT_EQ(host_ask_name_rules(), 0);
  EXPECT_EQ(host_ask_name_rules(), 1);
  EXPECT_EQ(host_ask_name_rules(), 1) << "the default answer once the script is used up";
  host.set_default_answer(0);
  EXPECT_EQ(host_ask_cicon_problem(), 0);
  EXPECT_EQ(host_ask_tree_problem(2, 7, 0x141c, "bad spec"), 0);
  host_msg_read_errors("/tmp/a.rsc", "Strings");
  host_msg_unknown_module("/tmp/a.rsc", nullptr, "second");
  host_progress_step(16);
  EXPECT_EQ(host.count("host_ask_name_rules"), 3);
  const auto &calls = host.calls();
  // Three name questions, the icon question, the tree problem, two messages and the progress step
  // make eight, so index 4 is the tree problem.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[4], "host_ask_tree_problem(2, 7, 141c, bad spec)");
  EXPECT_EQ(calls[5], "host_msg_read_errors(/tmp/a.rsc, Strings)");
  EXPECT_EQ(calls[6], "host_msg_unknown_module(/tmp/a.rsc, (null), second)");
  EXPECT_EQ(calls[7], "host_progress_step(16)");
}

TEST(RecordingHostTest, OverwriteCanRewriteThePath) {
  RecordingHost host;
  char path[260] = "/tmp/old.rsc";
  host.overwrite_path = "/tmp/new.rsc";
  host.answer("host_ask_overwrite", 2);
  EXPECT_EQ(host_ask_overwrite(path, "rsc", 1), 2);
  EXPECT_STREQ(path, "/tmp/new.rsc");
  // The log holds the path as it was passed, before the answer rewrote the buffer.
  EXPECT_EQ(host.calls_of("host_ask_overwrite").front(), "host_ask_overwrite(/tmp/old.rsc, rsc, 1)");
}

TEST(RecordingHostTest, NestedHostsRestoreTheOuterOne) {
  RecordingHost outer;
  {
    RecordingHost inner;
    host_msg_no_cicons();
    EXPECT_EQ(inner.count("host_msg_no_cicons"), 1);
  }
  host_msg_no_cicons();
  EXPECT_EQ(outer.count("host_msg_no_cicons"), 1);
  // The pointer shows that a recording table is installed again; the count above shows that the
  // outer host receives the calls.
  EXPECT_EQ(host_get_hooks(), recording_host_hooks());
}

TEST(HostUserdef, DefaultRoutineKeepsItsIdentityWhateverTheTable) {
  void *code = host_userdef_default_code();
  EXPECT_TRUE(host_is_userdef_default(code));
  {
    RecordingHost host;
    EXPECT_EQ(host_userdef_default_code(), code);
    EXPECT_EQ(host_userdef_default(nullptr), 0);
  }
  char text[] = "text";
  EXPECT_FALSE(host_is_userdef_default(text));
  EXPECT_FALSE(host_is_userdef_default(nullptr));
}

}  // namespace
