// The document dialogs in the running program: Output files renames the document (asking
// before it takes the name of a file that exists, refusing names no file can have), keeps the
// module choices and marks the document for them, leaves a document alone that went while its
// dialog was open in a window, and what it switches on is what Save writes.
#include <string>

#include "app_fixture.h"
#include "editor/app/doc_dialogs.h"
#include "editor/app/modules/host_module.h"
#include "editor/core/modules/info_module.h"
#include "editor/core/safety.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlgwin.h"
#include "gem/window/win_close.h"
#include "output/outmod.h"
#include "platform/keys.h"
#include "resource/doc.h"

namespace {

const char *SAMPLE = "freemint+teradesk/rsc/en/desktop.rsc";

OBJECT *output_tree() { return info_module_tree(OUTPUT_FILES); }

// Types a new name into the name field as the user does.
void retype_name(const char *name) {
  OBJECT *tree = output_tree();
  int16_t x = 0, y = 0;
  objc_offset(tree, OF_NAME, &x, &y);
  PF_POINT origin = {0, 0};
  pf_client_to_screen(dlgwin_top, &origin);
  kit_click(PF_BUTTON_LEFT, origin.x + x + tree[OF_NAME].ob_width - 2, origin.y + y + 4);
  for (int n = 0; n < 40; n++) kit_key(PF_VK_BACK);
  for (const char *c = name; *c; ++c) {
    char one[2] = {*c, 0};
    int vk = *c == '.' ? PF_VK_OEM_PERIOD : std::toupper(static_cast<unsigned char>(*c));
    kit_key(vk, one);
  }
}

// The overwrite question answers in turn: Cancel first, then a new name.
int overwrite_answers = 0;
int answer_overwrite(const char *, char *new_name, int size, int) {
  if (overwrite_answers++ == 0) return OVW_CANCEL;
  std::snprintf(new_name, static_cast<size_t>(size), "%s", "c");
  return OVW_OVERWRITE;
}

// The balloon texts of the popup windows on top, read while they wait, then clicked away.
std::string balloon_text() {
  const OBJECT *tree = dlgwin_stack[dlgwin_depth - 1].tree;
  std::string text;
  for (int n = 2; tree; ++n) {
    if ((tree[n].ob_type & 0xFF) == G_STRING) text += std::string(tree[n].ob_spec.free_string);
    if (tree[n].ob_flags & OF_LASTOB) break;
  }
  return text;
}

}  // namespace

TEST_F(AppTest, RenamingOntoAnExistingFileAsksAndTakesTheNameTyped) {
  copy_in(corpus(SAMPLE), "a.rsc");
  copy_in(corpus(SAMPLE), "b.rsc");
  overwrite_answers = 0;
  gui_set_overwrite_dialog(answer_overwrite);
  int depth_after_cancel = -1;
  run({file("a.rsc")}, {[&] {
                          show_frame();
                          answers() = {2};
                          menu(M_OUTPUT);
                        },
                        [&] {
                          retype_name("b");
                          click_in_dialog(output_tree(), OF_OK);
                        },
                        [&] {
                          depth_after_cancel = dlgwin_depth;
                          click_in_dialog(output_tree(), OF_OK);
                        },
                        [&] {
                          EXPECT_STREQ(doc(0)->title, "c");
                          EXPECT_EQ(std::string(doc(0)->path), file("c.rsc"));
                          EXPECT_TRUE(doc(0)->modified);
                          answers() = {2};  // Quit: no save
                          ctrl_key('Q');
                        }});
  EXPECT_EQ(depth_after_cancel, 1) << "Cancel in the question keeps the dialog open";
  EXPECT_EQ(overwrite_answers, 2);
}

TEST_F(AppTest, ANameNoFileCanHaveGetsTheMissingNameBalloon) {
  copy_in(corpus(SAMPLE), "a.rsc");
  std::string shown;
  run({file("a.rsc")}, {[&] {
                          show_frame();
                          answers() = {2};
                          menu(M_OUTPUT);
                        },
                        [&] {
                          retype_name("..");
                          click_in_dialog(output_tree(), OF_OK);
                        },
                        [&] {
                          shown = balloon_text();
                          kit_click(PF_BUTTON_LEFT, 10, 10);
                        },
                        [&] { click_in_dialog(output_tree(), OF_CANCEL); },
                        [&] {
                          EXPECT_STREQ(doc(0)->title, "a.rsc");
                          ctrl_key('Q');
                        }});
  EXPECT_EQ(shown, "Missing file name");
}

// Under Protected OK changes nothing in the document, but a module switched on in the popup
// went into the document's list at once (as it does before a Cancel): the document counts as
// changed, names and all.
TEST_F(AppTest, UnderProtectedOkChangesNothingButTheModuleChoicesStay) {
  copy_in(corpus(SAMPLE), "a.rsc");
  bool enabled = false, marked = false;
  uint32_t flags_before = 0;
  int32_t look_before = -1, look_after = -2;
  run({file("a.rsc")},
      {[&] {
         show_frame();
         answers() = {2};
         settings.safety = PROTECTION_PROTECTED;
         flags_before = doc(0)->out_flags;
         look_before = doc(0)->ext_dialect;
         doc_set_modified(doc(0), 0);
         doc_set_names_modified(doc(0), 0);
         menu(M_OUTPUT);
       },
       [&] { click_in_dialog(output_tree(), OF_CHEADER); }, [&] { click_in_dialog(output_tree(), OF_MODULES); },
       // The popup: 1 its title, 2 the line, 3 the first module.
       [&] { click_on_top(3); }, [&] { click_in_dialog(output_tree(), OF_OK); },
       [&] {
         for (DOC_MODULE *m = doc(0)->modules; m; m = m->next)
           if (m->name && outmod_first() && m->name == std::string(outmod_first()->name)) enabled = m->enabled != 0;
         marked = doc(0)->modified && doc(0)->names_modified;
         EXPECT_EQ(doc(0)->out_flags, flags_before) << "no output changes under Protected";
         menu(M_EXTTYPES);
       },
       [&] { click_in_dialog(info_module_tree(EXT_TYPES), ET_FLYDIAL); },
       [&] { click_in_dialog(info_module_tree(EXT_TYPES), ET_OK); },
       [&] {
         look_after = doc(0)->ext_dialect;
         settings.safety = PROTECTION_NORMAL;
         answers() = {2};
         ctrl_key('Q');
       }});
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(marked);
  EXPECT_EQ(look_after, look_before);
}

// A dialog in a window outlives the icon it was opened for: its OK finds the document gone and
// leaves everything alone.
TEST_F(AppTest, ADocumentThatWentWhileItsWindowedDialogWasOpenIsLeftAlone) {
  copy_in(corpus(SAMPLE), "a.rsc");
  bool closed = false;
  run({file("a.rsc")}, {[&] {
                          show_frame();
                          answers() = {2};
                          settings.dialwind = 1;
                          menu(M_OUTPUT);
                        },
                        [&] {
                          desk_remove_icon(resource_icon_at(0), 1, 1);
                          EXPECT_EQ(icons(), 0);
                          for (WINDOW_RECORD *r = win_list; r; r = r->next)
                            if (r->id == WIN_ID_DIALOG && r->open_count > 0) {
                              DLG_STATE *state = dlg_of_window(r);
                              state->exit_object = OF_OK;
                              win_close(r, 1);
                              closed = true;
                            }
                        },
                        [&] {
                          settings.dialwind = 0;
                          ctrl_key('Q');
                        }});
  EXPECT_TRUE(closed);
}

// C-Source 2 chosen in the dialog: Save writes its file beside the resource.
TEST_F(AppTest, CSourceTwoChosenIsWhatSaveWrites) {
  copy_in(corpus(SAMPLE), "a.rsc");
  run({file("a.rsc")},
      {[&] {
         show_frame();
         answers() = {2};
         menu(M_OUTPUT);
       },
       [&] { click_in_dialog(output_tree(), OF_CSOURCE2); }, [&] { click_in_dialog(output_tree(), OF_OK); },
       [&] {
         EXPECT_TRUE(doc(0)->out_flags & OUT_CSOURCE2);
         answers() = {1, 1, 1, 1};
         menu(M_SAVE);
       },
       [&] {
         answers() = {2};
         ctrl_key('Q');
       }});
  EXPECT_TRUE(exists(file("a.rsh"))) << "the second C source form";
}
